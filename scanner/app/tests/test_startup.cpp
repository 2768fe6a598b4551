// Start-up: the language choice, the single instance and the window's life.
#include "scanner/Startup.h"

#include "scanner_testsupport/ScannerTestSupport.h"

#include "presenter/Translators.h"

#include "platform/FakeDesktopWindows.h"
#include "platform/RegistryStore.h"
#include "platform/ScriptedPrompter.h"
#include "platform/SuiteInstance.h"
#include "platform/UserFolders.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace scanner;
using scanner_test::TempUserFolders;

namespace {

// These names must match the ones chooseUiLanguage reads. Otherwise the rows with a stored value
// would get the locale's answer, and stored 0 under a Chinese locale would give 1.
const QString kSubKey = QStringLiteral("Software");
const QString kValue = QStringLiteral("SCRIVO_lang");

// Counts its live instances in an int owned by the test, which lets a test see that the start-up
// pass destroyed the window it was given. That int must outlive the window, because the destructor
// writes to it.
class FakeWindow : public StartedWindow {
public:
    FakeWindow(bool camera, int *alive) : camera_(camera), alive_(alive) { ++*alive_; }
    ~FakeWindow() override { --*alive_; }
    QWidget *widget() override { return &widget_; }
    bool hasDocumentCamera() const override { return camera_; }

    QWidget widget_;

private:
    bool camera_;
    int *alive_;
};

// Holds all that a StartupContext points to, so it must outlive the pass that uses the context.
// Members are initialised in declaration order, which puts folders in place before configFile
// computes the registry's path.
struct Harness {
    TempUserFolders folders;
    platform::RegistryStore registry{platform::configFile("registry.ini"), QString()};
    platform::FakeDesktopWindows desktop;
    platform::ScriptedPrompter prompter;
    QList<int> translatorCalls;
    int windowsAlive = 0;
    int windowsBuilt = 0;
    bool camera = true;
    bool shownMaximised = false;

    // The context carries pointers to members and lambdas that capture this, so it is valid only
    // while this harness stays where it is.
    StartupContext context()
    {
        StartupContext c;
        c.registry = &registry;
        c.desktop = &desktop;
        c.prompter = &prompter;
        c.installTranslators = [this](int language) { translatorCalls << language; };
        // The close is only queued here and runs once an event loop turns. The widget is the
        // timer's context object, so if the window is destroyed first, as in the run without a
        // camera, the callback is dropped and shownMaximised stays false.
        c.createWindow = [this]() -> std::unique_ptr<StartedWindow> {
            ++windowsBuilt;
            auto window = std::make_unique<FakeWindow>(camera, &windowsAlive);
            QWidget *w = window->widget();
            // Once shown maximised, the user closes it.
            QTimer::singleShot(0, w, [this, w] {
                // Read before close(), which hides the widget and would make isVisible() false.
                shownMaximised = w->isVisible() && (w->windowState() & Qt::WindowMaximized);
                w->close();
            });
            return window;
        };
        c.locale = QLocale(QLocale::English);
        return c;
    }
};

}  // namespace

// A stored 1000 counts as no choice and leaves the decision to the locale, just like a missing
// value: Chinese gives 1, English 0. Other values outside 0..2, and text that is no number, give 0
// even under a Chinese locale.
TEST(ScannerStartup, LanguageChoice)
{
    TempUserFolders folders;
    platform::RegistryStore registry(platform::configFile("registry.ini"), QString());
    struct Row {
        // An invalid QVariant stands for a value that is absent from the registry.
        QVariant stored;
        QLocale::Language locale;
        int expected;
    };
    const Row rows[] = {
        {QVariant(), QLocale::Chinese, 1},   {QVariant(), QLocale::German, 0},  {1000, QLocale::Chinese, 1},
        {1000, QLocale::English, 0},         {0, QLocale::Chinese, 0},          {1, QLocale::English, 1},
        {2, QLocale::English, 2},            {7, QLocale::Chinese, 0},          {-3, QLocale::English, 0},
        {QStringLiteral("x"), QLocale::Chinese, 0},
    };
    for (const Row &row : rows) {
        // The rows share one registry, so a row without a value has to remove whatever an earlier
        // row may have left.
        if (row.stored.isValid())
            ASSERT_TRUE(registry.setValue(platform::Hive::CurrentUser, kSubKey, kValue, row.stored));
        else
            registry.remove(platform::Hive::CurrentUser, kSubKey, kValue);
        EXPECT_EQ(chooseUiLanguage(registry, QLocale(row.locale)), row.expected) << row.stored.toString().toStdString();
        // The stored value stays as it was: the locale's choice is not written back.
        EXPECT_EQ(registry.value(platform::Hive::CurrentUser, kSubKey, kValue), row.stored);
    }
}

// Language 0 has a program translation but no Qt one, so callers must cope with an empty qt name.
TEST(ScannerStartup, TranslationNames)
{
    using presenter::Program;
    using presenter::translationFilesFor;
    EXPECT_EQ(translationFilesFor(Program::Scrivo, 0).program, "://lg/eh");
    EXPECT_TRUE(translationFilesFor(Program::Scrivo, 0).qt.isEmpty());
    EXPECT_EQ(translationFilesFor(Program::Scrivo, 1).program, "://lg/ce");
    EXPECT_EQ(translationFilesFor(Program::Scrivo, 1).qt, ":/lg/qtd/ce");
    EXPECT_EQ(translationFilesFor(Program::Scrivo, 2).program, "://lg/cet");
    EXPECT_EQ(translationFilesFor(Program::Scrivo, 2).qt, ":/lg/qtd/cet");
}

