/*
 * Drives a CaptureManager against virtual cameras, from listing devices and choosing a format
 * through polling, copying, freeze recovery and stopping. A test configures the cameras, opens a
 * slot and pushes frames by hand unless the stream runs freely; hasFreshFrame() then reports a
 * frame, and copyLatestFrame() takes it and clears the report. Many rules are checked through the
 * console lines the fixture collects, so their exact wording matters. The pixel copy is also
 * tested without a device, against literal bytes and a plain reference. These tests rely on
 * callback mode, which cannot be changed once a device has been set up.
 */
#include "ManagerFixture.h"
#include "capture/Errors.h"
#include "capture/FrameCopy.h"

#include <QImage>

#include <chrono>
#include <thread>

using namespace capture;

TEST_F(ManagerTest, ListingWritesSpyBannerAndFillsNamesPathsNodes)
{
    VirtualCameraConfig a, b;
    a.name = "Doc Cam A";
    b.name = "Doc Cam B";
    b.productId = 0x2247;
    VirtualCamera::configure({a, b});
    CaptureManager::setConsoleLogging(false);  // the listing's lines do not depend on it
    EXPECT_EQ(CaptureManager::enumerateCameras(false), 2);
    const std::vector<std::string> expected = {"",
                                               "CAPTURE MANAGER SPY MODE!",
                                               "",
                                               "SETUP: Looking For Capture Devices",
                                               "SETUP: 0) Doc Cam A ",
                                               "SETUP: 1) Doc Cam B ",
                                               "SETUP: 2 Device(s) found",
                                               ""};
    // The whole output is compared, blank lines and trailing spaces included, so an added or
    // reworded line fails here.
    EXPECT_EQ(console->lines, expected);
    EXPECT_STREQ(CaptureManager::cameraName(1), "Doc Cam B");
    // The path carries the product id as four hex digits from offset 21, so 0x2247 appears as
    // 2247.
    EXPECT_EQ(std::string(CaptureManager::cameraPath(1)).substr(21, 4), "2247");
    EXPECT_STREQ(CaptureManager::cameraNode(1), "virtual:1");
    // An index outside 0 to 19 gives null. One inside it but past the last device gives an empty
    // string instead, as the next test shows.
    EXPECT_EQ(CaptureManager::cameraName(-1), nullptr);
    EXPECT_EQ(CaptureManager::cameraPath(20), nullptr);
    console->clear();
    // With true the listing is silent: it counts the same two devices and writes no line.
    EXPECT_EQ(CaptureManager::enumerateCameras(true), 2);
    EXPECT_TRUE(console->lines.empty());
}

TEST_F(ManagerTest, ListingNeverKeepsStaleNamesOrPathsAndStopsAtTwenty)
{
    // Fills entries 0 to 2 first, so that a name or path left over from this listing would show up
    // in the later ones.
    VirtualCamera::configure(std::vector<VirtualCameraConfig>(3));
    ASSERT_EQ(CaptureManager::enumerateCameras(true), 3);
    VirtualCameraConfig unnamed, pathless;
    unnamed.listName = false;
    pathless.listPath = false;
    VirtualCamera::configure({VirtualCameraConfig{}, unnamed, pathless});
    ASSERT_EQ(CaptureManager::enumerateCameras(false), 3);
    EXPECT_STREQ(CaptureManager::cameraName(1), "");
    EXPECT_STREQ(CaptureManager::cameraPath(2), "");
    EXPECT_FALSE(console->has("SETUP: 1)  "));  // no line for a device without a name
    // With one device left, entry 2 must be emptied and not merely left out of the count.
    VirtualCamera::configure({VirtualCameraConfig{}});
    ASSERT_EQ(CaptureManager::enumerateCameras(true), 1);
    EXPECT_STREQ(CaptureManager::cameraName(2), "");

    VirtualCameraConfig longName;
    longName.name.clear();
    for (int i = 0; i < 200; ++i) longName.name += "\xe6\x96\x87";  // a three-byte character
    VirtualCamera::configure({longName});
    ASSERT_EQ(CaptureManager::enumerateCameras(true), 1);
    const std::string cut = CaptureManager::cameraName(0);
    // The name is 200 * 3 = 600 bytes long. 85 characters would take 255 bytes and no longer fit,
    // so the cut falls back to 84 * 3 = 252.
    EXPECT_EQ(cut.size(), 252u);  // 84 whole characters: never half of one
    EXPECT_TRUE(QString::fromUtf8(cut.c_str()).toUtf8().toStdString() == cut);

    VirtualCamera::configure(std::vector<VirtualCameraConfig>(25));
    EXPECT_EQ(CaptureManager::enumerateCameras(true), 20);
    // Opening uses the same list: index 19 opens, 20 does not exist.
    EXPECT_TRUE(m().openCamera(19, 640, 480));
    EXPECT_FALSE(m().openCamera(20, 640, 480));
    EXPECT_EQ(m().devicesFound(), 20);
}

