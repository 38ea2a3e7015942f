/*
 * Turns a canvas of layers into the text of an SVG document by appending to one string from start
 * to end. buildSVG writes the declaration, the root tag and a group for each visible layer, and
 * appendMarkup adds the elements inside it. Layer and element text passes through xmlEscape on the
 * way. The line layout matters beyond this class: the hand-off's MasterIndex finds groups by their
 * start tag and by a closing tag on a line of its own.
 */
#include "services/design/SVGDocumentBuilder.h"

#include "core/ProductIdentity.h"

namespace {

// One attribute: a space, the name, "=", the value in double quotation marks.
void attribute(QString& out, QLatin1StringView name, const QString& value)
{
    // The value goes in as it stands, so a caller must have escaped it: a bare quotation mark
    // would end the attribute early.
    out += u' ';
    out += name;
    out += QLatin1StringView("=\"");
    out += value;
    out += u'"';
}

// Takes plain text. Text that is already escaped belongs in attribute(), or its "&amp;" would
// become "&amp;amp;".
void textAttribute(QString& out, QLatin1StringView name, const QString& value)
{
    attribute(out, name, SVGDocumentBuilder::xmlEscape(value));
}

void numberAttribute(QString& out, QLatin1StringView name, const Decimal& value)
{
    attribute(out, name, value.svgNumber());
}

// The element turned by `degrees` about (`x`, `y`), positive clockwise on the page; an
// unturned element has no transform at all.
void rotationAttribute(QString& out, const Decimal& degrees, const Decimal& x, const Decimal& y)
{
    if (degrees.isZero())
        return;
    // A quarter turn about (30, 20) gives "rotate(90 30 20)". The centre has to be in the same
    // user units as the element's own coordinates.
    attribute(out, QLatin1StringView("transform"),
              QLatin1StringView("rotate(") + degrees.svgNumber() + u' ' + x.svgNumber() + u' ' + y.svgNumber()
                  + u')');
}

} // namespace

QString SVGDocumentBuilder::xmlEscape(const QString& text)
{
    // One pass gives what the five replacements in their order give: only the
    // ampersand's replacement could be touched by a later one, and it comes first.
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == u'&' || c == u'"' || c == u'\'' || c == u'<' || c == u'>')
            break;
        ++i;
    }
    if (i == text.size())
        return text;
    // For "A & B" the scan stops at 2: "A " is copied as it is and the loop goes on from the
    // ampersand, giving "A &amp; B".
    QString out = text.left(i);
    out.reserve(text.size() + 16);
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'&': out += QLatin1StringView("&amp;"); break;
        case u'"': out += QLatin1StringView("&quot;"); break;
        case u'\'': out += QLatin1StringView("&apos;"); break;
        case u'<': out += QLatin1StringView("&lt;"); break;
        case u'>': out += QLatin1StringView("&gt;"); break;
        default: out += c;
        }
    }
    return out;
}

// The tag is left open for content, so the caller has to end the document with "</svg>". viewBox
// and dataSource are written unescaped, which is why buildSVG escapes the product name before
// passing it.
QString SVGDocumentBuilder::rootStartTag(const Decimal& widthInches, const Decimal& heightInches,
                                         const QString& viewBox, const QString& dataSource)
{
    QString out = QStringLiteral("<svg");
    attribute(out, QLatin1StringView("xmlns"), QString::fromLatin1(svgNamespace));
    attribute(out, QLatin1StringView("width"), widthInches.svgNumber() + QLatin1StringView("in"));
    attribute(out, QLatin1StringView("height"), heightInches.svgNumber() + QLatin1StringView("in"));
    attribute(out, QLatin1StringView("viewBox"), viewBox);
    attribute(out, QLatin1StringView("data-source"), dataSource);
    textAttribute(out, QLatin1StringView("data-copyright"), QString::fromUtf8(ProductIdentity::copyrightNotice));
    out += u'>';
    return out;
}

