/*
 * Turns a settings value or a desktop entry into a program with arguments, and starts it unless a
 * process of that name already runs. SystemDesignApplication::open drives the flow: find tries the
 * configured program, then the entry files, where readDesktopEntry unescapes the Exec value before
 * splitExec cuts it up and drops field codes. That order matters, because the entry's string
 * escapes wrap the escapes used inside quoted arguments. The locator keeps no results, so each
 * open looks everything up again.
 */
#include "platform/DesignApplicationLocator.h"

#include "core/StudioPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

namespace {

// A program given as a path must be an executable file; a bare name is looked up
// on the search path. Empty when it cannot be found.
QString installedProgram(const QString& program)
{
    if (program.isEmpty())
        return QString();
    if (!program.contains(u'/'))
        return QStandardPaths::findExecutable(program);
    // A relative path with a slash is resolved against the current folder; the result is made
    // absolute.
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

// Undoes the escapes of a desktop-entry string value: \s \n \t \r \\.
QString unescapeDesktopString(const QString& value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != u'\\' || i + 1 == value.size()) {
            result.append(c);
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': result.append(u' '); break;
        case 'n': result.append(u'\n'); break;
        case 't': result.append(u'\t'); break;
        case 'r': result.append(u'\r'); break;
        case '\\': result.append(u'\\'); break;
        // An unknown escape keeps both characters, so \" written with one backslash still reaches
        // splitExec as an escaped quote.
        default: result.append(c).append(next); break;
        }
    }
    return result;
}

// Removes the field codes from one argument ("%%" stands for "%"). Empty when the
// argument was made only of field codes.
std::optional<QString> withoutFieldCodes(const QString& argument)
{
    static const QString codes = QStringLiteral("fFuUdDnNickvm");
    QString result;
    // Tells an argument made only of codes from one that was empty to begin with: "%U" is dropped,
    // "--file=%f" becomes "--file=", and a quoted "" stays as an empty argument.
    bool removedCode = false;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const QChar c = argument.at(i);
        if (c == u'%' && i + 1 < argument.size()) {
            const QChar next = argument.at(i + 1);
            if (next == u'%') {
                result.append(u'%');
                ++i;
                continue;
            }
            if (codes.contains(next)) {
                removedCode = true;
                ++i;
                continue;
            }
        }
        result.append(c);
    }
    if (removedCode && result.isEmpty())
        return std::nullopt;
    return result;
}

// Reduces a path to the name that isProgramRunning compares, so the same program in another folder
// counts as equal.
QString executableBaseName(QString path)
{
    // The link of a replaced executable reads "/path/name (deleted)".
    if (path.endsWith(QLatin1String(" (deleted)")))
        path.chop(10);
    return QFileInfo(path).fileName();
}

} // namespace

DesignApplicationLocator::DesignApplicationLocator(QString settingsFile, QStringList applicationFolders)
    : m_settingsFile(std::move(settingsFile)), m_applicationFolders(std::move(applicationFolders))
{
}

// Qt lists the applications folders from highest to lowest priority, the user's own first, and
// find relies on that order.
DesignApplicationLocator DesignApplicationLocator::forThisSystem()
{
    return DesignApplicationLocator(StudioPaths::settingsFile(),
                                    QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation));
}

std::optional<DesignApplicationCommand> DesignApplicationLocator::configuredCommand() const
{
    if (m_settingsFile.isEmpty() || !QFileInfo(m_settingsFile).isFile())
        return std::nullopt;
    const QSettings settings(m_settingsFile, QSettings::IniFormat);
    // The whole value is one program path, so spaces in it do not separate arguments. A value that
    // names nothing installed counts as not configured, and find goes on to the desktop entries.
    const QString program = installedProgram(settings.value(QString::fromLatin1(settingsKey)).toString().trimmed());
    if (program.isEmpty())
        return std::nullopt;
    return DesignApplicationCommand{program, {}};
}

std::optional<DesignApplicationCommand> DesignApplicationLocator::find() const
{
    if (auto command = configuredCommand())
        return command;
    // The first folder that holds the entry decides, as for the desktop's own menus.
    for (const QString& folder : m_applicationFolders) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(desktopEntryName));
        // An entry that exists but is unusable ends the search too, so a hidden entry in the
        // user's folder masks a working one in a later folder.
        if (QFileInfo::exists(path))
            return readDesktopEntry(path);
    }
    return std::nullopt;
}

