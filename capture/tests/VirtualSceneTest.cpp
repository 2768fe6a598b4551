/*
 * Checks the simulated desk scene: parsing its settings, computing where page and hand are in a
 * given frame, drawing them, and playing the scene through the camera. The geometry depends on the
 * scene, angle, frame size and frame number alone, so a test can ask for any frame directly and
 * compare it with a recorded one. Pictures are checked against separate means: contours found by
 * OpenCV, a second hand renderer, or frames assembled step by step. The camera tests set the scene
 * variable first and then reset the camera, which is when it is read.
 */
#include "TestFrames.h"
#include "TestSinks.h"
#include "VirtualPage.h"
#include "VirtualSceneRender.h"
#include "capture/Errors.h"
#include "capture/FrameSource.h"
#include "capture/Subtypes.h"
#include "capture/VirtualCamera.h"
#include "capture/VirtualScene.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <fstream>

using namespace capture;

namespace {

// Both the camera and the environment belong to the process, so this fixture restores the two of
// them after a test.
class SceneCameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VirtualCamera::resetToDefault();
        VirtualCamera::setDeterministic(true);
    }
    void TearDown() override
    {
        // The variable must go before the reset: resetToDefault takes the scene from it, so in the
        // other order the scene would carry over into the next test.
        unsetenv("SUITE_CAMERA_SCENE");
        VirtualCamera::resetToDefault();
    }
    // Starts camera 0 at this size.
    std::unique_ptr<CaptureDevice> start(RecordingSink& sink, int w = 640, int h = 480)
    {
        DeviceEntry e;
        e.node = VirtualCamera::node(0);
        int err = 0;
        auto dev = VirtualCamera::backend()->open(e, &err);
        // A null device is returned before any use of it, and the callers check the pointer
        // themselves.
        if (!dev) return dev;
        EXPECT_EQ(dev->setFormat({subtype::MJPG, w, h, -1}), kOk);
        // The device keeps delivering to this sink, so the sink has to outlive it. The tests
        // declare the sink before the device, which makes it the later one to be destroyed.
        EXPECT_EQ(dev->start(&sink), kOk);
        return dev;
    }
};

// Length of the straight line between two corners, whatever the slope of the edge.
double distance(const std::array<double, 2>& a, const std::array<double, 2>& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

// The outline of the bright page, found independently of the renderer.
std::vector<cv::Point> brightQuad(const cv::Mat& bgr)
{
    // The page is told from the desk by brightness alone, with 150 as the dividing grey level.
    // This works for dark desks; a white desk would join the page in one bright area.
    cv::Mat grey, mask;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    cv::threshold(grey, mask, 150, 255, cv::THRESH_BINARY);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    // Nothing bright gives an empty result, which the camera test uses to show that the desk is
    // bare. It also keeps max_element from being dereferenced on an empty list.
    if (contours.empty()) return {};
    auto biggest = *std::max_element(contours.begin(), contours.end(), [](const auto& a, const auto& b) {
        return cv::contourArea(a) < cv::contourArea(b);
    });
    std::vector<cv::Point> quad;
    // A tolerance of 4 pixels flattens the steps of slanted edges, so a fully visible page comes
    // down to four points.
    cv::approxPolyDP(biggest, quad, 4.0, true);
    return quad;
}

// Matches a corner with the closest point because the outline may begin at any corner. With an
// empty quad the result stays at 1e9 and fails any limit the tests use.
double nearest(const std::vector<cv::Point>& quad, const std::array<double, 2>& k)
{
    double best = 1e9;
    for (const auto& q : quad) best = std::min(best, std::hypot(q.x - k[0], q.y - k[1]));
    return best;
}

}  // namespace

TEST(VirtualSceneDefaults, DefaultSceneIsTheFormerPageExactly)
{
    // The sizes take in a width not divisible by four and a frame higher than it is wide, where a
    // mix-up of rows and columns would show.
    for (auto [w, h] : {std::pair{640, 480}, {1280, 720}, {162, 120}, {600, 1000}}) {
        const cv::Mat before = renderVirtualPage(w, h, 4.0);
        const cv::Mat now = renderVirtualScene(VirtualScene{}, 4.0, w, h, 0);
        EXPECT_EQ(cv::norm(before, now, cv::NORM_INF), 0.0) << w << "x" << h;
        // Frame 123 instead of 0: a default scene does not move, so its corners must be the same
        // at any frame number, down to the last bit.
        const VirtualScenePage p = virtualScenePage(VirtualScene{}, 4.0, w, h, 123);
        const auto old = virtualPageCorners(w, h, 4.0);
        ASSERT_TRUE(p.present);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(p.corners[i][0], old[i].x);
            EXPECT_EQ(p.corners[i][1], old[i].y);
        }
    }
}

