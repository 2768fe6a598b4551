// The scanner maximised on the screen of a small school computer (and on
// larger ones): by clicks only, every bar shows all its controls with their
// texts, nothing hides behind an overflow arrow or falls off the status bar,
// and every editing tool is clicked.
#include "WindowFixture.h"

#include "scanner_testsupport/ShownWindow.h"

#include "scanner/DiagramScene.h"
#include "scanner/ModeTables.h"

#include "processing/PageAutoProcess.h"

#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using scanner_test::clickAction;
using scanner_test::clickVisible;
using scanner_test::inWindow;
using scanner_test::saveGrab;
using scanner_test::showMaximisedLive;
using scanner_test::waitFor;

namespace {

// The controls of a bar that are not on screen: hidden behind the overflow
// arrow, outside the bar, or the bar outside the window.
QStringList controlsOffScreen(MainWindow *w, QToolBar *bar)
{
    QStringList off;
    if (!w->rect().contains(inWindow(bar, w)))
        off << bar->objectName() + QStringLiteral(" itself");
    for (QAction *a : bar->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        QWidget *button = bar->widgetForAction(a);
        if (!button || !button->isVisible() || !bar->rect().contains(button->geometry()))
            off << a->objectName();
    }
    for (QWidget *child : bar->findChildren<QWidget *>(QStringLiteral("qt_toolbar_ext_button")))
        if (child->isVisible())
            off << QStringLiteral("overflow arrow");
    return off;
}

// The buttons of the main bar that show no text under their icon.
QStringList buttonsWithoutText(QToolBar *bar)
{
    QStringList bare;
    for (QAction *a : bar->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a));
        if (button && (button->toolButtonStyle() != Qt::ToolButtonTextUnderIcon || button->text().isEmpty()))
            bare << a->objectName();
    }
    return bare;
}

bool jobsIdle(MainWindow &w)
{
    auto *q = w.findChild<scanner::AutoProcessQueue *>();
    return !q || (q->runningCount() == 0 && q->waitingCount() == 0);
}

// Opens the button's menu by a click (on its arrow when the button has its
// own command too, after a click on that) and puts it away with Escape. The
// menu runs its own loop: it is found and closed from a timer.
bool clickMenuButton(QWidget *widget)
{
    auto *button = qobject_cast<QToolButton *>(widget);
    if (!button)
        return false;
    const bool split = button->popupMode() == QToolButton::MenuButtonPopup;
    if (split && !clickVisible(button))
        return false;
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        QWidget *popup = nullptr;
        shown = waitFor([&] {
            popup = QApplication::activePopupWidget();
            return popup && popup->isVisible();
        }, 5000);
        if (popup)
            QTest::keyClick(popup, Qt::Key_Escape);
    });
    if (split)
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(button->width() - 4, button->height() / 2));
    else if (!clickVisible(button))
        return false;
    waitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000);
    return shown;
}

}  // namespace

class ScannerSmallScreens : public ScreenWindowTest, public ::testing::WithParamInterface<scanner::VariantKind> {};

