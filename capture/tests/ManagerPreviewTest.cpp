// The capture manager's own preview (mode 1) on the virtual camera.
#include "ManagerFixture.h"
#include "capture/PreviewTarget.h"

#include <imaging/RasterImage.h>

#include <QPainter>
#include <QPolygon>
#include <QThread>

#include <linux/videodev2.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using namespace capture;

namespace {

// Polls `done` for up to 10 s (a hang guard, not a timing check).
bool waitFor(const std::function<bool()>& done)
{
    for (int i = 0; i < 2000; ++i) {
        if (done()) return true;
        QThread::msleep(5);
    }
    return done();
}

bool outlineSet(CaptureManager& m, int slot)
{
    int c[8];
    if (!m.copyOutlineCorners(slot, c)) return false;
    for (int v : c)
        if (v != 0) return true;
    return false;
}

// Every corner near a distinct corner of the virtual page.
void expectPageCorners(const int corners[8], int width, int height, double tolerance)
{
    const auto page = VirtualCamera::pageCorners(width, height);
    std::vector<bool> used(4, false);
    for (int i = 0; i < 4; ++i) {
        int best = -1;
        double bestDistance = 1e9;
        for (int k = 0; k < 4; ++k) {
            const double d = std::hypot(corners[2 * i] - page[size_t(k)][0], corners[2 * i + 1] - page[size_t(k)][1]);
            if (!used[size_t(k)] && d < bestDistance) {
                bestDistance = d;
                best = k;
            }
        }
        ASSERT_GE(best, 0);
        used[size_t(best)] = true;
        EXPECT_LT(bestDistance, tolerance) << "corner " << i << " at " << corners[2 * i] << "," << corners[2 * i + 1];
    }
    // First the corner of smallest x * y with y counted from the bottom.
    for (int i = 1; i < 4; ++i)
        EXPECT_LE(corners[0] * (height - corners[1]), corners[2 * i] * (height - corners[2 * i + 1]));
}

// The raster picture's stored rows against the device's frame (bottom row first).
void expectSameFrame(const RasterImage& picture, const std::vector<uint8_t>& frame, int width, int height)
{
    ASSERT_TRUE(picture.hasPixels());
    ASSERT_EQ(picture.width(), width);
    ASSERT_EQ(picture.height(), height);
    ASSERT_EQ(picture.bitsPerPixel(), 24);
    EXPECT_EQ(picture.rowBytes(), uint32_t((width * 3 + 3) & ~3));
    for (int y = 0; y < height; ++y)
        ASSERT_EQ(std::memcmp(picture.pixelBits(uint32_t(y)), frame.data() + size_t(y) * width * 3, size_t(width) * 3), 0)
            << "row " << y;
}

bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }

// The displayed picture of a frame (BGR, bottom row first): each pixel the frame's
// pixel at the truncated scaled position of its stored (bottom-up) row and column.
QImage expectedDisplay(const std::vector<uint8_t>& frame, int width, int height, QSize display)
{
    QImage out(display, QImage::Format_RGB32);
    const float xScale = float(width) / float(display.width());
    const float yScale = float(height) / float(display.height());
    for (int y = 0; y < display.height(); ++y) {
        const int stored = int(float(display.height() - 1 - y) * yScale);
        const uint8_t* row = frame.data() + size_t(stored) * size_t(width) * 3;
        for (int x = 0; x < display.width(); ++x) {
            const uint8_t* p = row + size_t(int(float(x) * xScale)) * 3;
            out.setPixel(x, y, qRgb(p[2], p[1], p[0]));
        }
    }
    return out;
}

struct PaintedCheck {
    int compared = 0;
    int differing = 0;
    QPoint firstDifference;
};

// Compares a painted picture with the displayed frame everywhere but on the red
// outline (a band around its polygon) and in the orange region.
PaintedCheck comparePainted(const QImage& painted, const QImage& expected, const int corners[8],
                            const QRegion& region = QRegion())
{
    PaintedCheck r;
    if (painted.size() != expected.size()) {
        r.differing = 1;
        return r;
    }
    QImage mask(painted.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setPen(QPen(Qt::white, 8));
        QPolygon poly;
        for (int i = 0; i < 4; ++i) poly << QPoint(corners[2 * i], corners[2 * i + 1]);
        p.drawPolygon(poly);
        for (const QRect& rect : region) p.fillRect(rect, Qt::white);
    }
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) {
            if (mask.pixelColor(x, y).value() != 0) continue;
            ++r.compared;
            if ((painted.pixel(x, y) & 0xffffff) != (expected.pixel(x, y) & 0xffffff)) {
                if (r.differing++ == 0) r.firstDifference = QPoint(x, y);
            }
        }
    return r;
}

// Every pixel off the outline and region is the frame's, and that is most of the picture.
void expectPaintedFrame(const QImage& painted, const QImage& expected, const int corners[8],
                        const QRegion& region = QRegion())
{
    ASSERT_EQ(painted.size(), expected.size());
    const PaintedCheck r = comparePainted(painted, expected, corners, region);
    EXPECT_EQ(r.differing, 0) << "first at " << r.firstDifference.x() << "," << r.firstDifference.y();
    EXPECT_GT(r.compared, painted.width() * painted.height() / 2);
}