TEST_F(SceneCameraTest, DefaultCameraFrameIsPagePlusFrameNumber)
{
    RecordingSink sink;
    auto dev = start(sink);
    ASSERT_TRUE(dev);
    for (long n = 0; n < 2; ++n) {
        ASSERT_TRUE(VirtualCamera::pushFrame(0));
        // The expected frame is built from the two separate drawing functions, so page, number and
        // the order in which they are drawn are all checked.
        cv::Mat expected = renderVirtualPage(640, 480, 4.0);
        stampFrameNumber(expected, n);
        EXPECT_EQ(cv::norm(topDown(sink.last, 640, 480), expected, cv::NORM_INF), 0.0) << n;
        const VirtualFrameRecord r = VirtualCamera::lastFrame(0);
        EXPECT_EQ(r.number, n);
        EXPECT_TRUE(r.pagePresent);
        // -1 stands for a frame that shows the scene and no picture file.
        EXPECT_EQ(r.picture, -1);
        EXPECT_EQ(r.corners, VirtualCamera::pageCorners(640, 480));
    }
}

TEST(VirtualSceneParse, GoodSettingsAreRead)
{
    VirtualScene s;
    std::string err;
    // Line breaks and semicolons both separate settings, blanks around them are ignored, and DESK
    // = Wood shows that case does not matter. The # in the colour value follows an equals sign and
    // so starts no comment.
    ASSERT_TRUE(parseVirtualScene("[scene]\n# a pile\npage_height = 0.6 ; angle=-7.5\n"
                                  "DESK = Wood\ndesk_colour=#10a0Ff\npile=3;page_frames=5;away_frames=2\n"
                                  "settle_frames=2\nnoise=3\nlighting=0.4\nframe_counter=off\nseed=42\n"
                                  "perspective=0.05;perspective_side=-0.02;drift_x=0.001;spin=0.5;shake=0.01",
                                  s, &err))
        << err;
    EXPECT_EQ(s.pageHeight, 0.6);
    // The angle is optional. Left unset, the camera's own angle applies, so it has to be present
    // here before it is read.
    ASSERT_TRUE(s.angle.has_value());
    EXPECT_EQ(*s.angle, -7.5);
    EXPECT_EQ(s.desk, DeskKind::Wood);
    EXPECT_EQ(virtualDeskColour(s), (std::array<uint8_t, 3>{0x10, 0xa0, 0xff}));
    EXPECT_EQ(s.pile, 3);
    EXPECT_EQ(s.pageFrames, 5);
    EXPECT_EQ(s.awayFrames, 2);
    EXPECT_EQ(s.settleFrames, 2);
    EXPECT_EQ(s.noise, 3.0);
    EXPECT_EQ(s.lighting, 0.4);
    EXPECT_FALSE(s.frameCounter);
    EXPECT_EQ(s.seed, 42u);
    EXPECT_EQ(s.perspective, 0.05);
    EXPECT_EQ(s.perspectiveSide, -0.02);
    EXPECT_EQ(s.driftX, 0.001);
    EXPECT_EQ(s.spin, 0.5);
    EXPECT_EQ(s.shake, 0.01);
    // Several settings in this text change the picture over time, such as the pile, the drift and
    // the noise; a default scene has none of these.
    EXPECT_FALSE(s.isStatic());
    EXPECT_TRUE(VirtualScene{}.isStatic());
}

TEST(VirtualSceneParse, BadSettingsAreNamedAndChangeNothing)
{
    const struct {
        const char* text;
        const char* named;
    } cases[] = {
        {"colour=red", "unknown key \"colour\""},
        {"page_height=big", "page_height \"big\": not a number"},
        {"page_height=0.5x", "not a number"},
        {"page_height=3", "outside"},
        {"angle=200", "outside -180 to 180"},
        {"pile=1.5", "not a whole number"},
        {"pile=-1", "outside"},
        {"page_frames=0", "outside"},
        {"desk=marble", "not one of plain, wood, pattern, white"},
        {"desk_colour=#12345", "#RRGGBB"},
        {"desk_colour=#12345g", "#RRGGBB"},
        {"frame_counter=maybe", "not on or off"},
        {"noise=nan", "not a number"},
        {"just words", "is not key=value"},
        {"page_frames=3;settle_frames=4", "settle_frames is longer than page_frames"},
        {"angle=1\nseed=x", "line 2: seed"},
    };
    for (const auto& c : cases) {
        VirtualScene s;
        // A value that is neither the default nor the 7 in the text, so that taking over a setting
        // and resetting the scene would both be noticed.
        s.noise = 1.5;
        std::string err;
        EXPECT_FALSE(parseVirtualScene(std::string("noise=7;") + c.text, s, &err)) << c.text;
        EXPECT_NE(err.find(c.named), std::string::npos) << c.text << " -> " << err;
        EXPECT_EQ(s.noise, 1.5) << c.text;  // nothing taken over
    }
    VirtualScene s;
    std::string err;
    EXPECT_FALSE(parseVirtualScene("a=1;b=2", s, &err));
    EXPECT_NE(err.find("\"a\""), std::string::npos);
    EXPECT_NE(err.find("\"b\""), std::string::npos);  // every fault, not just the first
}

