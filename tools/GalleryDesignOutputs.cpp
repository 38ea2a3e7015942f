#include "GalleryDesignOutputs.h"

#include "platform/AppCricutHandoffService.h"
#include "platform/PlatformServices.h"
#include "services/design/DesignExportService.h"
#include "services/design/DesignProofExporter.h"
#include "services/handoff/CricutHandoffPackageService.h"

#include <QDir>
#include <QSaveFile>

#include <cstdio>

namespace {

// Desktop services that choose the gallery's folder and do nothing else: no dialog,
// no clipboard, no file browser, no design application.
class GalleryPlatform final : public PlatformServices, FileDialogs, ConfirmationDialogs, Clipboard, PrintDialogs,
                              UrlOpener, FolderRevealer, DesignApplication {
public:
    explicit GalleryPlatform(QString folder) : m_folder(std::move(folder)) {}

    // The service interfaces are private bases, so outside code cannot convert the object to them
    // and gets at them through these accessors. One object plays all the parts.
    FileDialogs& fileDialogs() override { return *this; }
    ConfirmationDialogs& confirmations() override { return *this; }
    Clipboard& clipboard() override { return *this; }
    PrintDialogs& printDialogs() override { return *this; }
    UrlOpener& urls() override { return *this; }
    FolderRevealer& revealer() override { return *this; }
    DesignApplication& designApplication() override { return *this; }

    // No file name is the answer of a user who cancels the dialog.
    std::optional<QString> saveFileName(QWidget*, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> chooseFolder(QWidget*, const FolderChoice&) override { return m_folder; }
    bool confirmDestructive(QWidget*, const QString&, const QString&, const QString&) override { return false; }
    SaveChoice askToSave(QWidget*, const QString&, const QString&, const QString&, const QString&) override
    {
        return SaveChoice::cancel;
    }
    void setText(const QString&) override { }
    std::optional<QString> plainText() const override { return std::nullopt; }
    bool printWithPreview(QWidget*, QPrinter&, const std::function<void(QPrinter&)>&) override { return false; }
    // The answer is given at once, before the call returns, so a caller waiting for it is not left
    // without one.
    void openWebAddress(const QUrl&, QObject*, Answer answer) override { answer(HandOffOutcome::notOpened); }
    void openMailDraft(const QString&, const QString&, const QString&, QObject*, Answer answer) override
    {
        answer(HandOffOutcome::notOpened);
    }
    void reveal(const QString&) override { }
    DesignSpaceOpening open() override { return DesignSpaceOpening::notFound; }

private:
    QString m_folder;
};

// The text must be a valid canonical decimal, since the result is dereferenced without a test.
// Passing text keeps the values exact, with no floating point on the way.
Decimal points(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

// Positions and sizes are in points, 72 to the inch, so the 8 by 10 inch sign measures 576 by 720.
// The id is made from n padded to twelve digits, so element 1 ends in 000000000001 and keeps the
// same id from run to run. Each n must therefore be used once.
DesignElementDTO element(int n, DesignElementKind kind, const char* name, const char* x, const char* y,
                         const char* width, const char* height, const char* fill, const char* text = "")
{
    return DesignElementDTO{QUuid::fromString(QStringLiteral("{9a7c51e2-5d0b-4f3e-8a61-%1}").arg(n, 12, 10, QChar(u'0'))),
                            kind, QString::fromUtf8(name), points(x), points(y), points(width), points(height),
                            Decimal(), false, false, QString::fromUtf8(text), QStringLiteral("DejaVu Serif"),
                            QString::fromLatin1(fill)};
}

// An 8 by 10 inch welcome sign: a frame, a wreath, two lines of text, a divider, a
// monogram placeholder and a hidden guide that the outputs leave out.
QList<DesignElementDTO> welcomeSign()
{
    using K = DesignElementKind;
    // The frame leaves 18 points on every side: 18 + 540 + 18 = 576 across and 18 + 684 + 18 = 720
    // down. The wreath and the monogram share the centre 288, 320, so moving one means moving the
    // other.
    QList<DesignElementDTO> elements{
        element(1, K::rectangle, "Rectangle", "18", "18", "540", "684", "#FFF8E7"),
        element(2, K::ellipse, "Wreath", "138", "170", "300", "300", "#CFE8E4"),
        element(3, K::uploadedArtwork, "Monogram", "238", "270", "100", "100", "#E76F51", "S & J"),
        element(4, K::text, "Title", "48", "500", "480", "48", "#1D3557", "Welcome to our wedding"),
        element(5, K::line, "Divider", "138", "575", "300", "0", "#C9A227"),
        element(6, K::text, "Names", "48", "600", "480", "36", "#1D3557", "Smith & Jones · June 6, 2026"),
        element(7, K::rectangle, "Rectangle", "258", "640", "60", "24", "#C9A227"),
        element(8, K::line, "Guide", "0", "360", "576", "0", "#FF0000"),
    };
    // Indexes count from 0 while the ids count from 1, so 3 is the title and 7 is the guide. An
    // element added ahead of them shifts both.
    elements[3].rotationDegrees = points("-4");
    elements[7].isHidden = true;
    return elements;
}

// Empty data counts as a failure, which catches an export that produced nothing. QSaveFile writes
// to a temporary file and replaces the target on commit, so a failed write leaves an earlier file
// as it was.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

namespace GalleryDesignOutputs {

QStringList write(const QString& folder)
{
    // mkpath also succeeds when the folder already exists, so a repeated run passes here.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "Cannot create %s\n", qPrintable(folder));
        return {};
    }
    const QDir out(folder);
    const DesignSize size{8, 10, MeasurementUnit::inches};
    const QList<DesignElementDTO> elements = welcomeSign();
    const SVGCanvas canvas = DesignExportService::canvas(size, elements);
    const QString svg = SVGDocumentBuilder::buildSVG(canvas);
    const QSizeF proofSize(1600, 1200);

    // All four outputs are made in memory before the first is written.
    const QList<std::pair<QString, QByteArray>> files{
        {QStringLiteral("Welcome-Sign.svg"), svg.toUtf8()},
        {QStringLiteral("Welcome-Sign-proof.png"), DesignProofExporter::pngData(canvas, proofSize)},
        {QStringLiteral("Welcome-Sign-proof.jpg"), DesignProofExporter::jpegData(canvas, proofSize, 0.9)},
        {QStringLiteral("Welcome-Sign-proof.pdf"), DesignProofExporter::pdfData(canvas, proofSize)},
    };
    QStringList written;
    for (const auto& [name, bytes] : files) {
        // Files written before a failure stay on disk. The empty list tells the caller that the
        // run failed, not that nothing was written.
        if (!writeFile(out.filePath(name), bytes))
            return {};
        written.append(out.filePath(name));
    }

    // The package takes the same SVG text as the file above, and its layers come from the canvas,
    // so the hidden guide is not among them.
    const CricutHandoffPackage package = CricutHandoffPackageService::package(
        QStringLiteral("Smith & Jones Welcome Sign"), svg, size, CricutHandoffPackageService::visibleLayers(canvas),
        QStringLiteral("Welcome sign for the Smith & Jones wedding.\nMatte white vinyl on an 8 x 10 board."));
    // A second run replaces the folder rather than adding "-2" beside it.
    QDir(out.filePath(package.folderName)).removeRecursively();
    // This must be the folder that `out` stands for: the old package was removed from there, and
    // the export writes to the folder the platform chooses.
    GalleryPlatform platform(folder);
    try {
        written.append(AppCricutHandoffService::exportPackage(platform, nullptr, package).folderURL);
    } catch (const std::exception& error) {
        // The export reports failure by throwing, which is turned here into the message and empty
        // list used for the other failures.
        std::fprintf(stderr, "Cannot write the hand-off folder: %s\n", error.what());
        return {};
    }
    return written;
}

} // namespace GalleryDesignOutputs
