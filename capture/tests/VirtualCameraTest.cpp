/*
 * Drives the simulated camera through its listing, its CaptureDevice backend and FrameSource, and
 * checks the bytes and images that come out. The camera is static state shared by the whole
 * process, so the fixture resets it before and after a test and turns on deterministic mode, in
 * which frames come from calls to pushFrame. A test configures the camera first, opens it by
 * index, node or path, starts it with a sink or source, then pushes frames and reads them back. A
 * sink receives bottom-up rows of three bytes per pixel, which topDown turns into an upright image
 * for OpenCV.
 */
#include "TestFrames.h"
#include "TestSinks.h"
#include "capture/Errors.h"
#include "capture/FrameSource.h"
#include "capture/Subtypes.h"
#include "capture/VirtualCamera.h"

#include <gtest/gtest.h>
#include <linux/videodev2.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QTemporaryDir>

#include <algorithm>

using namespace capture;

namespace {

class VirtualCameraTest : public ::testing::Test {
protected:
    // The settings live in statics and outlast a fixture object, so the reset here protects a test
    // from what an earlier one configured.
    void SetUp() override
    {
        VirtualCamera::resetToDefault();
        VirtualCamera::setDeterministic(true);
    }
    void TearDown() override { VirtualCamera::resetToDefault(); }

    // Returns null when the camera cannot be opened. The error code is dropped, so callers test
    // the pointer, as the failOpen case below does.
    std::unique_ptr<CaptureDevice> openCamera(int index)
    {
        DeviceEntry e;
        e.node = VirtualCamera::node(index);
        int err = 0;
        return VirtualCamera::backend()->open(e, &err);
    }
};

}  // namespace

TEST_F(VirtualCameraTest, ListingHasWindowsShapedPathWithIdsAtFixedPlaces)
{
    VirtualCameraConfig c;
    c.vendorId = 0x1b3f;
    c.productId = 0x2247;
    VirtualCamera::configure({c});
    const auto list = VirtualCamera::list();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "Virtual Document Camera");
    EXPECT_EQ(list[0].node, "virtual:0");
    EXPECT_EQ(list[0].path, "\\\\?\\usb#vid_1b3f&pid_2247&mi_00#virtual.0#virtual:0");
    EXPECT_EQ(list[0].path.substr(12, 4), "1b3f");
    EXPECT_EQ(list[0].path.substr(21, 4), "2247");
    EXPECT_EQ(nodeFromDevicePath(list[0].path), "virtual:0");
    EXPECT_TRUE(isVirtualCameraNode("virtual:0"));
    EXPECT_FALSE(isVirtualCameraNode("/dev/video0"));
    // The prefix alone is not enough to be taken for a virtual camera: a number has to follow it.
    EXPECT_FALSE(isVirtualCameraNode("virtual:x"));
}

TEST_F(VirtualCameraTest, ListingKeepsAtMostTwentyAndBlankFieldsStayBlank)
{
    // Three more than the listing holds, so indices 0 to 19 survive and 20 to 22 are dropped. The
    // two blanked entries lie inside the kept range and still occupy their places.
    std::vector<VirtualCameraConfig> many(23);
    many[3].listName = false;
    many[4].listPath = false;
    VirtualCamera::configure(many);
    const auto list = VirtualCamera::list();
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list[3].name, "");
    EXPECT_EQ(list[4].path, "");
    EXPECT_EQ(list[19].node, "virtual:19");
}

TEST(DevicePath, LongBusIsCutAt253BytesOnACharacterBoundary)
{
    std::string bus;
    // 150 characters of two bytes make 300 bytes, which alone exceeds the limit of 253 and forces
    // the cut.
    for (int i = 0; i < 150; ++i) bus += "\xc3\xa9";  // "é" twice a byte
    const std::string p = makeDevicePath(0x12, 0xab, bus, "/dev/video3");
    EXPECT_LE(p.size(), 253u);
    // When the limit falls in the middle of a two-byte character, one more byte has to go, so both
    // 252 and 253 are right.
    EXPECT_GE(p.size(), 252u);
    EXPECT_NE(uint8_t(p.back()), 0xC3);  // never the first half of a character
    // Ids are written with four hex digits, 0x12 as 0012, which keeps the fixed offsets 12 and 21
    // valid for small values.
    EXPECT_EQ(p.substr(0, 25), "\\\\?\\usb#vid_0012&pid_00ab");
}

