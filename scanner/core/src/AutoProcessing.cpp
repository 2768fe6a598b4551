/*
 * Turns a captured picture into a finished page: rotation, cut or deskew by the page outline,
 * background cleaning, colour mode and watermark. processScannedPage takes a page, or the two
 * halves of a two-sided one, through processPagePart, which calls autoProcessPicture for the
 * outline and cleaning steps. Corners in a PageFound are pixels of the picture they were found on,
 * so a step that changes the geometry makes them stale. Stages throw on trouble,
 * autoProcessPicture turns that into a StageOutcome, and processScannedPage answers a failed part
 * with a null image.
 */
#include "scanner_core/AutoProcessing.h"

#include "scanner_core/OutlineSearch.h"
#include "scanner_core/PageFinishing.h"

#include "presenter/AfterCapture.h"
#include "presenter/CaptureRules.h"

#include <QDebug>
#include <QPainter>
#include <QTransform>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <new>

namespace scanner {

// A cutting mode counts here too, but autoProcessPicture tests the cut first and then skips the
// turn, since straightening by the corners already removes the tilt.
bool runsDeskewStage(int mode)
{
    return mode == ProcessDeskew || mode == ProcessAutoCut || mode == ProcessAll;
}

bool runsCutStage(int mode)
{
    return mode == ProcessAutoCut || mode == ProcessAll;
}

bool runsBackgroundStage(int mode)
{
    return mode == ProcessBlackWhite || mode == ProcessGrey || mode == ProcessColour || mode == ProcessAll;
}

double deskewTurnFor(double outlineAngle)
{
    // A found outline has an angle in [-90, 0), so 0 stands for no outline and must not reach the
    // correction.
    if (outlineAngle == 0.0)
        return 0.0;
    return presenter::deskewCorrection(outlineAngle);
}

QRect outlineCutRect(const QPoint corners[4], bool outlineFound, const QSize &picture, bool halfPage)
{
    QRect rect(QPoint(0, 0), picture);
    if (outlineFound && corners) {
        int left = corners[0].x(), right = corners[0].x(), top = corners[0].y(), bottom = corners[0].y();
        for (int i = 1; i < 4; ++i) {
            left = std::min(left, corners[i].x());
            right = std::max(right, corners[i].x());
            top = std::min(top, corners[i].y());
            bottom = std::max(bottom, corners[i].y());
        }
        // The two-point QRect includes both corners: x from 10 to 109 gives a width of 100.
        rect = QRect(QPoint(left, top), QPoint(right, bottom));
    }
    if (halfPage) {
        // The margin comes from the height for both axes: a rectangle 1000 high grows by 20 pixels
        // on each of its four sides. The result may reach past the picture, which cutToRect fills
        // with white.
        const int d = rect.height() / 50;
        rect.adjust(-d, -d, d, d);
    }
    return rect;
}

QImage cutToRect(const QImage &picture, const QRect &rect)
{
    if (picture.isNull() || rect.isEmpty())
        return QImage();
    if (picture.rect().contains(rect))
        return picture.copy(rect);
    // Past the picture's edge the cut is white.
    QImage cut(rect.size(), QImage::Format_RGB32);
    if (cut.isNull())
        return QImage();
    cut.fill(Qt::white);
    QPainter painter(&cut);
    // A negative left or top in rect shifts the picture inwards, so a left of -20 leaves 20 white
    // columns before it.
    painter.drawImage(QPoint(0, 0), picture, rect);
    return cut;
}

PageHalves splitTwoSidedPage(const QImage &page, TwoSidedPairing layout)
{
    PageHalves halves;
    if (page.isNull())
        return halves;
    if (layout == TwoSidedPairing::SideBySide) {
        // Integer halves keep both sides equal in size; with a width of 1001 they cover columns 0
        // to 999 and the last column is dropped.
        const int half = page.width() / 2;
        halves.first = page.copy(0, 0, half, page.height());
        halves.second = page.copy(half, 0, half, page.height());
    } else {
        const int half = page.height() / 2;
        halves.first = page.copy(0, 0, page.width(), half);
        halves.second = page.copy(0, half, page.width(), half);
    }
    return halves;
}

HalvesLayout halvesLayout(const QSize &first, const QSize &second, TwoSidedPairing layout)
{
    HalvesLayout l;
    if (layout == TwoSidedPairing::SideBySide) {
        l.canvas = QSize(first.width() + second.width(), std::max(first.height(), second.height()));
        // The lower half is centred against the higher one: 800 x 1000 beside 700 x 900 gives a
        // 1500 x 1000 canvas with the second half at (800, 50).
        l.first = QPoint(0, (l.canvas.height() - first.height()) / 2);
        l.second = QPoint(first.width(), (l.canvas.height() - second.height()) / 2);
        return l;
    }
    const int w = std::max(first.width(), second.width());
    // Two halves of 800 x 1000 give a canvas of 1600 x 3000; each is centred in its own 1500-high
    // band, at (400, 250) and (400, 1750).
    l.canvas = QSize(2 * w, first.height() + 2 * second.height());
    const int halfHeight = l.canvas.height() / 2;
    l.first = QPoint((l.canvas.width() - first.width()) / 2, (halfHeight - first.height()) / 2);
    l.second = QPoint((l.canvas.width() - second.width()) / 2, halfHeight + (halfHeight - second.height()) / 2);
    return l;
}

QImage composeHalves(const QImage &first, const QImage &second, TwoSidedPairing layout)
{
    if (first.isNull() || second.isNull())
        return QImage();
    const HalvesLayout l = halvesLayout(first.size(), second.size(), layout);
    QImage canvas(l.canvas, QImage::Format_RGB32);
    // Thrown rather than returned, so that processScannedPage logs it as out of memory.
    if (canvas.isNull())
        throw std::bad_alloc();
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(l.first, first);
    painter.drawImage(l.second, second);
    return canvas;
}

PageFound findPage(const QImage &picture)
{
    PageFound page;
    float angle = 0.0f;
    page.found = !picture.isNull() && findDocumentOutline(picture, page.corners, &angle);
    // The angle is forced to 0 without an outline, which deskewTurnFor reads as no turn.
    page.angle = page.found ? angle : 0.0f;
    return page;
}

// Pixels to trim from each edge: 0.3 % of the shorter side, at least 2, so 2448 gives 7. A shorter
// side of 8 or less gives 0, which keeps the trimmed size positive in straightenPage.
int pageEdgeInset(const QSize &page)
{
    const int shorter = std::min(page.width(), page.height());
    const int inset = std::max(2, int(std::lround(shorter * 0.003)));
    return shorter > 4 * inset ? inset : 0;
}

QImage straightenPage(const QImage &picture, const QPoint corners[4], bool halfPage)
{
    if (picture.isNull() || !corners)
        return QImage();
    // Clockwise on screen, starting at the corner nearest the top-left, so
    // that no page is turned by more than 45 degrees.
    std::array<cv::Point2f, 4> q;
    for (int i = 0; i < 4; ++i)
        q[size_t(i)] = cv::Point2f(float(corners[i].x()), float(corners[i].y()));
    // Twice the signed area by the shoelace sum. With y pointing down a positive sum means
    // clockwise on screen; a negative one is reversed, or the page would come out mirrored.
    double twice = 0.0;
    for (size_t i = 0; i < 4; ++i)
        twice += double(q[i].x) * q[(i + 1) % 4].y - double(q[(i + 1) % 4].x) * q[i].y;
    if (twice < 0)
        std::reverse(q.begin(), q.end());
    size_t first = 0;
    for (size_t i = 1; i < 4; ++i)
        if (q[i].x + q[i].y < q[first].x + q[first].y)
            first = i;
    std::rotate(q.begin(), q.begin() + long(first), q.end());
    const auto length = [](const cv::Point2f &a, const cv::Point2f &b) { return std::hypot(a.x - b.x, a.y - b.y); };
    // Opposite edges are averaged, so a keystone with a top of 900 and a bottom of 1100 becomes
    // 1000 wide. The floor of 1 keeps a degenerate outline from giving a zero size.
    const int w = std::max(1, int(std::lround((length(q[0], q[1]) + length(q[3], q[2])) / 2)));
    const int h = std::max(1, int(std::lround((length(q[0], q[3]) + length(q[1], q[2])) / 2)));
    // A half page is widened; a whole page loses its outermost rows and
    // columns, where the outline's pixels mix paper and desk.
    const int d = halfPage ? h / 50 : -pageEdgeInset(QSize(w, h));
    // The page is mapped to start at (d, d) in an output of w + 2d by h + 2d. For a whole page of
    // 2000 x 3000, d is -6: its corner lands at (-6, -6) and the output is 1988 x 2988. A positive
    // d shows the surroundings of the outline as a margin.
    const cv::Point2f to[4] = {{float(d), float(d)}, {float(d + w), float(d)}, {float(d + w), float(d + h)},
                               {float(d), float(d + h)}};
    const cv::Mat m = cv::getPerspectiveTransform(q.data(), to);
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    QImage out(w + 2 * d, h + 2 * d, QImage::Format_RGB32);
    if (source.isNull() || out.isNull())
        throw std::bad_alloc();
    // Both matrices wrap the QImage memory without copying, so the images must outlive them, and
    // the row step must be bytesPerLine.
    const cv::Mat from(source.height(), source.width(), CV_8UC4, const_cast<uchar *>(source.constBits()),
                       size_t(source.bytesPerLine()));
    cv::Mat into(out.height(), out.width(), CV_8UC4, out.bits(), size_t(out.bytesPerLine()));
    // The size and type passed match `into`, so OpenCV writes straight into the memory of `out`; a
    // mismatch would make it allocate a new buffer and leave `out` unfilled. Points outside the
    // source become white, with the fourth byte at 255 as RGB32 expects.
    cv::warpPerspective(from, into, m, into.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                        cv::Scalar(255, 255, 255, 255));
    return out;
}

namespace {

// A stage's result becomes the next stage's input without transparency.
void storeStageResult(QImage &picture, const QImage &result)
{
    const QImage stored = aftercapture::flattened(result);
    // A null result counts as out of memory; throwing before the assignment keeps the last good
    // picture.
    if (stored.isNull())
        throw std::bad_alloc();
    picture = stored;
}

void turnStage(QImage &work, const PageFound &page)
{
    const double turn = page.found ? deskewTurnFor(page.angle) : 0.0;
    if (turn == 0.0)
        return;
    storeStageResult(work, aftercapture::rotatePicture(work, turn, Qt::SmoothTransformation));
}

void cutStage(QImage &work, const PageFound &page, bool halfPage)
{
    // Without an outline the whole picture is kept; a half page still gets its white margin of a
    // fiftieth of the height.
    if (!page.found) {
        storeStageResult(work, cutToRect(work, outlineCutRect(page.corners, false, work.size(), halfPage)));
        return;
    }
    storeStageResult(work, straightenPage(work, page.corners, halfPage));
}

}  // namespace

// Runs the stages of one mode on a copy and assigns `picture` only after the last one, so a
// failure at any stage leaves it untouched. `shown` must be in the pixels of `picture`, and
// matters only to the cut.
StageOutcome autoProcessPicture(int mode, QImage &picture, bool halfPage, const PageFound *shown)
{
    if (picture.isNull())
        return StageOutcome::NullPicture;
    QImage work = picture;
    try {
        // The outline of the picture as captured: the cut straightens the
        // page by its corners, so the turn alone is for deskew without it.
        PageFound page;
        if (runsDeskewStage(mode) || runsCutStage(mode))
            page = findPage(work);
        if (runsCutStage(mode)) {
            // The outline the user saw, when the search on the captured
            // picture finds none.
            const bool useShown = !page.found && shown && shown->found;
            cutStage(work, useShown ? *shown : page, halfPage);
        }
        else if (runsDeskewStage(mode))
            turnStage(work, page);
        if (runsBackgroundStage(mode))
            storeStageResult(work, aftercapture::cleanBackground(work, mode));
    } catch (const std::bad_alloc &) {
        qWarning() << "page processing ran out of memory; the page is left as it was";
        return StageOutcome::Failed;
    } catch (const std::exception &e) {
        qWarning() << "page processing failed; the page is left as it was:" << e.what();
        return StageOutcome::Failed;
    }
    picture = work;
    return StageOutcome::Done;
}

// Carries the corners through the same rotation as the picture. trueMatrix adds the shift that
// QImage::transformed applies to keep the result at the origin: at 90 degrees on an 800 x 600
// picture, (100, 50) becomes (550, 100). The angle is copied unturned; the cut stage reads only
// the corners.
PageFound turnedOutline(const PageFound &shown, const QSize &picture, int degrees)
{
    PageFound out = shown;
    if (!shown.found || degrees % 360 == 0)
        return out;
    const QTransform turn = QImage::trueMatrix(QTransform().rotate(degrees), picture.width(), picture.height());
    for (int i = 0; i < 4; ++i)
        out.corners[i] = turn.map(QPointF(shown.corners[i])).toPoint();
    return out;
}

// Works on `picture` in place, step by step: after a failure it may already hold the result of an
// earlier step, so the caller must discard it unless the outcome is Done.
StageOutcome processPagePart(QImage &picture, const PageJobSwitches &switches, bool halfPage,
                             const PageFound *shown)
{
    if (picture.isNull())
        return StageOutcome::NullPicture;
    PageFound seen;
    if (shown)
        seen = *shown;
    if (switches.rotate && switches.angle % 360 != 0) {
        const QImage turned = picture.transformed(QTransform().rotate(switches.angle), Qt::FastTransformation);
        if (turned.isNull())
            return StageOutcome::Failed;
        // Needs the size before the turn, so it must come before the assignment to `picture`.
        seen = turnedOutline(seen, picture.size(), switches.angle);
        picture = turned;
    }
    // Outline and angle on the picture as captured, then the cut (which
    // straightens the page) or the turn, then the cleaning: a cleaned desk
    // comes out as white as the paper and hides the page's outline.
    if (switches.cut && autoProcessPicture(ProcessAutoCut, picture, halfPage, &seen) == StageOutcome::Failed)
        return StageOutcome::Failed;
    if (switches.deskew && !switches.cut && autoProcessPicture(ProcessDeskew, picture, halfPage) == StageOutcome::Failed)
        return StageOutcome::Failed;
    // Cleans in colour whatever the page's colour mode, which processScannedPage applies
    // afterwards.
    if (switches.background && autoProcessPicture(ProcessColour, picture, halfPage) == StageOutcome::Failed)
        return StageOutcome::Failed;
    return StageOutcome::Done;
}

QImage processScannedPage(const QImage &page, const PageJobSwitches &switches, bool twoSided,
                          TwoSidedPairing layout, const PageFound *shown)
{
    if (page.isNull())
        return QImage();
    QImage picture = page;
    try {
        if (twoSided) {
            PageHalves halves = splitTwoSidedPage(page, layout);
            // The halves search for their own outlines; `shown` belongs to a whole page and is not
            // used here.
            if (processPagePart(halves.first, switches, true) != StageOutcome::Done ||
                processPagePart(halves.second, switches, true) != StageOutcome::Done)
                return QImage();
            picture = composeHalves(halves.first, halves.second, layout);
        } else if (processPagePart(picture, switches, false, shown) != StageOutcome::Done) {
            return QImage();
        }
        // Applied after the halves are joined, so black and white uses one Otsu level for both
        // sides. The watermark follows, so neither threshold nor inversion alters it.
        if (switches.colourMode != ColourScanMode) {
            picture = scanColourPage(picture, switches.colourMode);
            if (picture.isNull())
                return QImage();
        }
        if (switches.watermark && !switches.watermarkText.isEmpty()) {
            // drawWatermark paints a grey page in grey and keeps it grey; it
            // fails only on a page too small for the mark or out of memory.
            const bool fits = watermarkGeometry(picture.width(), picture.height()).pointSize >= 1;
            if (!drawWatermark(&picture, switches.watermarkText) && fits)
                return QImage();
        }
    } catch (const std::bad_alloc &) {
        qWarning() << "page processing ran out of memory; the page is left as it was";
        return QImage();
    }
    return picture;
}

}  // namespace scanner
