// What the studio takes from the environment it is started in, tested on its own
// start-up in processes of their own: the one locale every number, amount, percentage
// and date is written in, and the time zone a due date is read back in.

#include "support/StudioProcess.h"

#include "models/Customer.h"
#include "models/Product.h"
#include "models/WendlebrookSchema.h"
#include "services/orders/OrderEditorDraft.h"
#include "store/StoreContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Shows invisible and non-ASCII characters as code points in failure messages.
std::string visible(const QString& text)
{
    std::string result;
    for (QChar c : text) {
        if ((c.unicode() >= 0x20 && c.unicode() < 0x7F) || c == u'\n')
            result += char(c.unicode());
        else
            result += QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper().toStdString();
    }
    return result;
}

// One variable of the environment; a null value leaves it out, an empty one sets it empty.
struct Variable {
    const char* name;
    const char* value;
};

// The studio started in its own home with these variables (and no other locale
// variable), printing how it writes things.
struct StartedStudio {
    QTemporaryDir ownHome;
    QProcess process;

    void start(const std::vector<Variable>& variables)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_NUMERIC", "LC_TIME", "LC_MONETARY", "LC_MESSAGES",
                                 "LC_CTYPE", "TZ"})
            environment.remove(QString::fromLatin1(name));
        for (const Variable& variable : variables)
            environment.insert(QString::fromLatin1(variable.name), QString::fromUtf8(variable.value));
        process.setProcessEnvironment(environment);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--run-studio"), ownHome.path(), QStringLiteral("--print-formats")});
    }

    // What it printed before it said it was ready, one line each; its error output
    // when it did not get there.
    QStringList printed()
    {
        QByteArray output;
        while (!output.contains("ready") && process.waitForReadyRead(30000))
            output += process.readAllStandardOutput();
        process.terminate();
        process.waitForFinished(20000);
        if (!output.contains("ready"))
            return {QStringLiteral("not started: ") + QString::fromLocal8Bit(process.readAllStandardError())};
        QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.removeAll(QStringLiteral("ready"));
        return lines;
    }
};

QStringList formats(const char* locale, const char* money, const char* percent, const char* number,
                    const char* date, const char* shortDate)
{
    return {QStringLiteral("qt: ") + QString::fromLatin1(locale),
            QStringLiteral("icu: ") + QString::fromLatin1(locale),
            QStringLiteral("money: ") + QString::fromUtf8(money),
            QStringLiteral("percent: ") + QString::fromUtf8(percent),
            QStringLiteral("number: ") + QString::fromUtf8(number),
            QStringLiteral("date: ") + QString::fromUtf8(date),
            QStringLiteral("short date: ") + QString::fromUtf8(shortDate)};
}

} // namespace

// The locale is taken as the C library takes the one numbers are written in: LC_ALL,
// then LC_NUMERIC, then LANG, an empty variable counting as unset; C, POSIX and no
// locale at all read as United States English. Money, percentages, numbers and dates
// then all follow that one locale, in Qt and in ICU alike.
TEST(StartEnvironment, OneLocaleForMoneyPercentagesNumbersAndDates)
{
    const QStringList unitedStates = formats("en_US", "$1,249.99", "65.3%", "1,234.5", "Jan 8, 2027", "1/8/27");
    const QStringList german =
        formats("de_DE", "1.249,99\u00A0$", "65,3\u00A0%", "1.234,5", "8. Jan. 2027", "08.01.27");
    const QStringList french =
        formats("fr_FR", "1\u202F249,99\u00A0$US", "65,3\u00A0%", "1\u202F234,5", "8 janv. 2027", "08/01/2027");
    const QStringList british = formats("en_GB", "US$1,249.99", "65.3%", "1,234.5", "8 Jan 2027", "08/01/2027");
    const struct {
        const char* what;
        std::vector<Variable> environment;
        const QStringList& shown;
    } cases[] = {
        {"LANG only", {{"LANG", "de_DE.UTF-8"}}, german},
        {"LC_ALL empty", {{"LANG", "de_DE.UTF-8"}, {"LC_ALL", ""}}, german},
        {"LC_ALL set", {{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "fr_FR.UTF-8"}, {"LC_NUMERIC", "en_GB.UTF-8"}}, french},
        {"LC_NUMERIC different", {{"LANG", "en_US.UTF-8"}, {"LC_NUMERIC", "de_DE.UTF-8"}}, german},
        {"LC_NUMERIC empty", {{"LANG", "en_GB.UTF-8"}, {"LC_ALL", ""}, {"LC_NUMERIC", ""}}, british},
        {"the other categories",
         {{"LANG", "de_DE.UTF-8"}, {"LC_TIME", "fr_FR.UTF-8"}, {"LC_MONETARY", "en_GB.UTF-8"}, {"LC_MESSAGES", "C"}},
         german},
        {"C", {{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "C"}}, unitedStates},
        {"C.UTF-8", {{"LANG", "C.UTF-8"}}, unitedStates},
        {"POSIX", {{"LC_ALL", "POSIX"}}, unitedStates},
        {"unset", {}, unitedStates},
    };
    // Each start takes a moment: they run side by side.
    std::vector<std::unique_ptr<StartedStudio>> studios;
    for (const auto& c : cases) {
        studios.push_back(std::make_unique<StartedStudio>());
        studios.back()->start(c.environment);
    }
    for (std::size_t i = 0; i < studios.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(visible(studios[i]->printed().join(QLatin1Char('\n'))),
                  visible(cases[i].shown.join(QLatin1Char('\n'))));
    }
}

