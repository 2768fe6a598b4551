// The annotation tools on a real X display: a selected text brings its font
// bar next to the pointer over the live picture.
#include "presenter/CaptureCameraSource.h"
#include "pictor/DiagramScene.h"
#include "pictor/MainWindow.h"
#include "pictor/QMyView.h"

#include "player/GraphicsItemRenderer.h"

#include "presenter/DiagramTextItem.h"

#include "pictor_testsupport/PictorTestSupport.h"
#include "pictor_testsupport/Pictures.h"
#include "pictor_testsupport/Screens.h"

#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace pictor_test;

// Runs the whole path from a selected text item to its font bar: the scene's itemSelected slot
// brings up the dock near the pointer, and its controls take over the text's font. The result is
// checked through the widgets and again on a grab of the screen.
TEST(AnnotationScreen, SelectedTextShowsItsFontBarAboveThePointer)
{
    TempUserFolders folders;
    VirtualCameraServices live;
    ASSERT_EQ(live.camera.documentCameraIndex(), 0);
    {
        // The window has its own block, so it is destroyed before the camera services and folders
        // it was built on.
        MainWindow w(live.services());
        w.useOnScreenKeyboard(std::make_unique<pictor::OnScreenKeyboard>(QString()));  // none on the test display
        w.setWindowState(Qt::WindowNoState);
        w.setGeometry(40, 40, 1000, 700);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 30000));
        ASSERT_TRUE(waitFor([&] { return w.activeScene()->isCamera0Open(); }));
        // Waits for several frames, so that the bar is tested over a live picture and not an empty
        // scene.
        ASSERT_TRUE(waitFor([&] { return w.activeScene()->rendererItem()->framesReceived() > 2; }, 120000));
        w.FitToView();

        // The pointer is placed before the text is selected, because the bar takes its position
        // from it: (500, 400) leads to (500, 360), 40 pixels higher.
        QCursor::setPos(500, 400);
        ASSERT_TRUE(waitFor([] { return QCursor::pos() == QPoint(500, 400); }));
        auto *text = new DiagramTextItem(nullptr);
        text->setPlainText(QStringLiteral("Page 12"));
        QFont font = text->font();
        font.setPointSize(28);
        font.setWeight(QFont::Bold);
        text->setFont(font);
        text->setDefaultTextColor(Qt::red);
        // The scene owns the item from here on, so the test does not delete it.
        w.activeScene()->addItem(text);
        text->setPos(w.activeView()->mapToScene(w.activeView()->viewport()->rect().center()));
        text->setZValue(1000);
        // Connected before setSelected, or the signal that brings up the bar would be missed.
        QObject::connect(text, &DiagramTextItem::selectedChange, w.activeScene(), &AnnotatingScene::itemSelected);
        text->setSelected(true);
        ASSERT_TRUE(waitFor([&] { return w.fontBarDock.isVisible() && w.pointerBarDock.isVisible(); }));
        // The window manager places the bar when it gets to it.
        waitFor([&] { return w.fontBarDock.pos() == QPoint(500, 360); }, 30000);

        // The wait above does not assert, so a bar that never arrives is reported here with both
        // positions.
        EXPECT_EQ(w.fontBarDock.pos(), QPoint(500, 360));
        EXPECT_TRUE(w.boldBtn->isChecked());
        EXPECT_EQ(namedChild<QComboBox>(&w, "fontSizeCombo")->currentText(), QStringLiteral("28"));
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        EXPECT_FALSE(saveGrab(screen, QStringLiteral("annotation_font_bar")).isEmpty());
        // The dock's bar shows on the screen where the dock is: not the
        // picture's colours alone.
        const QRect dock = w.fontBarDock.frameGeometry();
        // copy() would pad an area outside the grab with blank pixels, so the dock's centre must
        // be on the screen before its colours are counted.
        ASSERT_TRUE(screen.rect().contains(dock.center()));
        const QImage dockPixels = screen.copy(dock);
        EXPECT_GT(distinctColours(dockPixels, dockPixels.rect(), 2), 8);

        text->setSelected(false);
        // Checked without a wait: the bar has to be hidden by the time setSelected returns.
        EXPECT_FALSE(w.fontBarDock.isVisible());
    }
}
