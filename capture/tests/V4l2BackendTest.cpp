/*
 * Drives the V4L2 backend through FakeUvc, a fake camera put in place of the system, and checks
 * listing, formats, streaming, loss of the device, controls and decoding. V4l2Test builds a
 * backend on the fake, and openFirst gives the device that tests configure, start with a
 * RecordingSink and feed with emitFrame. Frames arrive on a streaming thread, so tests poll with
 * waitUntil and hold the sink's mutex while they look. The manager test takes the same path
 * through CaptureManager, and the last test calls the decoder with no device at all.
 */
#include "FakeUvc.h"
#include "TestFrames.h"
#include "ManagerFixture.h"
#include "TestSinks.h"
#include "capture/CameraControls.h"
#include "capture/Errors.h"
#include "capture/Subtypes.h"
#include "capture/V4l2System.h"

#include <gtest/gtest.h>
#include <linux/videodev2.h>

#include <chrono>
#include <thread>

using namespace capture;

namespace {

class V4l2Test : public ::testing::Test {
protected:
    // Must stay above backend, whose initialiser uses it: members are initialised in the order
    // they are declared. Each test gets a fixture of its own, and so a fresh camera.
    std::shared_ptr<FakeUvc> fake = std::make_shared<FakeUvc>();
    std::shared_ptr<CaptureBackend> backend = makeV4l2Backend(fake);

    std::unique_ptr<CaptureDevice> openFirst()
    {
        const auto list = backend->list();
        // Callers see an empty list as a null device; the error code of a failed open is dropped
        // here.
        if (list.empty()) return nullptr;
        int err = 0;
        return backend->open(list[0], &err);
    }
};

template <typename F>
bool waitUntil(F cond)
{
    // About five seconds in all, with a last look after the final sleep.
    for (int i = 0; i < 500; ++i) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return cond();
}

}  // namespace

TEST_F(V4l2Test, ListsCaptureNodesOnlyWithUsbIdsInThePath)
{
    const auto list = backend->list();
    ASSERT_EQ(list.size(), 1u);  // the metadata node and vbi0 are skipped
    EXPECT_EQ(list[0].name, "Fake UVC Camera");
    EXPECT_EQ(list[0].node, "/dev/video0");
    // Shaped like a Windows device path, with the USB ids as four hex digits each, then the bus
    // position and the Linux node.
    EXPECT_EQ(list[0].path, "\\\\?\\usb#vid_046d&pid_0825&mi_00#usb-0000:00:14.0-1#/dev/video0");
    EXPECT_EQ(list[0].vendorId, 0x046d);
    EXPECT_EQ(fake->openCount(), 0);  // listing closes what it opened
}

TEST_F(V4l2Test, CapabilitiesFromFormatsSizesAndIntervals)
{
    auto dev = openFirst();
    ASSERT_TRUE(dev);
    std::vector<StreamCaps> caps;
    ASSERT_EQ(dev->capabilities(caps), kOk);
    ASSERT_EQ(caps.size(), 5u);
    EXPECT_EQ(caps[0].subtype, subtype::MJPG);
    EXPECT_EQ(caps[0].minWidth, 640);
    // Intervals count units of 100 ns: 333333 is 1/30 s, 666666 is 1/15 s and 1000000 is 1/10 s.
    EXPECT_EQ(caps[0].minInterval, 333333);
    EXPECT_EQ(caps[0].maxInterval, 666666);
    EXPECT_EQ(caps[4].subtype, subtype::YUY2);
    EXPECT_EQ(caps[4].minWidth, 1280);
    EXPECT_EQ(caps[4].minInterval, 1000000);
    EXPECT_EQ(caps[4].maxInterval, 1000000);
}

