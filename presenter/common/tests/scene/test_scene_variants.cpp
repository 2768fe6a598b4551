// A scene that changes the area path through the hooks, as the edit-mode
// scene does: area path in work mode 2 with "Select", rectangles started by
// the view's drag mode, hand drag after a finished rectangle, no floating
// windows raised, drag and drop left to QGraphicsScene.
#include "FakeSceneHost.h"
#include "ItemsTestSupport.h"
#include "presenter/WorkModes.h"

#include <QGraphicsView>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class EditLikeScene : public ProbeScene {
public:
    using ProbeScene::ProbeScene;
    double zoom = 2.0;

    void applySelectMode(bool on) override
    {
        if (QGraphicsView *view = firstView())
            view->setDragMode(on ? QGraphicsView::NoDrag : QGraphicsView::ScrollHandDrag);
        if (!on && areaRect())
            areaRect()->hide();
    }

protected:
    bool onAreaPath() const override
    {
        const int workMode = host()->workMode();
        return workMode == presenter::ScanMode || (workMode == presenter::EditMode && host()->selectAreaChecked());
    }
    bool viewDrawsArea() const
    {
        QGraphicsView *view = firstView();
        return view && view->dragMode() == QGraphicsView::NoDrag;
    }
    bool startsAreaRect() const override { return viewDrawsArea(); }
    bool areaRectFollowsPointer() const override { return viewDrawsArea(); }
    double areaRectDrawnWidth(double baseWidth) const override { return 1.0 / zoom + baseWidth; }
    void finishAreaDrag() override
    {
        if (QGraphicsView *view = firstView())
            view->setDragMode(QGraphicsView::ScrollHandDrag);
    }
    void afterRelease() override {}
    bool acceptsAllDrops() const override { return false; }
};

}  // namespace

TEST(SceneVariant, HooksDecideTheAreaPath)
{
    FakeSceneHost host;
    QWidget panel;
    host.onTop = {&panel};
    EditLikeScene scene(&host);
    scene.setSceneRect(0, 0, 800, 400);
    QGraphicsView view(&scene);
    SceneMouse mouse(scene);

    // Work mode 6 with "Select" is the tool path here.
    host.mode = presenter::CameraMode;
    host.selectArea = true;
    scene.setMode(AnnotatingScene::ShapeMode);
    mouse.drag(QPointF(10, 10), QPointF(60, 60));
    EXPECT_EQ(scene.areaRect(), nullptr);
    EXPECT_FALSE(scene.items().isEmpty());
    scene.clear();

    host.mode = presenter::EditMode;
    view.setDragMode(QGraphicsView::ScrollHandDrag);
    mouse.drag(QPointF(10, 10), QPointF(60, 60));
    EXPECT_EQ(scene.areaRect(), nullptr);
    EXPECT_TRUE(scene.items().isEmpty());

    scene.applySelectMode(true);
    mouse.press(QPointF(100, 100));
    ASSERT_NE(scene.areaRect(), nullptr);
    EXPECT_DOUBLE_EQ(scene.areaRect()->lineWidth, 0.5 + 1.0);  // 1 / zoom + 800 / 800
    mouse.move(QPointF(300, 200));
    mouse.release(QPointF(300, 200));
    EXPECT_EQ(QRectF(scene.areaRect()->pos(), QSizeF(scene.areaRect()->itemWidth,
                                                     scene.areaRect()->itemHeight)),
              QRectF(100, 100, 200, 100));
    EXPECT_EQ(view.dragMode(), QGraphicsView::ScrollHandDrag);
    EXPECT_EQ(scene.mode(), AnnotatingScene::ShapeMode);  // left alone
    EXPECT_FALSE(panel.isVisible());
}
