// A second start finds the running copy by the title it shows: the program
// title in the language the user chose, not the English one.
#include "quizapp/MainDialog.h"
#include "quizapp/QuizStartup.h"

#include "platform/FakeDesktopWindows.h"
#include "presenter/Translators.h"

#include <gtest/gtest.h>

namespace {

struct RunningCopyCase {
    int language;
    const char *title;  // the running copy's window title (UTF-8)
};

class RunningCopy : public ::testing::TestWithParam<RunningCopyCase> {};

}  // namespace

TEST_P(RunningCopy, FoundByTheTitleInTheChosenLanguage)
{
    const RunningCopyCase c = GetParam();
    presenter::LanguageTranslators translators(presenter::Program::Quizmark);
    if (c.language != 0) {
        ASSERT_TRUE(translators.install(c.language));
    }
    ASSERT_EQ(MainDialog::programTitle(), QString::fromUtf8(c.title));

    platform::FakeDesktopWindows desktop;
    const platform::WindowId other = desktop.addWindow(QStringLiteral("OMR notes - Editor"));
    const platform::WindowId running = desktop.addWindow(QString::fromUtf8(c.title) + QStringLiteral(" "), 4242);
    desktop.addWindow(QStringLiteral("Pictor"));
    EXPECT_TRUE(quiz::restoreRunningCopy(desktop));
    EXPECT_EQ(desktop.log(),
              (QStringList{QStringLiteral("restore %1").arg(running), QStringLiteral("activate %1").arg(running)}));
    EXPECT_TRUE(desktop.window(running).maximised);
    EXPECT_FALSE(desktop.window(other).maximised);
}

INSTANTIATE_TEST_SUITE_P(Languages, RunningCopy,
                         ::testing::Values(RunningCopyCase{0, "OMR(Optical Mark Reader) System"},
                                           RunningCopyCase{1, "答题卡阅卷系统"},
                                           RunningCopyCase{2, "答題卡閱卷系統"}));

TEST(RunningCopyAbsent, NothingIsRestoredWithoutTheWindowOrADesktop)
{
    presenter::LanguageTranslators translators(presenter::Program::Quizmark);
    ASSERT_TRUE(translators.install(1));
    platform::FakeDesktopWindows desktop;
    // The English title is not the running copy's when the language is Chinese.
    desktop.addWindow(QStringLiteral("Pictor"));
    EXPECT_FALSE(quiz::restoreRunningCopy(desktop));
    EXPECT_TRUE(desktop.log().isEmpty());

    desktop.addWindow(MainDialog::programTitle());
    desktop.setSupported(false);
    EXPECT_FALSE(quiz::restoreRunningCopy(desktop));
    EXPECT_TRUE(desktop.log().isEmpty());
}
