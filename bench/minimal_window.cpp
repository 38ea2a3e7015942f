// The yardstick of the start-up benchmark: the least a Qt Widgets program does to put
// a window with some text on the screen. The labels make it load and shape fonts, as
// every real window does. It notes its first paint the way the benchmark notes the
// studio's (the first paint event of any widget, then the end of that event-loop turn,
// when the whole window has been drawn) and prints the platform it ran on and the
// monotonic clock at that moment.

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()) {
            m_seen = true;
            QTimer::singleShot(0, this, [] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("platform %s\npainted %lld\n", qPrintable(QGuiApplication::platformName()),
                            static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FirstPaint watcher;
    app.installEventFilter(&watcher);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* title = new QLabel(QStringLiteral("Orders"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("QDV-20250614-003 · Emma & Jack — due June 14, 2025")));
    layout->addWidget(new QLabel(QStringLiteral("Rustic Welcome Sign × 2, Tumbler 20 oz × 6")));
    auto* caption = new QLabel(QStringLiteral("Total $148.50 · Deposit paid"));
    QFont captionFont = caption->font();
    captionFont.setItalic(true);
    caption->setFont(captionFont);
    layout->addWidget(caption);
    layout->addStretch();
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
