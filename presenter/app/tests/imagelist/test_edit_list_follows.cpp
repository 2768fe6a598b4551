// The edit list frames the picture the commands act on, lists what was
// copied into the folder meanwhile, and a picture that cannot be opened
// (too large, empty, not a picture) is refused with the reason while the
// edit pane and the compare pane keep what they showed.
#include "pictor/DiagramScene.h"
#include "pictor/DiagramScene2.h"
#include "pictor/MainWindow.h"

#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"
#include "presenter/WorkModes.h"

#include "pictor_testsupport/WindowTest.h"
#include "suite_testsupport/Pictures.h"

#include "player/GraphicsItemRenderer.h"

#include <QDockWidget>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace pictor_test;

namespace {

// The file name's extension picks the format. The tests use PNG, which is lossless, so a pixel
// read back can be compared with the exact colour. The default 64 x 48 is the size the refusal
// test expects of the scene.
bool writeColoured(const QString &path, const QColor &colour, QSize size = QSize(64, 48))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path);
}

// An empty array also succeeds: zero bytes written equal its size of zero, and opening the file
// has already created it.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Hands the event straight to the thumbnail through its scene, so no view has to be scrolled to
// it. The item position and the scene position describe the same point and must agree, hence the
// mapping.
void sendMouse(ImageListWin *list, ImageThumbnail *thumbnail, QEvent::Type type)
{
    QGraphicsSceneMouseEvent event(type);
    event.setPos(QPointF(35, 30));
    event.setScenePos(thumbnail->mapToScene(QPointF(35, 30)));
    event.setButton(Qt::LeftButton);
    event.setButtons(Qt::LeftButton);
    list->scene->sendEvent(thumbnail, &event);
}

struct EditList : WindowTest {
    void SetUp() override
    {
        WindowTest::SetUp();
        // Shown, not just built, because openFromLiveList checks real visibility and clicks a real
        // button. A fatal failure here keeps the test body from running.
        ASSERT_NO_FATAL_FAILURE(buildShown(QSize(1100, 800)));
    }
    QString file(const QString &name) const { return window->workFolder + QLatin1Char('/') + name; }
    ImageListWin *editList() const { return namedChild<ImageListWin>(window, "imageListDock"); }
    ImageListWin *liveList() const { return namedChild<ImageListWin>(window, "projectionImageList"); }
    // Gives an empty string when no thumbnail is current, so comparing with a path fails cleanly
    // instead of following a null pointer.
    static QString framed(ImageListWin *list)
    {
        ImageThumbnail *t = list->currentThumbnail();
        return t ? t->GetFilePath() : QString();
    }
    // From the live view, as the user does: the status bar's picture list,
    // then a double click on the picture's thumbnail.
    void openFromLiveList(const QString &path)
    {
        // An earlier call leaves the window in the edit mode, so a second picture needs the way
        // back to the camera mode first.
        if (window->currentWorkMode() != presenter::CameraMode)
            window->Enter_Projection_cameraMode();
        ASSERT_TRUE(window->imageListBtn->isVisible());
        if (liveList()->isVisible())
            QTest::mouseClick(window->imageListBtn, Qt::LeftButton);  // shut: it lists anew when opened
        QTest::mouseClick(window->imageListBtn, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return liveList()->isVisible(); }));
        ImageThumbnail *thumbnail = liveList()->thumbnailOf(path);
        ASSERT_NE(thumbnail, nullptr) << path.toStdString();
        // Qt delivers a press before a double click, so the thumbnail gets both in that order.
        sendMouse(liveList(), thumbnail, QEvent::GraphicsSceneMousePress);
        sendMouse(liveList(), thumbnail, QEvent::GraphicsSceneMouseDoubleClick);
        // Waits for the mode and the path together: after an earlier opening one of them alone
        // could still hold an old value.
        ASSERT_TRUE(waitFor([&] {
            return window->currentWorkMode() == presenter::EditMode && window->currentFilePath == path;
        }));
    }
    // Looks only at messages from index `before` on, so the caller takes the count ahead of the
    // action; otherwise an earlier message with the same text would pass.
    bool told(int before, const QString &part) const
    {
        for (const platform::MessageRequest &m : services->prompter.messages().mid(before))
            if (m.text.contains(part))
                return true;
        return false;
    }
};

}  // namespace

