#pragma once
// A window for the edit pane's scene under test.

#include "FakeSceneHost.h"

#include "pictor/EditSceneHost.h"

#include <QWidget>

namespace editscene_test {

class FakeEditHost : public scene_test::BasicFakeSceneHost<pictor::EditSceneHost> {
public:
    FakeEditHost() { mode = 2; }
    void enableCameraActions() override { ++actionsEnabled; }
    QList<QWidget *> keptOnTopWindows() const override { return onTop; }

    int actionsEnabled = 0;
    QList<QWidget *> onTop;
};

}  // namespace editscene_test
