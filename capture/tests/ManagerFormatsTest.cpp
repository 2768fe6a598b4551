/*
 * Checks how a camera's stream capabilities become the manager's size and format lists. A test
 * describes the cameras with cap() and camera(), runs querySupportedSizes on a slot and then reads
 * the results. Sizes are kept per slot, while the format list is static and holds the result of
 * the last successful query, so the query has to come before the reads.
 */
#include "ManagerFixture.h"

using namespace capture;

// For the small codes 0 and 3 the expected answer goes with the bit depth given, such as 24 bits
// giving 3. A raw FOURCC must give some code other than -1, and the compressed MJPG and H264 must
// give -1.
TEST(DshowPixelFormat, RawAndCompressedCodes)
{
    EXPECT_EQ(CaptureManager::dshowPixelFormat(0, 1), 9);
    EXPECT_EQ(CaptureManager::dshowPixelFormat(3, 4), 21);
    EXPECT_EQ(CaptureManager::dshowPixelFormat(0, 8), 20);
    EXPECT_EQ(CaptureManager::dshowPixelFormat(3, 24), 3);
    for (uint32_t raw : {subtype::YUY2, subtype::UYVY, subtype::NV12, subtype::GREY, subtype::Y800, subtype::I420,
                         subtype::IYUV, subtype::YV12, subtype::YVYU, subtype::YUYV, subtype::Y411,
                         fourcc('H', 'D', 'Y', 'C')})
        EXPECT_NE(CaptureManager::dshowPixelFormat(int(raw), 16), -1) << subtypeLabel(raw);
    EXPECT_EQ(CaptureManager::dshowPixelFormat(int(subtype::MJPG), 16), -1);
    EXPECT_EQ(CaptureManager::dshowPixelFormat(int(subtype::H264), 16), -1);
}

// The get calls filter and sort: 320x240 and 639x400 drop out, sizes run from 1280x720 down to
// 640x480 and formats the other way. The copy call and formatList() keep all four entries.
TEST_F(ManagerTest, SizesTallestFirstFormatsLowestFirstSmallOnesDropped)
{
    VirtualCamera::configure({camera({cap(subtype::MJPG, 320, 240), cap(subtype::MJPG, 640, 480),
                                      cap(subtype::MJPG, 1280, 720), cap(subtype::MJPG, 639, 400)})});
    ASSERT_EQ(m().querySupportedSizes(0), 0);
    const SizeList sizes = m().getSupportedSizes(0);
    ASSERT_EQ(sizes.count, 2);
    EXPECT_EQ(sizes.sizes[0][0], 1280);
    EXPECT_EQ(sizes.sizes[1][0], 640);
    const FormatList formats = CaptureManager::getSupportedFormats();
    ASSERT_EQ(formats.count, 2);
    EXPECT_EQ(formats.entries[0].width, 640);
    EXPECT_EQ(formats.entries[1].width, 1280);
    const SizeList all = m().copySupportedSizes(0);
    ASSERT_EQ(all.count, 4);  // unfiltered, in the order met
    EXPECT_EQ(all.sizes[0][0], 320);
    EXPECT_EQ(all.sizes[3][0], 639);
    EXPECT_EQ(CaptureManager::formatList().count, 4);
}

TEST_F(ManagerTest, FormatKindsAndTheSlowestRate)
{
    VirtualCamera::configure({camera({cap(subtype::YUY2, 640, 480, 333333), cap(subtype::YUY2, 640, 480, 666666),
                                      cap(subtype::MJPG, 640, 480, 333333), cap(subtype::RGB24, 800, 600, 1000000)})});
    ASSERT_EQ(m().querySupportedSizes(0), 0);
    const FormatList& f = CaptureManager::formatList();
    // Four streams make three formats: the two YUY2 ones differ only in rate and share an entry,
    // while MJPG of the same size gets its own. By size alone just two remain.
    ASSERT_EQ(f.count, 3);
    EXPECT_EQ(f.entries[0].kind, 2);
    EXPECT_EQ(f.entries[0].fps, 30);  // the larger of 30 and 15
    EXPECT_EQ(f.entries[1].kind, 1);  // MJPG
    EXPECT_EQ(f.entries[2].kind, 2);  // RGB24
    EXPECT_EQ(f.entries[2].fps, 10);
    EXPECT_EQ(m().copySupportedSizes(0).count, 2);
    ASSERT_FALSE(console->debug.empty());
    EXPECT_EQ(console->debug[0], "w=640, h=480, FPS=30");
}

TEST_F(ManagerTest, SecondQueryReplacesTheFormatListAndBadSlotsChangeNothing)
{
    VirtualCamera::configure({camera({cap(subtype::MJPG, 640, 480)}),
                              camera({cap(subtype::MJPG, 1920, 1080), cap(subtype::MJPG, 1280, 720)})});
    ASSERT_EQ(m().querySupportedSizes(0), 0);
    ASSERT_EQ(m().querySupportedSizes(1), 0);
    EXPECT_EQ(CaptureManager::formatList().count, 2);
    EXPECT_EQ(CaptureManager::formatList().entries[0].width, 1920);
    EXPECT_EQ(m().copySupportedSizes(0).count, 1);  // slot 0's sizes stay
    // 5 answers a slot number out of range, 4 a valid slot without a camera; neither may disturb
    // the lists already stored.
    EXPECT_EQ(m().querySupportedSizes(-1), 5);
    EXPECT_EQ(m().querySupportedSizes(20), 5);
    EXPECT_EQ(m().querySupportedSizes(7), 4);  // no such device
    EXPECT_EQ(CaptureManager::formatList().count, 2);
    EXPECT_EQ(m().copySupportedSizes(-1).count, 0);
    EXPECT_EQ(m().getSupportedSizes(25).count, 0);
}

TEST_F(ManagerTest, QueryStopsAtFortyEightEntries)
{
    std::vector<StreamCaps> caps;
    // All 60 widths differ, so nothing merges and the limit alone shortens the lists.
    for (int i = 0; i < 60; ++i) caps.push_back(cap(subtype::YUY2, 640 + 16 * i, 480));
    VirtualCamera::configure({camera(caps)});
    ASSERT_EQ(m().querySupportedSizes(0), 0);
    EXPECT_EQ(m().copySupportedSizes(0).count, kMaxSizes);
    EXPECT_EQ(CaptureManager::formatList().count, kMaxFormats);
    // The last entry kept is the 48th stream, 640 + 752 = 1392 wide, so the first ones met win.
    EXPECT_EQ(m().copySupportedSizes(0).sizes[47][0], 640 + 16 * 47);
}

TEST_F(ManagerTest, QueryOfARunningSlotUsesItsDevice)
{
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    EXPECT_EQ(m().querySupportedSizes(0), 0);
    // No camera was configured here, so 7 sizes and 10 formats are those of the default virtual
    // camera.
    EXPECT_EQ(m().copySupportedSizes(0).count, 7);
    EXPECT_EQ(CaptureManager::formatList().count, 10);
    EXPECT_TRUE(m().isDeviceReady(0));
}
