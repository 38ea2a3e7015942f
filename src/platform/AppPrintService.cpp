#include "platform/AppPrintService.h"

#include "platform/PlatformServices.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace {

constexpr qreal pageMargin = 36;
constexpr qreal minimumViewWidth = 400;
constexpr qreal minimumViewHeight = 600;
constexpr qreal spaceBelowText = 24;
constexpr qreal fontPointSize = 11;
constexpr qreal pointsPerInch = 72;

qreal printableWidth(const QPageLayout& layout)
{
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    const qreal width = layout.fullRect(QPageLayout::Point).width() - margins.left() - margins.right();
    return width <= minimumViewWidth ? minimumViewWidth : width;
}

// The text laid out against `device` (whose resolution turns points into device
// units) at `widthPoints`; the document's coordinates are that device's units.
struct PrintView {
    QTextDocument document;
    qreal unitsPerPoint = 1;
    qreal width = 0;  // device units
    qreal height = 0; // device units

    PrintView(const QString& text, QPaintDevice* device, qreal widthPoints)
    {
        unitsPerPoint = device->logicalDpiY() / pointsPerInch;
        document.setUndoRedoEnabled(false);
        document.documentLayout()->setPaintDevice(device);
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(fontPointSize);
        font.setWeight(QFont::Normal);
        font.setItalic(false);
        document.setDefaultFont(font);
        document.setDocumentMargin(0);
        document.setPlainText(text);
        width = widthPoints * unitsPerPoint;
        document.setTextWidth(width);
        const qreal textHeight = document.documentLayout()->documentSize().height();
        height = std::max(minimumViewHeight * unitsPerPoint, textHeight + spaceBelowText * unitsPerPoint);
    }

    // Top and bottom of every laid-out line, so that page breaks never cut a line.
    std::vector<std::pair<qreal, qreal>> lineExtents() const
    {
        std::vector<std::pair<qreal, qreal>> extents;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            if (!layout)
                continue;
            const qreal top = document.documentLayout()->blockBoundingRect(block).top();
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                extents.emplace_back(top + line.y(), top + line.y() + line.height());
            }
        }
        return extents;
    }
};

// Moves a page break up to the top of a line that would otherwise be cut in two,
// unless that line starts the page.
qreal adjustedBreak(const std::vector<std::pair<qreal, qreal>>& lines, qreal pageTop, qreal pageBottom)
{
    qreal result = pageBottom;
    for (const auto& [top, bottom] : lines) {
        if (top > pageTop && top < pageBottom && bottom > pageBottom)
            result = std::min(result, top);
    }
    return result;
}

// An image used only for its resolution: it stands in for a printer when measuring.
QImage deviceAtResolution(int dotsPerInch)
{
    QImage image(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

} // namespace

QSizeF AppPrintService::viewSize(const QString& text, const QPageLayout& pageLayout)
{
    QImage device = deviceAtResolution(1200);
    const PrintView view(text, &device, printableWidth(pageLayout));
    return {view.width / view.unitsPerPoint, view.height / view.unitsPerPoint};
}

namespace {

// The slices of the view, top to bottom, that go on one page each: a page of the
// printable height (in view units), its break moved up so no line is cut in two.
std::vector<std::pair<qreal, qreal>> pageSlices(const PrintView& view, qreal pageHeight)
{
    const auto lines = view.lineExtents();
    std::vector<std::pair<qreal, qreal>> slices;
    for (qreal top = 0; view.height - top > 0.5;) {
        qreal bottom = std::min(view.height, top + pageHeight);
        if (bottom < view.height)
            bottom = adjustedBreak(lines, top, bottom);
        if (bottom <= top) // never stand still: a line taller than a page is cut
            bottom = std::min(view.height, top + pageHeight);
        slices.emplace_back(top, bottom);
        top = bottom;
    }
    return slices;
}

// Lays the text out for `printer` and draws it page by page, with a progress panel
// while that takes a moment; cancelling it stops and prints nothing.
void paintText(QPrinter& printer, const QString& text, qreal widthPoints, QWidget* parent)
{
    const PrintView view(text, &printer, widthPoints);
    // The painter's origin is the top left of the printable area.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    if (page.width() <= 0 || page.height() <= 0)
        return; // margins as large as the paper leave nowhere to print
    const qreal scale = page.width() / view.width;
    const auto slices = pageSlices(view, page.height() / scale);

    QProgressDialog progress(QStringLiteral("Laying out pages…"), QStringLiteral("Cancel"), 0, int(slices.size()),
                             parent);
    progress.setWindowTitle(printer.docName());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    progress.setAutoClose(false);
    progress.setAutoReset(false);

    QPainter painter;
    if (!painter.begin(&printer))
        return;
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    for (std::size_t i = 0; i < slices.size(); ++i) {
        progress.setLabelText(QStringLiteral("Laying out page %1 of %2…").arg(i + 1).arg(slices.size()));
        progress.setValue(int(i));
        if (progress.wasCanceled()) {
            printer.abort();
            return;
        }
        if (i > 0)
            printer.newPage();
        const auto [top, bottom] = slices[i];
        const QRectF slice(0, top, view.width, bottom - top);
        painter.save();
        painter.scale(scale, scale);
        painter.translate(0, -top);
        painter.setClipRect(slice);
        painter.fillRect(slice, Qt::white);
        context.clip = slice;
        view.document.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    painter.end();
    progress.setValue(int(slices.size()));
}

} // namespace

void AppPrintService::printText(PlatformServices& services, QWidget* parent, const QString& text,
                                const QString& jobTitle)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobTitle);
    printer.setFullPage(false);
    printer.setPageMargins(QMarginsF(pageMargin, pageMargin, pageMargin, pageMargin), QPageLayout::Point);
    // The view's width comes from the settings the dialog starts with; paper chosen
    // in the dialog scales the view rather than re-wrapping it.
    const qreal widthPoints = printableWidth(printer.pageLayout());

    services.printDialogs().printWithPreview(
        parent, printer, [&](QPrinter& target) { paintText(target, text, widthPoints, parent); });
}