TEST(ScannerStartup, FirstRunClaimsTheSegmentAndShowsTheWindowMaximised)
{
    Harness h;
    // Stored 2 under the harness's English locale: the expected 2 can come only from the registry,
    // since the locale alone would give 0.
    ASSERT_TRUE(h.registry.setValue(platform::Hive::CurrentUser, kSubKey, kValue, 2));
    platform::SuiteInstance instance;
    EXPECT_EQ(runScannerPass(h.context(), instance), StartOutcome::Ran);
    // The claim stays with the caller's instance after the pass has returned.
    EXPECT_TRUE(instance.owns(QString::fromLatin1(platform::kSingleInstanceKey)));
    // The mark in the segment lets a later start tell a running scanner from another holder of the
    // same key.
    EXPECT_EQ(platform::SuiteInstance::payload(platform::kSingleInstanceKey), QByteArray("S"));
    EXPECT_EQ(h.translatorCalls, QList<int>{2});
    EXPECT_EQ(g_uiLanguage, 2);
    EXPECT_EQ(g_appTitle, "Paperlyn");
    EXPECT_EQ(h.windowsBuilt, 1);
    EXPECT_TRUE(h.shownMaximised);
    EXPECT_EQ(h.windowsAlive, 0);
    // The global window pointer must be cleared along with the window, or it would dangle after
    // the pass.
    EXPECT_EQ(GetMainWindow(), nullptr);
}

// The camera question is put to the window object itself, so one window is built even here, then
// destroyed without being shown.
TEST(ScannerStartup, NoCameraEndsWithoutShowingTheWindow)
{
    Harness h;
    h.camera = false;
    platform::SuiteInstance instance;
    EXPECT_EQ(runScannerPass(h.context(), instance), StartOutcome::NoCamera);
    EXPECT_EQ(h.windowsBuilt, 1);
    EXPECT_FALSE(h.shownMaximised);
    EXPECT_EQ(h.windowsAlive, 0);
}

TEST(ScannerStartup, SecondStartBringsTheFirstScannersOwnWindowBack)
{
    Harness h;
    platform::SuiteInstance first;
    // Both instances live in this process, so the holder's process id is the test's own. That is
    // why the window expected to come back is added with self.
    ASSERT_TRUE(first.claim(QString::fromLatin1(platform::kSingleInstanceKey), platform::kSingleInstanceSize,
                            QByteArray(kInstanceMark)));
    const qint64 self = QCoreApplication::applicationPid();
    // Another program's window whose title contains "Scanner" is on top.
    const platform::WindowId stranger = h.desktop.addWindow("Barcode Scanner", self + 1);
    const platform::WindowId ours = h.desktop.addWindow("Scanner", self);
    // The same title under another process id must be left alone: title and process id both have
    // to match.
    const platform::WindowId sameTitleOtherPid = h.desktop.addWindow("Scanner", self + 2);
    platform::SuiteInstance second;
    EXPECT_EQ(runScannerPass(h.context(), second), StartOutcome::PeerShown);
    EXPECT_EQ(h.desktop.log(),
              (QStringList{QStringLiteral("restore %1").arg(ours), QStringLiteral("activate %1").arg(ours)}));
    EXPECT_TRUE(h.desktop.window(ours).maximised);
    EXPECT_FALSE(h.desktop.window(stranger).maximised);
    EXPECT_FALSE(h.desktop.window(sameTitleOtherPid).maximised);
    EXPECT_EQ(h.windowsBuilt, 0);
    // The second start must not take over or release the segment that the first one holds.
    EXPECT_TRUE(first.owns(QString::fromLatin1(platform::kSingleInstanceKey)));
    EXPECT_TRUE(h.prompter.messages().isEmpty());
}

TEST(ScannerStartup, SegmentHeldByTheAnswerCardProgramIsToldToTheUser)
{
    Harness h;
    platform::SuiteInstance quiz;
    // Claimed without a mark, so the second start cannot take the holder for a scanner. It warns
    // the user and leaves the desktop's windows untouched.
    ASSERT_TRUE(quiz.claim(QString::fromLatin1(platform::kSingleInstanceKey), platform::kSingleInstanceSize));
    platform::SuiteInstance second;
    EXPECT_EQ(runScannerPass(h.context(), second), StartOutcome::OtherProgram);
    ASSERT_EQ(h.prompter.messages().size(), 1);
    EXPECT_EQ(h.prompter.messages().first().icon, platform::MessageIcon::Warning);
    EXPECT_EQ(h.windowsBuilt, 0);
    EXPECT_TRUE(h.desktop.log().isEmpty());
}

// The answer follows the segment at each call: false before the claim, true while it is held and
// false after the release, so a result kept from an earlier call would fail here.
TEST(ScannerStartup, PictorsPresence)
{
    TempUserFolders folders;
    EXPECT_FALSE(pictorRunning());
    platform::SuiteInstance pictor;
    ASSERT_TRUE(pictor.claim(QString::fromLatin1(platform::kPictorSegmentKey), platform::kPictorSegmentSize,
                             "KELVARO Visualizer"));
    EXPECT_TRUE(pictorRunning());
    pictor.release(QString::fromLatin1(platform::kPictorSegmentKey));
    EXPECT_FALSE(pictorRunning());
}