TEST_F(ManagerTest, FormatSearchTable)
{
    struct Case {
        const char* what;
        std::vector<StreamCaps> caps;
        bool preferMjpg;
        int w, h;
        uint32_t subtype;
        int runW, runH;
    };
    // The search first tries the exact size: MJPG first if preferred, else in a fixed order of
    // formats. Only then does it take the closest size. For 790 by 590, 640 by 480 is 150 + 110 =
    // 260 away and 800 by 600 only 10 + 10 = 20. In the tie both sizes are 100 + 100 = 200 from
    // 600 by 600, and list order decides even though MJPG is preferred.
    const Case cases[] = {
        {"MJPG preferred over RGB24 of the same size",
         {cap(subtype::RGB24, 640, 480), cap(subtype::MJPG, 640, 480)}, true, 640, 480, subtype::MJPG, 640, 480},
        {"without preference the search order starts with RGB24",
         {cap(subtype::MJPG, 640, 480), cap(subtype::RGB24, 640, 480)}, false, 640, 480, subtype::RGB24, 640, 480},
        {"YUY2 found by the search order",
         {cap(subtype::MJPG, 320, 240), cap(subtype::YUY2, 800, 600)}, false, 800, 600, subtype::YUY2, 800, 600},
        {"closest size by |dW|+|dH|",
         {cap(subtype::MJPG, 640, 480), cap(subtype::YUY2, 800, 600)}, true, 790, 590, subtype::YUY2, 800, 600},
        {"tie: the earlier capability stays",
         {cap(subtype::YUY2, 700, 500), cap(subtype::MJPG, 500, 700)}, true, 600, 600, subtype::YUY2, 700, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualCamera::configure({camera(c.caps)});
        // Each case needs its own manager, because slot 0 of one that is already open would refuse
        // the next openCamera().
        CaptureManager mgr;
        mgr.setPreferMjpg(c.preferMjpg);
        ASSERT_TRUE(mgr.openCamera(0, c.w, c.h));
        EXPECT_EQ(mgr.record(0).mediaType.subtype, c.subtype);
        EXPECT_EQ(mgr.frameWidth(0), c.runW);
        EXPECT_EQ(mgr.frameHeight(0), c.runH);
        // Frames are handed out with three bytes a pixel whatever the camera sends: 800 by 600 in
        // YUY2 still gives 1440000 bytes.
        EXPECT_EQ(mgr.frameByteCount(0), c.runW * c.runH * 3);
    }
}

TEST_F(ManagerTest, FormatSearchLinesAndClosestSize)
{
    VirtualCamera::configure({camera({cap(subtype::MJPG, 640, 480), cap(subtype::YUY2, 800, 600)})});
    ASSERT_TRUE(m().openCamera(0, 790, 590));
    EXPECT_TRUE(console->has("SETUP: Default Format is set to 640 by 480 "));
    // The lines for RGB24 and GREY show that the exact size was tried in several formats before
    // the closest size was looked for.
    EXPECT_TRUE(console->has("SETUP: trying format RGB24 @ 790 by 590"));
    EXPECT_TRUE(console->has("SETUP: trying format GREY @ 790 by 590"));
    EXPECT_TRUE(console->has("SETUP: couldn't find requested size - searching for closest matching size"));
    EXPECT_TRUE(console->has("SETUP: closest supported size is YUY2 @ 800 600"));
    EXPECT_TRUE(console->has("SETUP: Device is setup and ready to capture."));
}

TEST_F(ManagerTest, NoUsableGranularityOrRefusedFormatKeepsTheDefaultSize)
{
    StreamCaps coarse = cap(subtype::MJPG, 1280, 720);
    // A step width of 0 takes a capability out of the closest-size search. For 1000 by 700 this
    // one would win, 280 + 20 = 300 away against 360 + 220 = 580 for 640 by 480.
    coarse.stepWidth = 0;
    VirtualCameraConfig a = camera({cap(subtype::MJPG, 640, 480), coarse});
    a.defaultFormat = {subtype::MJPG, 640, 480, 333333};
    // The smaller capability is ruled out as well, so the search finds nothing and the device
    // stays at its default format.
    a.capabilities[0].stepWidth = 0;
    VirtualCameraConfig b = camera({cap(subtype::MJPG, 640, 480), cap(subtype::MJPG, 1280, 720)});
    // The second camera lists 1280 by 720 but refuses to be set to it. Opening must still succeed,
    // at the size it had before.
    b.refusedFormats = {{subtype::MJPG, 1280, 720, -1}};
    VirtualCamera::configure({a, b});
    m().setPreferMjpg(true);
    ASSERT_TRUE(m().openCamera(0, 1000, 700));
    EXPECT_EQ(m().frameWidth(0), 640);
    EXPECT_FALSE(console->has("SETUP: closest supported size is OTHER @ 1280 720"));
    ASSERT_TRUE(m().openCamera(1, 1280, 720));
    // The console has no name of its own for MJPG here and calls it OTHER. The line tells what was
    // chosen, not that the device accepted it.
    EXPECT_TRUE(console->has("SETUP: closest supported size is OTHER @ 1280 720"));
    EXPECT_EQ(m().frameWidth(1), 640);  // refused: the old format was set back
    EXPECT_EQ(m().frameHeight(1), 480);
}

TEST_F(ManagerTest, PollingAndCopyStateMachine)
{
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    const size_t bytes = size_t(m().frameByteCount(0));
    // Filled with a value other than zero, so that the zeros found after the first copy must have
    // been written by it.
    std::vector<uint8_t> buf(bytes, 0xAB);
    EXPECT_FALSE(m().hasFreshFrame(0));
    // Before the first frame the copy gives a zero-filled picture, never stale memory.
    EXPECT_TRUE(m().copyLatestFrame(0, buf.data(), false, false));
    EXPECT_TRUE(std::all_of(buf.begin(), buf.end(), [](uint8_t v) { return v == 0; }));
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    EXPECT_TRUE(m().hasFreshFrame(0));
    EXPECT_TRUE(m().hasFreshFrame(0));  // polling does not clear the flag
    EXPECT_TRUE(m().copyLatestFrame(0, buf.data(), false, false));
    // Only the copy clears the flag. It does not use up the picture, which a later copy hands out
    // again.
    EXPECT_FALSE(m().hasFreshFrame(0));
    EXPECT_FALSE(std::all_of(buf.begin(), buf.end(), [](uint8_t v) { return v == 0; }));
    std::vector<uint8_t> again(bytes);
    EXPECT_TRUE(m().copyLatestFrame(0, again.data(), false, false));
    EXPECT_EQ(again, buf);  // no new frame: the same picture twice
}

namespace {

// Plain reference of the copy options.
std::vector<uint8_t> referenceCopy(const std::vector<uint8_t>& src, int w, int h, bool swap, bool flip)
{
    std::vector<uint8_t> out(src.size());
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                // Each output byte looks up its own source, which is slow but easy to check. For
                // the 2 by 2 frame with both options, the first output byte comes from row 1,
                // channel 2: source index (1 * 2 + 0) * 3 + 2 = 8, which holds 9.
                const int sr = flip ? h - 1 - r : r;
                const int sc = swap ? 2 - c : c;
                out[size_t((r * w + x) * 3 + c)] = src[size_t((sr * w + x) * 3 + sc)];
            }
    return out;
}

}  // namespace

