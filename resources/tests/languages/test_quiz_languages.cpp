// Quizmark started in each language: no visible text stays English; a
// broken translation falls back to English.
#include "LanguageCases.h"
#include "VisibleTexts.h"

#include "quizapp/DoTestDialog.h"
#include "quizapp/EditSubjectDialog.h"
#include "quizapp/MainDialog.h"
#include "quizapp/QuizAbout.h"

#include "quiz_testsupport/QuizTestSupport.h"

#include "presenter/DialogAbout.h"
#include "presenter/Translators.h"

#include "platform/ScriptedPrompter.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace language_test;
using presenter::LanguageTranslators;
using presenter::Program;

namespace {

// Owns the dialogs together with the folders, services and prompter they run against. Tests
// install their translators first and then call showEverything, so the dialogs are built under the
// chosen language.
class QuizLanguages : public ::testing::Test {
protected:
    // The main dialog with the new-test dialog, the subject editor and the about box.
    void showEverything()
    {
        dialog = std::make_unique<MainDialog>(fakes.services());
        // Registers the main dialog before the other dialogs are built on it; TearDown takes the
        // pointer back before the dialog is destroyed.
        setMainDialog(dialog.get());
        dialog->resize(1280, 800);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get(), 30000));
        newTest = std::make_unique<DoTestDialog>(*dialog);
        newTest->setWindowTitle(dialog->newTest->text());  // as the main dialog opens it
        newTest->show();
        subjects = std::make_unique<EditSubjectDialog>(*dialog);
        subjects->show();
        about = makeQuizAbout(dialog.get());
        about->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Runs in the reverse order of building, because the other dialogs were made from the main
        // dialog. Resetting an empty pointer does nothing, so a test may call this at the end of
        // each pass and googletest can still call it afterwards.
        about.reset();
        subjects.reset();
        newTest.reset();
        setMainDialog(nullptr);
        dialog.reset();
    }

    quiz_test::TempQuizFolders folders;
    quiz_test::ScopedEnv camera{"SUITE_CAMERA", "virtual"};
    // Declared ahead of the dialogs, so the services are built before them and destroyed after
    // them. In the same way the prompter precedes the scope object that refers to it.
    quiz_test::FakeQuizServices fakes;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped{prompter};
    std::unique_ptr<MainDialog> dialog;
    std::unique_ptr<DoTestDialog> newTest;
    std::unique_ptr<EditSubjectDialog> subjects;
    std::unique_ptr<DialogAbout> about;
};

TEST_F(QuizLanguages, NoVisibleTextStaysEnglishInChinese)
{
    for (const Language &language : kChinese) {
        SCOPED_TRACE(language.name);
        LanguageTranslators translators(Program::Quizmark);
        ASSERT_TRUE(translators.install(language.index));
        showEverything();
        const QStringList english = englishTexts(visibleTopLevels());
        EXPECT_TRUE(english.isEmpty()) << english.join(QLatin1Char('\n')).toStdString();
        // Guards the empty list above: a dialog that failed to show its texts would have no
        // English either.
        EXPECT_GT(visibleTexts(visibleTopLevels()).size(), 25);
        EXPECT_NE(dialog->windowTitle(), QStringLiteral("OMR(Optical Mark Reader) System"));
        const QString dir = QStringLiteral(RESOURCES_SCREENSHOT_DIR);
        QDir().mkpath(dir);
        dialog->grab().save(dir + QStringLiteral("/quiz_") + QLatin1String(language.name) + QStringLiteral(".png"));
        // Closes this language's dialogs while its translators still exist, and leaves none
        // visible for the next pass to read.
        TearDown();
    }
}

TEST_F(QuizLanguages, EnglishHasNoProgramTranslation)
{
    LanguageTranslators translators(Program::Quizmark);
    // Quizmark has no English translation of its own, so install reports false and the source
    // texts show.
    EXPECT_FALSE(translators.install(0));
    showEverything();
    // Proves that the search does find English in these dialogs, which gives the empty result of
    // the Chinese test its meaning.
    EXPECT_GT(englishTexts(visibleTopLevels()).size(), 20);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("OMR(Optical Mark Reader) System"));
}

TEST_F(QuizLanguages, BrokenTranslationFallsBackToEnglish)
{
    const QByteArray stored = readResource(QStringLiteral("://lg/ce"));
    ASSERT_FALSE(stored.isEmpty());
    for (const Damage &damage : damagedCopies(stored)) {
        SCOPED_TRACE(damage.name);
        LanguageTranslators translators(Program::Quizmark, [&damage](const QString &path) {
            return path == QLatin1String("://lg/ce") ? damage.bytes : readResource(path);
        });
        // Index 1 is the language stored under the damaged path. A file that cannot be used must
        // make the install fail as a whole.
        EXPECT_FALSE(translators.install(1));
        showEverything();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("OMR(Optical Mark Reader) System"));
        // Qt's own texts must not stay Chinese beside an English program.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        TearDown();
    }
}

}  // namespace
