/*
 * Maps design elements to SVG shapes, wraps each in a layer of its own, and passes the resulting
 * canvas to the builder for text and on to the validator for a report. Each step calls the one
 * before it, so the report concerns the same text an export with the same input produces.
 */
#include "services/design/DesignExportService.h"

namespace {

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

Decimal absolute(const Decimal& value)
{
    return value.isNegative() ? -value : value;
}

} // namespace

SVGRenderableElement DesignExportService::renderableElement(const DesignElementDTO& element)
{
    return renderableElement(element, idText(element.id));
}

// The caller passes the id text so that a layer and its shape carry the same one.
SVGRenderableElement DesignExportService::renderableElement(const DesignElementDTO& e, const QString& id)
{
    const Decimal two(2);
    switch (e.kind) {
    case DesignElementKind::rectangle:
        return SVGRectangleElement{id, e.x, e.y, e.width, e.height, Decimal(), e.fillColorHex,
                                   QString::fromLatin1(outlineColor), Decimal(1), e.rotationDegrees};
    case DesignElementKind::ellipse: {
        // The element stores a corner and a size, the ellipse a centre and radii: x 10 and width
        // 40 become centre 30 and radius 20.
        const Decimal rx = e.width / two;
        const Decimal ry = e.height / two;
        return SVGEllipseElement{id, e.x + rx, e.y + ry, rx, ry, e.fillColorHex, QString::fromLatin1(outlineColor),
                                 Decimal(1), e.rotationDegrees};
    }
    case DesignElementKind::line: {
        // Written unturned, as the designer draws it.
        const Decimal thinner = std::min(absolute(e.width), absolute(e.height));
        // The stroke is a twelfth of the shorter side, at least 1: 120 by 36 gives 3. Sizes are
        // taken without sign because a line may run left or up.
        return SVGLineElement{id, e.x, e.y, e.x + e.width, e.y + e.height, e.fillColorHex,
                              std::max(Decimal(1), thinner / Decimal(12))};
    }
    case DesignElementKind::text:
    case DesignElementKind::uploadedArtwork:
        break;
    }
    // Anchored at the middle of the box. The font size follows the height, so a height of 50 gives
    // 31, with 10 as the minimum.
    return SVGTextElement{id,
                          e.text.isEmpty() ? e.name : e.text,
                          e.x + e.width / two,
                          e.y + e.height / two,
                          std::max(Decimal(10), e.height * Decimal::fromScaled(62, 2)),
                          e.fontName,
                          e.fillColorHex,
                          e.rotationDegrees,
                          QStringLiteral("middle")};
}

SVGCanvas DesignExportService::canvas(const DesignSize& size, const QList<DesignElementDTO>& elements)
{
    SVGCanvas result{size, {}};
    result.layers.reserve(elements.size());
    for (const DesignElementDTO& element : elements) {
        const QString id = idText(element.id);
        result.layers.append(SVGLayer{id, element.name, element.isHidden, {renderableElement(element, id)}});
    }
    return result;
}

QString DesignExportService::svgString(const DesignSize& size, const QList<DesignElementDTO>& elements)
{
    return SVGDocumentBuilder::buildSVG(canvas(size, elements));
}

SVGValidationReport DesignExportService::validationReport(const DesignSize& size,
                                                          const QList<DesignElementDTO>& elements)
{
    return SVGValidator::validate(svgString(size, elements), size);
}