TEST(FrameCopy, OptionsTableOnSmallFrames)
{
    const std::vector<uint8_t> src2x2 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    struct Case {
        bool swap, flip;
        std::vector<uint8_t> expected;
    } cases[] = {
        {false, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {false, true, {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}},
        {true, false, {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        {true, true, {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> out(12);
        // The 6 is the length of a source row in bytes, 2 pixels of 3. Flipping reverses the order
        // of the rows, swapping exchanges the outer two bytes of each pixel, and neither moves a
        // pixel within its row.
        copyFramePixels(src2x2.data(), out.data(), 2, 2, 6, c.swap, c.flip);
        EXPECT_EQ(out, c.expected) << c.swap << c.flip;
    }
    // Widths around the four-pixel groups of the shuffle path, against the reference.
    for (int w : {1, 3, 4, 5, 6, 7, 37, 162}) {
        // An odd number of rows leaves a middle one, which a flip must copy onto its own place.
        const int h = 3;
        std::vector<uint8_t> big(size_t(w * h * 3));
        // Steps of 7 modulo 256 repeat only after 256 bytes, so pixels or channels put in the
        // wrong place nearby show as a difference.
        for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7 + 3);
        // Bit 0 of opt asks for the swap and bit 1 for the flip, so 0 to 3 covers the four
        // combinations.
        for (int opt = 0; opt < 4; ++opt) {
            // Eight extra bytes behind the frame take the overrun if a four-pixel step writes too
            // far; the first of them is checked below.
            std::vector<uint8_t> out(big.size() + 8, 0xEE);
            copyFramePixels(big.data(), out.data(), w, h, size_t(w) * 3, opt & 1, opt & 2);
            EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + long(big.size())),
                      referenceCopy(big, w, h, opt & 1, opt & 2))
                << w << " " << opt;
            EXPECT_EQ(out[big.size()], 0xEE);  // nothing written past the frame
        }
    }
}

TEST_F(ManagerTest, CheckedCopyRespectsStrideAndRefusesSmallTargets)
{
    VirtualCameraConfig c = camera({cap(subtype::YUY2, 161, 40)});
    c.padRows = true;  // 161 * 3 = 483 bytes a row: padded samples must still arrive
    VirtualCamera::configure({c});
    ASSERT_TRUE(m().openCamera(0, 161, 40));
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    EXPECT_TRUE(m().hasFreshFrame(0));
    EXPECT_FALSE(console->has("ERROR: SampleCB2() - buffer sizes do not match"));
    std::vector<uint8_t> packed(size_t(m().frameByteCount(0)));
    ASSERT_TRUE(m().copyLatestFrame(0, packed.data(), false, false));

    // QImage starts each row on a multiple of four bytes, so 483 becomes 484. A copy that ignored
    // the row length given would drift by one byte with each row.
    QImage img(161, 40, QImage::Format_RGB888);  // rows of 484 bytes
    ASSERT_EQ(img.bytesPerLine(), 484);
    ASSERT_TRUE(m().copyLatestFrame(0, img.bits(), size_t(img.bytesPerLine()), size_t(img.sizeInBytes()), true,
                                    true));
    // Top row of the picture = last packed row, red and blue swapped into RGB order.
    const uint8_t* top = img.constScanLine(0);
    const uint8_t* src = packed.data() + size_t(39) * 483;
    for (int x = 0; x < 161; ++x) {
        EXPECT_EQ(top[3 * x], src[3 * x + 2]);
        EXPECT_EQ(top[3 * x + 2], src[3 * x]);
    }

    // 483 * 40 = 19320 bytes are needed and one is missing. The refusal has to come before the
    // first byte is written, hence the check that the filling is untouched.
    std::vector<uint8_t> small(packed.size() - 1, 0x55);
    EXPECT_FALSE(m().copyLatestFrame(0, small.data(), 483, small.size(), false, false));
    EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](uint8_t v) { return v == 0x55; }));
    // Forty rows placed 400 bytes apart would end inside this buffer, at 39 * 400 + 483 = 16083.
    // It is the row length, shorter than the 483 bytes of a row, that makes the call invalid.
    EXPECT_FALSE(m().copyLatestFrame(0, small.data(), 400, small.size(), false, false));
    EXPECT_FALSE(m().copyLatestFrame(0, nullptr, 483, packed.size(), false, false));
}