TEST_F(VirtualCameraTest, PushedFrameIsBottomUpPageWithKnownCorners)
{
    auto dev = openCamera(0);
    ASSERT_TRUE(dev);
    ASSERT_EQ(dev->setFormat({subtype::MJPG, 640, 480, -1}), kOk);
    RecordingSink sink;
    ASSERT_EQ(dev->start(&sink), kOk);
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    ASSERT_EQ(sink.count, 1);
    // A row is 640 * 3 = 1920 bytes, already a multiple of four, so padding could not change this
    // size.
    ASSERT_EQ(sink.last.size(), 640u * 480u * 3u);
    cv::Mat img = topDown(sink.last, 640, 480);

    // Independent check of the corners: outline of the bright region.
    cv::Mat grey, mask;
    cv::cvtColor(img, grey, cv::COLOR_BGR2GRAY);
    cv::threshold(grey, mask, 150, 255, cv::THRESH_BINARY);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    ASSERT_FALSE(contours.empty());
    // Letters, the heading and other detail may give contours of their own; the one with the
    // largest area is taken as the page outline.
    auto biggest = *std::max_element(contours.begin(), contours.end(), [](const auto& a, const auto& b) {
        return cv::contourArea(a) < cv::contourArea(b);
    });
    std::vector<cv::Point> quad;
    // The tolerance of 4 pixels removes the small steps along slanted edges, leaving the four
    // corners of the closed outline.
    cv::approxPolyDP(biggest, quad, 4.0, true);
    ASSERT_EQ(quad.size(), 4u);
    const auto corners = VirtualCamera::pageCorners(640, 480);
    for (const auto& k : corners) {
        double best = 1e9;
        // OpenCV may start the outline at any corner, so a reported corner is matched with the
        // nearest point found and not with the one of equal index.
        for (const auto& q : quad) best = std::min(best, std::hypot(q.x - k[0], q.y - k[1]));
        EXPECT_LT(best, 3.0) << k[0] << "," << k[1];
    }
    // Slightly rotated: the top edge is not level.
    EXPECT_GT(std::abs(corners[1][1] - corners[0][1]), 5.0);
    // The blue heading is in the upper half of the page: the picture is the right way up.
    const cv::Vec3b heading = img.at<cv::Vec3b>(int(corners[0][1] * 0.9 + corners[3][1] * 0.1),
                                                 int(corners[0][0] * 0.75 + corners[1][0] * 0.25));
    // Pixels are in BGR order, so this asks for blue to exceed red by more than 60. The sampled
    // point lies a quarter along the top edge and a tenth of the way down the page.
    EXPECT_GT(heading[0], heading[2] + 60);
    dev->stop();
    // With the stream stopped nobody receives the frame, and pushFrame reports that by returning
    // false.
    EXPECT_FALSE(VirtualCamera::pushFrame(0));
}

TEST_F(VirtualCameraTest, ControlsVisiblyChangeTheFrame)
{
    auto dev = openCamera(0);
    ASSERT_TRUE(dev);
    RecordingSink sink;
    // Started without setFormat, so the checks below take the size from the sink and assume none.
    ASSERT_EQ(dev->start(&sink), kOk);
    VirtualCamera::pushFrame(0);
    const cv::Scalar before = cv::mean(topDown(sink.last, sink.lastWidth, sink.lastHeight));
    auto controls = dev->openControls();
    ASSERT_EQ(controls->setValue(V4L2_CID_BRIGHTNESS, 40), kOk);
    VirtualCamera::pushFrame(0);
    const cv::Scalar brighter = cv::mean(topDown(sink.last, sink.lastWidth, sink.lastHeight));
    EXPECT_GT(brighter[1], before[1] + 20);

    // Brightness goes back to 0 first, so that the next frame shows the effect of saturation
    // alone.
    ASSERT_EQ(controls->setValue(V4L2_CID_BRIGHTNESS, 0), kOk);
    ASSERT_EQ(controls->setValue(V4L2_CID_SATURATION, 0), kOk);
    VirtualCamera::pushFrame(0);
    cv::Mat img = topDown(sink.last, sink.lastWidth, sink.lastHeight);
    std::vector<cv::Mat> ch;
    cv::split(img, ch);
    cv::Mat diff;
    // In a grey pixel blue and red are equal. The limit of 2 below leaves room for rounding.
    cv::absdiff(ch[0], ch[2], diff);
    double maxDiff = 0;
    cv::minMaxLoc(diff, nullptr, &maxDiff);
    EXPECT_LE(maxDiff, 2.0);  // no colour left
    long v = 0;
    // Reads the value from the camera by index, which shows that a value set through the device's
    // controls is stored with the camera.
    EXPECT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_SATURATION, v));
    EXPECT_EQ(v, 0);
}

