// Buffered mode must be chosen before any set-up in the process: its own program.

#include "ManagerFixture.h"

using namespace capture;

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
    VirtualCamera::setDeliverySize(0, 320, 240);
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    EXPECT_FALSE(m().copyLatestFrame(0, buf.data(), false, false));
    EXPECT_TRUE(console->has("ERROR: GetPixels() - bufferSizes do not match!"));
    EXPECT_FALSE(console->has("ERROR: SampleCB2() - buffer sizes do not match"));
}
