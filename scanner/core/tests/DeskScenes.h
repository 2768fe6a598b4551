#pragma once
// Camera pictures of pages as people lay them on their desks: light and
// textured desks, a camera tilted by a few degrees (the page is a keystone),
// curled pages, a hand and its shadow, JPEG artefacts, and frame sequences of
// a pile laid page by page with the hand's pauses. Everything is drawn from a
// seed, so a failing picture can be drawn again.

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <opencv2/core.hpp>

#include <array>
#include <vector>

namespace desks {

enum class Desk { Dark, Wood, Grey, White, Cloth, Pattern, Gingham, Blotched };
const char *deskName(Desk desk);
// The desks a page is found on (the pattern is refused; the gingham, a
// checked cotton printed with flowers, and the blotched cotton, printed with
// large blotches on a ground as light as paper, are for the hard scenes
// alone).
const std::vector<Desk> &pageDesks();

struct Hand {
    bool present = false;
    QPointF at;           // palm centre, frame pixels
    double size = 0.0;    // palm width, frame pixels
    bool shadow = true;
};

struct Still {
    Desk desk = Desk::Dark;
    QSize frame = QSize(1280, 960);
    double pageHeight = 0.8;    // fraction of the frame height, before the tilt
    double aspect = 1.414;      // page height / width (A4 1.414, A5 the same, letter 1.294)
    QPointF shift;              // page centre from the frame centre, fraction of the frame
    double angle = 0.0;         // the page's turn on the desk, degrees clockwise
    double tilt = 0.0;          // camera tilt, degrees (0..6): keystone
    double tiltDirection = 0.0; // degrees: 0 bottom edge nearer, 90 right edge nearer ...
    bool curl = false;          // a book page: one long edge bowed, shaded near it
    bool book = false;          // an open book's right-hand page: its left side the spine, in the gutter's
                                // shade; top and bottom bowed out near it; the cover board beyond the rest
    Hand hand;
    double light = 0.0;         // uneven light: the far corner loses this fraction
    int jpegQuality = 0;        // 0: no JPEG round trip
    double noise = 1.5;         // sensor noise, levels
    double blur = 0.0;          // lens blur, pixels of a 960-line frame
    double vignette = 0.0;      // the frame's corners lose this fraction of light
    int edgeShadow = -1;        // a soft hand shadow across this edge (0 top, 1 right, 2 bottom, 3 left)
    double edgeShadowAt = 0.5;  // where along the edge
    double edgeShadowDepth = 0.35;
    bool pageBeneath = false;   // laid on another page
    QPointF beneathShift;       // that page's centre from this one's, fraction of the frame
    double beneathTurn = 0.0;   // and its turn against this one, degrees
    bool lifted = false;        // the bottom-right corner lifted off the desk
    int page = 0;               // which page's text
    int layout = 0;             // 0 lines of text; 1 as printed: a heading, rules, two columns and a picture;
                                // 2 a heading, text and a coloured picture across the text's width
    int paperLevel = 0;         // the paper's grey level, 0: 246 (a paper barely lighter than its desk: lower)
    bool warmPaper = false;     // a cream paper: its blue well below its red (a recycled or aged sheet)
    int deskLevel = 0;          // a white desk's level, 0: as its seed gives
    unsigned seed = 1;          // the desk's texture
    int frameNumber = 0;        // the noise of one frame of a sequence
};

struct Shot {
    QImage image;                    // RGB32
    std::array<QPointF, 4> corners;  // top-left, top-right, bottom-right, bottom-left of the page
    bool pagePresent = false;
};

// The page's own text lines (for OCR checks), and its flat picture.
QStringList pageLines(int page);
QImage flatPage(int page, const QSize &size, int layout = 0, int paperLevel = 0, bool warm = false);

// The bare desk (BGR), the same for the same desk, size and seed.
cv::Mat deskPicture(Desk desk, const QSize &size, unsigned seed, int deskLevel = 0);

// The picture; without the page the desk alone.
Shot drawStill(const Still &still, bool withPage = true);
// Where the page's corners fall in the frame (as laid flat), and those of
// the page beneath it.
std::array<QPointF, 4> pageCorners(const Still &still);
std::array<QPointF, 4> beneathCorners(const Still &still);

// The largest distance from a found corner to the nearest true corner, and
// the page's diagonal in the frame.
double worstCornerError(const QPoint found[4], const std::array<QPointF, 4> &truth);
double diagonal(const std::array<QPointF, 4> &truth);

// The stills of the outline tables: per desk, `count` pictures of A4, A5 and
// letter pages at tilts 0-6 degrees, turns of up to 8 degrees, some curled or
// lifted, some laid on another page, some with a hand beside them or a hand's
// soft shadow across an edge; lens blur, vignetting, sensor noise and JPEG
// quality 60-92.
std::vector<Still> outlineStills(Desk desk, int count, unsigned seed);

// Scenes where an outline goes wrong most easily, each drawn with its name:
// a page as printed (a heading, two columns, a picture) on a white desk only
// a little darker than the paper, lying square to the camera, portrait and
// landscape; the same on a checked cotton printed with flowers, a printed
// cotton, a woven linen and a cotton printed with large blotches on a ground
// as light as the paper, with a hand's shadow; pages so large that a
// corner touches the frame's border. `found` marks the scenes whose outline
// must be found (a plain page on a desk it stands out from).
struct HardScene {
    QString name;
    Still still;
    bool found = false;
};
std::vector<HardScene> hardScenes();

// A pile laid page by page, one still every pass of the outline thread
// (100 ms). What each frame shows:
enum class Phase { Bare, Moving, Held, Leaving, Settled };
struct PileFrame {
    Still still;
    bool withPage = false;
    Phase phase = Phase::Bare;
    int settle = -1;  // which settled stretch (counted over the sequence), -1 outside
};
struct PileOptions {
    Desk desk = Desk::White;
    int pages = 4;
    double tilt = 3.0;
    int pauseFrames = 5;     // the hand holds the page still this long before laying it right
    int settledFrames = 14;  // the page lies alone and still
    bool moveAgain = false;  // one page is pushed once more after its first settling
    int jpegQuality = 85;
    QSize frame = QSize(960, 720);
    unsigned seed = 1;
};
std::vector<PileFrame> pileSequence(const PileOptions &options);
int settleCount(const std::vector<PileFrame> &frames);

}  // namespace desks