class ManagerPreviewTest : public ManagerTest {
protected:
    void TearDown() override
    {
        CaptureManager::setAutoExposure(false);
        ManagerTest::TearDown();
    }
};

TEST_F(ManagerPreviewTest, PreviewFindsThePageAndStopsCleanly)
{
    ImagePreviewTarget target(QSize(640, 480));
    const QRegion region(QRect(0, 470, 640, 10));
    m().setPreviewTarget(0, 0, 1, &region);
    m().setPreviewImageTarget(0, &target);
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    ASSERT_TRUE(CaptureManager::previewRunning());
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    ASSERT_TRUE(waitFor([&] { return outlineSet(m(), 0); }));

    int corners[8];
    ASSERT_TRUE(m().copyOutlineCorners(0, corners));
    expectPageCorners(corners, 640, 480, 3.0);
    float angle = 0;
    ASSERT_TRUE(m().outlineAngle(0, &angle));
    EXPECT_LT(angle, 0.0f);
    EXPECT_GE(angle, -90.0f);
    // The record holds the same corners.
    EXPECT_EQ(m().record(0).outlineCorners[0][0], corners[0]);
    EXPECT_EQ(m().record(0).outlineCorners[3][1], corners[7]);

    // The target gets painted pictures: outline in red, the region in orange.
    ASSERT_TRUE(waitFor([&] {
        const QImage img = target.image();
        return !img.isNull() && isRed(img.pixel(corners[0], corners[1]));
    }));
    const QImage painted = target.image();
    EXPECT_EQ(painted.size(), QSize(640, 480));
    EXPECT_EQ(painted.pixel(5, 475), qRgb(255, 180, 0));

    // The preview took the frame: the caller's poll sees nothing new, and the
    // frame picture is that frame.
    EXPECT_FALSE(m().hasFreshFrame(0));
    std::vector<uint8_t> frame(640 * 480 * 3);
    ASSERT_TRUE(m().copyLatestFrame(0, frame.data(), false, false));
    RasterImage picture;
    ASSERT_TRUE(m().grabFrameImage(0, &picture));
    expectSameFrame(picture, frame, 640, 480);
    // Under the outline and the region the target shows that frame, pixel for pixel.
    expectPaintedFrame(painted, expectedDisplay(frame, 640, 480, QSize(640, 480)), corners, region);

    // Stop while the preview runs: the thread is gone when stopDevice returns and
    // the target was cleared light grey.
    const int presented = target.presentCount();
    console->clear();
    m().stopDevice(0);
    EXPECT_EQ(console->debug, (std::vector<std::string>{"stopDevice step5", "stopDevice step6"}));
    EXPECT_FALSE(CaptureManager::previewRunning());
    EXPECT_FALSE(m().isDeviceReady(0));
    EXPECT_GT(target.presentCount(), presented);
    const int settled = target.presentCount();
    const QImage cleared = target.image();
    for (int y = 0; y < cleared.height(); y += 7)
        for (int x = 0; x < cleared.width(); x += 7) ASSERT_EQ(cleared.pixel(x, y), qRgb(192, 192, 192));
    QThread::msleep(60);
    EXPECT_EQ(target.presentCount(), settled);  // nothing paints after the stop
    // The slot forgot its preview settings and outline.
    EXPECT_EQ(m().record(0).previewMode, 0);
    // Slots above 1 write only the last text and leave their target alone.
    ImagePreviewTarget third(QSize(64, 48));
    VirtualCamera::configure(std::vector<VirtualCameraConfig>(3));
    m().setPreviewTarget(2, 0, 1);
    m().setPreviewImageTarget(2, &third);
    ASSERT_TRUE(m().openCamera(2, 640, 480));
    ASSERT_TRUE(VirtualCamera::pushFrame(2));
    ASSERT_TRUE(waitFor([&] { return outlineSet(m(), 2); }));
    int thirdCorners[8];
    ASSERT_TRUE(m().copyOutlineCorners(2, thirdCorners));
    std::vector<uint8_t> thirdFrame(640 * 480 * 3);
    ASSERT_TRUE(m().copyLatestFrame(2, thirdFrame.data(), false, false));
    const QImage thirdExpected = expectedDisplay(thirdFrame, 640, 480, QSize(64, 48));
    ASSERT_TRUE(waitFor([&] {
        const PaintedCheck c = comparePainted(third.image(), thirdExpected, thirdCorners);
        return c.compared > 0 && c.differing == 0;
    }));
    console->clear();
    m().stopDevice(2);
    EXPECT_EQ(console->debug, (std::vector<std::string>{"stopDevice step6"}));
    expectPaintedFrame(third.image(), thirdExpected, thirdCorners);  // not cleared grey
    EXPECT_EQ(m().record(0).previewTarget, nullptr);
    ASSERT_TRUE(m().copyOutlineCorners(0, corners));
    for (int v : corners) EXPECT_EQ(v, 0);
}

