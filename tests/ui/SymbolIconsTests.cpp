/*
 * Draws symbols through symbolPixmap and symbolIcon and judges the results by their pixels, not by
 * how they were made. Two helpers carry the checks: one sorts an image's pixels by how well they
 * match a colour, the other hashes the pixels so that two drawings can be compared. The name lists
 * feed the known-symbol test, and the sidebar list also feeds the distinctness test.
 * Application-wide state, meaning Qt's message handler and the palette, is replaced before the
 * drawing that depends on it and put back afterwards.
 */
#include "ui/SymbolIcons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QSet>

#include <cstdlib>

namespace {

// The sidebar's section icons, in sidebar order.
const QStringList kSidebarSymbols = {
    "chart.bar.xaxis", "flag.checkered", "lightbulb", "sparkles", "scope",
    "person.2", "tray.full", "rectangle.3.group", "paintbrush.pointed", "square.and.arrow.up",
    "checkmark.seal", "shippingbox", "shippingbox.circle", "square.on.square", "books.vertical",
    "text.book.closed", "dollarsign.circle", "cart.badge.plus", "cabinet", "truck.box",
    "megaphone", "chart.pie", "gearshape", "questionmark.circle", "wrench.and.screwdriver",
};

// Every other name the screens use on buttons, menus, metric cards, empty states and rows.
const QStringList kScreenSymbols = {
    "archivebox", "arrow.counterclockwise", "arrow.down", "arrow.right.circle",
    "arrow.triangle.2.circlepath", "arrow.up", "bell.badge", "bolt.slash", "building.2",
    "building.2.crop.circle", "building.columns", "calendar", "calendar.badge.clock",
    "cart.badge.questionmark", "chart.bar", "chart.line.uptrend.xyaxis", "checklist", "checkmark",
    "checkmark.circle", "checkmark.circle.fill", "circle", "circle.dashed", "clock", "creditcard",
    "curlybraces", "doc.badge.gearshape", "doc.badge.plus", "doc.on.clipboard", "doc.on.doc",
    "doc.text", "ellipsis.circle", "envelope", "equal.circle", "exclamationmark.circle.fill",
    "exclamationmark.shield", "exclamationmark.triangle", "externaldrive", "eye.slash",
    "forward.frame", "function", "gauge.with.dots.needle.bottom.50percent", "hammer", "heart",
    "info.circle", "key.slash", "line.diagonal", "link", "link.badge.plus",
    "location.magnifyingglass", "lock", "lock.fill", "magnifyingglass", "oval", "paperplane",
    "pencil", "percent", "person.badge.plus", "person.crop.circle",
    "person.crop.circle.badge.questionmark", "photo", "play.circle", "play.fill", "plus",
    "plus.square.on.square", "plusminus", "printer", "rectangle", "shippingbox.and.arrow.backward",
    "sidebar.left", "slider.horizontal.3", "square.and.arrow.down", "star", "star.fill",
    "storefront", "sum", "tablecells", "tag", "target", "textformat", "trash", "tray",
    "tray.and.arrow.down", "tshirt", "wrench.adjustable", "xmark", "xmark.circle",
};

// The two counts don't add up to the whole image: a half-covered edge pixel of the right colour,
// or a faint pixel of a wrong one, falls in neither. A blank pixmap leaves all three at 0.
struct InkReport {
    int exactPixels = 0;    // fully covered pixels of exactly the requested colour
    int strayPixels = 0;    // clearly visible pixels of some other colour
    int maxAlpha = 0;
};

InkReport inkOf(const QPixmap& pixmap, const QColor& color)
{
    // Format_ARGB32 holds colour that is not multiplied by alpha, so an edge pixel at half
    // coverage still reads as the full requested colour and can be compared with it directly.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    InkReport report;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int alpha = qAlpha(p);
            report.maxAlpha = std::max(report.maxAlpha, alpha);
            // The margin of 6 absorbs rounding when colour is recovered from premultiplied
            // storage: at alpha 96 one stored step is 255/96, about 2.7 levels per channel.
            const bool sameColour = std::abs(qRed(p) - color.red()) <= 6 && std::abs(qGreen(p) - color.green()) <= 6
                && std::abs(qBlue(p) - color.blue()) <= 6;
            // QColor::rgb() carries alpha 255 and so does qRgb(), so this compares the colour
            // channels alone. An opaque pixel off by 3 in red is neither exact nor stray.
            if (alpha == 255 && qRgb(qRed(p), qGreen(p), qBlue(p)) == color.rgb())
                ++report.exactPixels;
            else if (alpha >= 96 && !sameColour)
                ++report.strayPixels;
        }
    }
    return report;
}

