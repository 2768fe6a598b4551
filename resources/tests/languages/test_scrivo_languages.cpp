// Scrivo and ScrivoXP started in each language: no visible text stays
// English, in the main window nor in the dialogs its commands open; a broken
// translation falls back to English.
#include "LanguageCases.h"
#include "VisibleTexts.h"
#include "WindowFixture.h"

#include "scanner/DialogAbout.h"
#include "scanner/OptionDlg.h"
#include "scanner/Startup.h"

#include "presenter/Translators.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace language_test;
using presenter::LanguageTranslators;
using presenter::Program;
using scanner::Variant;
using scanner::VariantKind;

namespace {

// Runs each test once per build variant; GetParam picks the variant for the window and for the
// names of the screenshots. The translators are installed before showEverything builds the window.
class ScrivoLanguages : public ::testing::TestWithParam<VariantKind> {
protected:
    // The main window with its scan settings and about box.
    void showEverything()
    {
        window = fx.makeWindow(Variant::of(GetParam()));
        window->resize(1280, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
        // The options dialog is optional here: without one the walk goes on with the window and
        // the about box.
        if (window->optionsDialog())
            window->optionsDialog()->show();
        about = std::make_unique<scanner::DialogAbout>(window.get(), g_appTitle);
        about->show();
        QApplication::processEvents();
    }
    // The scan, manage and edit modes.
    TextsSeen lookThroughModes()
    {
        TextsSeen seen;
        // Scan mode comes twice, so it is also read after a return from edit mode. Four looks add
        // up in the count.
        for (auto mode : {&MainWindow::EnterScanMode, &MainWindow::EnterManageMode, &MainWindow::EnterEditMode,
                          &MainWindow::EnterScanMode}) {
            (window.get()->*mode)();
            QApplication::processEvents();
            seen.look(visibleTopLevels());
        }
        return seen;
    }
    void TearDown() override
    {
        // The about box was built on the window, so it goes first. Both resets do nothing on an
        // empty pointer, which lets tests call this after each language as well.
        about.reset();
        window.reset();
    }
    // Keeps the two variants' screenshots apart, so the second run does not overwrite the first.
    const char *variantName() const { return GetParam() == VariantKind::Scrivo ? "scrivo" : "scrivoxp"; }
    QString screenshotPath(const QString &what, const char *language) const
    {
        // For example, what "ocrAct" and language "zh_CN" give "scrivo_ocrAct_zh_CN.png" in the
        // screenshot folder.
        const QString dir = QStringLiteral(RESOURCES_SCREENSHOT_DIR);
        QDir().mkpath(dir);
        return dir + QLatin1Char('/') + QLatin1String(variantName()) + QLatin1Char('_') + what + QLatin1Char('_')
               + QLatin1String(language) + QStringLiteral(".png");
    }
    // Triggers the window's command and looks at the modal dialog it opens
    // (texts seen, a grab), then closes it. Empty when no dialog opened.
    QString lookAtDialog(const QString &actionName, const char *language, TextsSeen &seen)
    {
        // A modal dialog keeps trigger from returning until it closes, so the look has to happen
        // from inside the dialog's own event loop. The timer set up here does that; after the
        // dialog is rejected, trigger returns and the title is handed back.
        QAction *command = window->action(actionName);
        if (!command) {
            ADD_FAILURE() << "no action " << actionName.toStdString();
            return QString();
        }
        QString title;
        QTimer poll;  // gone with this call, so no look comes after it
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // A tick that comes before the dialog is up does nothing, and the next one tries again
            // 20 ms later.
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // Stopped before processEvents, which could otherwise run this same callback again in
            // the middle of the look.
            poll.stop();
            QApplication::processEvents();
            // Just the dialog is read, so the count tells how much the dialog itself shows and not
            // the window behind it.
            seen.look({dialog});
            // Lists to choose from (the OCR languages) read in the language too.
            for (QListView *list : dialog->findChildren<QListView *>())
                for (int row = 0; list->isVisible() && list->model() && row < list->model()->rowCount(); ++row) {
                    // List rows are model data, not widgets, so the walk over the widgets does not
                    // reach them. They are added to the English list by hand and do not raise the
                    // count.
                    const QString text = list->model()->index(row, 0).data().toString();
                    if (looksEnglish(text))
                        seen.english << list->objectName() + QStringLiteral(": \"") + text + QLatin1Char('"');
                }
            title = dialog->windowTitle();
            dialog->grab().save(screenshotPath(actionName, language));
            // Ends the dialog's event loop. The title and the grab are taken before this, while
            // the dialog is still up.
            dialog->reject();
        });
        poll.start();
        command->trigger();  // returns when the dialog has closed
        return title;
    }

    // Declared first, so it is destroyed last and outlives the window it made.
    WindowFixture fx;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<scanner::DialogAbout> about;
};