TEST_F(ManagerPreviewTest, CornersFollowTheDisplaySize)
{
    ImagePreviewTarget target(QSize(800, 450));
    m().setPreviewTarget(0, 0, 1);
    m().setPreviewImageTarget(0, &target);
    ASSERT_TRUE(m().openCamera(0, 1280, 720));
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    ASSERT_TRUE(waitFor([&] { return outlineSet(m(), 0); }));
    int corners[8];
    ASSERT_TRUE(m().copyOutlineCorners(0, corners));
    expectPageCorners(corners, 800, 450, 4.0);
    // The target shows the frame scaled to the display size.
    std::vector<uint8_t> frame(1280 * 720 * 3);
    ASSERT_TRUE(m().copyLatestFrame(0, frame.data(), false, false));
    const QImage expected = expectedDisplay(frame, 1280, 720, QSize(800, 450));
    ASSERT_TRUE(waitFor([&] { return comparePainted(target.image(), expected, corners).differing == 0; }));
    expectPaintedFrame(target.image(), expected, corners);
    m().stopDevice(0);
}

TEST_F(ManagerPreviewTest, OnePreviewPerProgram)
{
    VirtualCamera::configure(std::vector<VirtualCameraConfig>(2));
    ImagePreviewTarget first(QSize(320, 240)), second(QSize(320, 240));
    m().setPreviewTarget(0, 0, 1);
    m().setPreviewImageTarget(0, &first);
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    CaptureManager other;
    other.setPreviewTarget(1, 0, 1);
    other.setPreviewImageTarget(1, &second);
    EXPECT_FALSE(other.openCamera(1, 640, 480));
    EXPECT_FALSE(other.isDeviceReady(1));
    EXPECT_TRUE(console->has("ERROR: the preview already runs for device 0"));
    // The first preview still runs and still finds the page.
    EXPECT_TRUE(CaptureManager::previewRunning());
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    ASSERT_TRUE(waitFor([&] { return outlineSet(m(), 0); }));
    // Stopping the other slot leaves it alone; the manager's destruction ends it.
    other.stopDevice(1);
    EXPECT_TRUE(CaptureManager::previewRunning());
    manager.reset();
    EXPECT_FALSE(CaptureManager::previewRunning());
    // Mode 1 without a picture target starts no preview.
    CaptureManager third;
    third.setPreviewTarget(1, 0, 1);
    ASSERT_TRUE(third.openCamera(1, 640, 480));
    EXPECT_FALSE(CaptureManager::previewRunning());
}

TEST_F(ManagerPreviewTest, GrabFrameImageWithoutPreview)
{
    RasterImage picture(4, 4, 8);
    EXPECT_FALSE(m().grabFrameImage(0, &picture));  // not running
    EXPECT_EQ(picture.width(), 4);
    EXPECT_FALSE(m().grabFrameImage(20, &picture));
    EXPECT_FALSE(m().grabFrameImage(0, nullptr));

    ASSERT_TRUE(m().openCamera(0, 800, 600));
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    ASSERT_TRUE(m().hasFreshFrame(0));
    ASSERT_TRUE(m().grabFrameImage(0, &picture));
    EXPECT_FALSE(m().hasFreshFrame(0));  // the grab took the frame
    std::vector<uint8_t> frame(800 * 600 * 3);
    ASSERT_TRUE(m().copyLatestFrame(0, frame.data(), false, false));
    expectSameFrame(picture, frame, 800, 600);

    // An odd width: rows padded to 4 bytes.
    m().stopDevice(0);
    VirtualCamera::configure({camera({cap(subtype::RGB24, 333, 101)})});
    ASSERT_TRUE(m().openCamera(0, 333, 101));
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    ASSERT_TRUE(m().grabFrameImage(0, &picture));
    frame.assign(333 * 101 * 3, 0);
    ASSERT_TRUE(m().copyLatestFrame(0, frame.data(), false, false));
    expectSameFrame(picture, frame, 333, 101);

    int corners[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_FALSE(m().copyOutlineCorners(20, corners));
    EXPECT_FALSE(m().copyOutlineCorners(-1, corners));
    float angle = 5;
    EXPECT_FALSE(m().outlineAngle(20, &angle));
    EXPECT_EQ(angle, 5);
}

TEST_F(ManagerPreviewTest, AutoExposureSwitchesTheCameraToManualAtSetUp)
{
    long value = 0;
    ImagePreviewTarget target(QSize(320, 240));
    m().setPreviewTarget(0, 0, 1);
    m().setPreviewImageTarget(0, &target);
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_EXPOSURE_AUTO, value));
    EXPECT_EQ(value, V4L2_EXPOSURE_APERTURE_PRIORITY);  // auto exposure off: untouched
    m().stopDevice(0);

    CaptureManager::setAutoExposure(true);
    EXPECT_TRUE(CaptureManager::autoExposure());
    m().setPreviewTarget(0, 0, 1);
    m().setPreviewImageTarget(0, &target);
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_EXPOSURE_AUTO, value));
    EXPECT_EQ(value, V4L2_EXPOSURE_MANUAL);
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_EXPOSURE_ABSOLUTE, value));
    EXPECT_EQ(value, 156);  // the current value kept
    m().stopDevice(0);
}

}  // namespace
