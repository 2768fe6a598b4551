#pragma once
// What the edit pane's scene asks of the main window beyond a live scene's
// requests. The main window implements it; tests hand a fake.

#include "pictor/LiveSceneHost.h"

namespace pictor {

class EditSceneHost : public LiveSceneHost {
public:
    ~EditSceneHost() override;

    // The scan, record, two-sided and second-camera actions, enabled once the
    // scene's camera showed its first frame.
    virtual void enableCameraActions() = 0;
};

}  // namespace pictor
