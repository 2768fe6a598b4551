// The main window's folder dock and options dialog over fake services.
#include "pictor/MainWindow.h"
#include "pictor/Startup.h"
#include "presenter/HelpTipDlg.h"

#include "presenter/OptionDlg.h"
#include "presenter/QSettingDock.h"
#include "presenter/SettingsTypes.h"
#include "presenter/SystemSetting.h"

#include "pictor_testsupport/WindowTest.h"

#include "platform/UiLanguage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

using namespace pictor_test;

namespace {

class MainWindowDocksTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        savedLanguage = uiLanguage;
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        uiLanguage = savedLanguage;
        restartRequested = false;
    }
    int savedLanguage = 0;
};

// The scan mode's tips: a window of its own (no child of the main window),
// found by its object name; null when there is none or more than one.
}  // namespace

TEST_F(MainWindowDocksTest, FolderDockOnTheRightWithoutTitleBar)
{
    MainWindow *w = build();
    ASSERT_NE(namedChild<QSettingDock>(w, "folderDock"), nullptr);
    EXPECT_EQ(namedChild<QSettingDock>(w, "folderDock")->parent(), w);
    // Built on the right; the start (projection camera) mode takes it out of
    // the window, and the manage mode puts it back there.
    EXPECT_EQ(w->dockWidgetArea(namedChild<QSettingDock>(w, "folderDock")), Qt::NoDockWidgetArea);
    EXPECT_EQ(namedChild<QSettingDock>(w, "folderDock")->allowedAreas(), Qt::RightDockWidgetArea);
    EXPECT_EQ(namedChild<QSettingDock>(w, "folderDock")->minimumWidth(), 200);
    EXPECT_FALSE(namedChild<QSettingDock>(w, "folderDock")->isFloating());
    ASSERT_NE(namedChild<QSettingDock>(w, "folderDock")->titleBarWidget(), nullptr);
    EXPECT_TRUE(namedChild<QSettingDock>(w, "folderDock")->isHidden());

    // It positions on the window's working folder (today's dated folder).
    const QString today = w->workFolder;
    ASSERT_TRUE(QDir(today).exists());
    namedChild<QSettingDock>(w, "folderDock")->PostionToWorkDir();
    EXPECT_EQ(namedChild<QSettingDock>(w, "folderDock")->fileModel()->filePath(namedChild<QSettingDock>(w, "folderDock")->folderTree()->currentIndex()), today);

    // Choosing another folder makes it the working folder.
    const QString other = QDir::cleanPath(today + "/..");
    namedChild<QSettingDock>(w, "folderDock")->Set37(namedChild<QSettingDock>(w, "folderDock")->fileModel()->index(other));
    EXPECT_EQ(w->workFolder, other);
}

TEST_F(MainWindowDocksTest, OptionsDialogBelongsToTheWindow)
{
    MainWindow *w = build();
    ASSERT_NE(namedChild<OptionDlg>(w, "optionsDialog"), nullptr);
    EXPECT_EQ(namedChild<OptionDlg>(w, "optionsDialog")->parent(), w);
    EXPECT_EQ(namedChild<OptionDlg>(w, "optionsDialog")->windowTitle(), "Settings");
    SystemSetting *panel = namedChild<OptionDlg>(w, "optionsDialog")->settingsPanel;
    EXPECT_EQ(panel->savePathEdit->text(), w->config.Path1);
    EXPECT_FALSE(w->unconnectedSlots().contains("act_Settings()"));
    EXPECT_FALSE(w->unconnectedSlots().contains("about()"));

    // The settings button runs the dialog modally; Close ends it.
    QTimer::singleShot(0, w, [w] { namedChild<OptionDlg>(w, "optionsDialog")->closeButton->click(); });
    w->act_Settings();
    EXPECT_FALSE(namedChild<OptionDlg>(w, "optionsDialog")->isVisible());
}

TEST_F(MainWindowDocksTest, NoOptionsDialogWithoutACamera)
{
    services->camera.documentIndex = -1;
    MainWindow *w = build();
    EXPECT_TRUE(w->noCameraStop());
    EXPECT_EQ(namedChild<OptionDlg>(w, "optionsDialog"), nullptr);
    w->act_Settings();  // nothing to run
}

TEST_F(MainWindowDocksTest, NewSaveFolderMakesItsDatedFolder)
{
    MainWindow *w = build();
    const QString root = folders.root() + "/lessons";
    ASSERT_TRUE(QDir().mkpath(root));
    services->prompter.answerFiles({root});
    namedChild<OptionDlg>(w, "optionsDialog")->settingsPanel->savePathButton->click();
    EXPECT_EQ(w->config.Path1, root);
    // The fake clock's day.
    EXPECT_EQ(w->saveFolder, root + "/2026_03_14");
    EXPECT_EQ(w->workFolder, w->saveFolder);
    EXPECT_TRUE(QDir(w->saveFolder).exists());
    EXPECT_EQ(namedChild<OptionDlg>(w, "optionsDialog")->settingsPanel->savePathEdit->text(), root);
}

TEST_F(MainWindowDocksTest, LanguageChangeStoresItAndAsksForARestart)
{
    uiLanguage = 0;
    MainWindow *w = build();
    w->show();
    namedChild<OptionDlg>(w, "optionsDialog")->show();
    namedChild<OptionDlg>(w, "optionsDialog")->settingsPanel->languageCombo->setCurrentIndex(2);
    EXPECT_TRUE(restartRequested);
    EXPECT_EQ(uiLanguage, 2);
    EXPECT_EQ(w->config.Info21, 5);
    EXPECT_EQ(platform::readUiLanguage(*services->registry, platform::LanguageWriteBack::No), 2);
    EXPECT_FALSE(namedChild<OptionDlg>(w, "optionsDialog")->isVisible());
    EXPECT_FALSE(w->isVisible());
}

// The tips' "I know" box: the tips are a window of their own ("tipDialog").
QCheckBox *tipsKnowCheck()
{
    HelpTipDlg *tips = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("tipDialog")) {
            EXPECT_EQ(tips, nullptr) << "more than one";
            tips = qobject_cast<HelpTipDlg *>(widget);
        }
    return tips ? tips->knowCheck : nullptr;
}

TEST_F(MainWindowDocksTest, IKnowIsKeptAcrossWindows)
{
    MainWindow *w = build();
    ASSERT_TRUE(w->config.Info5);
    ASSERT_NE(tipsKnowCheck(), nullptr);
    EXPECT_FALSE(tipsKnowCheck()->isChecked());
    tipsKnowCheck()->setChecked(true);
    const QString settings = w->config.filePath();
    window.reset();  // saves the settings
    {
        AppConfig stored(settings);
        EXPECT_FALSE(stored.Info5);
    }

    // The next window starts with the box checked, and unchecking it brings the tips back.
    MainWindow *again = build();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(tipsKnowCheck(), nullptr);
    EXPECT_TRUE(tipsKnowCheck()->isChecked());
    tipsKnowCheck()->setChecked(false);
    window.reset();
    AppConfig stored(settings);
    EXPECT_TRUE(stored.Info5);
}
