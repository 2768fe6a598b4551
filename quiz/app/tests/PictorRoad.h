#pragma once
// Steps of the teacher's road from Pictor into the real Quizmark: windows
// found by title, clicks and keys through the X server, grabs of the screen.

#include "pictor/MainWindow.h"
#include "pictor/NavigationDialog.h"
#include "pictor/Startup.h"

#include "pictor_testsupport/PictorTestSupport.h"

#include "quiz_testsupport/QuizTestSupport.h"
#include "suite_testsupport/OtherProgram.h"

#include "platform/DesktopWindows.h"
#include "platform/ScriptedPrompter.h"
#include "platform/SuiteInstance.h"
#include "platform/UserFolders.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quiz_road {

inline const QString kMainTitle = QStringLiteral("OMR(Optical Mark Reader) System");

inline bool shown(const QString &title)
{
    return !suite_test::windowOnScreen(title).isEmpty();
}

// Waits until the window is shown and has the keyboard focus.
inline bool waitFocused(const QString &title, int ms = 60000)
{
    return suite_test::waitFor([&] { return shown(title) && suite_test::hasKeyboardFocus(title); }, ms);
}

// A click through the X server, made again while `done` does not come (a
// click lost on a loaded machine).
inline bool clickUntil(const QPoint &at, const std::function<bool()> &done, int tries = 4)
{
    for (int i = 0; i < tries; ++i) {
        if (!suite_test::clickOnScreen(at))
            return false;
        if (suite_test::waitFor(done, 20000))
            return true;
    }
    // What the screen showed instead, for the failure.
    suite_test::saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                         QStringLiteral("quiz_pictor_road_failed"));
    return false;
}

// The window's place once it stopped moving and growing.
inline QRect settledWindow(const QString &title)
{
    QRect last;
    int same = 0;
    suite_test::waitFor(
        [&] {
            const QRect now = suite_test::windowOnScreen(title);
            same = (!now.isEmpty() && now == last) ? same + 1 : 0;
            last = now;
            return same >= 5;
        },
        60000);
    return same >= 5 ? last : QRect();
}

inline int countNear(const QImage &image, const QRect &area, QRgb colour, int tolerance = 40, int step = 2)
{
    int n = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); y += step)
        for (int x = inside.left(); x <= inside.right(); x += step) {
            const QColor c = image.pixelColor(x, y);
            n += qAbs(c.red() - qRed(colour)) < tolerance && qAbs(c.green() - qGreen(colour)) < tolerance &&
                 qAbs(c.blue() - qBlue(colour)) < tolerance;
        }
    return n;
}

inline QImage screenGrab()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

inline QRect rectOnScreen(QWidget *ruler, QWidget *widget, const QRect &window)
{
    return QRect(window.topLeft() + widget->mapTo(ruler, QPoint(0, 0)), widget->size());
}

// The frame the style draws round a field that has the keyboard focus.
inline QRgb focusOutline()
{
    QColor outline = QApplication::palette().color(QPalette::Highlight).darker(125);
    if (outline.value() > 160)
        outline.setHsl(outline.hue(), outline.saturation(), 160);
    return outline.rgb();
}

// Types into a field of the other program once the screen shows its focus
// frame: the program has taken the click and its window has the keyboard, so
// no key is lost on the way. Its text is selected first and replaced.
inline bool typeIntoField(const QRect &field, const QString &text)
{
    for (int i = 0; i < 4; ++i) {
        if (!suite_test::clickOnScreen(field.center()))
            return false;
        const bool focused = suite_test::waitFor(
            [&] { return countNear(screenGrab(), field.adjusted(-2, -2, 2, 2), focusOutline(), 20, 1) >= 8; }, 20000);
        if (focused)
            return suite_test::keyOnScreen(XK_a, Qt::ControlModifier) && suite_test::typeOnScreen(text);
    }
    suite_test::saveGrab(screenGrab(), QStringLiteral("quiz_pictor_road_failed"));
    return false;
}

// Pictor's window on the real desktop over fake services, its navigation
// panel shown; Quizmark's program (QZMK_PROGRAM) stands in the program
// folder, Pictor's running mark is claimed, and should this process's own
// copies of Quizmark's windows (the rulers, never shown) ask anything, a
// scripted prompter answers.
struct PictorWindow {
    QTemporaryDir programs;
    platform::SuiteInstance pictorSegment;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scopedPrompter{prompter};
    std::unique_ptr<platform::DesktopWindows> desktop;
    suite_test::FakeServices fakes;
    std::unique_ptr<::MainWindow> window;
    ::NavigationDialog *panel = nullptr;

    ~PictorWindow()
    {
        window.reset();
        platform::setProgramDirOverride(QString());
    }
};

