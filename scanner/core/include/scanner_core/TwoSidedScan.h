#pragma once
// Two-sided scanning: the kept front, the composition of both sides into one
// page, and the guidance drawn over the live picture.

#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace scanner {

struct TwoSidedGuidanceSize {
    int size = 0;      // the font is "Arial" of size - 5 points
    int penWidth = 0;
};
// By the scene height, truncated: up to 480 18/3, 600 20/4, 768 24/4,
// 1024 30/5, 1200 36/6, 1536 48/8, 1944 64/12, above 72/16.
TwoSidedGuidanceSize twoSidedGuidanceSize(int sceneHeight);

enum class TwoSidedPairing { Stacked, SideBySide };

// The hint before and after the front is kept.
QString twoSidedFrontText(TwoSidedPairing layout);
QString twoSidedBackText(TwoSidedPairing layout);

// Both sides on one RGB picture, the back scaled to the front's size when it
// differs. Stacked: as wide as the front and twice its height, the front
// above, the back below. Side by side: twice as wide as the front and as
// high, the front left, the back right (the halves the after-scan job splits
// again). Null when either side is null.
QImage composeTwoSidedPage(const QImage &front, const QImage &back, TwoSidedPairing layout);

// The state of one two-sided scan: on, and the front once it is kept.
class TwoSidedScan {
public:
    void startTwoSidedScan() { active_ = true; }
    void CapturePage1(const QImage &front) { firstSideImage_ = front; }
    void endTwoSidedScan()
    {
        active_ = false;
        firstSideImage_ = QImage();
    }
    bool active() const { return active_; }
    bool frontKept() const { return !firstSideImage_.isNull(); }
    const QImage &firstSideImage() const { return firstSideImage_; }

private:
    bool active_ = false;
    QImage firstSideImage_;
};

// Paints the guidance over a scene rectangle (scan and camera projection
// modes only; the caller decides). `oddSecond` makes the side-by-side frame
// blink. Side by side, once the front is kept, the left half shows the kept
// frame's left half (where the front lay) and the right half stays live.
void paintTwoSidedGuidance(QPainter *painter, const QRectF &sceneRect, const TwoSidedScan &scan,
                           TwoSidedPairing layout, bool oddSecond);

}  // namespace scanner