TEST(VirtualSceneParse, FileOrInlineSettings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("scene.ini").toStdString();
    // Written with CR LF line ends, which must not become part of a value.
    std::ofstream(path) << "[scene]\r\ndesk = white\r\nnoise = 2 # grain\r\n";
    VirtualScene s;
    std::string err;
    EXPECT_FALSE(loadVirtualScene(path, s, &err));  // '#' only starts a comment at the start of an item
    EXPECT_NE(err.find(path), std::string::npos);
    // Opening the file again empties it first. The stream is a temporary that is closed at the end
    // of this statement, so the text is on disk before it is loaded.
    std::ofstream(path) << "[scene]\r\ndesk = white\r\n# grain\r\nnoise = 2\r\n";
    ASSERT_TRUE(loadVirtualScene(path, s, &err)) << err;
    EXPECT_EQ(s.desk, DeskKind::White);
    EXPECT_EQ(s.noise, 2.0);
    // The same argument takes a path or the settings themselves; here no such file is needed.
    ASSERT_TRUE(loadVirtualScene("desk=pattern", s, &err));
    EXPECT_EQ(s.desk, DeskKind::Pattern);
    EXPECT_FALSE(loadVirtualScene(dir.filePath("missing.ini").toStdString(), s, &err));
    EXPECT_NE(err.find("missing.ini"), std::string::npos);
    EXPECT_FALSE(loadVirtualScene(dir.path().toStdString(), s, &err));  // a folder
}

TEST(VirtualSceneGeometry, PerspectiveAngleAndMotion)
{
    VirtualScene s;
    // Without a turn the edge lengths can be read straight from differences in x and y.
    s.angle = 0.0;
    s.perspective = 0.1;
    s.perspectiveSide = 0.2;
    auto p = virtualScenePage(s, 4.0, 800, 600, 0);
    // Unturned: edge spans along the axes.
    const double top = p.corners[1][0] - p.corners[0][0], bottom = p.corners[2][0] - p.corners[3][0];
    const double left = p.corners[3][1] - p.corners[0][1], right = p.corners[2][1] - p.corners[1][1];
    // A perspective of 0.1 makes the top 1 - 0.1 = 0.9 times as long as the bottom, and the side
    // value of 0.2 makes the left 0.8 times the right.
    EXPECT_NEAR(top / bottom, 0.9, 1e-9);
    EXPECT_NEAR(left / right, 0.8, 1e-9);
    EXPECT_NEAR(right, 480.0, 1e-9);  // 0.8 of the height
    // The longest edges keep the full size: 480 high on the right, and 480 / 1.414, about 339.5,
    // wide at the bottom.
    EXPECT_NEAR(bottom, 480.0 / 1.414, 1e-9);
    EXPECT_NEAR(p.corners[0][0] + p.corners[1][0], 800.0, 1e-9);  // centred
    // As left and right differ in height, top or bottom must slope, so their true lengths have a
    // ratio just near 0.9. Hence the wider tolerance.
    EXPECT_NEAR(distance(p.corners[0], p.corners[1]) / distance(p.corners[3], p.corners[2]), 0.9, 0.01);

    VirtualScene m;
    m.driftX = 0.01;
    m.spin = 1.0;
    const auto a = virtualScenePage(m, 4.0, 800, 600, 0), b = virtualScenePage(m, 4.0, 800, 600, 10);
    // The mean of the four corners. A turn about the middle of the page leaves it where it is, so
    // drift can be measured apart from spin.
    auto centre = [](const VirtualScenePage& q, int i) {
        return (q.corners[0][size_t(i)] + q.corners[1][size_t(i)] + q.corners[2][size_t(i)] + q.corners[3][size_t(i)]) / 4;
    };
    // Drift is a share of the frame width for each frame: 0.01 * 800 * 10 = 80 pixels.
    EXPECT_NEAR(centre(b, 0) - centre(a, 0), 80.0, 1e-9);
    EXPECT_NEAR(centre(b, 1), centre(a, 1), 1e-9);
    const double turnA = std::atan2(a.corners[1][1] - a.corners[0][1], a.corners[1][0] - a.corners[0][0]);
    const double turnB = std::atan2(b.corners[1][1] - b.corners[0][1], b.corners[1][0] - b.corners[0][0]);
    // Spin is in degrees per frame, so ten frames at 1.0 turn the top edge from 4 to 14 degrees.
    EXPECT_NEAR((turnB - turnA) * 180 / M_PI, 10.0, 1e-9);
    EXPECT_NEAR(turnA * 180 / M_PI, 4.0, 1e-9);  // the camera's angle when the scene sets none

    VirtualScene shaky;
    shaky.shake = 0.02;
    const auto s1 = virtualScenePage(shaky, 4.0, 800, 600, 5), s2 = virtualScenePage(shaky, 4.0, 800, 600, 5);
    const auto s3 = virtualScenePage(shaky, 4.0, 800, 600, 6);
    // Shake looks random but follows from seed and frame number, so asking twice for frame 5 gives
    // the same corners. This is what allows recorded frames to be checked afterwards.
    EXPECT_EQ(s1.corners, s2.corners);
    EXPECT_NE(s1.corners, s3.corners);
    // The shift is limited to 0.02 of the width, 16 pixels, to either side of the middle at 400.
    EXPECT_LE(std::abs(centre(s1, 0) - 400), 16.0 + 1e-9);
    shaky.seed = 2;
    EXPECT_NE(virtualScenePage(shaky, 4.0, 800, 600, 5).corners, s1.corners);
}