TEST_F(ManagerTest, WrongSizeSampleIsDroppedWithItsLineEvenWithoutLogging)
{
    CaptureManager::setConsoleLogging(false);
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    std::vector<uint8_t> first(size_t(m().frameByteCount(0)));
    ASSERT_TRUE(m().copyLatestFrame(0, first.data(), false, false));
    // Cleared here so that the size check below counts only what the push writes: exactly one
    // line, although logging is off.
    console->clear();
    VirtualCamera::setDeliverySize(0, 800, 600);  // the device restarted at another size
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    EXPECT_EQ(console->count("ERROR: SampleCB2() - buffer sizes do not match"), 1);
    EXPECT_EQ(console->lines.size(), 1u);
    // The dropped sample neither raises the flag nor touches the stored picture, so the caller
    // goes on seeing the last good frame.
    EXPECT_FALSE(m().hasFreshFrame(0));
    std::vector<uint8_t> after(first.size());
    ASSERT_TRUE(m().copyLatestFrame(0, after.data(), false, false));
    EXPECT_EQ(after, first);
}

TEST_F(ManagerTest, FrozenDeviceIsRestartedAtPoll402WithThreshold10)
{
    m().setFreezeRecovery(0, true, 10);
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    // Opening the device wrote this line already, so restarts are counted from here.
    const int setups = console->count("SETUP: Setting up device 0");
    // No frame is pushed, so each poll comes back empty and raises the count. The threshold of 10
    // does not mean ten polls: the restart comes at the 402nd.
    for (int poll = 1; poll <= 401; ++poll) m().hasFreshFrame(0);
    EXPECT_EQ(console->count("SETUP: Setting up device 0"), setups);
    m().hasFreshFrame(0);  // poll 402
    EXPECT_EQ(console->count("ERROR: Device seems frozen - attempting to reconnect"), 1);
    EXPECT_EQ(console->count("SUCCESS: Able to reconnect to device"), 1);
    EXPECT_EQ(console->count("SETUP: Setting up device 0"), setups + 1);
    EXPECT_EQ(m().record(0).pollCount, 0u);  // the restarted device counts from zero
    // A restart keeps the recovery settings, whereas stopDevice() resets a slot's settings.
    // Without this the device would recover from one freeze only.
    EXPECT_TRUE(m().record(0).reconnectOnFreeze);
    EXPECT_EQ(m().record(0).freezeThreshold, 10);
    for (int poll = 1; poll <= 401; ++poll) m().hasFreshFrame(0);
    EXPECT_EQ(console->count("ERROR: Device seems frozen - attempting to reconnect"), 1);
}

