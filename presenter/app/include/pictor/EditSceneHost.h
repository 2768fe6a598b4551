#pragma once
// What the edit pane's scene asks of the main window beyond a live scene's
// requests. The main window implements it; tests hand a fake.

#include "pictor/LiveSceneHost.h"

#include <QString>

namespace pictor {

class EditSceneHost : public LiveSceneHost {
public:
    ~EditSceneHost() override;

    // The scan, record, two-sided and second-camera actions, enabled once the
    // scene's camera showed its first frame.
    virtual void enableCameraActions() = 0;

    // The timed scan: whether it runs, the pictures taken so far, and the
    // play bar's prompt text.
    virtual bool timedScanRunning() const = 0;
    virtual int timedScanTaken() const = 0;
    virtual void showTimedScanPrompt(const QString &text) = 0;
    // Whether the current live scene records (the start-record action blinks).
    virtual bool currentSceneRecording() const = 0;
};

}  // namespace pictor
