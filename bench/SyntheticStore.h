#pragma once

// A large, realistic store for measurements: customers with orders and order
// lines, a product catalogue, an inventory of materials, saved design templates,
// project ideas, and a shopping catalogue of retailers and their products with the
// owner's shopping preferences, written through StoreContext exactly as the
// application writes its records. The content is
// fixed by the seed: the same sizes always give the same records, identifiers,
// dates and amounts.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>

class StoreContext;

namespace SyntheticStore {

struct Sizes {
    int customers = 5000;
    int orders = 20000;
    int linesPerOrder = 5;
    int materials = 2000;
    int products = 2000;
    int ideas = 300; // project ideas, each with three concepts
    int retailers = 12;      // the shopping catalogue's shops (at most 12)
    int retailProducts = 2000;
    int designTemplates = 2000;
    int promptTemplates = 200;

    int lineItems() const { return orders * linesPerOrder; }
    // Every count multiplied by `factor` (at least one of each), for quick runs.
    Sizes scaled(double factor) const;
};

// The moment the shopping catalogue was made for: its price checks fall in the 30 days
// before it and its sale windows lie around it. Measurements use it as "now".
QDateTime catalogueNow();

// Writes a new store file at `path` and saves it in one transaction.
// Refuses (StoreError) a path where a file already exists.
void generate(const QString& path, const Sizes& sizes = {}, std::uint32_t seed = 20250131);

// True when the open store holds exactly the records `generate` writes for these sizes.
bool holds(const StoreContext& store, const Sizes& sizes);

// Writes the store at `path` and opens it for a benchmark: with the studio's schema and
// without saving on its own, so what a benchmark changes stays out of the file.
std::unique_ptr<StoreContext> writeAndOpen(const QString& path, const Sizes& sizes = {});

// A store where only the shopping catalogue is of full size (the other record types are
// kept small), written, opened and read whole; says what it writes. None, with the
// reason on standard error, when it does not read back what was written.
std::unique_ptr<StoreContext> writeCatalogue(const QString& path);

// A store holding the template library (the other record types kept small), written,
// opened and read whole. `Installed` is the library as installed: 500 masters and ten
// detailed templates; `EveryMasterDetailed` adds a detailed template for every master,
// 100 user-owned copies, 181 duplicate flags and the 50 generation jobs.
enum class TemplateLibrarySize { installed, everyMasterDetailed };
std::unique_ptr<StoreContext> writeTemplateLibrary(const QString& path, TemplateLibrarySize size);

// The store of `sizes` (every record type at full size by default) with the template
// library installed as the studio installs it, written, opened and read whole.
std::unique_ptr<StoreContext> writeWithTemplateLibrary(const QString& path, const Sizes& sizes = {});

} // namespace SyntheticStore