TEST_F(ManagerTest, DefaultThresholdRestartsAtPoll10002AndOnlyWithRecoveryOn)
{
    VirtualCamera::configure(std::vector<VirtualCameraConfig>(2));
    // Here the restart comes two polls past the threshold, 10000 + 2, so 10001 empty polls must
    // pass without it.
    m().setFreezeRecovery(0, true, 10000);
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    ASSERT_TRUE(m().openCamera(1, 640, 480));  // recovery off: only counting
    for (int poll = 1; poll <= 10001; ++poll) {
        m().hasFreshFrame(0);
        m().hasFreshFrame(1);
    }
    EXPECT_EQ(console->count("ERROR: Device seems frozen - attempting to reconnect"), 0);
    m().hasFreshFrame(0);
    m().hasFreshFrame(1);
    EXPECT_EQ(console->count("ERROR: Device seems frozen - attempting to reconnect"), 1);
    // The second slot is polled just as often. Its count keeps growing past the point where the
    // first one was restarted.
    EXPECT_EQ(m().record(1).pollCount, 10002u);
}

TEST_F(ManagerTest, SlotRulesAndNegativeIndices)
{
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    console->clear();
    EXPECT_FALSE(m().openCamera(0, 640, 480));  // ready slot: false, no line
    EXPECT_TRUE(console->lines.empty());
    EXPECT_FALSE(m().openCamera(3, 640, 480));
    EXPECT_TRUE(console->has("SETUP: device[3] not found - you have 1 devices available"));
    EXPECT_TRUE(console->has("SETUP: this means that the last device you can use is device[0] "));

    // Slots run from 0 to 19. The values lie just outside and far outside at both ends, and each
    // entry point must check the index by itself before it reaches a slot.
    for (int bad : {-1, -20, 20, 1000}) {
        SCOPED_TRACE(bad);
        std::vector<uint8_t> buf(16);
        EXPECT_FALSE(m().openCamera(bad, 640, 480));
        EXPECT_FALSE(m().hasFreshFrame(bad));
        EXPECT_FALSE(m().copyLatestFrame(bad, buf.data(), false, false));
        EXPECT_FALSE(m().copyLatestFrame(bad, buf.data(), 3, 16, false, false));
        EXPECT_EQ(m().latestFrameBuffer(bad, false, false), nullptr);
        EXPECT_EQ(m().frameWidth(bad), 0);
        EXPECT_FALSE(m().isDeviceReady(bad));
        EXPECT_FALSE(m().restartDevice(bad));
        EXPECT_FALSE(m().setAnalogStandard(bad, 0));
        EXPECT_FALSE(m().openCameraOnInput(bad, 640, 480, 0));
        EXPECT_FALSE(m().openDefault(bad));
        EXPECT_EQ(m().querySupportedSizes(bad), 5);
        // These calls return nothing, so the test is that they come back without harm and leave
        // slot 0 ready, as checked after the loop.
        m().stopDevice(bad);
        m().setIdealFrameRate(bad, 30);
        m().setFreezeRecovery(bad, true, 1);
        m().setPreviewTarget(bad, 1, 0);
        m().setConnection(bad, 1);
        m().resizePreviewWindow(bad, 10, 10);
        long a = 0;
        EXPECT_FALSE(m().readPictureControl(bad, 0, a, a, a, a, a, a));
        EXPECT_FALSE(m().writeCameraControl(bad, 4, 0, 1, false));
    }
    EXPECT_TRUE(m().isDeviceReady(0));
}

