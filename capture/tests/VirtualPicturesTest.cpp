/*
 * Checks how the simulated camera shows picture files: their fitted size and place on the desk,
 * when they are decoded and held, and how unusable files are skipped. A test writes files into its
 * own temporary directory, lists them in VirtualCameraConfig::pictureFiles and configures the
 * camera before opening it. Each pushed frame then shows the next usable picture. Solid colours
 * and PNG files let whole frames be compared byte for byte with an expected image. Skip reasons
 * are read from captured stderr, while pictureStats tells how often files were decoded.
 */
#include "TestFrames.h"
#include "TestSinks.h"
#include "VirtualPictures.h"
#include "capture/Errors.h"
#include "capture/FrameSource.h"
#include "capture/Subtypes.h"
#include "capture/VirtualCamera.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QTemporaryDir>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace capture;

namespace {

const cv::Vec3b kDesk(58, 66, 74);  // the default desk colour, BGR

// The temporary directory belongs to the fixture object, so the files exist for the whole test and
// are removed with it. If the directory cannot be made, the fatal check in SetUp keeps the test
// body from running.
class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        VirtualCamera::resetToDefault();
        VirtualCamera::setDeterministic(true);
    }
    void TearDown() override { VirtualCamera::resetToDefault(); }

    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    // Takes width before height, whereas cv::Mat takes rows first, hence the swap below. The
    // callers use .png names: PNG is lossless, so the colour read back equals the one given here.
    std::string picture(const char* name, int w, int h, cv::Scalar colour)
    {
        const std::string p = path(name);
        EXPECT_TRUE(cv::imwrite(p, cv::Mat(h, w, CV_8UC3, colour)));
        return p;
    }
    std::unique_ptr<CaptureDevice> open(int w = 640, int h = 480)
    {
        DeviceEntry e;
        e.node = VirtualCamera::node(0);
        int err = 0;
        auto dev = VirtualCamera::backend()->open(e, &err);
        // Some tests expect opening to fail, so a null device is handed back as it is and the
        // format is set just on a real one.
        if (dev) {
            EXPECT_EQ(dev->setFormat({subtype::MJPG, w, h, -1}), kOk);
        }
        return dev;
    }
    QTemporaryDir dir;
};