// Each page takes pageFrames + awayFrames = 6 frames. Frame 8, for example, is 8 / 6 = page 1 and
// step 2 of it, so the page is there; from frame 12 on both pages are used up.
TEST(VirtualSceneGeometry, PileLaysPagesTakesThemAwayAndEndsBare)
{
    VirtualScene s;
    s.pile = 2;
    s.pageFrames = 4;
    s.awayFrames = 2;
    s.settleFrames = 2;
    // frame: 0 1 2 3 | 4 5 | 6 7 8 9 | 10 11 | 12...
    const bool present[] = {true, true, true, true, false, false, true, true, true, true, false, false, false, false};
    // Holds just ten entries because the last page ends at frame 9. Reading it is safe solely
    // inside the check for a present page.
    const int page[] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
    for (long n = 0; n < 14; ++n) {
        const auto p = virtualScenePage(s, 4.0, 640, 480, n);
        EXPECT_EQ(p.present, present[n]) << n;
        if (p.present) {
            EXPECT_EQ(p.page, page[n]) << n;
        }
    }
    // Sliding in from below, then still.
    const auto f0 = virtualScenePage(s, 4.0, 640, 480, 0), f1 = virtualScenePage(s, 4.0, 640, 480, 1);
    const auto f2 = virtualScenePage(s, 4.0, 640, 480, 2), f3 = virtualScenePage(s, 4.0, 640, 480, 3);
    // The page starts a full frame height below its place and covers an equal part in each of the
    // two settling frames: 480, then 240, then 0 pixels to go.
    EXPECT_NEAR(f0.corners[0][1] - f2.corners[0][1], 480.0, 1e-9);
    EXPECT_NEAR(f1.corners[0][1] - f2.corners[0][1], 240.0, 1e-9);
    EXPECT_EQ(f2.corners, f3.corners);
    // The second page lies elsewhere, within the offsets.
    const auto g = virtualScenePage(s, 4.0, 640, 480, 8);
    // Frame 8 is the third frame of page 1, already settled, so the difference is due to the
    // page's place and not to the sliding.
    EXPECT_NE(g.corners, f2.corners);
    // Both pages may be shifted by up to 0.02 of the width and turned by up to 4 degrees, in
    // opposite directions. That allows 25.6 pixels for the shifts and about 53.6 for the turns,
    // some 79 in all.
    EXPECT_LE(std::abs(g.corners[0][0] - f2.corners[0][0]), 2 * 0.02 * 640 + 2 * 0.8 * 480 * std::sin(4 * M_PI / 180));
}

TEST(VirtualSceneRendering, TrueCornersMatchThePicture)
{
    VirtualScene s;
    s.angle = -9.0;
    s.perspective = 0.08;
    s.pageX = 0.42;
    s.pageY = 0.55;
    s.pageHeight = 0.7;
    s.driftY = -0.002;
    // The white desk is left out: it is brighter than the threshold in brightQuad, so the page
    // outline could not be separated from it.
    for (DeskKind desk : {DeskKind::Plain, DeskKind::Wood, DeskKind::Pattern}) {
        s.desk = desk;
        // Frame 7 is used so that the drift has moved the page. A renderer that ignored the frame
        // number would draw it away from the computed corners.
        const cv::Mat img = renderVirtualScene(s, 4.0, 1280, 720, 7);
        const auto p = virtualScenePage(s, 4.0, 1280, 720, 7);
        const auto quad = brightQuad(img);
        ASSERT_EQ(quad.size(), 4u) << int(desk);
        for (const auto& k : p.corners) EXPECT_LT(nearest(quad, k), 3.0) << int(desk);
    }
}

