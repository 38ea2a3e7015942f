#pragma once

// Prints a text in a fixed monospaced layout through the print dialog with its
// preview: the text is laid out as one tall view at the printable width and printed
// top to bottom, scaled to the page width, on as many pages as it needs, each line
// whole on one page. A progress panel shows while a long text's pages are laid out.

#include <QSizeF>
#include <QString>

class PlatformServices;
class QPageLayout;
class QWidget;

class AppPrintService {
public:
    AppPrintService() = delete;

    // Returns when the dialog was cancelled or the printing it started has finished;
    // reports nothing either way.
    static void printText(PlatformServices& services, QWidget* parent, const QString& text, const QString& jobTitle);

    // The size in points of the view printed for `text` on a page of that layout:
    // the paper width less the side margins (at least 400 points) by the height of
    // the laid-out text plus 24 points (at least 600 points).
    static QSizeF viewSize(const QString& text, const QPageLayout& pageLayout);
};