// The hash covers pixel bytes only, not the dimensions or the device pixel ratio, so compare
// drawings of the same pixel size. At four bytes per pixel the rows have no padding that could
// disturb it.
QByteArray fingerprint(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    return QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()), QCryptographicHash::Sha1);
}

// At file level because a Qt message handler is a plain function and cannot capture a local list.
QStringList g_messages;

// Records messages of every severity and passes none on, so even a debug line logged while it is
// installed fails the final check.
void collectMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages.append(message);
}

// Replaces the application palette for one test and puts the old one back.
class PaletteOverride {
public:
    // The old palette is copied in the initialiser list, before the body replaces it.
    explicit PaletteOverride(const QPalette& palette)
        : m_saved(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~PaletteOverride() { QApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

} // namespace

TEST(SymbolIconsTest, EveryNameTheScreensUseIsKnownAndDrawnInTheRequestedColour)
{
    // A drawing that is not well-formed SVG is reported through Qt's log.
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectMessage);
    const QColor colour(0x1f, 0x7a, 0xe0);
    for (const QString& name : kSidebarSymbols + kScreenSymbols) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(isKnownSymbol(name));
        const QPixmap pixmap = symbolPixmap(name, 24, colour);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.size(), QSize(24, 24));
        const InkReport ink = inkOf(pixmap, colour);
        EXPECT_GT(ink.exactPixels, 3);
        EXPECT_EQ(ink.strayPixels, 0);
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join('\n').toStdString();
}

TEST(SymbolIconsTest, SidebarIconsAreDistinctDrawingsAndNotTheFallback)
{
    // A typo in the table or a drawing that fails to parse would show up as a repeated
    // image (the fallback, or an empty one).
    const QColor colour(Qt::black);
    QSet<QByteArray> seen;
    // Seeding the set with the fallback makes a sidebar name that resolves to it count as a
    // repeat, even if only one does.
    seen.insert(fingerprint(symbolPixmap("no.such.symbol", 32, colour)));
    for (const QString& name : kSidebarSymbols) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(seen.contains(fingerprint(symbolPixmap(name, 32, colour))));
        seen.insert(fingerprint(symbolPixmap(name, 32, colour)));
    }
}