TEST(VirtualSceneRendering, DesksLightAndNoise)
{
    // Gives the mean and the spread of the grey levels on a desk without a page. The spread tells
    // a flat desk from one with grain or pattern, the mean a dark one from a white one.
    auto deskStats = [](DeskKind kind) {
        VirtualScene s;
        s.desk = kind;
        const cv::Mat desk = renderVirtualDesk(s, 640, 480);
        cv::Mat grey;
        cv::cvtColor(desk, grey, cv::COLOR_BGR2GRAY);
        cv::Scalar mean, dev;
        cv::meanStdDev(grey(cv::Rect(0, 0, 640, 40)), mean, dev);  // a band: no vertical gradient inside
        return std::pair{mean[0], dev[0]};
    };
    const auto plain = deskStats(DeskKind::Plain), wood = deskStats(DeskKind::Wood);
    const auto pattern = deskStats(DeskKind::Pattern), white = deskStats(DeskKind::White);
    EXPECT_LT(plain.second, 1.5);
    EXPECT_GT(wood.second, 6.0);
    EXPECT_GT(pattern.second, 10.0);
    EXPECT_GT(white.first, 215.0);
    EXPECT_LT(plain.first, 90.0);

    VirtualScene lit;
    // The light stands at the top left pixel, so the loss grows towards the bottom right and is
    // greatest there.
    lit.lighting = 0.5;
    lit.lightX = 0.0;
    lit.lightY = 0.0;
    lit.frameCounter = false;
    const cv::Mat even = renderVirtualScene(VirtualScene{}, 4.0, 640, 480, 0);
    const cv::Mat uneven = renderVirtualScene(lit, 4.0, 640, 480, 0);
    // The light point keeps its level; the far corner loses half; a point between by distance squared.
    EXPECT_EQ(uneven.at<cv::Vec3b>(0, 0), even.at<cv::Vec3b>(0, 0));
    const cv::Vec3b far = uneven.at<cv::Vec3b>(479, 639), farEven = even.at<cv::Vec3b>(479, 639);
    // The loss is 0.5 times the squared distance over the squared frame diagonal. Here that is
    // 637762 / 640000, so the factor is about 0.502.
    EXPECT_NEAR(far[1], farEven[1] * (1 - 0.5 * (639.0 * 639 + 479.0 * 479) / (640.0 * 640 + 480.0 * 480)), 1.0);
    const cv::Vec3b mid = uneven.at<cv::Vec3b>(240, 320), midEven = even.at<cv::Vec3b>(240, 320);
    // Halfway along both sides is half the distance and so a quarter of its square: 1 - 0.5 * 0.25
    // leaves 0.875 of the brightness.
    EXPECT_NEAR(mid[1], midEven[1] * (1 - 0.5 * 0.25), 1.0);

    cv::Mat a = even.clone(), b = even.clone(), c = even.clone();
    // Noise is added in place, hence the clones. a and b share level, seed and frame number, while
    // c differs in the frame number alone.
    addSensorNoise(a, 4.0, 9, 3);
    addSensorNoise(b, 4.0, 9, 3);
    addSensorNoise(c, 4.0, 9, 4);
    EXPECT_EQ(cv::norm(a, b, cv::NORM_INF), 0.0);  // repeatable
    cv::Mat diff;
    const cv::Rect desk(0, 150, 100, 100);  // away from the page: no clipping at white
    // Converted to float because noise goes both ways and a difference in 8-bit values would cut
    // the negative half to 0.
    cv::Mat(a(desk)).convertTo(diff, CV_32F);
    cv::Mat cf;
    cv::Mat(even(desk)).convertTo(cf, CV_32F);
    cv::Scalar m, sd;
    // reshape(1) lays the three channels side by side, so the spread is taken over 100 * 100 * 3 =
    // 30000 values together.
    cv::meanStdDev(cv::Mat(diff - cf).reshape(1), m, sd);
    EXPECT_NEAR(sd[0], 4.0, 0.6);
    EXPECT_GT(cv::norm(a, c, cv::NORM_L1), 0.0);  // every frame has its own noise
}

namespace {

// The hand as it was first drawn, over the whole frame: the reference for
// the one drawn in its own box.
void referenceHand(cv::Mat& img, double x, double y, double size)
{
    // Palm, fingers and arm go into one coverage mask, so overlapping parts do not add up. The
    // casts to int are part of the reference: rounding in another way would move edges by a pixel
    // and break the exact comparison.
    cv::Mat mask(img.size(), CV_8UC1, cv::Scalar(0));
    const cv::Point palm{int(x), int(y)};
    cv::ellipse(mask, palm, cv::Size(int(size * 0.5), int(size * 0.36)), 10, 0, 360, cv::Scalar(255), cv::FILLED,
                cv::LINE_AA);
    // Four fingers at -0.36, -0.12, 0.12 and 0.36 of the size from the palm's centre, which lies
    // 0.42 of the size lower.
    for (int f = 0; f < 4; ++f)
        cv::ellipse(mask, cv::Point(int(x - size * 0.36 + f * size * 0.24), int(y - size * 0.42)),
                    cv::Size(int(size * 0.09), int(size * 0.26)), 0, 0, 360, cv::Scalar(255), cv::FILLED, cv::LINE_AA);
    // The arm widens towards its lower end, which lies 20 rows below the picture, so that its edge
    // never shows in the frame.
    const cv::Point arm[4] = {cv::Point(int(x - size * 0.38), palm.y), cv::Point(int(x + size * 0.38), palm.y),
                              cv::Point(int(x + size * 0.55), img.rows + 20), cv::Point(int(x - size * 0.25), img.rows + 20)};
    cv::fillConvexPoly(mask, arm, 4, cv::Scalar(255), cv::LINE_AA);
    cv::Mat shadow;
    // Moves the mask right by 0.16 and down by 0.12 of the size; for a size of 100 the shadow
    // falls 16 and 12 pixels away.
    const cv::Mat shift = (cv::Mat_<double>(2, 3) << 1, 0, size * 0.16, 0, 1, size * 0.12);
    cv::warpAffine(mask, shadow, shift, mask.size());
    // GaussianBlur needs an odd kernel, and | 1 makes it so: size 240 gives 60 and then 61. A size
    // of 4 would give 1 and is raised to 3.
    const int k = std::max(3, int(size * 0.25) | 1);
    cv::GaussianBlur(shadow, shadow, cv::Size(k, k), 0);
    for (int row = 0; row < img.rows; ++row) {
        auto* p = img.ptr<cv::Vec3b>(row);
        const uchar* sh = shadow.ptr<uchar>(row);
        const uchar* m = mask.ptr<uchar>(row);
        for (int col = 0; col < img.cols; ++col) {
            // The shadow takes away at most 42 percent, and a is the share of the pixel covered by
            // the hand. Full shadow without the hand turns 100 into 58; full cover gives plain
            // skin colour whatever lies beneath.
            const double dark = 1.0 - 0.42 * sh[col] / 255.0, a = m[col] / 255.0;
            for (int c = 0; c < 3; ++c) {
                // Skin colour in BGR order, so red is the strongest with 204.
                const double skin = c == 0 ? 124 : c == 1 ? 152 : 204;
                p[col][c] = cv::saturate_cast<uint8_t>(p[col][c] * dark * (1 - a) + skin * a);
            }
        }
    }
}

}  // namespace

