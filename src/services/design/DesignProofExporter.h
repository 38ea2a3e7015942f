#pragma once

// Draws a design's canvas model (not its SVG text) into a proof image for the
// customer, fitted and centred on white, and encodes it as PNG, JPEG or a one-page
// PDF. Every encoder gives empty data when anything fails.

#include "services/design/SVGDocumentBuilder.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSizeF>

#include <functional>
#include <optional>

class QIODevice;

class DesignProofExporter {
public:
    static QByteArray pngData(const SVGCanvas& canvas, const QSizeF& pixelSize);
    // `compression` from 0 to 1 is the JPEG quality (0.9 gives quality 90).
    static QByteArray jpegData(const SVGCanvas& canvas, const QSizeF& pixelSize, double compression);
    // One page of the pixel size in points, no margins, holding the image.
    static QByteArray pdfData(const SVGCanvas& canvas, const QSizeF& pixelSize);

    // The proof at one pixel per unit of the requested size (rounded); a null image
    // when the size is not a drawable one.
    static QImage renderImage(const SVGCanvas& canvas, const QSizeF& pixelSize);

    // A colour text: "none" or blank is transparent; "#RRGGBB" (hashes at either end
    // are dropped, either letter case) is that colour; anything else is the label
    // text colour.
    static QColor color(const QString& text);
    // The colour of an already trimmed text that is six hexadecimal digits once the
    // "#"s at either end are dropped (a leading sign may be one of the six, as an
    // integer reading allows); none for any other text. The designer's swatches read
    // colours the same way.
    static std::optional<QColor> hexColor(QString trimmed);

    static constexpr QRgb labelTextColor = 0xD9000000; // black at 85 %

private:
    // Renders the proof and lets `write` encode it into an open in-memory device;
    // empty data when either fails.
    static QByteArray encoded(const SVGCanvas& canvas, const QSizeF& pixelSize,
                              const std::function<bool(const QImage&, QIODevice&)>& write);
    static QByteArray imageData(const SVGCanvas& canvas, const QSizeF& pixelSize, const char* format, int quality);
};