TEST_F(ManagerTest, StopDeviceForgetsPerSlotSettings)
{
    m().setIdealFrameRate(1, 30);
    // Frame times are in units of 100 ns: 10000000 / 30 = 333333. A value of -1 means no rate was
    // asked for.
    EXPECT_EQ(m().record(1).requestedFrameTime, 333333);
    m().setPreviewTarget(1, 42, 0);
    m().setConnection(1, 1);
    EXPECT_EQ(m().record(1).connectionType, 3);
    // The slot was never opened, yet stopping it still puts the rate, window and connection back
    // to their defaults. Settings therefore have to be made again after a stop and before the next
    // open.
    m().stopDevice(1);
    m().stopDevice(1);  // twice is harmless
    EXPECT_EQ(m().record(1).requestedFrameTime, -1);
    EXPECT_EQ(m().record(1).previewWindow, 0u);
    EXPECT_EQ(m().record(1).connectionType, 2);
    EXPECT_FALSE(m().record(1).useCrossbar);

    ASSERT_TRUE(m().openCamera(0, 640, 480));
    m().setIdealFrameRate(0, 15);  // ignored on a ready slot
    EXPECT_EQ(m().record(0).requestedFrameTime, -1);
    m().stopDevice(0);
    EXPECT_FALSE(m().isDeviceReady(0));
    EXPECT_TRUE(console->has("SETUP: Disconnecting device 0"));
    EXPECT_TRUE(console->has("SETUP: Device 0 disconnected and freed"));
    EXPECT_FALSE(VirtualCamera::pushFrame(0));  // the stream is gone
}

TEST_F(ManagerTest, SetUseCallbackAfterSetupIsRefused)
{
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    CaptureManager::setConsoleLogging(false);
    CaptureManager::setUseCallback(false);
    EXPECT_TRUE(console->has("ERROR: setUseCallback can only be called before setup"));
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    EXPECT_TRUE(m().hasFreshFrame(0));
    std::vector<uint8_t> buf(size_t(m().frameByteCount(0)));
    EXPECT_TRUE(m().copyLatestFrame(0, buf.data(), false, false));
    // The flag falling after a copy is what tells the modes apart: in buffered mode it would still
    // read true.
    EXPECT_FALSE(m().hasFreshFrame(0));  // still callback mode
}

TEST_F(ManagerTest, ManagersShareOneLibraryLock)
{
    std::mutex* first;
    {
        CaptureManager a;
        // Only the address is kept. Both managers are gone by the time it is compared with the
        // lock seen by a third.
        first = &CaptureManager::previewLock();
        CaptureManager b;
        EXPECT_EQ(&CaptureManager::previewLock(), first);
    }
    // Destroying managers never frees the lock another one still uses.
    CaptureManager c;
    std::lock_guard<std::mutex> lock(CaptureManager::previewLock());
    EXPECT_EQ(&CaptureManager::previewLock(), first);
}