// The search resumes one character after a hit, so overlapping hits count too: "aa" occurs twice
// in "aaa".
size_t occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(VirtualPictureFit, KeepsTheAspectRatio)
{
    // The smaller of the two scales decides: 3000x4000 in 1920x1080 gives min(0.64, 0.27) = 0.27,
    // hence 810x1080. A side that would shrink to nothing is kept at 1, as with 10000x1, but a
    // picture with an empty side gives 0x0.
    const struct {
        cv::Size picture, frame, expected;
    } cases[] = {
        {{4000, 3000}, {640, 480}, {640, 480}},  {{200, 100}, {640, 480}, {640, 320}},
        {{100, 200}, {640, 480}, {240, 480}},    {{1920, 1080}, {640, 480}, {640, 360}},
        {{3000, 4000}, {1920, 1080}, {810, 1080}}, {{10000, 1}, {640, 480}, {640, 1}},
        {{1, 10000}, {640, 480}, {1, 480}},      {{0, 10}, {640, 480}, {0, 0}},
        {{33, 17}, {33, 17}, {33, 17}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualPictures::fitted(c.picture, c.frame), c.expected) << c.picture << " in " << c.frame;
}

TEST_F(PicturesTest, PictureKeepsItsAspectOnTheDeskWithNothingDrawnOverIt)
{
    const std::string wide = picture("wide.png", 200, 100, cv::Scalar(0, 0, 255));
    const std::string tall = picture("tall.png", 100, 200, cv::Scalar(0, 255, 0));
    VirtualCameraConfig c;
    c.pictureFiles = {wide, tall};
    VirtualCamera::configure({c});
    auto dev = open();
    ASSERT_TRUE(dev);
    RecordingSink sink;
    ASSERT_EQ(dev->start(&sink), kOk);

    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    cv::Mat img = topDown(sink.last, 640, 480);
    // The 200x100 picture is scaled by min(3.2, 4.8) = 3.2 to 640x320, which leaves (480 - 320) /
    // 2 = 80 rows of desk above and below.
    cv::Mat expected(480, 640, CV_8UC3, cv::Scalar(kDesk));
    expected(cv::Rect(0, 80, 640, 320)).setTo(cv::Scalar(0, 0, 255));
    EXPECT_EQ(cv::norm(img, expected, cv::NORM_INF), 0.0);  // no counter, no stretch
    // The record names the picture by its index in pictureFiles, and a frame showing a picture
    // file reports no page.
    EXPECT_EQ(VirtualCamera::lastFrame(0).picture, 0);
    EXPECT_FALSE(VirtualCamera::lastFrame(0).pagePresent);

    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    img = topDown(sink.last, 640, 480);
    // Painting the desk over the whole frame first removes the red area. The 100x200 picture
    // becomes 240x480 and begins at column (640 - 240) / 2 = 200.
    expected.setTo(cv::Scalar(kDesk));
    expected(cv::Rect(200, 0, 240, 480)).setTo(cv::Scalar(0, 255, 0));
    EXPECT_EQ(cv::norm(img, expected, cv::NORM_INF), 0.0);
    EXPECT_EQ(VirtualCamera::lastFrame(0).picture, 1);
}

// Asked to, the camera shows a picture at its own size: a small one stays
// small (as a card too far from a real camera), a larger one is reduced.
TEST_F(PicturesTest, PicturesAtTheirOwnSizeAreNotEnlarged)
{
    const std::string small = picture("small.png", 200, 100, cv::Scalar(0, 0, 255));
    const std::string large = picture("large.png", 1280, 480, cv::Scalar(0, 255, 0));
    VirtualCameraConfig c;
    c.pictureFiles = {small, large};
    c.picturesAtOwnSize = true;
    VirtualCamera::configure({c});
    auto dev = open();
    ASSERT_TRUE(dev);
    RecordingSink sink;
    ASSERT_EQ(dev->start(&sink), kOk);

    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    cv::Mat img = topDown(sink.last, 640, 480);
    cv::Mat expected(480, 640, CV_8UC3, cv::Scalar(kDesk));
    // Unscaled and centred: (640 - 200) / 2 = 220 and (480 - 100) / 2 = 190.
    expected(cv::Rect(220, 190, 200, 100)).setTo(cv::Scalar(0, 0, 255));
    EXPECT_EQ(cv::norm(img, expected, cv::NORM_INF), 0.0);

    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    img = topDown(sink.last, 640, 480);
    expected.setTo(cv::Scalar(kDesk));
    // 1280 is twice the frame width, so the picture is halved to 640x240 and begins at row (480 -
    // 240) / 2 = 120.
    expected(cv::Rect(0, 120, 640, 240)).setTo(cv::Scalar(0, 255, 0));
    EXPECT_EQ(cv::norm(img, expected, cv::NORM_INF), 0.0);

    EXPECT_EQ(VirtualPictures::shownSize({200, 100}, {640, 480}, true), cv::Size(200, 100));
    EXPECT_EQ(VirtualPictures::shownSize({200, 100}, {640, 480}, false), cv::Size(640, 320));
    // One row too many is enough to cause a reduction: 640 * 480 / 481 is about 638.7, which is
    // rounded to 639 and not cut to 638.
    EXPECT_EQ(VirtualPictures::shownSize({640, 481}, {640, 480}, true), cv::Size(639, 480));
}

TEST_F(PicturesTest, SceneDeskColourSurroundsThePicture)
{
    VirtualCameraConfig c;
    c.pictureFiles = {picture("wide.png", 200, 100, cv::Scalar(255, 0, 0))};
    // The scene settings apply to picture files as well: the desk colour set here replaces the
    // default one around the picture.
    c.scene.deskColour = std::array<uint8_t, 3>{255, 255, 255};
    VirtualCamera::configure({c});
    auto dev = open();
    RecordingSink sink;
    ASSERT_EQ(dev->start(&sink), kOk);
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    const cv::Mat img = topDown(sink.last, 640, 480);
    // at() takes the row first. Row 10 lies in the 80 rows of desk above the picture, row 240
    // inside it.
    EXPECT_EQ(img.at<cv::Vec3b>(10, 10), cv::Vec3b(255, 255, 255));
    EXPECT_EQ(img.at<cv::Vec3b>(240, 10), cv::Vec3b(255, 0, 0));
}

TEST_F(PicturesTest, EachBadEntryIsNamedOnceAndTheGoodOnesAreShown)
{
    const std::string good = picture("good.png", 40, 30, cv::Scalar(0, 0, 255));
    const std::string missing = path("missing.jpg");
    const std::string folder = path("folder.png");
    // A folder with a picture's name: it exists and its extension fits, so just a look at the file
    // type can tell it from a picture.
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string text = path("notes.jpg");
    std::ofstream(text) << "not a picture at all\n";
    const std::string empty = path("empty.png");
    // Creates an empty file. The braces matter: with parentheses the statement would declare a
    // variable named empty.
    std::ofstream{empty};
    // A JPEG signature with nothing decodable behind it: found bad when first shown.
    const std::string broken = path("broken.jpg");
    std::ofstream(broken, std::ios::binary) << std::string("\xFF\xD8\xFF\xE0", 4) << std::string(64, '\0');
    std::vector<std::string> bad = {missing, folder, text, empty, broken};
    std::string unreadable;
    if (::geteuid() != 0) {  // root reads every file
        unreadable = picture("locked.png", 10, 10, cv::Scalar(0, 0, 0));
        ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
        bad.push_back(unreadable);
    }
    VirtualCameraConfig c;
    c.pictureFiles = bad;
    // The good picture goes to index 2, so there are bad entries both before and after it. The
    // camera has to pass over both kinds in every round.
    c.pictureFiles.insert(c.pictureFiles.begin() + 2, good);
    VirtualCamera::configure({c});

    // Capturing starts before the open, because some entries are reported when the camera opens
    // and others when their turn comes.
    testing::internal::CaptureStderr();
    auto dev = open();
    ASSERT_TRUE(dev);
    RecordingSink sink;
    ASSERT_EQ(dev->start(&sink), kOk);
    // Six pushes with one usable picture. A bad entry must not cost a frame, so each push succeeds
    // and shows red.
    for (int n = 0; n < 6; ++n) {
        ASSERT_TRUE(VirtualCamera::pushFrame(0)) << n;
        const cv::Vec3b px = topDown(sink.last, 640, 480).at<cv::Vec3b>(240, 320);
        EXPECT_EQ(px, cv::Vec3b(0, 0, 255)) << n;  // only the good picture is left to show
    }
    dev->stop();
    auto again = open();  // a second open names nothing again
    ASSERT_TRUE(again);
    const std::string err = testing::internal::GetCapturedStderr();
    // The quotes tie the hit to a complete path. A count of 1 rules out both a bad file passed
    // over in silence and one reported again in a later round or by the second open.
    for (const auto& b : bad) EXPECT_EQ(occurrences(err, "\"" + b + "\""), 1u) << b << "\n" << err;
    // Searched without quotes, so that any mention of the good file at all would be found.
    EXPECT_EQ(occurrences(err, good), 0u) << err;
    EXPECT_NE(err.find("\"" + missing + "\" skipped: No such file"), std::string::npos) << err;
    EXPECT_NE(err.find("\"" + folder + "\" skipped: not a file"), std::string::npos) << err;
    EXPECT_NE(err.find("\"" + text + "\" skipped: not a picture"), std::string::npos) << err;
    EXPECT_NE(err.find("\"" + broken + "\" skipped: cannot be decoded"), std::string::npos) << err;
    if (!unreadable.empty()) {
        EXPECT_NE(err.find("\"" + unreadable + "\" skipped: Permission denied"), std::string::npos) << err;
    }
}

TEST_F(PicturesTest, NoPictureLoadsSoOpeningFailsWithTheReason)
{
    const std::string text = path("notes.png");
    std::ofstream(text) << "hello\n";
    VirtualCameraConfig c;
    c.pictureFiles = {path("gone.png"), text};
    VirtualCamera::configure({c});
    testing::internal::CaptureStderr();
    std::string why;
    // The two ways of opening must both fail: through FrameSource, which hands over the reason as
    // text, and through the backend, which returns null.
    EXPECT_FALSE(FrameSource::open("virtual:0", 640, 480, &why));
    EXPECT_FALSE(open());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(why.find("none of the 2 picture(s) given can be shown"), std::string::npos) << why;
    // FrameSource may put words of its own in front, so the comparison begins at "virtual
    // camera:", from where its text must equal the one kept by the camera.
    EXPECT_EQ(VirtualCamera::openFailure(0), why.substr(why.find("virtual camera:")));
    // Two attempts were made, yet the summary and each file name appear in the log once.
    EXPECT_EQ(occurrences(err, "none of the 2 picture(s)"), 1u) << err;
    EXPECT_EQ(occurrences(err, "gone.png"), 1u) << err;
    EXPECT_EQ(occurrences(err, "notes.png"), 1u) << err;
}

TEST_F(PicturesTest, PicturesAreDecodedWhenFirstShownAndHeldAtTheFittedSize)
{
    std::vector<std::string> files;
    for (int i = 0; i < 6; ++i) {
        const std::string p = path(("photo" + std::to_string(i) + ".jpg").c_str());
        // 1600x1200 has the shape of the frame and fills it after scaling by 0.4. The disc at
        // (800, 600) then has its centre at (320, 240), the pixel read further down.
        cv::Mat photo(1200, 1600, CV_8UC3, cv::Scalar(30 * i, 100, 200 - 30 * i));
        cv::circle(photo, {800, 600}, 300, cv::Scalar(255, 255, 255), cv::FILLED);
        ASSERT_TRUE(cv::imwrite(p, photo));
        files.push_back(p);
    }
    // At three times as wide as high this one cannot fill the frame: 600 * 640 / 1800 is 213.3,
    // hence the held size of 640x213.
    files.push_back(picture("wide.png", 1800, 600, cv::Scalar(1, 2, 3)));
    VirtualCameraConfig c;
    c.pictureFiles = files;
    VirtualCamera::configure({c});
    auto dev = open(640, 480);
    ASSERT_TRUE(dev);
    EXPECT_EQ(VirtualCamera::pictureStats(0).decodes, 0);  // opening checks headers only
    RecordingSink sink;
    ASSERT_EQ(dev->start(&sink), kOk);
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    VirtualPictureStats st = VirtualCamera::pictureStats(0);
    EXPECT_EQ(st.decodes, 1);
    ASSERT_EQ(st.heldSizes.size(), 1u);
    EXPECT_EQ(st.heldSizes[0], (std::pair<int, int>{640, 480}));
    // The white disc of the first photo in the middle of the frame.
    EXPECT_GT(topDown(sink.last, 640, 480).at<cv::Vec3b>(240, 320)[1], 240);

    // With seven files and one frame already pushed, n runs from 1 to 13 and completes two rounds.
    // The wide picture appears at n = 6 and n = 13.
    for (int n = 1; n < 2 * int(files.size()); ++n) {
        ASSERT_TRUE(VirtualCamera::pushFrame(0));
        // The wide picture after a photo that filled the frame: desk above
        // and below it, nothing left of the photo.
        if (n % int(files.size()) == int(files.size()) - 1) {
            // The picture takes 213 rows around the middle, roughly 133 to 346, so rows 10 and 470
            // must show bare desk.
            const cv::Mat shown = topDown(sink.last, 640, 480);
            EXPECT_EQ(shown.at<cv::Vec3b>(10, 320), kDesk) << n;
            EXPECT_EQ(shown.at<cv::Vec3b>(470, 20), kDesk) << n;
            EXPECT_EQ(shown.at<cv::Vec3b>(240, 320), cv::Vec3b(1, 2, 3)) << n;
        }
    }
    st = VirtualCamera::pictureStats(0);
    // Fourteen frames have been shown but just seven decodes made, so the second round came from
    // the held pictures.
    EXPECT_EQ(st.decodes, int(files.size()));  // each once, then held
    ASSERT_EQ(st.heldSizes.size(), files.size());
    for (size_t i = 0; i + 1 < files.size(); ++i) EXPECT_EQ(st.heldSizes[i], (std::pair<int, int>{640, 480}));
    EXPECT_EQ(st.heldSizes.back(), (std::pair<int, int>{640, 213}));

    // Another delivery size: the held pictures are dropped and refitted when shown.
    VirtualCamera::setDeliverySize(0, 320, 240);
    // The fifteenth frame is the first photo again. It is decoded a second time for 320x240, which
    // brings the count to 8, and it is the one picture held at the new size.
    ASSERT_TRUE(VirtualCamera::pushFrame(0));
    st = VirtualCamera::pictureStats(0);
    EXPECT_EQ(st.decodes, int(files.size()) + 1);
    ASSERT_EQ(st.heldSizes.size(), 1u);
    EXPECT_EQ(st.heldSizes[0], (std::pair<int, int>{320, 240}));
}

// Pictures whose header claims more than a camera picture can have are
// skipped with the reason before anything is decoded; what OpenCV alone reads
// and refuses (it throws) is skipped too. Only the good picture is shown.
TEST_F(PicturesTest, PictureBombsAreSkippedWithTheReason)
{
    // Writes the bytes unchanged under that name in the temporary directory and returns the full
    // path. The stream is a temporary, so the file is closed before the path is used.
    const auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
        const std::string p = path(name);
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p;
    };
    const std::vector<uint8_t> png60k = pictureClaiming("png", 60000, 60000);
    const std::vector<uint8_t> jpg60k = pictureClaiming("jpg", 60000, 60000);
    // An empty result would make a file that is skipped for another reason, and the size check
    // would go untested.
    ASSERT_FALSE(jpg60k.empty());
    // The files stay under 2 KB although their headers claim 3.6 billion pixels, more than 10 GB
    // at three bytes each. The file size therefore gives no hint, and the claimed dimensions have
    // to be checked.
    ASSERT_LT(png60k.size(), 2048u);
    ASSERT_LT(jpg60k.size(), 2048u);
    const std::string bombs[] = {write("bomb.png", png60k), write("bomb.jpg", jpg60k),
                                 write("big.png", pictureClaiming("png", 20000, 20000))};
    // Sun raster, which only OpenCV reads: magic, width, height, depth, length, type, no colour map.
    std::vector<uint8_t> raster;
    // The loop writes each value with its highest byte first, shifting by 24, 16, 8 and 0: the
    // magic number goes out as 59 A6 6A 95.
    for (uint32_t v : {0x59A66A95u, 60000u, 60000u, 24u, 0u, 1u, 0u, 0u})
        for (int i = 0; i < 4; ++i) raster.push_back(uint8_t(v >> (24 - 8 * i)));
    raster.resize(raster.size() + 64, 0x80);
    const std::string sun = write("bomb.ras", raster);
    const std::string good = picture("good.png", 40, 30, cv::Scalar(0, 0, 255));
    VirtualCameraConfig c;
    // Three unusable files stand before the good one, so even the first push has to get past them,
    // and one follows it.
    c.pictureFiles = {bombs[0], bombs[1], sun, good, bombs[2]};
    VirtualCamera::configure({c});

    testing::internal::CaptureStderr();
    auto dev = open();
    ASSERT_TRUE(dev);
    RecordingSink sink;
    ASSERT_EQ(dev->start(&sink), kOk);
    // One usable picture is left, so each of the four frames has its red in the middle.
    for (int n = 0; n < 4; ++n) {
        ASSERT_TRUE(VirtualCamera::pushFrame(0)) << n;
        EXPECT_EQ(topDown(sink.last, 640, 480).at<cv::Vec3b>(240, 320), cv::Vec3b(0, 0, 255)) << n;
    }
    dev->stop();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("\"" + bombs[0] + "\" skipped: 60000x60000 pixels is more than"), std::string::npos) << err;
    EXPECT_NE(err.find("\"" + bombs[1] + "\" skipped: 60000x60000 pixels is more than"), std::string::npos) << err;
    EXPECT_NE(err.find("\"" + bombs[2] + "\" skipped: 20000x20000 pixels is more than"), std::string::npos) << err;
    // The raster's size is not caught by the header check that names the pixel count. It fails in
    // decoding, hence the different reason.
    EXPECT_NE(err.find("\"" + sun + "\" skipped: cannot be decoded"), std::string::npos) << err;
}
