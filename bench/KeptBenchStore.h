#pragma once

// What the benchmarks that measure in a real window on a large synthetic store share:
// running under a virtual X server when there is no display, and the synthetic stores
// (with the template library) written once and kept in
// $XDG_CACHE_HOME/wendlebrook-studio-bench (~/.cache when unset). A kept store that does
// not open or does not hold what the generator writes is written again; one that another
// program has open is waited for, up to ten minutes.

#include "BenchText.h"
#include "SyntheticStore.h"

#include <memory>
#include <string>

class StoreContext;

namespace KeptBenchStore {

// Without DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM, starts the same command again
// under xvfb-run when that is installed, and does not return; otherwise returns, and the
// program measures where it is.
void runUnderVirtualServerIfNeeded(int argc, char** argv);

// The kept store of `sizes`, opened (without saving on its own) and read whole; written
// first when missing or unusable.
std::unique_ptr<StoreContext> open(const SyntheticStore::Sizes& sizes);

// What a benchmark on one store runs with: `[runs] [--orders=N]` from the application's
// arguments, else the defaults given.
struct Arguments {
    int runs = 3;
    SyntheticStore::Sizes sizes;
};
Arguments arguments(int defaultOrders);

// The report's first lines: what is measured, on which platform (saying so plainly when
// it is not an X server), on how many orders, how many runs, and the load average.
// `stores` names the stores measured when they are not the one of the arguments' size.
void printHeading(const std::string& what, const Arguments& arguments, const std::string& stores = {});

} // namespace KeptBenchStore
