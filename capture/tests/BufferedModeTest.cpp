// Buffered mode must be chosen before any set-up in the process: its own program.

#include "ManagerFixture.h"
#include "capture/PreviewTarget.h"

#include <imaging/RasterImage.h>

#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace capture;

// With callbacks off, a copy takes its picture from the buffered frame, so hasFreshFrame() says
// true even before one exists and the copy is what reports a missing or mismatched frame. The mode
// belongs to the whole process and is fixed by the first set-up, so both tests ask for it and
// either can run alone. The second test follows a buffered frame on to the page outline and the
// frame picture.
TEST_F(ManagerTest, BufferedModeAlwaysFreshAndChecksTheBuffer)
{
    CaptureManager::setUseCallback(false);
    console->clear();
    CaptureManager::setUseCallback(true);  // a second call is refused
    EXPECT_TRUE(console->has("ERROR: setUseCallback can only be called before setup"));
    VirtualCamera::configure(std::vector<VirtualCameraConfig>(2));
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    EXPECT_FALSE(console->has("SETUP: Capture callback set"));
    EXPECT_TRUE(m().hasFreshFrame(0));
    std::vector<uint8_t> buf(size_t(m().frameByteCount(0)));
    EXPECT_FALSE(m().copyLatestFrame(0, buf.data(), false, false));
    EXPECT_TRUE(console->has("ERROR: GetPixels() - Unable to grab frame for device 0"));
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    EXPECT_TRUE(m().copyLatestFrame(0, buf.data(), false, false));
    EXPECT_TRUE(m().hasFreshFrame(0));
    std::vector<uint8_t> again(buf.size());
    EXPECT_TRUE(m().copyLatestFrame(0, again.data(), false, false));
    EXPECT_EQ(again, buf);
    // The slot still expects 640 * 480 * 3 = 921600 bytes and now meets 320 * 240 * 3 = 230400, so
    // the copy refuses instead of filling part of the target.
    VirtualCamera::setDeliverySize(0, 320, 240);
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    EXPECT_FALSE(m().copyLatestFrame(0, buf.data(), false, false));
    EXPECT_TRUE(console->has("ERROR: GetPixels() - bufferSizes do not match!"));
    EXPECT_FALSE(console->has("ERROR: SampleCB2() - buffer sizes do not match"));
}

TEST_F(ManagerTest, BufferedModePreviewAndFramePicture)
{
    CaptureManager::setUseCallback(false);  // refused when the test above ran first
    ImagePreviewTarget target(QSize(640, 480));
    m().setPreviewTarget(0, 0, 1);
    m().setPreviewImageTarget(0, &target);
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    int corners[8] = {};
    // Corners turn up some time after the push. A first corner still at 0, 0 means none yet, and
    // the wait ends after 2000 * 5 ms, about 10 seconds.
    for (int i = 0; i < 2000 && corners[0] == 0 && corners[1] == 0; ++i) {
        QThread::msleep(5);
        ASSERT_TRUE(m().copyOutlineCorners(0, corners));
    }
    const auto page = VirtualCamera::pageCorners(640, 480);
    for (int i = 0; i < 4; ++i) {
        double best = 1e9;
        // Each corner found is matched to its nearest true one, so the order in which the outline
        // lists them does not matter.
        for (const auto& k : page) best = std::min(best, std::hypot(corners[2 * i] - k[0], corners[2 * i + 1] - k[1]));
        EXPECT_LT(best, 3.0) << i;
    }
    // The frame picture is the buffered frame, bottom row first.
    RasterImage picture;
    ASSERT_TRUE(m().grabFrameImage(0, &picture));
    std::vector<uint8_t> frame(640 * 480 * 3);
    ASSERT_TRUE(m().copyLatestFrame(0, frame.data(), false, false));
    ASSERT_EQ(picture.width(), 640);
    ASSERT_EQ(picture.bitsPerPixel(), 24);
    for (int y = 0; y < 480; ++y)
        ASSERT_EQ(std::memcmp(picture.pixelBits(uint32_t(y)), frame.data() + size_t(y) * 640 * 3, 640 * 3), 0) << y;
    m().stopDevice(0);
    EXPECT_FALSE(CaptureManager::previewRunning());
}