TEST_F(VirtualCameraTest, FaultsFreezeUnplugSizeChangePaddingRefusalOpenFailure)
{
    VirtualCameraConfig frozen;
    // Two pushes succeed and the third returns false, so the sink's count stays at 2.
    frozen.freezeAfterFrames = 2;
    VirtualCameraConfig padded;
    // The odd width of 162 matters: its rows of 486 bytes are not a multiple of four, so padRows
    // has a visible effect.
    padded.capabilities = {{subtype::YUY2, 162, 162, 1, 120, 120, 1, 333333, 333333}};
    padded.padRows = true;
    VirtualCameraConfig refusing;
    refusing.refusedFormats = {{subtype::MJPG, 1280, 720, -1}};
    VirtualCameraConfig broken;
    broken.failOpen = true;
    VirtualCamera::configure({frozen, padded, refusing, broken});

    auto a = openCamera(0);
    RecordingSink sa;
    a->start(&sa);
    EXPECT_TRUE(VirtualCamera::pushFrame(0));
    EXPECT_TRUE(VirtualCamera::pushFrame(0));
    EXPECT_FALSE(VirtualCamera::pushFrame(0));
    EXPECT_EQ(sa.count, 2);

    auto b = openCamera(1);
    RecordingSink sb;
    b->start(&sb);
    VirtualCamera::pushFrame(1);
    EXPECT_EQ(sb.last.size(), size_t(488) * 120);  // 162*3 = 486 padded to 488
    // Changes the size in mid-stream without a setFormat. Rows of 100 * 3 = 300 bytes need no
    // padding, so the buffer is exactly 300 * 50 bytes.
    VirtualCamera::setDeliverySize(1, 100, 50);
    VirtualCamera::pushFrame(1);
    EXPECT_EQ(sb.lastWidth, 100);
    EXPECT_EQ(sb.last.size(), size_t(300) * 50);
    VirtualCamera::unplug(1, true);
    EXPECT_FALSE(VirtualCamera::pushFrame(1));
    long v;
    EXPECT_FALSE(b->openControls()->getValue(V4L2_CID_BRIGHTNESS, v));

    auto c = openCamera(2);
    // 1280x720 is turned down because it is in refusedFormats, while 1920x1080 on the same device
    // is accepted. 1000x1000 is turned down without being listed there.
    EXPECT_NE(c->setFormat({subtype::MJPG, 1280, 720, -1}), kOk);
    EXPECT_EQ(c->setFormat({subtype::MJPG, 1920, 1080, -1}), kOk);
    EXPECT_NE(c->setFormat({subtype::MJPG, 1000, 1000, -1}), kOk);

    // Index 3 exists and has failOpen set; index 4 lies past the four configured cameras. Both
    // give a null device.
    EXPECT_FALSE(openCamera(3));
    EXPECT_FALSE(openCamera(4));
}