TEST_F(V4l2Test, SetFormatSucceedsOnlyWhenTheDriverTookExactlyTheRequest)
{
    auto dev = openFirst();
    ASSERT_TRUE(dev);
    EXPECT_EQ(dev->setFormat({subtype::MJPG, 1920, 1080, 666666}), kOk);
    StreamFormat f;
    ASSERT_EQ(dev->currentFormat(f), kOk);
    EXPECT_EQ(f.subtype, subtype::MJPG);
    EXPECT_EQ(f.width, 1920);
    EXPECT_EQ(f.interval, 666666);
    EXPECT_NE(dev->setFormat({subtype::MJPG, 1280, 720, -1}), kOk);  // driver substituted a size
    EXPECT_NE(dev->setFormat({subtype::YUY2, 800, 600, -1}), kOk);   // size not offered
    EXPECT_NE(dev->setFormat({subtype::Y211, 640, 480, -1}), kOk);   // no V4L2 counterpart
    // A valid request must still go through after the refused ones.
    EXPECT_EQ(dev->setFormat({subtype::YUY2, 1280, 720, -1}), kOk);
}

TEST_F(V4l2Test, StreamsMjpgAndYuyvAsBottomUpBgr)
{
    auto dev = openFirst();
    ASSERT_TRUE(dev);
    ASSERT_EQ(dev->setFormat({subtype::MJPG, 640, 480, -1}), kOk);
    RecordingSink sink;
    ASSERT_EQ(dev->start(&sink), kOk);
    EXPECT_TRUE(fake->streaming());
    fake->emitFrame(FakeUvc::jpegLeftRedRightBlue(640, 480));
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard<std::mutex> l(sink.mutex);
        return sink.count == 1;
    }));
    {
        // The block frees the lock before stop, which waits for the streaming thread; that thread
        // may need the same lock in onSample.
        std::lock_guard<std::mutex> l(sink.mutex);
        ASSERT_EQ(sink.last.size(), 640u * 480u * 3u);
        // Rows are stored bottom-up, three bytes a pixel in the order blue, green, red. Picture
        // row 10 is stored row 469, so px(10, 10) starts at byte (469 * 640 + 10) * 3 = 900510.
        auto px = [&](int x, int yTopDown) { return &sink.last[(size_t(479 - yTopDown) * 640 + size_t(x)) * 3]; };
        EXPECT_GT(px(10, 10)[1], 200);   // green band at the top of the picture
        EXPECT_GT(px(10, 400)[2], 200);  // red on the left
        EXPECT_LT(px(10, 400)[0], 60);
        EXPECT_GT(px(600, 400)[0], 200);  // blue on the right
    }
    dev->stop();
    EXPECT_FALSE(fake->streaming());

    ASSERT_EQ(dev->setFormat({subtype::YUY2, 640, 480, -1}), kOk);
    ASSERT_EQ(dev->start(&sink), kOk);
    fake->emitFrame(FakeUvc::yuyvGrey(640, 480, 128));
    // The sink is the one from the first stream, so its count runs on from 1.
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard<std::mutex> l(sink.mutex);
        return sink.count == 2;
    }));
    {
        std::lock_guard<std::mutex> l(sink.mutex);
        // Limited-range grey of 128 becomes 1.164 * (128 - 16), about 130, which the tolerance of
        // 3 allows for.
        for (size_t i : {size_t(0), sink.last.size() / 2, sink.last.size() - 1})
            EXPECT_NEAR(sink.last[i], 128, 3);
    }
    dev->stop();
}

TEST_F(V4l2Test, DeviceVanishingMidStreamStopsDeliveryAndControls)
{
    auto dev = openFirst();
    RecordingSink sink;
    ASSERT_EQ(dev->start(&sink), kOk);
    // Opened before the camera goes, to see how a handle already held behaves afterwards.
    auto controls = dev->openControls();
    ASSERT_TRUE(controls);
    fake->emitFrame(FakeUvc::yuyvGrey(640, 480, 50));
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard<std::mutex> l(sink.mutex);
        return sink.count == 1;
    }));
    fake->vanish();
    fake->emitFrame(FakeUvc::yuyvGrey(640, 480, 60));
    // That no frame comes can't be waited for, so the thread gets a fixed time in which a wrong
    // delivery would show.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    {
        std::lock_guard<std::mutex> l(sink.mutex);
        EXPECT_EQ(sink.count, 1);
    }
    dev->stop();  // returns: the streaming thread has ended
    long v = 0;
    EXPECT_FALSE(controls->getValue(V4L2_CID_BRIGHTNESS, v));
    EXPECT_FALSE(controls->isConnected());
    EXPECT_TRUE(backend->list().empty());
}

