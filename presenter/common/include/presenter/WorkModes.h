#pragma once
// The work modes of Pictor's and the scanner's main windows (their
// `workMode`, the scenes' `switchMode`): one numbering for both programs. The
// scanner knows the modes 0 to 6.

namespace presenter {

enum WorkMode : int {
    ScanMode = 0,
    ManageMode = 1,
    EditMode = 2,
    // 3, 7 and 8 are never set by a window; Pictor's scenes still answer them
    // (3 and 7 open the second camera, 7 and 8 the main camera).
    SecondCameraMode = 3,
    // Projection: whiteboard, picture, live camera.
    WhiteboardMode = 4,
    PictureMode = 5,
    CameraMode = 6,
    BothCamerasMode = 7,
    MainCameraMode = 8,
    // Pictor only: compare panes, drawing over the desktop, drawing over a
    // presentation program.
    CompareMode = 9,
    DesktopMode = 10,
    PresentationMode = 11,
};

}  // namespace presenter
