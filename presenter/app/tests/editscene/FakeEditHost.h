/*
 * Stands in for the window behind an edit scene. Calls from the scene are counted or collected in
 * public members, and the answers it asks for come from members that a test sets beforehand.
 */
#pragma once
// A window for the edit pane's scene under test.

#include "FakeSceneHost.h"

#include "pictor/EditSceneHost.h"

#include <QWidget>

namespace editscene_test {

class FakeEditHost : public scene_test::BasicFakeSceneHost<pictor::EditSceneHost> {
public:
    // Tests run in work mode 2 unless they set another.
    FakeEditHost() { mode = 2; }
    void enableCameraActions() override { ++actionsEnabled; }
    QList<QWidget *> keptOnTopWindows() const override { return onTop; }
    bool timedScanRunning() const override { return timedScan; }
    int timedScanTaken() const override { return taken; }
    void showTimedScanPrompt(const QString &text) override { prompts << text; }
    bool currentSceneRecording() const override { return liveRecording; }

    int actionsEnabled = 0;
    bool timedScan = false;
    int taken = 0;
    QStringList prompts;
    bool liveRecording = false;
    QList<QWidget *> onTop;
};

}  // namespace editscene_test