TEST_F(V4l2Test, ControlsMapToDirectShowNumbersAndFlags)
{
    auto dev = openFirst();
    CameraControls c(dev->openControls());
    const auto all = c.raw().listControls();
    ASSERT_EQ(all.size(), 7u);
    const auto& exposureMode = all[5];
    EXPECT_EQ(exposureMode.kind, ControlDescriptor::Kind::Menu);
    ASSERT_EQ(exposureMode.menu.size(), 2u);
    EXPECT_EQ(exposureMode.menu[1].second, "Aperture Priority Mode");
    EXPECT_TRUE(all[6].inactive);  // manual exposure while the automatic mode is on

    long mn, mx, st, df, fl;
    // DirectShow exposure n stands for 2^n seconds. The driver's 0.0003 s, 0.2047 s and 0.025 s
    // have base-2 logarithms of about -11.7, -2.3 and -5.3, rounded to the numbers below.
    ASSERT_TRUE(c.getRange(CameraControls::CameraControl, 4, &mn, &mx, &st, &df, &fl));
    EXPECT_EQ(mn, -12);  // 3 x 100 us
    EXPECT_EQ(mx, -2);   // 2047 x 100 us
    EXPECT_EQ(df, -5);   // 250 x 100 us = 1/40 s
    // Flag 1 is automatic and 2 is manual, so 3 says that the control can do both.
    EXPECT_EQ(fl, 3);
    long v, f;
    ASSERT_TRUE(c.get(CameraControls::CameraControl, 4, &v, &f));
    EXPECT_EQ(f, 1);
    // 2^-7 s is 7.8125 ms, or 78 units of 100 us. The manual flag must also switch the exposure
    // mode, or the automatic would keep hold of the value.
    EXPECT_EQ(c.set(CameraControls::CameraControl, 4, -7, 2), kOk);
    EXPECT_EQ(fake->control(V4L2_CID_EXPOSURE_AUTO), V4L2_EXPOSURE_MANUAL);
    EXPECT_EQ(fake->control(V4L2_CID_EXPOSURE_ABSOLUTE), 78);
    EXPECT_EQ(c.set(CameraControls::CameraControl, 4, 0, 1), kOk);
    EXPECT_EQ(fake->control(V4L2_CID_EXPOSURE_AUTO), V4L2_EXPOSURE_APERTURE_PRIORITY);

    ASSERT_TRUE(c.get(CameraControls::VideoProcAmp, 7, &v, &f));
    EXPECT_EQ(v, 4600);
    EXPECT_EQ(f, 1);
    // As with exposure, a manual value has to turn the automatic off as well.
    EXPECT_EQ(c.set(CameraControls::VideoProcAmp, 7, 5000, 2), kOk);
    EXPECT_EQ(fake->control(V4L2_CID_AUTO_WHITE_BALANCE), 0);
    EXPECT_EQ(fake->control(V4L2_CID_WHITE_BALANCE_TEMPERATURE), 5000);

    EXPECT_NE(c.set(CameraControls::VideoProcAmp, 0, 100, 2), kOk);  // out of range
    EXPECT_EQ(fake->control(V4L2_CID_BRIGHTNESS), 0);
    // A marker to show that a failed get leaves the caller's value alone.
    v = 123;
    EXPECT_FALSE(c.get(CameraControls::VideoProcAmp, 9, &v, &f));  // no gain on this camera
    EXPECT_EQ(v, 123);
}

TEST_F(V4l2Test, ControlsWorkOnASecondHandleWhileStreaming)
{
    auto dev = openFirst();
    RecordingSink sink;
    ASSERT_EQ(dev->start(&sink), kOk);
    // Opened by node name beside the streaming device, so a control change needs neither the
    // stream's handle nor a stop.
    CameraControls second(backend->openControls("/dev/video0"));
    EXPECT_EQ(second.set(CameraControls::VideoProcAmp, 1, 60, 0), kOk);
    EXPECT_EQ(fake->control(V4L2_CID_CONTRAST), 60);
    dev->stop();
}

class V4l2ManagerTest : public ManagerTest {};