// A store in `home` with three orders made in `zone` 27 minutes after midnight (when
// the time of day would put a due date a day early on a clock further west), their due
// dates set as the owner sets them: one left as a new order starts (Feb 29, 2028),
// two typed or picked (the date field hands the draft a day: Jan 8 and Jan 15, 2027).
static void addOrdersWithDueDatesSet(const QString& home, const QTimeZone& zone)
{
    const QString folder = home + QStringLiteral("/data/com.wendlebrook.studio");
    ASSERT_TRUE(QDir().mkpath(folder));
    auto store = StoreContext::open(folder + QStringLiteral("/default.store"), WendlebrookSchema::models());
    const QDateTime created = QDateTime::currentDateTimeUtc();
    Customer* ava = store->insert(std::make_unique<Customer>(QUuid::createUuid(), QStringLiteral("Ava"), "", "", "",
                                                             "", "", PreferredContactMethod::email,
                                                             CustomerType::individual, "", created));
    store->insert(std::make_unique<Product>(QUuid::createUuid(), QStringLiteral("Mug"), ProductCategory::mugs, "",
                                            std::nullopt, Decimal(4), Decimal(10), Decimal(1), Decimal(0), Decimal(0),
                                            Decimal(12), Decimal(8), Decimal(60), "", "", 10, 2, true, created));
    const OrderEditorInputs inputs{nullptr, {ava}, store->fetch<Product>(), nullptr};
    const QDateTime night(QDate(2028, 2, 22), QTime(0, 27), zone);
    // Instants as UTC text, readable when they differ.
    const auto saved = [&](const OrderEditorDraft& draft) {
        const OrderEditorDraft::Outcome outcome = draft.save(*store, inputs, night, QCalendar(), zone);
        EXPECT_FALSE(outcome.fault);
        return outcome.order ? outcome.order->dueDate().toUTC().toString(Qt::ISODate) : QString();
    };
    const auto midday = [&](QDate day) { return QDateTime(day, QTime(12, 0), zone).toUTC().toString(Qt::ISODate); };
    EXPECT_EQ(saved(OrderEditorDraft::start(inputs, night, zone)), midday(QDate(2028, 2, 29)));
    for (const QDate day : {QDate(2027, 1, 8), QDate(2027, 1, 15)}) {
        OrderEditorDraft draft = OrderEditorDraft::start(inputs, night, zone);
        draft.setDueDay(day, zone);
        EXPECT_EQ(saved(draft), midday(day));
    }
    ASSERT_TRUE(store->save());
}

// A due date the owner sets is a day: kept at its midday, it shows as the same day on a
// clock up to eleven hours east or west (the orders table, the board and the proofs
// queue write it alike). Set in one zone, read back by the studio started in that zone
// and in one eleven hours away.
TEST(StartEnvironment, ADueDateSetInOneTimeZoneIsTheSameDayElevenHoursAway)
{
    const struct {
        const char* madeIn;
        const char* readIn;
    } zones[] = {{"America/Los_Angeles", "Europe/Moscow"}, {"Europe/Moscow", "America/Los_Angeles"}};
    // Each studio has a home of its own: two may not hold one store.
    struct Reading {
        std::string where;
        std::unique_ptr<StartedStudio> studio;
    };
    std::vector<Reading> readings;
    for (const auto& zone : zones) {
        const QTimeZone madeIn(zone.madeIn);
        ASSERT_TRUE(madeIn.isValid());
        for (const char* readIn : {zone.madeIn, zone.readIn}) {
            readings.push_back({std::string("made in ") + zone.madeIn + ", read in " + readIn,
                                std::make_unique<StartedStudio>()});
            SCOPED_TRACE(readings.back().where);
            StartedStudio& studio = *readings.back().studio;
            addOrdersWithDueDatesSet(studio.ownHome.path(), madeIn);
            studio.start({{"LANG", "en_US.UTF-8"}, {"TZ", readIn}});
        }
    }
    const QStringList days = {QStringLiteral("Feb 29, 2028"), QStringLiteral("Jan 15, 2027"),
                              QStringLiteral("Jan 8, 2027")};
    for (Reading& reading : readings) {
        SCOPED_TRACE(reading.where);
        QStringList shown;
        const QStringList printed = reading.studio->printed();
        for (const QString& line : printed)
            if (line.startsWith(QStringLiteral("due ")))
                shown << line.section(QStringLiteral(": "), 1);
        shown.sort();
        EXPECT_EQ(shown, days) << printed.join(QLatin1Char('\n')).toStdString();
    }
}