TEST_P(ScrivoLanguages, NoVisibleTextStaysEnglishInChinese)
{
    for (const Language &language : kChinese) {
        SCOPED_TRACE(language.name);
        LanguageTranslators translators(Program::Scrivo);
        ASSERT_TRUE(translators.install(language.index));
        showEverything();
        const TextsSeen seen = lookThroughModes();
        EXPECT_TRUE(seen.english.isEmpty()) << seen.english.join(QLatin1Char('\n')).toStdString();
        EXPECT_GT(seen.count, 200);
        ASSERT_NE(window->action(QStringLiteral("captureAct")), nullptr);
        // The command's text must differ from its source, which shows that the translation reached
        // the actions.
        EXPECT_NE(window->action(QStringLiteral("captureAct"))->text(), QStringLiteral("Capture to Picture"));
        const QString dir = QStringLiteral(RESOURCES_SCREENSHOT_DIR);
        QDir().mkpath(dir);
        window->grab().save(dir + QLatin1Char('/') + QLatin1String(variantName()) + QLatin1Char('_')
                            + QLatin1String(language.name) + QStringLiteral(".png"));
        TearDown();
    }
}

// The dialogs of the edit and output commands and of the register's key:
// colour setting, OCR, multi-page PDF, identity-card register.
TEST_P(ScrivoLanguages, CommandDialogsShowNoEnglishInChinese)
{
    // Holds the one page the commands work on and removes it with the folder when the test ends.
    QTemporaryDir pages;
    ASSERT_TRUE(pages.isValid());
    const QString page = pages.filePath(QStringLiteral("page.jpg"));
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(page, "JPG", 95));
    const QStringList commands = {QStringLiteral("colorSettingAct"), QStringLiteral("ocrAct"),
                                  QStringLiteral("toMultiPdfAct"), QStringLiteral("idManagerAct")};
    for (const Language &language : kChinese) {
        SCOPED_TRACE(language.name);
        LanguageTranslators translators(Program::Scrivo);
        ASSERT_TRUE(translators.install(language.index));
        showEverything();
        // The entries of a closed combo box are not widgets and not shown, so they are checked
        // here one by one.
        auto *ocrLanguages = window->findChild<QComboBox *>(QStringLiteral("ocrLanguageCombo"));
        ASSERT_NE(ocrLanguages, nullptr);
        ASSERT_GT(ocrLanguages->count(), 0);
        for (int i = 0; i < ocrLanguages->count(); ++i)
            EXPECT_FALSE(looksEnglish(ocrLanguages->itemText(i))) << ocrLanguages->itemText(i).toStdString();
        // Edit mode and an open picture come before the commands, so these run with a page to work
        // on.
        window->EnterEditMode();
        window->DisplayImage(page);
        QApplication::processEvents();
        window->grab().save(screenshotPath(QStringLiteral("edit"), language.name));
        for (const QString &command : commands) {
            SCOPED_TRACE(command.toStdString());
            // Fresh for each command, so the floor of three texts and the English list apply to
            // this dialog alone.
            TextsSeen seen;
            const QString title = lookAtDialog(command, language.name, seen);
            // The title is empty when no modal dialog came up before trigger returned, and stops
            // the test there.
            ASSERT_FALSE(title.isEmpty()) << "no dialog opened";
            EXPECT_FALSE(looksEnglish(title)) << title.toStdString();
            EXPECT_TRUE(seen.english.isEmpty()) << seen.english.join(QLatin1Char('\n')).toStdString();
            EXPECT_GE(seen.count, 3);
        }
        // No command may have put a message to the prompter along the way.
        EXPECT_TRUE(fx.prompter.messages().isEmpty());
        TearDown();
    }
}

TEST_P(ScrivoLanguages, EnglishShowsTheSourceTexts)
{
    LanguageTranslators translators(Program::Scrivo);
    ASSERT_TRUE(translators.install(0));
    showEverything();
    // The same walk must find plenty of English here, or the Chinese test would prove nothing.
    EXPECT_GT(lookThroughModes().english.size(), 60);
    EXPECT_EQ(g_appTitle, QStringLiteral("Paperlyn"));
}

TEST_P(ScrivoLanguages, BrokenTranslationFallsBackToEnglish)
{
    // Works on the Traditional Chinese file with index 2, where the Pictor and Quizmark tests
    // damage the Simplified one.
    const QByteArray stored = readResource(QStringLiteral("://lg/cet"));
    ASSERT_FALSE(stored.isEmpty());
    for (const Damage &damage : damagedCopies(stored)) {
        SCOPED_TRACE(damage.name);
        LanguageTranslators translators(Program::Scrivo, [&damage](const QString &path) {
            return path == QLatin1String("://lg/cet") ? damage.bytes : readResource(path);
        });
        EXPECT_FALSE(translators.install(2));
        showEverything();
        ASSERT_NE(window->action(QStringLiteral("captureAct")), nullptr);
        EXPECT_EQ(window->action(QStringLiteral("captureAct"))->text(), QStringLiteral("Capture to Picture"));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        // Removes the window before the next damaged copy is tried, so each copy is judged on a
        // newly built one.
        TearDown();
    }
}

// Both variants run the whole suite, so a text shown in just one of them is still read.
INSTANTIATE_TEST_SUITE_P(BothBuilds, ScrivoLanguages, ::testing::Values(VariantKind::Scrivo, VariantKind::ScrivoXP));

}  // namespace