TEST(SymbolIconsTest, UnknownNameGetsTheDrawnFallbackNeverAnEmptyIcon)
{
    const QColor colour(0xe5, 0x3e, 0x35);
    // An unlisted name, a null string, and a known name in the wrong case: "gearshape" is a
    // symbol, so the last one pins the lookup as case-sensitive.
    for (const QString& name : {QStringLiteral("no.such.symbol"), QString(), QStringLiteral("GearShape")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(isKnownSymbol(name));
        const QPixmap pixmap = symbolPixmap(name, 24, colour);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_GT(inkOf(pixmap, colour).exactPixels, 3);

        const QIcon icon = symbolIcon(name, colour);
        EXPECT_FALSE(icon.isNull());
        EXPECT_GT(inkOf(icon.pixmap(24, 24), colour).exactPixels, 3);
    }
}

TEST(SymbolIconsTest, RendersAtDevicePixelResolution)
{
    const QColor colour(Qt::black);
    // The size is in logical pixels: 20 at a ratio of 2.0 gives 40 by 40 device pixels.
    const QPixmap pixmap = symbolPixmap("gearshape", 20, colour, 2.0);
    EXPECT_EQ(pixmap.size(), QSize(40, 40));
    EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), 2.0);
    EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(20, 20));

    const QPixmap fromIcon = symbolIcon("gearshape", colour).pixmap(QSize(20, 20), 2.0);
    EXPECT_EQ(fromIcon.size(), QSize(40, 40));
    EXPECT_DOUBLE_EQ(fromIcon.devicePixelRatio(), 2.0);

    // Painting into a 2x surface (as a list or button does) fills device pixels at full resolution.
    QImage surface(40, 40, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter starts, so that its 20 by 20 rectangle covers all 40 by 40 pixels.
    surface.setDevicePixelRatio(2.0);
    surface.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the surface is changed and read.
        QPainter painter(&surface);
        symbolIcon("gearshape", colour).paint(&painter, QRect(0, 0, 20, 20));
    }
    surface.setDevicePixelRatio(1.0);
    // Equal bytes mean that 20 logical pixels at 2x are the same drawing as 40 at 1x; a 20-pixel
    // bitmap scaled up would have blurred edges and another hash.
    EXPECT_EQ(fingerprint(QPixmap::fromImage(surface)), fingerprint(symbolPixmap("gearshape", 40, colour)));

    // Drawn afresh at each size rather than scaled from one bitmap.
    const QIcon icon = symbolIcon("person.2", colour);
    for (int side : {16, 20, 24, 32, 48, 64}) {
        SCOPED_TRACE(side);
        const QPixmap p = icon.pixmap(side, side);
        EXPECT_EQ(p.size(), QSize(side, side));
        EXPECT_GT(inkOf(p, colour).exactPixels, 0);
    }
}

TEST(SymbolIconsTest, IconModesFollowThePalette)
{
    // Starts from the current palette so that only the two roles set below differ, in every colour
    // group.
    QPalette palette = QApplication::palette();
    const QColor text(0x11, 0x88, 0x22);
    const QColor highlightedText(0xaa, 0x11, 0x99);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::HighlightedText, highlightedText);
    PaletteOverride override(palette);

    const QIcon plain = symbolIcon("sparkles");
    EXPECT_GT(inkOf(plain.pixmap(24, 24), text).exactPixels, 3);
    // An invalid QColor means the palette's text colour, as leaving the colour out does for
    // symbolIcon.
    EXPECT_GT(inkOf(symbolPixmap("sparkles", 24, QColor()), text).exactPixels, 3);

    const QColor tint(0xf0, 0x8a, 0x00);
    const QIcon tinted = symbolIcon("sparkles", tint);
    const InkReport normal = inkOf(tinted.pixmap(24, 24, QIcon::Normal), tint);
    EXPECT_GT(normal.exactPixels, 3);
    EXPECT_EQ(normal.maxAlpha, 255);

    // Disabled keeps the tint but fades it: the strongest pixel must have an alpha from 41 to 159.
    // No pixel is then opaque, so exactPixels would be 0 and the stray count checks the colour
    // instead.
    const InkReport disabled = inkOf(tinted.pixmap(24, 24, QIcon::Disabled), tint);
    EXPECT_GT(disabled.maxAlpha, 40);
    EXPECT_LT(disabled.maxAlpha, 160);
    EXPECT_EQ(disabled.strayPixels, 0);

    // Selection overrides even an explicit tint. Leftover tint would show as stray, since its red
    // of 240 is 70 away from the highlighted text's 170.
    const InkReport selected = inkOf(tinted.pixmap(24, 24, QIcon::Selected), highlightedText);
    EXPECT_GT(selected.exactPixels, 3);
    EXPECT_EQ(selected.strayPixels, 0);
}