TEST_P(ScannerSmallScreens, EveryToolReachableWithItsTextMaximised)
{
    const scanner::Variant &variant = scanner::Variant::of(GetParam());
    auto w = fx.makeWindow(variant);
    ASSERT_TRUE(showMaximisedLive(w.get()));
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QString size = variant.name().toLower() + QLatin1Char('_') + QString::number(screen.width())
                         + QLatin1Char('x') + QString::number(screen.height());
    auto *mainBar = w->findChild<QToolBar *>("mainToolBar");
    auto *sideBar = w->findChild<QToolBar *>("sideToolBar");
    ASSERT_TRUE(mainBar && sideBar);
    const QString folder = w->currentFolderPath();

    // Three pages, so that the list and the status bar have something to show.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(waitFor([&] { return clickAction(mainBar, w->action("colorScanAct")); }, 20000)) << i;
    ASSERT_TRUE(waitFor([&] { return QDir(folder).entryList(QDir::Files).size() == 3 && jobsIdle(*w); }, 120000));

    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    for (const char *mode : {"scanModeButton", "manageModeButton", "editModeButton"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(waitFor([&] { return clickVisible(w->barWidget(mode)); }, 5000));
        // Until the mode's layout has settled.
        waitFor([&] {
            return workArea.contains(w->frameGeometry()) && controlsOffScreen(w.get(), mainBar).isEmpty()
                   && (!sideBar->isVisible() || controlsOffScreen(w.get(), sideBar).isEmpty());
        }, 10000);
        // The maximised window stays on the screen.
        EXPECT_TRUE(workArea.contains(w->frameGeometry()))
            << w->frameGeometry().width() << "x" << w->frameGeometry().height() << " on " << workArea.width() << "x"
            << workArea.height();
        EXPECT_EQ(controlsOffScreen(w.get(), mainBar), QStringList());
        EXPECT_EQ(buttonsWithoutText(mainBar), QStringList());
        if (sideBar->isVisible()) {
            EXPECT_EQ(controlsOffScreen(w.get(), sideBar), QStringList());
            // The bar lies inside the window.
            EXPECT_TRUE(w->rect().contains(inWindow(sideBar, w.get())));
        }
        const QRect status = inWindow(w->statusBar(), w.get());
        for (QWidget *child : w->statusBar()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (!child->objectName().isEmpty() && child->isVisible() && child->objectName() != "statusLabel") {
                EXPECT_TRUE(status.contains(inWindow(child, w.get()))) << child->objectName().toStdString();
            }
        EXPECT_FALSE(saveGrab(w->grab().toImage(), QStringLiteral("scanner_maximised_") + size + QLatin1Char('_')
                                                       + QString::fromLatin1(mode))
                         .isEmpty());
    }

    // Edit mode with a page shown: its long status text leaves the drawing
    // controls on the status bar.
    auto *list = w->findChild<ImageListWin *>("imageList");
    ASSERT_EQ(list->thumbnails.size(), 3);
    ImageThumbnail *first = list->thumbnails.first();
    // No thumbnail is cut at the list's sides (the list scrolls up and down).
    for (ImageThumbnail *t : list->thumbnails) {
        const QRect onView = list->view->mapFromScene(t->sceneBoundingRect()).boundingRect();
        const QRect visible = list->view->viewport()->rect();
        EXPECT_GE(onView.left(), visible.left()) << t->GetFilePath().toStdString();
        EXPECT_LE(onView.right(), visible.right()) << t->GetFilePath().toStdString();
    }
    QTest::mouseClick(list->view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->view->mapFromScene(first->sceneBoundingRect().center()));
    ASSERT_TRUE(waitFor([&] { return w->currentImageFile() == first->GetFilePath(); }, 10000));
    // Until the page's status text and controls have been laid out.
    waitFor([&] {
        const QRect bar = inWindow(w->statusBar(), w.get());
        for (const QString &name : scanner::editStatusWidgets()) {
            QWidget *widget = w->barWidget(name);
            if (!widget || !widget->isVisible() || !bar.contains(inWindow(widget, w.get())))
                return false;
        }
        return true;
    }, 10000);
    const QRect status = inWindow(w->statusBar(), w.get());
    for (const QString &name : scanner::editStatusWidgets()) {
        QWidget *widget = w->barWidget(name);
        ASSERT_TRUE(widget) << name.toStdString();
        EXPECT_TRUE(widget->isVisible()) << name.toStdString();
        EXPECT_TRUE(status.contains(inWindow(widget, w.get()))) << name.toStdString();
    }
    EXPECT_FALSE(saveGrab(w->grab().toImage(), QStringLiteral("scanner_maximised_") + size + "_edit_page").isEmpty());

    // Every tool of the side bar, clicked.
    for (QAction *a : sideBar->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        SCOPED_TRACE(a->objectName().toStdString());
        auto *button = qobject_cast<QToolButton *>(sideBar->widgetForAction(a));
        ASSERT_TRUE(button);
        if (button->menu() && button->popupMode() != QToolButton::DelayedPopup)
            EXPECT_TRUE(clickMenuButton(button));
        else
            EXPECT_TRUE(clickVisible(button));
    }
    // The drawing controls of the status bar: their menus open.
    for (const char *name : {"textColorButton", "lineColorButton", "fillColorButton", "lineSizeButton",
                             "transparencyButton"})
        EXPECT_TRUE(clickMenuButton(w->barWidget(name))) << name;
    // The main bar's page commands that open no dialog.
    for (const char *name : {"deskewAct", "autoCutAct", "grayBoostAct", "colorBoostAct", "bwBoostAct",
                             "autoProcessAct", "watermarkAct", "restoreAct", "selectAct", "selectAct"})
        EXPECT_TRUE(clickAction(mainBar, w->action(name))) << name;
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), QStringLiteral("scanner_maximised_") + size + "_edit_tools").isEmpty());
    // Leaving with the edits: discard them.
    fx.prompter.answerMessage(QMessageBox::Discard);
    ASSERT_TRUE(clickVisible(w->barWidget("scanModeButton")));
}