TEST(VirtualSceneRendering, HandInItsBoxEqualsTheHandOverTheWholeFrame)
{
    VirtualScene s;
    s.desk = DeskKind::Wood;
    const cv::Mat desk = renderVirtualDesk(s, 960, 720);
    // Middle, every edge, a corner, beyond the frame, a tiny and a huge hand.
    const struct {
        // The palm's centre in pixels, which may lie outside the picture, and the size that scales
        // all parts.
        double x, y, size;
    } hands[] = {{480.3, 400.7, 240}, {10, 300, 260},   {950, 300, 260}, {480, 15, 300},  {480, 710, 200},
                 {5, 5, 320},         {-200, 360, 240}, {1200, 360, 240}, {480, -300, 240}, {480, 360, 4},
                 {480, 360, 1500}};
    for (const auto& h : hands) {
        cv::Mat fast = desk.clone(), slow = desk.clone();
        drawVirtualHand(fast, h.x, h.y, h.size);
        referenceHand(slow, h.x, h.y, h.size);
        // The largest difference must be 0, so a box that cuts off any part of the blurred shadow
        // or handles the picture's edge differently fails here.
        EXPECT_EQ(cv::norm(fast, slow, cv::NORM_INF), 0.0) << h.x << "," << h.y << " size " << h.size;
    }
}

TEST(VirtualSceneRendering, SensorNoiseIsNewInEveryFrame)
{
    // Middle grey is more than 12 times the strongest level used here away from both 0 and 255, so
    // clipping does not distort the statistics.
    const cv::Mat grey(240, 320, CV_8UC3, cv::Scalar(128, 128, 128));
    const double sigma = 3.0;
    std::vector<cv::Mat> frames;  // a crop of each, as float
    // Past the field's row and column spans, so their wrap is crossed.
    for (long n = 0; n < 140; ++n) {
        cv::Mat f = grey.clone();
        addSensorNoise(f, sigma, 5, n);
        cv::Mat one;
        // Taking off 128 leaves the noise alone, so its mean must be near 0 and its spread near
        // sigma.
        f.convertTo(one, CV_32F, 1.0, -128.0);
        cv::Scalar mean, dev;
        cv::meanStdDev(one.reshape(1), mean, dev);
        EXPECT_NEAR(mean[0], 0.0, 0.1) << n;
        EXPECT_NEAR(dev[0], sigma, 0.15) << n;
        // The clone keeps 64x48 pixels for each frame. A plain crop would refer to the whole float
        // picture and hold all 140 of them in memory.
        frames.push_back(one(cv::Rect(100, 80, 64, 48)).clone());
    }
    // Against every earlier frame: the difference is as large as that of two
    // independent draws (sqrt 2 sigma), never a repeat.
    for (size_t n = 0; n < frames.size(); ++n)
        for (size_t m = 0; m < n; ++m) {
            cv::Scalar mean, dev;
            cv::meanStdDev(cv::Mat(frames[n] - frames[m]).reshape(1), mean, dev);
            // For independent noise the variances add up, so the spread is sqrt(2) * 3, about
            // 4.24. A repeated frame would give 0, and partly shared noise something in between.
            ASSERT_NEAR(dev[0], std::sqrt(2.0) * sigma, 0.3) << n << " against " << m;
        }
    // A new level or size gets noise of its own.
    cv::Mat strong = grey.clone();
    addSensorNoise(strong, 10.0, 5, 3);
    cv::Mat s32;
    strong.convertTo(s32, CV_32F, 1.0, -128.0);
    cv::Scalar mean, dev;
    cv::meanStdDev(s32.reshape(1), mean, dev);
    EXPECT_NEAR(dev[0], 10.0, 0.4);
    cv::Mat small(100, 90, CV_8UC3, cv::Scalar(128, 128, 128));
    addSensorNoise(small, sigma, 5, 3);
    small.convertTo(s32, CV_32F, 1.0, -128.0);
    cv::meanStdDev(s32.reshape(1), mean, dev);
    // The picture has just 100 * 90 * 3 = 27000 values against 230400 before, so the tolerance is
    // wider.
    EXPECT_NEAR(dev[0], sigma, 0.3);
}