TEST_F(V4l2ManagerTest, ManagerOpensTheFakeCameraWithAFallbackFormat)
{
    auto fake = std::make_shared<FakeUvc>();
    // Set before the manager is asked for cameras, so that it lists and opens the fake one.
    setActiveBackend(makeV4l2Backend(fake));
    EXPECT_EQ(CaptureManager::enumerateCameras(true), 1);
    EXPECT_STREQ(CaptureManager::cameraNode(0), "/dev/video0");
    m().setPreferMjpg(true);
    // MJPG 1280x720 is refused by the driver: the search goes on to YUY2 at that size.
    ASSERT_TRUE(m().openCamera(0, 1280, 720));
    EXPECT_EQ(fake->pixelFormat(), uint32_t(V4L2_PIX_FMT_YUYV));
    EXPECT_EQ(m().frameWidth(0), 1280);
    EXPECT_EQ(m().frameHeight(0), 720);
    EXPECT_TRUE(console->has("SETUP: trying format RGB24 @ 1280 by 720"));
    fake->emitFrame(FakeUvc::yuyvGrey(1280, 720, 200));
    bool fresh = false;
    // Asks the manager for up to about five seconds; the loop ends at the first fresh frame.
    for (int i = 0; i < 500 && !fresh; ++i) {
        fresh = m().hasFreshFrame(0);
        if (!fresh) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(fresh);
    std::vector<uint8_t> buf(size_t(m().frameByteCount(0)));
    ASSERT_TRUE(m().copyLatestFrame(0, buf.data(), false, false));
    EXPECT_NEAR(buf[buf.size() / 2], 214, 2);  // limited-range Y 200: 1.164 * (200 - 16)

    long mn, mx, st, cur, fl, df;
    ASSERT_TRUE(m().readPictureControl(0, 1, mn, mx, st, cur, fl, df));
    EXPECT_EQ(mx, 95);
    EXPECT_TRUE(m().writePictureControl(0, 1, 40, 0, false));
    EXPECT_EQ(fake->control(V4L2_CID_CONTRAST), 40);
    // The query comes first and answers 0 for success; the sizes are fetched after it.
    EXPECT_EQ(m().querySupportedSizes(0), 0);
    const SizeList sizes = m().getSupportedSizes(0);
    ASSERT_EQ(sizes.count, 3);
    // Each size is width, then height.
    EXPECT_EQ(sizes.sizes[0][1], 1080);
    m().stopDevice(0);
    // Stopping has to close the device node too, not just end the stream.
    EXPECT_EQ(fake->openCount(), 0);
}

// A damaged MJPEG frame is skipped, never the end of the program: one whose
// header claims more than OpenCV decodes (it throws), and one far larger than
// the frame size agreed with the camera. A good frame still decodes.
TEST(V4l2Frames, DamagedMjpegFramesAreSkipped)
{
    std::vector<uint8_t> out;
    // 60000 x 60000 is 3.6 billion pixels, above OpenCV's default limit of 2^30. 4000 x 4000 is
    // within it, but far above the agreed 640 x 480.
    for (const auto& [w, h] : {std::pair{60000, 60000}, std::pair{4000, 4000}}) {
        const std::vector<uint8_t> frame = pictureClaiming("jpg", w, h);
        ASSERT_FALSE(frame.empty());
        // The agreed size goes in through these, and a successful decode puts the picture's real
        // size in them, as the good frame below shows.
        int width = 640, height = 480;
        // Starts as true so that a call that throws before assigning can't pass the check for
        // false.
        bool decoded = true;
        EXPECT_NO_THROW(decoded = decodeV4l2Frame(V4L2_PIX_FMT_MJPEG, frame.data(), frame.size(), width, height, 0, out));
        EXPECT_FALSE(decoded) << w << "x" << h;
    }
    // 16 x 16 is the size the helper really encodes, so this header tells the truth.
    const std::vector<uint8_t> good = pictureClaiming("jpg", 16, 16);
    int width = 640, height = 480;
    EXPECT_TRUE(decodeV4l2Frame(V4L2_PIX_FMT_MJPEG, good.data(), good.size(), width, height, 0, out));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(out.size(), 16u * 16u * 3u);
}
