#pragma once
// The virtual camera's synthetic scene: a printed page (or a pile of pages laid
// down one after another) on a desk, as a function of the frame number. The
// same settings and frame number always give the same picture.
//
// Settings come from SUITE_CAMERA_SCENE: either the path of a small settings
// file ("key = value" lines, '#' comments, an optional [scene] header) or the
// settings themselves ("key=value" items separated by ';' or new lines).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace capture {

enum class DeskKind { Plain, Wood, Pattern, White };

struct VirtualScene {
    // The page: its height as a fraction of the frame height (smaller when the
    // frame is too narrow for it), height / width, centre as fractions of the frame.
    double pageHeight = 0.8;
    double pageAspect = 1.414;
    double pageX = 0.5, pageY = 0.5;
    std::optional<double> angle;   // degrees, clockwise on screen; unset: the camera's pageAngleDegrees
    double perspective = 0.0;      // the top edge is this fraction shorter than the bottom one
    double perspectiveSide = 0.0;  // the left edge is this fraction shorter than the right one

    // Motion, per frame.
    double driftX = 0.0, driftY = 0.0;  // the centre moves by these fractions of the frame
    double spin = 0.0;                  // degrees
    double shake = 0.0;                 // random offset of up to this fraction of the frame

    // A pile of pages scanned one after another: each page lies for pageFrames
    // frames (sliding in from below during the first settleFrames of them), then
    // the desk is bare for awayFrames frames; after the last page it stays bare.
    // Each page lies up to pileOffset (fraction of the frame) and pileTurn
    // (degrees) away from the set position. pile 0: one page that never leaves.
    int pile = 0;
    int pageFrames = 30;
    int awayFrames = 10;
    int settleFrames = 0;
    double pileOffset = 0.02;
    double pileTurn = 2.0;
    // A hand lays each page: it slides the page in, holds it still a little
    // below and turned from its place for pauseFrames frames, puts it down and
    // leaves over handFrames frames (the page lies still meanwhile).
    bool hand = false;
    int pauseFrames = 0;
    int handFrames = 6;

    DeskKind desk = DeskKind::Plain;
    std::optional<std::array<uint8_t, 3>> deskColour;  // RGB; unset: the desk's own colour
    double lighting = 0.0;               // uneven light: the darkest corner loses this fraction
    double lightX = 0.25, lightY = 0.2;  // the brightest point, fractions of the frame
    double noise = 0.0;                  // sensor noise, standard deviation in levels
    bool frameCounter = true;            // the frame number in the desk's top-left corner
    uint64_t seed = 1;

    // True when every frame shows the same scene (noise aside).
    bool isStatic() const;
};

// Where the page lies in one frame.
struct VirtualScenePage {
    bool present = false;
    int page = 0;  // which page of the pile (0 for a single page)
    // Top-left, top-right, bottom-right, bottom-left of the page, top-down frame
    // pixels (a page sliding in may reach past the frame).
    std::array<std::array<double, 2>, 4> corners{};
    // The hand at the page's lower edge (palm centre, top-down pixels).
    bool hand = false;
    std::array<double, 2> handAt{};
    double handSize = 0.0;
};

VirtualScenePage virtualScenePage(const VirtualScene& scene, double defaultAngle, int width, int height,
                                  long number);

// Reads settings into `scene` (keys not given keep their value). On a bad key or
// value nothing is changed and `error` names every fault.
bool parseVirtualScene(const std::string& text, VirtualScene& scene, std::string* error);

// SUITE_CAMERA_SCENE's value: settings when it holds '=', otherwise a file's path.
bool loadVirtualScene(const std::string& value, VirtualScene& scene, std::string* error);

// The desk colour (RGB) of a scene, also the colour around a picture.
std::array<uint8_t, 3> virtualDeskColour(const VirtualScene& scene);

}  // namespace capture
