#pragma once

// While it lives, a stand-in for the desktop's opener (xdg-open) comes first on the
// PATH: it notes each call's argument count and first argument, runs for `slowFor`
// when the address holds "/slow" (as an opener does while its browser runs),
// notes that it ended, and ends with the exit status it was given, or killed by the
// signal -status when that is negative. Beside it an xdg-mime that knows no default
// application notes whether it was asked.

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>

class StandInOpener {
public:
    explicit StandInOpener(int exitStatus = 0, std::chrono::milliseconds slowFor = std::chrono::seconds(1))
        : m_path(qgetenv("PATH"))
    {
        const QByteArray seconds = QByteArray::number(double(slowFor.count()) / 1000, 'f', 3);
        const QByteArray ending = exitStatus < 0 ? "kill -" + QByteArray::number(-exitStatus) + " $$\n"
                                                 : "exit " + QByteArray::number(exitStatus) + "\n";
        write("xdg-open", "#!/bin/sh\n"
                          "printf '%s %s\\n' \"$#\" \"$1\" >> \"$(dirname \"$0\")/handed-on\"\n"
                          "case \"$1\" in */slow*) sleep " + seconds + " ;; esac\n"
                          "echo >> \"$(dirname \"$0\")/ended\"\n"
                          + ending);
        write("xdg-mime", "#!/bin/sh\ntouch \"$(dirname \"$0\")/mime-asked\"\nexit 0\n");
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ':' + m_path);
    }
    ~StandInOpener() { qputenv("PATH", m_path); }
    StandInOpener(const StandInOpener&) = delete;
    StandInOpener& operator=(const StandInOpener&) = delete;

    // One line per call: the number of arguments, a space, the first argument.
    QStringList calls() const
    {
        QFile file(m_bin.filePath("handed-on"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    bool mimeAsked() const { return QFile::exists(m_bin.filePath("mime-asked")); }
    // How many of the calls have come to their end.
    int ended() const
    {
        QFile file(m_bin.filePath("ended"));
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }

private:
    void write(const char* name, const QByteArray& script)
    {
        QFile file(m_bin.filePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(script);
            file.close();
        }
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir m_bin;
    QByteArray m_path;
};