TEST_F(VirtualCameraTest, FrameSourcePullsTheRightWayUpImage)
{
    std::string err;
    auto src = FrameSource::open("virtual:0", 1280, 720, &err);
    ASSERT_TRUE(src) << err;
    EXPECT_EQ(src->width(), 1280);
    EXPECT_EQ(src->height(), 720);
    EXPECT_TRUE(src->latestImage().isNull());
    EXPECT_FALSE(src->takeLatest());
    ASSERT_TRUE(src->start());
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    // A timeout of 0 is enough because the pushed frame has already reached the source when
    // pushFrame returns.
    ASSERT_TRUE(src->waitForFrame(0));
    const QImage img = src->latestImage();
    ASSERT_EQ(img.size(), QSize(1280, 720));
    // latestImage marked the frame as taken, so there is nothing new to wait for. The picture
    // itself stays available, as the conversions below rely on.
    EXPECT_FALSE(src->waitForFrame(0));  // taken
    // The same frame again, straight to 32 bits and to another format.
    const QImage rgb32 = src->latestImage(QImage::Format_RGB32);
    EXPECT_EQ(rgb32.format(), QImage::Format_RGB32);
    EXPECT_EQ(rgb32, img.convertToFormat(QImage::Format_RGB32));
    const QImage argb = src->latestImage(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(argb.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(argb, img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // Taking a frame without its picture.
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    ASSERT_TRUE(src->waitForFrame(0));
    EXPECT_TRUE(src->takeLatest());
    EXPECT_FALSE(src->waitForFrame(0));
    // Pictures still held are never written over by later frames (each frame
    // shows its own number); let go, their memory serves again and shows the
    // new frame whole.
    std::vector<QImage> held, kept;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(VirtualCamera::pushFrame(0));
        held.push_back(src->latestImage(QImage::Format_RGB32));
        // Copying a QImage shares its pixels, so held refers to the source's memory. copy() makes
        // a separate one that later frames cannot touch, which gives the comparison its reference.
        kept.push_back(held.back().copy());
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(held[size_t(i)], kept[size_t(i)]) << i;
    // Guards the check above: if the frames all looked alike, an overwritten picture would go
    // unnoticed.
    EXPECT_NE(held[0], held[3]);
    // Dropping the last references lets the source use those buffers again for the frames that
    // follow.
    held.clear();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(VirtualCamera::pushFrame(0));
        const QImage packed = src->latestImage();
        EXPECT_EQ(src->latestImage(QImage::Format_RGB32), packed.convertToFormat(QImage::Format_RGB32)) << i;
    }
    const auto k = VirtualCamera::pageCorners(1280, 720);
    // pixelColor takes x before y, the reverse of the row and column order of cv::Mat::at.
    const QColor heading = img.pixelColor(int(k[0][0] * 0.75 + k[1][0] * 0.25),
                                          int(k[0][1] * 0.9 + k[3][1] * 0.1));
    EXPECT_GT(heading.blue(), heading.red() + 60);
    const QColor desk = img.pixelColor(1270, 710);
    EXPECT_LT(desk.red(), 120);
    EXPECT_FALSE(FrameSource::open("virtual:9", 0, 0, &err));
    EXPECT_FALSE(err.empty());
}

TEST_F(VirtualCameraTest, FreeRunningStreamDeliversWithoutPushes)
{
    VirtualCamera::setDeterministic(false);
    // Opens by the listed device path instead of the node, so the path must lead back to the
    // camera.
    auto src = FrameSource::open(VirtualCamera::list()[0].path);
    ASSERT_TRUE(src);
    ASSERT_TRUE(src->start());
    EXPECT_TRUE(src->waitForFrame(5000));
    src->stop();
    const uint64_t n = src->framesReceived();
    EXPECT_GE(n, 1u);
}

TEST_F(VirtualCameraTest, PictureFilesAreShownInTurnAtTheStreamSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string red = dir.filePath("red.png").toStdString();
    const std::string green = dir.filePath("green.png").toStdString();
    // Scalars are in BGR order, so this one is red. At 80x60 and 40x30 both pictures have the 4:3
    // shape of the stream and cover the frame without a desk border.
    ASSERT_TRUE(cv::imwrite(red, cv::Mat(60, 80, CV_8UC3, cv::Scalar(0, 0, 255))));
    ASSERT_TRUE(cv::imwrite(green, cv::Mat(30, 40, CV_8UC3, cv::Scalar(0, 255, 0))));
    VirtualCameraConfig c;
    c.pictureFiles = {red, green};
    VirtualCamera::configure({c});
    auto dev = openCamera(0);
    RecordingSink sink;
    ASSERT_EQ(dev->start(&sink), kOk);
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(VirtualCamera::pushFrame(0));
        ASSERT_EQ(sink.lastWidth, 640);
        const cv::Mat img = topDown(sink.last, 640, 480);
        const cv::Vec3b px = img.at<cv::Vec3b>(300, 400);  // away from the frame number
        // Frames 0 and 2 show red and frame 1 green: after the last file the camera begins again
        // with the first.
        if (n % 2 == 0) {
            EXPECT_GT(px[2], 240) << n;
            EXPECT_LT(px[1], 20) << n;
        } else {
            EXPECT_GT(px[1], 240) << n;
            EXPECT_LT(px[2], 20) << n;
        }
    }
}