// A moving scene drawn frame after frame into the same picture equals each
// frame drawn on its own from the desk up: nothing of one frame (the hand,
// the page) stays in the next, and the desk drawn once is never drawn on.
TEST(VirtualSceneRendering, FramesDrawnIntoOnePictureEqualFramesDrawnAlone)
{
    VirtualScene s;
    s.desk = DeskKind::Wood;
    s.pile = 3;
    s.pauseFrames = 4;
    s.hand = true;
    s.handFrames = 6;
    s.lighting = 0.3;
    s.frameCounter = false;
    // Starts empty and is then passed to each call with the former frame still in it, so whatever
    // the renderer fails to redraw stays visible.
    cv::Mat reused;
    int withHand = 0;
    for (long n = 0; n < 90; n += 3) {
        renderVirtualSceneInto(reused, s, 4.0, 640, 480, n);
        // Builds the frame in the order the renderer has to follow: desk, page, hand, then light.
        // The light comes last because it dims page and hand together with the desk.
        cv::Mat alone = renderVirtualDesk(s, 640, 480);
        const VirtualScenePage page = virtualScenePage(s, 4.0, 640, 480, n);
        if (page.present) {
            std::array<cv::Point2d, 4> k;
            for (size_t i = 0; i < 4; ++i) k[i] = {page.corners[i][0], page.corners[i][1]};
            drawVirtualPage(alone, k, page.page);
        }
        if (page.hand) {
            ++withHand;
            referenceHand(alone, page.handAt[0], page.handAt[1], page.handSize);
        }
        lightUnevenly(alone, s);
        ASSERT_EQ(cv::norm(reused, alone, cv::NORM_INF), 0.0) << "frame " << n;
    }
    // Makes sure the chosen frames include some with a hand; otherwise the comparison could pass
    // without having tested one.
    EXPECT_GT(withHand, 0);
}

TEST_F(SceneCameraTest, SceneVariableDrivesTheCameraAndItsRecords)
{
    // SetUp has already reset the camera without this variable, so a second reset is needed for
    // the scene to take effect.
    setenv("SUITE_CAMERA_SCENE", "pile=2;page_frames=2;away_frames=1;frame_counter=off;noise=2;seed=5;desk=wood", 1);
    VirtualCamera::resetToDefault();
    VirtualCamera::setDeterministic(true);
    RecordingSink sink;
    auto dev = start(sink, 800, 600);
    ASSERT_TRUE(dev);
    std::vector<cv::Mat> frames;
    for (long n = 0; n < 6; ++n) {
        ASSERT_TRUE(VirtualCamera::pushFrame(0));
        frames.push_back(topDown(sink.last, 800, 600));
        const VirtualFrameRecord r = VirtualCamera::lastFrame(0);
        const VirtualScenePage expected = VirtualCamera::scenePage(0, 800, 600, n);
        EXPECT_EQ(r.number, n);
        // Two frames with a page and one without make a cycle of three: frames 0, 1, 3 and 4 show
        // a page, frames 2 and 5 the bare desk.
        EXPECT_EQ(r.pagePresent, n != 2 && n != 5) << n;
        EXPECT_EQ(r.pagePresent, expected.present);
        if (r.pagePresent) {
            EXPECT_EQ(r.corners, expected.corners);
            EXPECT_EQ(r.page, n < 2 ? 0 : 1);
            const auto quad = brightQuad(frames.back());
            ASSERT_EQ(quad.size(), 4u) << n;
            for (const auto& k : r.corners) EXPECT_LT(nearest(quad, k), 4.0) << n;
        } else {
            // Neither the wood grain nor the noise may reach the threshold of 150, or the bare
            // desk would give an outline.
            EXPECT_TRUE(brightQuad(frames.back()).empty()) << n;
        }
    }
    cv::Mat grey;
    cv::cvtColor(frames[2], grey, cv::COLOR_BGR2GRAY);
    double brightest = 0;
    cv::minMaxLoc(grey, nullptr, &brightest);
    EXPECT_LT(brightest, 200);  // the page was taken away
    EXPECT_GT(cv::norm(frames[0], frames[1], cv::NORM_L1), 0.0);  // noise differs frame to frame
    // Frames 0 and 1 show the same page in the same place, so they differ by weak noise alone. A
    // page that had moved would give far larger differences along its edges.
    EXPECT_LT(cv::norm(frames[0], frames[1], cv::NORM_INF), 40.0);
}

// A program that opens the camera again (a watchdog, a change of mode) finds
// the desk as it left it: the scene goes on, it does not start the pile over.
TEST_F(SceneCameraTest, CameraOpenedAgainGoesOnWithItsScene)
{
    // A page cycle takes 3 + 1 = 4 frames: page 0 in frames 0 to 2, bare desk in 3, page 1 from 4
    // on.
    setenv("SUITE_CAMERA_SCENE", "pile=2;page_frames=3;away_frames=1;frame_counter=off;seed=5", 1);
    VirtualCamera::resetToDefault();
    VirtualCamera::setDeterministic(true);
    RecordingSink sink;
    long expectedNumber = 0;
    // Keeps expectedNumber by reference, so the count runs on across calls and across a reopening.
    // A fatal check in here leaves the lambda and not the test.
    auto pushAndCheck = [&](int count) {
        for (int i = 0; i < count; ++i, ++expectedNumber) {
            ASSERT_TRUE(VirtualCamera::pushFrame(0));
            const VirtualFrameRecord r = VirtualCamera::lastFrame(0);
            const VirtualScenePage expected = VirtualCamera::scenePage(0, 640, 480, expectedNumber);
            EXPECT_EQ(r.number, expectedNumber);
            EXPECT_EQ(r.pagePresent, expected.present) << expectedNumber;
            if (expected.present) {
                EXPECT_EQ(r.page, expected.page) << expectedNumber;
                EXPECT_EQ(r.corners, expected.corners) << expectedNumber;
            }
        }
    };
    auto dev = start(sink);
    ASSERT_TRUE(dev);
    pushAndCheck(2);
    dev->stop();
    dev.reset();
    dev = start(sink);  // a new handle, as a program reopening the camera has
    ASSERT_TRUE(dev);
    pushAndCheck(3);  // frames 2 to 4: the rest of page 0, the bare desk, page 1
    EXPECT_EQ(VirtualCamera::lastFrame(0).page, 1);
    // The count belongs to the camera and not to the handle: 2 frames before the reopening and 3
    // after it.
    EXPECT_EQ(VirtualCamera::framesDelivered(0), 5);
    // A second stream opened beside the first starts where the scene stands.
    RecordingSink other;
    DeviceEntry e;
    e.node = VirtualCamera::node(0);
    int err = 0;
    auto second = VirtualCamera::backend()->open(e, &err);
    ASSERT_TRUE(second);
    ASSERT_EQ(second->setFormat({subtype::MJPG, 640, 480, -1}), kOk);
    ASSERT_EQ(second->start(&other), kOk);
    ASSERT_TRUE(VirtualCamera::pushFrame(0));  // one frame to each stream
    // The one push served both streams, and the record shows 5, the number after the last frame,
    // 4. The second stream has not set the scene back to 0.
    EXPECT_EQ(VirtualCamera::lastFrame(0).number, 5);
    EXPECT_EQ(other.count, 1);
    second->stop();
    // A camera configured afresh starts its scene again.
    dev->stop();
    dev.reset();
    VirtualCamera::resetToDefault();
    VirtualCamera::setDeterministic(true);
    // The variable is still set, so the reset gives the same scene, this time from frame 0 on.
    expectedNumber = 0;
    dev = start(sink);
    ASSERT_TRUE(dev);
    pushAndCheck(1);
}