std::optional<DesignApplicationCommand> DesignApplicationLocator::readDesktopEntry(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;

    QString exec;
    QString tryExec;
    bool hidden = false;
    bool inMainGroup = false;
    for (const QString& rawLine : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Other groups, such as those for extra actions, may have an Exec of their own, which
            // must not replace the main one.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup)
            continue;
        // Only the first "=" separates key and value, so an Exec such as "app --mode=cut" keeps
        // its second one.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = unescapeDesktopString(line.mid(equals + 1).trimmed());
        if (key == QLatin1String("Exec"))
            exec = value;
        else if (key == QLatin1String("TryExec"))
            tryExec = value;
        else if (key == QLatin1String("Hidden"))
            hidden = value == QLatin1String("true");
    }

    if (hidden || (!tryExec.isEmpty() && installedProgram(tryExec).isEmpty()))
        return std::nullopt;
    // A missing Exec line leaves the string empty, which splits into no arguments and is refused
    // below. The program itself is not looked up here, so one that is absent shows only when the
    // launch fails.
    QStringList arguments = splitExec(exec);
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return std::nullopt;
    const QString program = arguments.takeFirst();
    return DesignApplicationCommand{program, arguments};
}

QStringList DesignApplicationLocator::splitExec(const QString& exec)
{
    QStringList arguments;
    QString current;
    // Kept apart from the text in `current`, so that a quoted "" still counts as an argument
    // although it adds no characters.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        // Within quotes blanks are plain text, and a backslash escapes only the four characters
        // listed; outside quotes it is an ordinary character. A closing quote does not end the
        // argument: a"b c"d gives the single argument "ab cd".
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size()
                       && QStringLiteral("\"`$\\").contains(exec.at(i + 1))) {
                current.append(exec.at(++i));
            } else {
                current.append(c);
            }
        } else if (c == u'"') {
            quoted = true;
            inArgument = true;
        } else if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inArgument) {
                if (auto argument = withoutFieldCodes(current))
                    arguments.append(*argument);
                current.clear();
                inArgument = false;
            }
        } else {
            current.append(c);
            inArgument = true;
        }
    }
    // The last argument has no blank after it to end it. One whose quote was never closed is also
    // taken here, up to the end of the text.
    if (inArgument) {
        if (auto argument = withoutFieldCodes(current))
            arguments.append(*argument);
    }
    return arguments;
}

bool isProgramRunning(const QString& program, const QString& processRoot)
{
    const QString wanted = executableBaseName(program);
    if (wanted.isEmpty())
        return false;
    // A launcher or interpreter runs for many programs (the owner's own terminal among
    // them), so a running one says nothing about the design application: start it.
    static const QStringList launchers{
        QStringLiteral("sh"),      QStringLiteral("bash"),    QStringLiteral("dash"),  QStringLiteral("zsh"),
        QStringLiteral("env"),     QStringLiteral("flatpak"), QStringLiteral("snap"),  QStringLiteral("wine"),
        QStringLiteral("wine64"),  QStringLiteral("java"),    QStringLiteral("python"), QStringLiteral("python3"),
        QStringLiteral("gtk-launch"), QStringLiteral("xdg-open"), QStringLiteral("steam"), QStringLiteral("mono"),
    };
    if (launchers.contains(wanted))
        return false;
    const QDir root(processRoot);
    for (const QString& entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isProcess = false;
        // Process folders are named by their number; other entries, such as "sys", fail the
        // conversion and are skipped.
        entry.toLongLong(&isProcess);
        if (!isProcess)
            continue;
        const QString folder = root.filePath(entry);
        const QString executable = QFile::symLinkTarget(folder + QStringLiteral("/exe"));
        if (!executable.isEmpty() && executableBaseName(executable) == wanted)
            return true;
        // The link is unreadable for another user's process and names the interpreter
        // of a script; the command line's first word still names the program.
        QFile cmdline(folder + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly)) {
            // The command line separates its words with null bytes. It is empty for kernel
            // threads, which therefore never match.
            const QByteArray first = cmdline.readAll().split('\0').value(0);
            if (!first.isEmpty() && executableBaseName(QString::fromLocal8Bit(first)) == wanted)
                return true;
        }
    }
    return false;
}

SystemDesignApplication::SystemDesignApplication(DesignApplicationLocator locator, QString processRoot,
                                                 Launcher launcher)
    : m_locator(std::move(locator)), m_processRoot(std::move(processRoot)), m_launcher(std::move(launcher))
{
    // An empty launcher is replaced here, because open calls it without checking and an empty
    // std::function would throw.
    if (!m_launcher) {
        m_launcher = [](const QString& program, const QStringList& arguments) {
            return QProcess::startDetached(program, arguments);
        };
    }
}

DesignSpaceOpening SystemDesignApplication::open()
{
    const std::optional<DesignApplicationCommand> command = m_locator.find();
    if (!command)
        return DesignSpaceOpening::notFound;
    // The running check must come first: the launcher is called only when it fails, so no second
    // copy is started.
    if (isProgramRunning(command->program, m_processRoot)
        || m_launcher(command->program, command->arguments))
        return DesignSpaceOpening::opened;
    return DesignSpaceOpening::notStarted;
}