TEST_F(ManagerTest, UnpluggedDeviceStopsDelivering)
{
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    std::vector<uint8_t> buf(size_t(m().frameByteCount(0)));
    // Taking this frame clears the flag, so the false after unplugging cannot be hidden by a
    // picture that was still waiting.
    ASSERT_TRUE(m().copyLatestFrame(0, buf.data(), false, false));
    VirtualCamera::unplug(0, true);
    EXPECT_FALSE(VirtualCamera::pushFrame(0));
    EXPECT_FALSE(m().hasFreshFrame(0));
    long a = 0;
    EXPECT_FALSE(m().readPictureControl(0, 0, a, a, a, a, a, a));
}

// Frames a free-running stream delivers between `opened` (taken before the open)
// and now: at most one per period since the stream started, plus the first one.
// More frames than that is never load; fewer than a third of it, counted from
// the first frame, would be a stream at another rate (the rates asked for are
// 6 times apart).
TEST_F(ManagerTest, FreeRunningStreamDeliversAtItsRate)
{
    VirtualCamera::setDeterministic(false);
    // Intervals are in units of 100 ns: 333333 is 33.3 ms and 2000000 is 200 ms, so the rates of
    // 10 and 5 asked for below lie within what the camera offers.
    StreamCaps c = cap(subtype::YUY2, 160, 120, 333333);  // 30 fps ...
    c.maxInterval = 2000000;                              // ... down to 5 fps
    VirtualCamera::configure({camera({c})});
    struct Case {
        int fps;  // 0: the device's own rate
        double period;  // ms
    };
    for (const Case& k : {Case{0, 33.3333}, Case{10, 100.0}, Case{5, 200.0}}) {
        SCOPED_TRACE(k.fps);
        using Clock = std::chrono::steady_clock;
        // Has to come before the open, as a ready slot ignores it. The stopDevice() at the end of
        // each round forgets the rate again.
        if (k.fps > 0) m().setIdealFrameRate(0, k.fps);
        const int before = VirtualCamera::framesDelivered(0);
        // Taken before the open, so the time measured is never shorter than the life of the
        // stream, and the upper limit on frames cannot come out too low.
        const Clock::time_point opened = Clock::now();
        ASSERT_TRUE(m().openCamera(0, 160, 120));
        // Poll as a caller does, from the first frame (a loaded machine may
        // start the stream late) for at least 1.2 s and until a third of the
        // frames that time allows have come: a stream at a third of the rate
        // never gets there, one a loaded machine held back catches up.
        const auto msSince = [](Clock::time_point t) {
            return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
        };
        std::vector<uint8_t> buf(size_t(m().frameByteCount(0)));
        int seen = 0;
        int atFirst = -1;
        Clock::time_point first;
        bool enough = false;
        // The 60 seconds only keep a stalled stream from hanging the test; a healthy one leaves
        // through enough.
        while (!enough && msSince(opened) < 60000) {
            if (m().hasFreshFrame(0)) {
                ASSERT_TRUE(m().copyLatestFrame(0, buf.data(), false, false));
                ++seen;
            }
            const int sofar = VirtualCamera::framesDelivered(0) - before;
            if (atFirst < 0 && sofar > 0) {
                atFirst = sofar;
                first = Clock::now();
            }
            if (atFirst >= 0) {
                const double since = msSince(first);
                // At 10 frames a second, 1200 ms ask for 1200 / 100 / 3 = 4 frames after the
                // first. The demand grows with the time waited, so a stream that is too slow does
                // not pass by waiting longer.
                enough = since >= 1200 && sofar - atFirst >= int(since / k.period / 3);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The count is read before the clock. The other way round, a frame arriving in between
        // would be counted without its time.
        const int delivered = VirtualCamera::framesDelivered(0) - before;
        const double elapsed = msSince(opened);
        m().stopDevice(0);
        EXPECT_TRUE(enough) << delivered << " frames in " << elapsed << " ms, " << atFirst << " by the first";
        // The extra one is the frame that may come right at the start: in 1300 ms at 100 ms each,
        // 13 + 1 = 14 are allowed.
        const double allowed = elapsed / k.period + 1.0;
        EXPECT_LE(delivered, int(allowed)) << delivered << " frames in " << elapsed << " ms";
        // The manager saw frames of that stream, never more than came.
        EXPECT_GE(seen, 1);
        EXPECT_LE(seen, delivered);
    }
}
