// Measures the design services on a large design: 5,000 elements of every kind, one
// in ten hidden, on a 24 by 24 inch canvas. Prints each figure beside its target; it
// is a measurement, not a test, and exits 0 whether the targets are met or not.
//
//   design_svg_benchmark [--runs=N]
//
// Figures: the canvas, the SVG document and its validation together; the hand-off
// package of the design (every visible layer as its own file); a 1600 by 1200 PNG
// proof. Each is the median of N runs (5 by default).

#include "services/design/DesignExportService.h"
#include "services/design/DesignProofExporter.h"
#include "services/handoff/CricutHandoffPackageService.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One untimed run first: the patterns compile and the memory is mapped once per process.
double medianMilliseconds(int runs, const std::function<void()>& run)
{
    run();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

QList<DesignElementDTO> largeDesign(int count)
{
    const QStringList colors{"#1D3557", "#E76F51", "#2A9D8F", "#C9A227", "#FFF8E7"};
    QList<DesignElementDTO> elements;
    elements.reserve(count);
    for (int i = 0; i < count; ++i) {
        const auto kind = static_cast<DesignElementKind>(i % 5);
        DesignElementDTO e;
        e.id = QUuid::createUuid();
        e.kind = kind;
        e.name = rawValue(kind); // names repeat, as new elements' names do
        e.x = Decimal::fromScaled((i * 37) % 1700 * 100 + 25, 2);
        e.y = Decimal::fromScaled((i * 53) % 1700 * 100 + 75, 2);
        e.width = Decimal::fromScaled(1000 + (i % 13) * 250, 2);
        e.height = Decimal::fromScaled(kind == DesignElementKind::line ? -(i % 7) * 300 : 800 + (i % 11) * 175, 2);
        e.rotationDegrees = kind == DesignElementKind::text ? Decimal((i % 5) * 5 - 10) : Decimal();
        e.isHidden = i % 10 == 9;
        e.text = kind == DesignElementKind::text ? QStringLiteral("Label %1 & more").arg(i) : QString();
        e.fontName = QStringLiteral("DejaVu Sans");
        e.fillColorHex = colors[i % colors.size()];
        elements.append(e);
    }
    return elements;
}

void report(const char* what, double milliseconds, const char* target)
{
    std::printf("%-44s %9.1f ms   (target %s)\n", what, milliseconds, target);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts for the proof

    int runs = 5;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        if (argument.startsWith("--runs="))
            runs = std::max(1, argument.mid(7).toInt());
    }

    const int count = 5000;
    const DesignSize size{24, 24, MeasurementUnit::inches};
    const QList<DesignElementDTO> elements = largeDesign(count);

    QString svg;
    SVGValidationReport validation;
    SVGCanvas canvas;
    const double svgTime = medianMilliseconds(runs, [&] {
        canvas = DesignExportService::canvas(size, elements);
        svg = SVGDocumentBuilder::buildSVG(canvas);
        validation = SVGValidator::validate(svg, size);
    });

    const double canvasTime = medianMilliseconds(runs, [&] { canvas = DesignExportService::canvas(size, elements); });
    const double writeTime = medianMilliseconds(runs, [&] { svg = SVGDocumentBuilder::buildSVG(canvas); });
    const double validateTime = medianMilliseconds(runs, [&] { validation = SVGValidator::validate(svg, size); });
    CricutHandoffPackage package;
    const double packageTime = medianMilliseconds(runs, [&] {
        package = CricutHandoffPackageService::package("Benchmark Wall", svg, size,
                                                       CricutHandoffPackageService::visibleLayers(canvas),
                                                       "Cut and weed by colour.");
    });

    QByteArray png;
    const double proofTime =
        medianMilliseconds(runs, [&] { png = DesignProofExporter::pngData(canvas, QSizeF(1600, 1200)); });

    std::printf("Design of %d elements (%d hidden), %lld characters of SVG, %d layers validated\n", count, count / 10,
                static_cast<long long>(svg.size()), validation.layerCount);
    report("canvas + SVG + validation", svgTime, "<= 50 ms");
    std::printf("%-44s %9.1f / %.1f / %.1f ms\n", "  of which canvas / SVG / validation", canvasTime, writeTime,
                validateTime);
    std::printf("%-44s %9lld files\n", "hand-off package", static_cast<long long>(package.files.size()));
    report("hand-off package", packageTime, "<= 200 ms");
    report("1600 x 1200 PNG proof", proofTime, "shown only");
    std::printf("%-44s %9lld bytes\n", "PNG proof", static_cast<long long>(png.size()));
    return 0;
}