// The branches cover the four types of SVGRenderableElement. A type added to the variant without a
// branch here would be left out of the document silently.
void SVGDocumentBuilder::appendMarkup(const SVGRenderableElement& element, QString& out)
{
    if (const auto* r = std::get_if<SVGRectangleElement>(&element)) {
        out += QLatin1StringView("<rect");
        textAttribute(out, QLatin1StringView("id"), r->id);
        numberAttribute(out, QLatin1StringView("x"), r->x);
        numberAttribute(out, QLatin1StringView("y"), r->y);
        numberAttribute(out, QLatin1StringView("width"), r->width);
        numberAttribute(out, QLatin1StringView("height"), r->height);
        numberAttribute(out, QLatin1StringView("rx"), r->cornerRadius);
        textAttribute(out, QLatin1StringView("fill"), r->fillColor);
        textAttribute(out, QLatin1StringView("stroke"), r->strokeColor);
        numberAttribute(out, QLatin1StringView("stroke-width"), r->strokeWidth);
        // The stored corner is turned into the centre, since the box rotates about its middle: x
        // 10 and width 40 give 30.
        const Decimal two(2);
        rotationAttribute(out, r->rotationDegrees, r->x + r->width / two, r->y + r->height / two);
        out += QLatin1StringView(" />");
    } else if (const auto* e = std::get_if<SVGEllipseElement>(&element)) {
        out += QLatin1StringView("<ellipse");
        textAttribute(out, QLatin1StringView("id"), e->id);
        numberAttribute(out, QLatin1StringView("cx"), e->cx);
        numberAttribute(out, QLatin1StringView("cy"), e->cy);
        numberAttribute(out, QLatin1StringView("rx"), e->rx);
        numberAttribute(out, QLatin1StringView("ry"), e->ry);
        textAttribute(out, QLatin1StringView("fill"), e->fillColor);
        textAttribute(out, QLatin1StringView("stroke"), e->strokeColor);
        numberAttribute(out, QLatin1StringView("stroke-width"), e->strokeWidth);
        rotationAttribute(out, e->rotationDegrees, e->cx, e->cy);
        out += QLatin1StringView(" />");
    } else if (const auto* l = std::get_if<SVGLineElement>(&element)) {
        out += QLatin1StringView("<line");
        textAttribute(out, QLatin1StringView("id"), l->id);
        numberAttribute(out, QLatin1StringView("x1"), l->x1);
        numberAttribute(out, QLatin1StringView("y1"), l->y1);
        numberAttribute(out, QLatin1StringView("x2"), l->x2);
        numberAttribute(out, QLatin1StringView("y2"), l->y2);
        textAttribute(out, QLatin1StringView("stroke"), l->strokeColor);
        numberAttribute(out, QLatin1StringView("stroke-width"), l->strokeWidth);
        // A fixed word without markup characters, so it needs no escaping. A line has no rotation,
        // because its two end points already give its direction.
        attribute(out, QLatin1StringView("stroke-linecap"), QStringLiteral("round"));
        out += QLatin1StringView(" />");
    } else if (const auto* t = std::get_if<SVGTextElement>(&element)) {
        out += QLatin1StringView("<text");
        textAttribute(out, QLatin1StringView("id"), t->id);
        numberAttribute(out, QLatin1StringView("x"), t->x);
        numberAttribute(out, QLatin1StringView("y"), t->y);
        textAttribute(out, QLatin1StringView("font-family"), t->fontFamily);
        numberAttribute(out, QLatin1StringView("font-size"), t->fontSize);
        textAttribute(out, QLatin1StringView("fill"), t->fillColor);
        textAttribute(out, QLatin1StringView("text-anchor"), t->alignment);
        rotationAttribute(out, t->rotationDegrees, t->x, t->y);
        // Nothing is put between the tags and the text, so no extra white space is drawn. Escaping
        // keeps a "<" in the text from opening a tag.
        out += u'>';
        out += xmlEscape(t->text);
        out += QLatin1StringView("</text>");
    }
}

QString SVGDocumentBuilder::buildSVG(const SVGCanvas& canvas)
{
    const DesignSize& size = canvas.size;
    QString out;
    out.reserve(256 + canvas.layers.size() * 260);
    out += QLatin1StringView(xmlDeclaration);
    out += u'\n';
    out += rootStartTag(size.widthInches(), size.heightInches(), size.viewBox().attributeValue(),
                        xmlEscape(QString::fromUtf8(ProductIdentity::productName)));
    for (const SVGLayer& layer : canvas.layers) {
        // The hand-off's visibleLayers skips the same layers, so it asks for no group that is left
        // out here.
        if (layer.isHidden)
            continue;
        // Each line break is written before its line, so the document ends without one.
        // MasterIndex searches for "<g id=" exactly, so the id has to stay the first attribute.
        out += QLatin1StringView("\n  <g");
        textAttribute(out, QLatin1StringView("id"), layer.id);
        textAttribute(out, QLatin1StringView("data-name"), layer.name);
        out += u'>';
        for (const SVGRenderableElement& element : layer.elements) {
            out += QLatin1StringView("\n    ");
            appendMarkup(element, out);
        }
        // The closing tag stands alone on its line because MasterIndex takes the first such line
        // as the end of a group. A layer without elements still gets both tags.
        out += QLatin1StringView("\n  </g>");
    }
    out += QLatin1StringView("\n</svg>");
    return out;
}
