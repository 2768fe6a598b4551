// The suite's debug log switch: which values turn it on, and what reaches the
// console with it off and on.
#include "platform/DebugLog.h"

#include <QLoggingCategory>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Declared without a level, so by default it lets every level through and the filter rules under
// test decide what is dropped.
Q_LOGGING_CATEGORY(lcProbe, "suiteprobe")

QStringList *seenLines = nullptr;

// Collects the lines Qt's logging lets through while it lives.
class LogCatcher {
public:
    // The handler is a plain function pointer and its lambda cannot capture, so it finds the list
    // through the global seenLines. Only one catcher can collect at a time.
    LogCatcher()
    {
        seenLines = &lines;
        previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            // Indexed by QtMsgType, whose order is not by severity: info is 4, so qCInfo with "a
            // format list" is stored as "info a format list".
            static const char *const names[] = {"debug", "warning", "critical", "fatal", "info"};
            if (seenLines)
                *seenLines << QString::fromLatin1(names[type]) + QLatin1Char(' ') + text;
        });
    }
    // Handler and filter rules are process-wide, so they must not outlast the test. The old
    // handler goes back first, then the pointer to the dying list is cleared.
    ~LogCatcher()
    {
        qInstallMessageHandler(previous_);
        seenLines = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    QStringList lines;

private:
    QtMessageHandler previous_;
};

// The last two lines go through Qt's default category, so rules that name only the suite's
// categories would not cover them.
void writeEveryLevel()
{
    qCDebug(lcProbe, "a debug line");
    qCInfo(lcProbe, "a format list");
    qCWarning(lcProbe, "a failure");
    qDebug("an uncategorised debug line");
    qInfo("an uncategorised option line");
}

}  // namespace

TEST(DebugLog, ValuesThatTurnItOn)
{
    const struct {
        const char *value;
        bool on;
    } cases[] = {{"1", true},   {"on", true},  {"ON", true},     {"yes", true}, {"true", true}, {" 1 ", true},
                 {"", false},   {"0", false},  {"off", false},   {"no", false}, {"2", false},   {"false", false}};
    // The value is streamed into the failure text, since a failing row would otherwise not show
    // which spelling broke.
    for (const auto &c : cases)
        EXPECT_EQ(platform::debugLogWanted(QString::fromLatin1(c.value)), c.on) << c.value;
}

TEST(DebugLog, OffKeepsOnlyWarnings)
{
    LogCatcher catcher;
    QLoggingCategory::setFilterRules(platform::debugLogRules(false));
    writeEveryLevel();
    EXPECT_EQ(catcher.lines, QStringList{QStringLiteral("warning a failure")});
}

TEST(DebugLog, OnShowsEveryLine)
{
    LogCatcher catcher;
    QLoggingCategory::setFilterRules(platform::debugLogRules(true));
    writeEveryLevel();
    EXPECT_EQ(catcher.lines, (QStringList{QStringLiteral("debug a debug line"), QStringLiteral("info a format list"),
                                          QStringLiteral("warning a failure"),
                                          QStringLiteral("debug an uncategorised debug line"),
                                          QStringLiteral("info an uncategorised option line")}));
}

TEST(DebugLog, TheEnvironmentDecides)
{
    // A null array means the variable was unset, which differs from set but empty; the end of the
    // test relies on this to restore the right state.
    const QByteArray before = qgetenv("SUITE_DEBUG_LOG");
    for (const bool on : {false, true}) {
        // A new catcher for each pass drops the rules of the pass before, so the second result
        // cannot come from leftovers.
        LogCatcher catcher;
        qputenv("SUITE_DEBUG_LOG", on ? "1" : "");
        platform::applyDebugLogSwitch();
        qCInfo(lcProbe, "a format list");
        EXPECT_EQ(catcher.lines.size(), on ? 1 : 0) << on;
    }
    if (before.isNull())
        qunsetenv("SUITE_DEBUG_LOG");
    else
        qputenv("SUITE_DEBUG_LOG", before);
}