// Fails fatally when Pictor's window or its panel does not come up.
inline void startPictor(PictorWindow &pictor)
{
    ASSERT_TRUE(pictor.programs.isValid());
    ASSERT_TRUE(QFile::link(QStringLiteral(QZMK_PROGRAM), pictor.programs.filePath(QStringLiteral("qzmkhost.dll"))));
    platform::setProgramDirOverride(pictor.programs.path());
    ::windowTitle = QStringLiteral("KELVARO Visualizer");
    ASSERT_TRUE(pictor.pictorSegment.claim(QLatin1String(platform::kPictorSegmentKey), platform::kPictorSegmentSize,
                                           ::windowTitle.toUtf8()));
    pictor.desktop = platform::createDesktopWindows();
    ASSERT_TRUE(pictor.desktop->isSupported());
    presenter::Services services = pictor.fakes.services();
    services.desktop = pictor.desktop.get();
    services.screen = nullptr;
    pictor.window = std::make_unique<::MainWindow>(services);
    pictor.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pictor.window.get(), 30000));
    pictor.panel =
        qobject_cast<::NavigationDialog *>(pictor.window->findChild<QWidget *>(QStringLiteral("navigationPanel")));
    ASSERT_TRUE(pictor.panel);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pictor.panel, 30000));
}

// The panel's marking button, clicked through the X server, starts Quizmark:
// its main window's place once it settled, empty when it did not come up.
inline QRect startQuizmark(::NavigationDialog *panel)
{
    QPushButton *marking = panel->getUi()->btnMarking;
    EXPECT_TRUE(suite_test::waitFor([&] { return marking->isVisible(); }, 60000));
    EXPECT_TRUE(suite_test::clickOnScreen(marking->mapToGlobal(marking->rect().center())));
    EXPECT_TRUE(suite_test::waitFor([&] { return shown(kMainTitle); }, 120000)) << "Quizmark did not come up";
    EXPECT_TRUE(suite_test::waitFor([&] { return suite_test::windowOnScreen(kMainTitle).width() > 1033; }, 60000));
    return settledWindow(kMainTitle);
}

// The panel's camera button, clicked through the X server, ends Quizmark.
inline void backToPictor(::NavigationDialog *panel)
{
    QPushButton *camera0 = panel->getUi()->btnVisualizor;
    ASSERT_TRUE(suite_test::clickOnScreen(camera0->mapToGlobal(camera0->rect().center())));
    EXPECT_TRUE(suite_test::waitFor([&] { return !shown(kMainTitle); }, 60000));
    EXPECT_TRUE(suite_test::waitFor([&] { return !panel->handover().isRunning(); }, 60000));
}

// One of the test dialog's lists: the button that opens its file dialog,
// that dialog's title, and the path to choose.
struct TestList {
    QWidget *button;
    QString dialogTitle;
    QString path;
};

// A list chosen in the test dialog (titled `testTitle`, `testRuler` laid out
// as its window at `testRect`): its file dialog opens on the button, the path
// is typed into the name field, and the test dialog has the keyboard again.
// A path that lost a key is answered "file not found" in a box of the same
// title: it is put away and the path typed again. A dialog that stays after
// the Return (a key lost on a loaded machine, or a completion list that took
// it) gets one more Return before the path is typed again, and the screen is
// kept for the failure.
inline void chooseList(QWidget *testRuler, const QRect &testRect, const QString &testTitle, const TestList &list,
                       const QString &folder)
{
    const QString &dialogTitle = list.dialogTitle;
    ASSERT_TRUE(clickUntil(suite_test::centreOnScreen(testRuler, list.button, testRect),
                           [&] { return shown(dialogTitle); }))
        << dialogTitle.toStdString();
    ASSERT_TRUE(waitFocused(dialogTitle));
    const QRect fileRect = settledWindow(dialogTitle);
    QFileDialog fileRuler(nullptr, dialogTitle, folder, QStringLiteral("EXCEL Files (*.xls)"));
    fileRuler.setOption(QFileDialog::DontUseNativeDialog);
    fileRuler.setFileMode(QFileDialog::ExistingFile);
    suite_test::layOutAt(&fileRuler, fileRect.size());
    auto *nameField = fileRuler.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(nameField);
    bool chosen = false;
    for (int i = 0; i < 4 && !chosen; ++i) {
        ASSERT_TRUE(typeIntoField(rectOnScreen(&fileRuler, nameField, fileRect), list.path));
        for (int k = 0; k < 2 && !chosen && suite_test::shownWindows(dialogTitle) == 1; ++k) {
            ASSERT_TRUE(suite_test::keyOnScreen(XK_Return));
            chosen = suite_test::waitFor([&] { return suite_test::shownWindows(dialogTitle) == 0; }, 20000);
        }
        if (!chosen)
            suite_test::saveGrab(screenGrab(), QStringLiteral("quiz_pictor_road_file_dialog_stayed"));
        if (!chosen && suite_test::shownWindows(dialogTitle) > 1) {
            ASSERT_TRUE(suite_test::keyOnScreen(XK_Return));
            ASSERT_TRUE(suite_test::waitFor([&] { return suite_test::shownWindows(dialogTitle) == 1; }, 20000));
        }
    }
    ASSERT_TRUE(chosen) << dialogTitle.toStdString();
    ASSERT_TRUE(waitFocused(testTitle));
}

}  // namespace quiz_road
