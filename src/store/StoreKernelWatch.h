#pragma once

// The kernel's account (inotify) of what happens to the store file, its write-ahead log and
// their names in the folder, through one descriptor (the system allows each user only so
// many). It reports; what a report means is the guard's to decide (StoreFileGuard): a
// write told between the studio's own writes is another program's, and inside one of them
// the guard counts the reports of a write (one is the studio's own, a second another
// program's) and checks what the write left.

#include <QByteArray>
#include <QString>

class QObject;
class QSocketNotifier;

class StoreKernelWatch {
public:
    // What the kernel told since it was last asked.
    struct Told {
        bool fileWritten = false;    // data written or the size set (IN_MODIFY), or the modification time set alone
        bool logWritten = false;
        bool fileAttributes = false; // its times, permissions, links or attributes set (IN_ATTRIB)
        // A descriptor opened for writing was closed: never the studio's own while its
        // connection is open, whatever it wrote.
        bool fileClosedAfterWriting = false;
        bool logClosedAfterWriting = false;
        bool namesMoved = false;     // the store's or its log's name made, moved or removed in the folder
        bool overflow = false;       // reports were lost: what is there must be looked at
        // How many reports of a write there were. The kernel merges a report with the one
        // before it when nothing else was told between them, so one write (however many
        // parts it took) is one report; a second means a write by another hand.
        int fileWriteReports = 0;
        int logWriteReports = 0;
    };

    // `unavailable` makes it a watch the system refused (for the fault-injection tests).
    StoreKernelWatch(QObject* owner, const QString& storePath, bool unavailable);
    ~StoreKernelWatch();
    StoreKernelWatch(const StoreKernelWatch&) = delete;
    StoreKernelWatch& operator=(const StoreKernelWatch&) = delete;

    // Starts or moves the watch of the file or the log to the file now at `path` (a link is
    // not followed); the folder's is made once.
    void watchFile(const QString& path);
    void watchLog(const QString& path);
    void watchFolder(const QString& path);

    Told read();

    // Whether the kernel reports on the file, the folder, and the log when there is one.
    bool watchesFile() const { return m_fileWatch >= 0; }
    bool watchesLog() const { return m_logWatch >= 0; }
    bool watchesFolder() const { return m_folderWatch >= 0; }
    bool available() const { return m_descriptor >= 0; }
    // Why a watch could not be had; empty when all could.
    const QString& failure() const { return m_failure; }
    // Wakes the event loop when there is something to read; none without a watch.
    QSocketNotifier* notifier() const { return m_notifier; }

private:
    int add(const QString& path, unsigned mask, int previous);

    const QByteArray m_storeName; // the names in the folder whose moves are told
    const QByteArray m_logName;
    int m_descriptor = -1;
    int m_fileWatch = -1;
    int m_logWatch = -1;
    int m_folderWatch = -1;
    QString m_failure;
    QSocketNotifier* m_notifier = nullptr;
};