TEST_F(EditList, TheFrameFollowsThePictureShown)
{
    ASSERT_TRUE(writeColoured(file("090000.png"), Qt::blue));
    ASSERT_TRUE(writeColoured(file("100000.png"), Qt::green));
    // The pictures were written after the window was built, so the list is loaded by hand.
    editList()->LoadImages();  // as at the start

    ASSERT_NO_FATAL_FAILURE(openFromLiveList(file("100000.png")));
    EXPECT_EQ(framed(editList()), file("100000.png"));

    // The older one from the live list: it is the one shown and framed.
    ASSERT_NO_FATAL_FAILURE(openFromLiveList(file("090000.png")));
    EXPECT_EQ(window->editModeScene()->backgroundPixmap().toImage().pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(framed(editList()), file("090000.png"));
    // Checking the current thumbnail alone would miss a frame left on the previous picture, so the
    // flags are counted.
    int frames = 0;
    for (ImageThumbnail *t : editList()->thumbnails)
        frames += t->current;
    EXPECT_EQ(frames, 1);

    // A click in the edit list moves both.
    sendMouse(editList(), editList()->thumbnailOf(file("100000.png")), QEvent::GraphicsSceneMousePress);
    EXPECT_EQ(window->currentFilePath, file("100000.png"));
    EXPECT_EQ(framed(editList()), file("100000.png"));
}

TEST_F(EditList, APictureCopiedInIsInBothLists)
{
    ASSERT_TRUE(writeColoured(file("090000.png"), Qt::blue));
    editList()->LoadImages();
    ASSERT_NO_FATAL_FAILURE(openFromLiveList(file("090000.png")));

    // Copied in while the program runs.
    ASSERT_TRUE(writeColoured(file("110000.png"), Qt::red));
    // The edit list is not loaded again by the test after the copy, so opening the picture from
    // the live list has to bring it in.
    ASSERT_NO_FATAL_FAILURE(openFromLiveList(file("110000.png")));
    EXPECT_NE(liveList()->thumbnailOf(file("110000.png")), nullptr);
    ASSERT_NE(editList()->thumbnailOf(file("110000.png")), nullptr);
    EXPECT_NE(editList()->thumbnailOf(file("090000.png")), nullptr);
    EXPECT_EQ(framed(editList()), file("110000.png"));
    // Two exactly: the new picture is added once and the old one is not listed again.
    EXPECT_EQ(editList()->thumbnails.size(), 2);
}

TEST_F(EditList, APictureThatCannotBeOpenedLeavesTheEditPaneAsItWas)
{
    ASSERT_TRUE(writeColoured(file("090000.png"), Qt::blue));
    ASSERT_TRUE(writeBytes(file("empty.jpg"), QByteArray()));
    QByteArray noise(4096, '\0');
    for (char &c : noise)
        c = char(QRandomGenerator::global()->bounded(256));
    ASSERT_TRUE(writeBytes(file("noise.jpg"), noise));
    // That is 400 million pixels, about 1.6 GB at four bytes each if it were decoded.
    ASSERT_TRUE(suite_test::writeLargePng(file("huge.png"), 20000, 20000));
    editList()->LoadImages();
    ASSERT_NO_FATAL_FAILURE(openFromLiveList(file("090000.png")));
    // Kept as the reference for all three refusals, so damage done by one case also shows in the
    // next.
    const QImage shown = window->editModeScene()->backgroundPixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(64, 48));

    const struct {
        const char *name;
        const char *why;
    } cases[] = {
        {"empty.jpg", "The file is empty."},
        {"noise.jpg", "It is not a picture this program can read"},
        {"huge.png", "20000 x 20000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the press, so each case has to produce its own message.
        const int before = services->prompter.messages().size();
        ImageThumbnail *thumbnail = editList()->thumbnailOf(file(QLatin1String(c.name)));
        ASSERT_NE(thumbnail, nullptr);
        sendMouse(editList(), thumbnail, QEvent::GraphicsSceneMousePress);
        EXPECT_TRUE(told(before, QLatin1String(c.why))) << services->prompter.messages().size() - before;
        // For the large picture only the size text is checked, not the file name.
        if (QLatin1String(c.name) != QLatin1String("huge.png")) {
            EXPECT_TRUE(told(before, QLatin1String(c.name)));
        }
        // QImage compares size and pixels, so this holds even if the pixmap was replaced by an
        // equal one. The scene rectangle is checked apart, since it could change while the picture
        // stays.
        EXPECT_TRUE(window->editModeScene()->backgroundPixmap().toImage() == shown);
        EXPECT_EQ(window->editModeScene()->sceneRect(), QRectF(0, 0, 64, 48));
        EXPECT_EQ(window->currentFilePath, file("090000.png"));
        EXPECT_EQ(framed(editList()), file("090000.png"));
        EXPECT_EQ(window->currentWorkMode(), presenter::EditMode);
    }
}

TEST_F(EditList, ARefusedPictureLeavesTheComparePaneItsButtonsAndItsPicture)
{
    ASSERT_TRUE(writeColoured(file("good.png"), QColor(10, 200, 30), QSize(320, 200)));
    ASSERT_TRUE(suite_test::writeLargePng(file("huge.png"), 20000, 20000));
    ASSERT_TRUE(writeBytes(file("empty.jpg"), QByteArray()));
    window->Enter_CompareMode();
    ASSERT_EQ(window->currentWorkMode(), presenter::CompareMode);
    // The order matters: the compare mode is entered first, then its second form, which leaves
    // pane 2 without a camera and pane 1 with one. The refusals below start from that state.
    window->Enter_CompareMode_2();

    struct Pane {
        bool camera;
        bool buttons;
        bool renderer;
        bool picture;
        // The pixmap's cache key, which changes when the pixmap is replaced or altered, so a swap
        // for one of the same size is noticed too.
        qint64 pixmap;
    };
    const auto paneNow = [](DiagramScene *scene) {
        // isHidden tells whether the tool bar itself was hidden, whatever its parents do. The
        // renderer item may be null, and a pane without one counts as showing no renderer.
        return Pane{scene->isCamera0Open(), !scene->paneToolBar()->isHidden(),
                    scene->rendererItem() && scene->rendererItem()->isVisible(), scene->pictureItem()->isVisible(),
                    scene->pictureItem()->pixmap().cacheKey()};
    };
    const auto same = [](const Pane &a, const Pane &b) {
        return a.camera == b.camera && a.buttons == b.buttons && a.renderer == b.renderer && a.picture == b.picture
               && a.pixmap == b.pixmap;
    };
    // Makes the pane active, notes its state, and then has the file dialog answered with the bad
    // file. The answer must be queued before CompareSelectImage asks for it. Afterwards the reason
    // must have been told and the pane must match the noted state.
    const auto refuse = [&](int pane, const char *name, const char *why) {
        SCOPED_TRACE(name);
        window->workOnPane(pane);
        DiagramScene *scene = window->activeScene();
        ASSERT_EQ(scene, window->paneScene(pane));
        const Pane before = paneNow(scene);
        // This count hides the fixture's method of the same name, so the call below goes through
        // `this`.
        const int told = services->prompter.messages().size();
        services->prompter.answerFiles({file(QLatin1String(name))});
        window->CompareSelectImage();
        EXPECT_TRUE(this->told(told, QLatin1String(why)));
        const Pane after = paneNow(scene);
        EXPECT_TRUE(same(before, after)) << "camera " << before.camera << "->" << after.camera << ", buttons "
                                         << before.buttons << "->" << after.buttons << ", picture "
                                         << before.picture << "->" << after.picture;
    };

    // The second pane without a camera shows its three buttons.
    ASSERT_FALSE(window->paneScene(2)->paneToolBar()->isHidden());
    // Pane 2 is still without a picture here, so these two check that its buttons stay and no
    // picture appears.
    refuse(2, "huge.png", "20000 x 20000");
    refuse(2, "empty.jpg", "The file is empty.");
    // The first pane keeps its camera.
    refuse(1, "huge.png", "20000 x 20000");

    // A picture in the second pane, then a refused one: the picture stays.
    window->workOnPane(2);
    services->prompter.answerFiles({file("good.png")});
    window->CompareSelectImage();
    // Proves that the good picture really arrived; without it the last refusal would only repeat
    // the case of the pane without a picture.
    ASSERT_EQ(window->paneScene(2)->pictureItem()->pixmap().size(), QSize(320, 200));
    refuse(2, "huge.png", "20000 x 20000");
    // The colour is read as well as the state, to show that the picture kept is the one chosen
    // before.
    EXPECT_EQ(window->paneScene(2)->pictureItem()->pixmap().toImage().pixelColor(5, 5), QColor(10, 200, 30));
}