TEST_F(SceneCameraTest, BadSceneVariableMakesOpeningFailWithTheReason)
{
    setenv("SUITE_CAMERA_SCENE", "desk=marble", 1);
    VirtualCamera::resetToDefault();
    // Capturing begins after the reset, so the message looked for below must be written when the
    // camera is opened.
    testing::internal::CaptureStderr();
    std::string why;
    EXPECT_FALSE(FrameSource::open("virtual:0", 640, 480, &why));
    // The second attempt fails like the first and hands back the reason too, but must not write it
    // to stderr again.
    EXPECT_FALSE(FrameSource::open("virtual:0", 640, 480, &why));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(why.find("SUITE_CAMERA_SCENE"), std::string::npos) << why;
    EXPECT_NE(why.find("marble"), std::string::npos) << why;
    EXPECT_NE(err.find("marble"), std::string::npos) << err;
    // First and last hit are at the same place, so the word occurs a single time.
    EXPECT_EQ(err.find("marble"), err.rfind("marble"));  // once
}

// A hand lays each pile page: it holds the page still below its place for
// the pause, then puts it down and leaves; the hand is drawn in skin colour.
TEST(VirtualSceneGeometry, HandHoldsThePageForThePause) {
  // Frames 0 to 4 bring the page in, 5 to 14 are the pause, and in 15 to 18 the hand leaves.
  // Frames 6 and 14 therefore lie in the pause, 16 in the leaving, and 30 after it, with the page
  // lying alone. Offset and turn are set to 0 to keep the page straight and in its regular place.
  capture::VirtualScene s;
  std::string why;
  ASSERT_TRUE(capture::parseVirtualScene("pile=2;page_frames=60;away_frames=10;settle_frames=5;pause_frames=10;"
                                         "hand=on;hand_frames=4;pile_offset=0;pile_turn=0;angle=0",
                                         s, &why))
      << why;
  const auto held1 = capture::virtualScenePage(s, 0.0, 800, 600, 6);
  const auto held2 = capture::virtualScenePage(s, 0.0, 800, 600, 14);
  const auto leaving = capture::virtualScenePage(s, 0.0, 800, 600, 16);
  const auto down = capture::virtualScenePage(s, 0.0, 800, 600, 30);
  EXPECT_TRUE(held1.hand && held2.hand && leaving.hand);
  EXPECT_FALSE(down.hand);
  EXPECT_EQ(held1.corners, held2.corners);  // still during the pause
  // About 0.07 of the height, 42 pixels, with a wide margin: anything from 17 to 67 pixels below
  // the final place passes.
  EXPECT_NEAR(held1.corners[0][1] - down.corners[0][1], 0.07 * 600, 25.0);  // below its place
  EXPECT_EQ(leaving.corners, down.corners);  // put down before the hand leaves
  // y grows downwards, so a larger value means that the hand withdraws towards the lower edge.
  EXPECT_GT(leaving.handAt[1], held2.handAt[1]);
  const cv::Mat frame = capture::renderVirtualScene(s, 0.0, 800, 600, 14);
  // handAt holds x and then y, while at() takes the row first, hence the swapped indices.
  const cv::Vec3b palm = frame.at<cv::Vec3b>(int(held2.handAt[1]), int(held2.handAt[0]));
  EXPECT_GT(int(palm[2]) - int(palm[0]), 50);  // red well above blue
  // Settling and pause together need 10 + 15 = 25 frames, more than the 20 the page lies there, so
  // these settings are refused.
  EXPECT_FALSE(capture::parseVirtualScene("page_frames=20;settle_frames=10;pause_frames=15", s, &why));
}