namespace {

// The controls of a floating bar that are not on the screen's work area:
// behind the overflow arrow, outside the bar, or the bar off the work area.
QStringList floatingControlsOffScreen(QToolBar *bar, const QRect &workArea)
{
    QStringList off;
    const QRect onScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    if (!workArea.contains(onScreen))
        off << bar->objectName() + QStringLiteral(" itself");
    for (QAction *a : bar->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        QWidget *button = bar->widgetForAction(a);
        if (!button || !button->isVisible() || !bar->rect().contains(button->geometry()))
            off << (a->objectName().isEmpty() && button ? button->objectName() : a->objectName());
    }
    for (QWidget *child : bar->findChildren<QWidget *>(QStringLiteral("qt_toolbar_ext_button")))
        if (child->isVisible())
            off << QStringLiteral("overflow arrow");
    return off;
}

}  // namespace

// Projection on the small screen: the pointer bar and the drawing bar float
// at the screen's edges with every control on them, "Picture Mode" and
// "Video Mode" included, and nothing behind an overflow arrow.
TEST_P(ScannerSmallScreens, ProjectionBarsShowEveryControl)
{
    const scanner::Variant &variant = scanner::Variant::of(GetParam());
    auto w = fx.makeWindow(variant);
    ASSERT_TRUE(showMaximisedLive(w.get()));
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QString size = variant.name().toLower() + QLatin1Char('_') + QString::number(screen.width())
                         + QLatin1Char('x') + QString::number(screen.height());
    ASSERT_TRUE(clickVisible(w->barWidget("projectionModeButton")));
    auto *pointerBar = w->findChild<QToolBar *>("pointerToolBar");
    auto *drawBar = w->findChild<QToolBar *>("drawToolBar");
    ASSERT_TRUE(pointerBar && drawBar);
    ASSERT_TRUE(waitFor([&] { return pointerBar->isVisible() && drawBar->isVisible(); }, 15000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pointerBar->window(), 30000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(drawBar->window(), 30000));
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    // Until the floating bars have been laid out.
    waitFor([&] {
        return floatingControlsOffScreen(pointerBar, workArea).isEmpty()
               && floatingControlsOffScreen(drawBar, workArea).isEmpty();
    }, 10000);
    EXPECT_EQ(floatingControlsOffScreen(pointerBar, workArea), QStringList());
    EXPECT_EQ(floatingControlsOffScreen(drawBar, workArea), QStringList());
    for (const char *name : {"pictureModeAct", "videoModeAct", "whiteBoardModeAct", "captureAct"}) {
        QWidget *button = pointerBar->widgetForAction(w->action(name));
        EXPECT_TRUE(button && button->isVisible()) << name;
    }
    // The camera runs again in the projection layout before the screen is kept.
    waitFor([&] { return w->cameraScene()->firstFrameShown; }, 15000);
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                          QStringLiteral("scanner_projection_") + size)
                     .isEmpty());
    // "Picture Mode" by its button on the bar.
    ASSERT_TRUE(clickAction(pointerBar, w->action("pictureModeAct")));
    EXPECT_EQ(w->currentWorkMode(), scanner::PictureMode);
    // The whiteboard's drawing bar also carries the backgrounds: it fits too.
    ASSERT_TRUE(waitFor([&] { return clickAction(pointerBar, w->action("whiteBoardModeAct")); }, 15000));
    ASSERT_EQ(w->currentWorkMode(), scanner::WhiteboardMode);
    ASSERT_TRUE(waitFor([&] { return pointerBar->isVisible() && drawBar->isVisible(); }, 15000));
    waitFor([&] { return floatingControlsOffScreen(drawBar, workArea).isEmpty(); }, 10000);
    EXPECT_EQ(floatingControlsOffScreen(pointerBar, workArea), QStringList());
    EXPECT_EQ(floatingControlsOffScreen(drawBar, workArea), QStringList());
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                          QStringLiteral("scanner_projection_whiteboard_") + size)
                     .isEmpty());
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, ScannerSmallScreens,
                         ::testing::Values(scanner::VariantKind::Scrivo, scanner::VariantKind::ScrivoXP));
