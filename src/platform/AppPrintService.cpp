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

// One line of the laid-out text: drawn at `origin`, covering `top` to `bottom` of
// the view (device units).
struct ViewLine {
    QTextLine line;
    QPointF origin;
    qreal top = 0;
    qreal bottom = 0;
};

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

    // Every laid-out line, top to bottom, with where its layout sits in the view.
    std::vector<ViewLine> lines() const
    {
        std::vector<ViewLine> result;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            if (!layout)
                continue;
            const QPointF origin = layout->position();
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                result.push_back({line, origin, origin.y() + line.y(), origin.y() + line.y() + line.height()});
            }
        }
        return result;
    }
};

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

// One printed page: the slice of the view from `top` to `bottom` (view units) and
// the lines drawn on it.
struct Page {
    qreal top = 0;
    qreal bottom = 0;
    std::vector<ViewLine> lines;
};

// The view cut into pages of at most the printable height (in view units), top to
// bottom. Every line goes on exactly one page, whole: a line that does not fit below
// a page's last line starts the next page, and the page ends where that line begins.
// Only a line taller than a whole page is cut, at the page's end; the next page
// starts below it.
std::vector<Page> pages(const PrintView& view, qreal pageHeight)
{
    const std::vector<ViewLine> lines = view.lines();
    std::vector<Page> result;
    std::size_t next = 0;
    for (qreal top = 0; view.height - top > 0.5;) {
        Page page{top, std::min(view.height, top + pageHeight), {}};
        while (next < lines.size() && lines[next].bottom <= page.bottom)
            page.lines.push_back(lines[next++]);
        if (next < lines.size() && lines[next].top < page.bottom) {
            if (page.lines.empty())
                page.lines.push_back(lines[next++]);
            else
                page.bottom = lines[next].top;
        }
        top = page.lines.empty() ? page.bottom : std::max(page.bottom, page.lines.back().bottom);
        result.push_back(std::move(page));
    }
    return result;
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
    const std::vector<Page> printed = pages(view, page.height() / scale);

    QProgressDialog progress(QStringLiteral("Laying out pages…"), QStringLiteral("Cancel"), 0, int(printed.size()),
                             parent);
    progress.setWindowTitle(printer.docName());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    progress.setAutoClose(false);
    progress.setAutoReset(false);

    QPainter painter;
    if (!painter.begin(&printer))
        return;
    for (std::size_t i = 0; i < printed.size(); ++i) {
        progress.setLabelText(QStringLiteral("Laying out page %1 of %2…").arg(i + 1).arg(printed.size()));
        progress.setValue(int(i));
        if (progress.wasCanceled()) {
            printer.abort();
            return;
        }
        if (i > 0)
            printer.newPage();
        const Page& current = printed[i];
        const QRectF slice(0, current.top, view.width, current.bottom - current.top);
        painter.save();
        painter.scale(scale, scale);
        painter.translate(0, -current.top);
        painter.setClipRect(slice);
        painter.fillRect(slice, Qt::white);
        painter.setPen(Qt::black);
        // Line by line, never the whole document under a clip: text outside a clip
        // is still written into the file, so searching and copying would find it.
        for (const ViewLine& line : current.lines)
            line.line.draw(&painter, line.origin);
        painter.restore();
    }
    painter.end();
    progress.setValue(int(printed.size()));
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
