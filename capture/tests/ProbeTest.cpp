#include "ProbeOptions.h"
#include "capture/VirtualCamera.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace capture;

TEST(ProbeOptions, ParsesAndRefusesBadArguments)
{
    ProbeOptions o = parseProbeOptions({"--device", "1", "--size", "1280x720", "--frames", "3", "--out", "x"});
    EXPECT_TRUE(o.error.empty());
    EXPECT_EQ(o.device, 1);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_EQ(o.frames, 3);
    EXPECT_EQ(o.out, "x");
    EXPECT_FALSE(o.list);
    EXPECT_TRUE(parseProbeOptions({}).list);
    for (const QStringList& bad : {QStringList{"--size", "12x"}, QStringList{"--device", "-1"},
                                   QStringList{"--device", "20"}, QStringList{"--frames"}, QStringList{"--bogus"},
                                   QStringList{"--out"}})
        EXPECT_FALSE(parseProbeOptions(bad).error.empty()) << bad.join(' ').toStdString();
}

namespace {

struct ProbeRun {
    int code;
    QString out;
};

ProbeRun probe(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SUITE_CAMERA", "virtual");
    env.remove("SUITE_CAMERA_PICTURES");
    p.setProcessEnvironment(env);
    p.start(QString(SUITE_BIN_DIR) + "/capture-probe", args);
    if (!p.waitForFinished(120000)) return {-1, {}};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

}  // namespace

TEST(Probe, ListsTheVirtualCamera)
{
    const ProbeRun r = probe({"--list"});
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("1 camera(s)"));
    EXPECT_TRUE(r.out.contains("[0] Virtual Document Camera"));
    EXPECT_TRUE(r.out.contains("path \\\\?\\usb#vid_0000&pid_5643&mi_00#virtual.0#virtual:0"));
}

TEST(Probe, WritesTheVirtualPageRightWayUpAndListsFormatsAndControls)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString prefix = dir.filePath("page");
    const ProbeRun r = probe({"--formats", "--controls", "--size", "1280x720", "--frames", "2", "--out", prefix});
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Formats:"));
    EXPECT_TRUE(r.out.contains("1920x1080 30 fps compressed"));
    EXPECT_TRUE(r.out.contains("640x480 30 fps raw"));
    EXPECT_TRUE(r.out.contains("Running at 1280x720 (MJPG)"));
    EXPECT_TRUE(r.out.contains("picture 0 Brightness             min -64 max 64"));
    EXPECT_TRUE(r.out.contains("camera  4 Exposure               min -13 max -1"));
    EXPECT_TRUE(r.out.contains("(not offered)"));
    EXPECT_TRUE(r.out.contains("Power Line Frequency"));

    QImage img(prefix + "-0002.png");
    ASSERT_FALSE(img.isNull());
    ASSERT_EQ(img.size(), QSize(1280, 720));
    const auto k = VirtualCamera::pageCorners(1280, 720);
    // The blue heading sits near the page's top edge, white page below it, dark desk outside.
    const QColor heading = img.pixelColor(int(k[0][0] * 0.75 + k[1][0] * 0.25), int(k[0][1] * 0.9 + k[3][1] * 0.1));
    EXPECT_GT(heading.blue(), heading.red() + 60);
    const QColor mirrored = img.pixelColor(int(k[3][0] * 0.75 + k[2][0] * 0.25), int(k[3][1] * 0.9 + k[0][1] * 0.1));
    EXPECT_LT(std::abs(mirrored.blue() - mirrored.red()), 30);
    const QColor middle = img.pixelColor(640, int(k[0][1] * 0.5 + k[3][1] * 0.5) + 3);
    EXPECT_GT(middle.lightness(), 150);
    EXPECT_LT(img.pixelColor(5, 715).lightness(), 110);
}

TEST(Probe, RefusesAMissingDevice)
{
    const ProbeRun r = probe({"--device", "3", "--frames", "1"});
    EXPECT_EQ(r.code, 1);
}
