#pragma once

// How long a studio window keeps input waiting after its first paint: from the end of
// the event-loop turn that painted the first widget, a 1 ms timer ticks, and the
// largest gap between two ticks is the longest time input would have waited. The
// owner of the watch says when to stop (every record read and a little longer, say)
// and what to do meanwhile (choose sections, say). Shared by the start-up benchmark
// and the window input probe, with the running of a studio as a child process.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>

#include <cstring>
#include <ctime>
#include <functional>

inline long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Install on the application (QCoreApplication::installEventFilter).
class FirstPaintWatch : public QObject {
public:
    // `onTick` runs on every tick with the time since the first paint (ns); returning
    // true ends the watch, and `onFinished` runs once then.
    FirstPaintWatch(std::function<bool(long long sincePaint)> onTick, std::function<void()> onFinished)
        : m_onTick(std::move(onTick))
        , m_onFinished(std::move(onFinished))
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        connect(&m_ticker, &QTimer::timeout, this, [this] { tick(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType()) {
            m_painted = true;
            // At the end of that turn, when the whole window has been drawn.
            QTimer::singleShot(0, this, [this] {
                m_paintedAt = monotonicNanoseconds();
                m_lastTick = m_paintedAt;
                m_ticker.start();
            });
        }
        return false;
    }

    long long paintedAt() const { return m_paintedAt; }
    long long longestGap() const { return m_longestGap; }
    // The gap that ended with the tick now running.
    long long lastGap() const { return m_lastGap; }
    // When the longest gap began, after the first paint.
    long long longestGapAt() const { return m_longestGapAt; }
    // What `setActivity` said last before the longest gap ended.
    const QString& longestGapActivity() const { return m_longestGapActivity; }
    // Names what the window is doing now, for the report of the longest gap.
    void setActivity(const QString& activity) { m_activity = activity; }
    const QString& activity() const { return m_activity; }

private:
    void tick()
    {
        const long long now = monotonicNanoseconds();
        m_lastGap = now - m_lastTick;
        if (now - m_lastTick > m_longestGap) {
            m_longestGap = now - m_lastTick;
            m_longestGapAt = m_lastTick - m_paintedAt;
            m_longestGapActivity = m_activity;
        }
        m_lastTick = now;
        if (!m_onTick(now - m_paintedAt))
            return;
        m_ticker.stop();
        m_onFinished();
    }

    std::function<bool(long long)> m_onTick;
    std::function<void()> m_onFinished;
    QTimer m_ticker;
    bool m_painted = false;
    long long m_paintedAt = 0;
    long long m_lastTick = 0;
    long long m_lastGap = 0;
    long long m_longestGap = 0;
    long long m_longestGapAt = 0;
    QString m_activity;
    QString m_longestGapActivity;
};

// A studio started as a child process with its own home (HOME and the XDG data and
// configuration folders below it), run to its end: its report lines "name value" by name,
// or why it failed (its error output, or its exit code).
struct ChildStudioRun {
    bool ok = false;
    QString failure;
    long long startedAt = 0; // monotonicNanoseconds() at the start
    QByteArray output;

    QByteArray value(const char* name) const
    {
        for (const QByteArray& line : output.split('\n')) {
            if (line.startsWith(QByteArray(name) + ' '))
                return line.mid(qsizetype(std::strlen(name)) + 1).trimmed();
        }
        return QByteArray();
    }
};

// The environment with `home` as the home folder, its data and its settings folders
// under it: a child studio started in it finds the store prepared there.
inline QProcessEnvironment environmentAtHome(const QProcessEnvironment& base, const QString& home)
{
    QProcessEnvironment environment = base;
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    return environment;
}

inline ChildStudioRun runChildStudio(const QString& program, const QStringList& arguments, const QString& home,
                                     const QProcessEnvironment& base, int timeoutMs)
{
    QProcess child;
    child.setProcessEnvironment(environmentAtHome(base, home));
    ChildStudioRun run;
    run.startedAt = monotonicNanoseconds();
    child.start(program, arguments);
    if (!child.waitForFinished(timeoutMs) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        run.failure = QString::fromLocal8Bit(child.readAllStandardError()).trimmed();
        if (run.failure.isEmpty())
            run.failure = QStringLiteral("exit code %1").arg(child.exitCode());
        return run;
    }
    run.ok = true;
    run.output = child.readAllStandardOutput();
    return run;
}
