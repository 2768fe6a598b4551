// Pictor started in each language: no visible text stays English; a broken
// translation falls back to English.
#include "LanguageCases.h"
#include "VisibleTexts.h"

#include "pictor/MainWindow.h"
#include "pictor/NavigationDialog.h"

#include "presenter/HelpTipDlg.h"
#include "presenter/OptionDlg.h"
#include "presenter/Translators.h"

#include "pictor_testsupport/WindowTest.h"
#include "suite_testsupport/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace language_test;
using presenter::LanguageTranslators;
using presenter::Program;

namespace {

// Translators go in before showEverything, so the window is built under the language being tested.
// Tests that loop over languages must drop the window at the end of each pass.
class PictorLanguages : public pictor_test::WindowTest {
protected:
    void showEverything()
    {
        buildShown(QSize(1280, 800));
        // A missing child is passed over here; the Chinese test asserts the navigation panel on
        // its own.
        if (auto *panel = suite_test::namedChild<NavigationDialog>(window, "navigationPanel"))
            panel->show();
        if (auto *options = suite_test::namedChild<OptionDlg>(window, "optionsDialog"))
            options->show();
        QApplication::processEvents();
    }
    // Every work mode a user reaches from the bars, then back to projection.
    TextsSeen lookThroughModes()
    {
        TextsSeen seen;
        // The view right after start is looked at before the first mode switch. With the six modes
        // that makes seven looks whose counts add up, so a text that stays on screen counts seven
        // times, while the English list stays free of duplicates.
        seen.look(visibleTopLevels());
        const std::vector<void (MainWindow::*)()> modes = {
            &MainWindow::EnterScanMode,  &MainWindow::EnterManageMode, &MainWindow::Enter_Projection_whiteBoardMode,
            &MainWindow::Enter_Projection_pictureMode, &MainWindow::Enter_CompareMode,
            &MainWindow::Enter_Projection_cameraMode};
        for (auto mode : modes) {
            (window.get()->*mode)();
            // Lets pending show and layout events run, so the look sees the new mode and not the
            // one before.
            QApplication::processEvents();
            seen.look(visibleTopLevels());
        }
        return seen;
    }
    QString saveGrab(const char *name)
    {
        const QString dir = QStringLiteral(RESOURCES_SCREENSHOT_DIR);
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/pictor_") + QLatin1String(name) + QStringLiteral(".png");
        window->grab().save(path);
        return path;
    }
};

TEST_F(PictorLanguages, NoVisibleTextStaysEnglishInChinese)
{
    for (const Language &language : kChinese) {
        SCOPED_TRACE(language.name);
        LanguageTranslators translators(Program::Pictor);
        ASSERT_TRUE(translators.install(language.index));
        showEverything();
        // Without this check a missing panel would merely take its texts out of the search, and
        // the test could pass without having read them.
        ASSERT_TRUE(suite_test::namedChild<NavigationDialog>(window, "navigationPanel") && suite_test::namedChild<NavigationDialog>(window, "navigationPanel")->isVisible());
        saveGrab(language.name);
        const TextsSeen seen = lookThroughModes();
        EXPECT_TRUE(seen.english.isEmpty()) << seen.english.join(QLatin1Char('\n')).toStdString();
        // An empty window has no English text either. The floor makes sure the walk really read
        // something.
        EXPECT_GT(seen.count, 300);
        // The window goes before the translators leave scope and before the next pass, so no text
        // of the old language remains among the visible top-level widgets.
        window.reset();
    }
}

TEST_F(PictorLanguages, EnglishShowsTheSourceTexts)
{
    LanguageTranslators translators(Program::Pictor);
    // Index 0 is English, and for Pictor it has a translation to install; the Quizmark test
    // expects false for the same index.
    ASSERT_TRUE(translators.install(0));
    showEverything();
    // The same walk finds English when the window is English: the check can fail.
    EXPECT_GT(lookThroughModes().english.size(), 60);
    EXPECT_EQ(suite_test::namedChild<NavigationDialog>(window, "navigationPanel")->findChild<QAbstractButton *>(QStringLiteral("btnScanner"))->text(), QStringLiteral("Scanner"));
}

TEST_F(PictorLanguages, BrokenTranslationFallsBackToEnglish)
{
    const QByteArray stored = readResource(QStringLiteral("://lg/ce"));
    ASSERT_FALSE(stored.isEmpty());
    for (const Damage &damage : damagedCopies(stored)) {
        SCOPED_TRACE(damage.name);
        // Damages just this one path. Any other path asked for is read from the real resources, so
        // the failure comes from this file.
        LanguageTranslators translators(Program::Pictor, [&damage](const QString &path) {
            return path == QLatin1String("://lg/ce") ? damage.bytes : readResource(path);
        });
        EXPECT_FALSE(translators.install(1));
        EXPECT_FALSE(translators.installed());
        showEverything();
        EXPECT_EQ(suite_test::namedChild<NavigationDialog>(window, "navigationPanel")->findChild<QAbstractButton *>(QStringLiteral("btnScanner"))->text(), QStringLiteral("Scanner"));
        EXPECT_EQ(MainWindow::tr("KELVARO Visualizer"), QStringLiteral("KELVARO Visualizer"));
        // Qt's own texts stay English too.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        window.reset();
    }
}

}  // namespace

// The start-up tips box gives a tip in every language, not a placeholder.
TEST_F(PictorLanguages, TipsBoxGivesATip)
{
    for (int language : {0, 1, 2}) {
        SCOPED_TRACE(language);
        LanguageTranslators translators(Program::Pictor);
        ASSERT_TRUE(translators.install(language));
        // The box is never shown: its text is read from the label straight after construction.
        HelpTipDlg tips(nullptr, Qt::WindowFlags());
        const QString text = tips.textLabel->text();
        EXPECT_NE(text, QStringLiteral("help text"));
        EXPECT_FALSE(text.contains(QString::fromUtf8("帮助文本")) || text.contains(QString::fromUtf8("幫助文本")))
            << text.toStdString();
        // "PPT" stays as written in all three languages, so one check serves English and both
        // Chinese tips.
        EXPECT_TRUE(text.contains(QStringLiteral("PPT"))) << text.toStdString();
    }
}
