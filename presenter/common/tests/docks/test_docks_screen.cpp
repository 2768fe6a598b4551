// The folder dock in a main window, the options dialog, the tips and the about
// dialog on a real X display; grabs under <build>/screenshots/.
#include "DocksTestSupport.h"
#include "WaitUntil.h"

#include "presenter/DialogAbout.h"
#include "presenter/HelpTipDlg.h"
#include "presenter/OptionDlg.h"
#include "presenter/QSettingDock.h"
#include "presenter/TransDockWidget.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Distinct colours in a rectangle of an image (a blank area has one or two).
int colourCount(const QImage &image, const QRect &area)
{
    // Reads every second pixel of every second row, so the result is a lower bound, enough to tell
    // drawn text from a blank area. The area is cut to the image first; if nothing is left, the
    // loops do not run and the count is 0.
    QSet<QRgb> colours;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

}  // namespace

TEST(DocksScreen, FolderDockAtTheRightShowsTheWorkingFolder)
{
    QTemporaryDir dir;
    for (const char *f : {"lessons/2026_12_14", "lessons/2026_12_13", "photos"})
        ASSERT_TRUE(QDir().mkpath(dir.path() + "/" + f));
    // Declared before the window, so that it outlives the dock, which the window deletes.
    RecordingFolderHost host;
    host.folder = dir.path() + "/lessons/2026_12_14";

    QMainWindow window;
    auto *central = new QLabel(QStringLiteral("picture"));
    central->setAlignment(Qt::AlignCenter);
    central->setStyleSheet("background: rgb(40, 60, 90); color: white;");
    window.setCentralWidget(central);
    // As Pictor builds it: right area only, no title bar, at least 200 wide.
    auto *dock = new QSettingDock(host, &window);
    dock->setAllowedAreas(Qt::RightDockWidgetArea);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->setMinimumWidth(200);
    dock->setFloating(false);
    dock->setTitleBarWidget(new QWidget(&window));
    window.resize(800, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 30000));

    // Starts the timer that delays the scroll. An idle timer means that the delay is over, not
    // that the row stays in view, as folders loaded later can still move it.
    dock->PostionToWorkDir();
    ASSERT_TRUE(waitUntil([&] { return !dock->positionTimer()->isActive(); }));
    // The model loads the folders on the way: scroll until the working
    // folder's row stays in view and the tree shows text.
    QTreeView *tree = dock->folderTree();
    // The last grab of the wait is the one saved and checked below. The result of the wait is not
    // asserted: after a timeout the picture is still saved and the expectations report what is
    // missing.
    QImage grab;
    waitUntil(
        [&] {
            dock->scrollTo();
            QApplication::processEvents();
            grab = window.grab().toImage();
            return tree->viewport()->rect().intersects(tree->visualRect(tree->currentIndex()))
                && colourCount(grab, dock->geometry()) > 8;
        },
        30000);
    saveScreenshot(grab, QStringLiteral("docks_folder_dock"));
    const QRect dockRect = dock->geometry();
    // With the window at 800 wide, the dock has to start at 400 or further right.
    EXPECT_GE(dockRect.left(), window.width() / 2);
    EXPECT_GE(dockRect.width(), 200);
    EXPECT_GT(colourCount(grab, dockRect), 8) << "the tree shows no text";
    const QModelIndex current = tree->currentIndex();
    // filePath returns the cleaned form, so the expected path goes through cleanPath as well.
    EXPECT_EQ(dock->fileModel()->filePath(current), QDir::cleanPath(host.folder));
    const QRect row = tree->visualRect(current);
    EXPECT_TRUE(tree->viewport()->rect().intersects(row));
}

TEST(DocksScreen, OptionsTipsAboutAndTransparentDocks)
{
    RecordingSettingsHost host;
    host.record->Path1 = "/home/teacher/Pictures/Visualizer";
    OptionDlg options(host, nullptr);
    options.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&options, 30000));
    QImage grab = options.grab().toImage();
    saveScreenshot(grab, QStringLiteral("docks_options_dialog"));
    EXPECT_GT(colourCount(grab, grab.rect()), 8);
    // close only hides the dialog here; the same object is shown again below.
    options.close();

    {
        // The same dialog in Simplified Chinese: the letters have glyphs.
        ProgramTranslation chinese("ce");
        // The translation lasts for this block only. The dialog was built before it, so the new
        // title also shows that an existing dialog takes over the language; the dialogs after the
        // block are built without it.
        ASSERT_TRUE(chinese.loaded());
        options.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&options, 30000));
        EXPECT_EQ(options.windowTitle(), QString::fromUtf8("设置"));
        grab = options.grab().toImage();
        saveScreenshot(grab, QStringLiteral("docks_options_dialog_zh_CN"));
        EXPECT_GT(colourCount(grab, grab.rect()), 8);
        options.close();
    }

    HelpTipDlg tips;
    tips.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tips, 30000));
    grab = tips.grab().toImage();
    saveScreenshot(grab, QStringLiteral("docks_tips_dialog"));
    // grab gives device pixels: a dialog of 250 by 200 is 500 by 400 at a ratio of 2.
    EXPECT_EQ(grab.size(), QSize(250, 200) * tips.devicePixelRatioF());
    tips.close();

    scanner::HelpTipDlg scannerTips;
    scannerTips.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scannerTips, 30000));
    saveScreenshot(scannerTips.grab().toImage(), QStringLiteral("docks_tips_dialog_scanner"));
    scannerTips.close();

    DialogAbout about(nullptr, QStringLiteral("KELVARO Visualizer"));
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about, 30000));
    grab = about.grab().toImage();
    saveScreenshot(grab, QStringLiteral("docks_about_dialog"));
    EXPECT_GT(colourCount(grab, grab.rect()), 8);
    about.close();
}
