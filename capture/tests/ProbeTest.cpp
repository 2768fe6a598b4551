/*
 * Checks the capture-probe program from outside, by its exit code, its output and the files it
 * leaves, along with the option parser and the camera selection. The program tests go through
 * probe(), which starts the built binary as a child with a chosen SUITE_CAMERA and, if wanted, a
 * cap on file size, and returns the outcome as a ProbeRun. The parser and selection tests call
 * their functions in this process. The virtual camera is probe()'s default and needs no hardware;
 * tests that choose otherwise must accept whatever cameras the machine has.
 */
#include "ProbeOptions.h"
#include "capture/CaptureDevice.h"
#include "capture/VirtualCamera.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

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
    // No arguments at all mean the same as asking for the list.
    EXPECT_TRUE(parseProbeOptions({}).list);
    // The refused cases are a size without its height, a device number below and above the range,
    // options lacking their value and an unknown option.
    for (const QStringList& bad : {QStringList{"--size", "12x"}, QStringList{"--device", "-1"},
                                   QStringList{"--device", "20"}, QStringList{"--frames"}, QStringList{"--bogus"},
                                   QStringList{"--out"}})
        EXPECT_FALSE(parseProbeOptions(bad).error.empty()) << bad.join(' ').toStdString();
}

namespace {

struct ProbeRun {
    // The program's exit code, or -1 if it did not start or finish in time, or -2 if it crashed.
    int code;
    QString out;
    QString err;
};

// Files the child writes may grow to `limit` bytes; a write past it fails with
// EFBIG, as on a full disk (SIGXFSZ ignored so the write returns the error).
class FileLimitedProcess : public QProcess {
public:
    explicit FileLimitedProcess(rlim_t limit) : limit_(limit) {}

protected:
    void setupChildProcess() override
    {
        // This runs in the child between fork and exec, so the test process keeps its own limits.
        // Both the ignored signal and the size limit carry over into the program. The limit does
        // not touch the pipes for stdout and stderr, so messages still arrive even with a limit of
        // 0.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{limit_, limit_};
        setrlimit(RLIMIT_FSIZE, &r);
    }

private:
    rlim_t limit_;
};

// Runs the probe with SUITE_CAMERA set to `camera` (unset when null).
ProbeRun probe(const QStringList& args, const char* camera = "virtual", rlim_t fileLimit = RLIM_INFINITY)
{
    FileLimitedProcess p(fileLimit);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (camera)
        env.insert("SUITE_CAMERA", camera);
    else
        env.remove("SUITE_CAMERA");
    // An inherited value would otherwise reach the child and make the result depend on who runs
    // the tests.
    env.remove("SUITE_CAMERA_PICTURES");
    p.setProcessEnvironment(env);
    p.start(QString(SUITE_BIN_DIR) + "/capture-probe", args);
    // False covers a binary that could not be started as well as one that runs for over two
    // minutes; the latter is killed when p is destroyed.
    if (!p.waitForFinished(120000)) return {-1, {}, {}};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QByteArray fileBytes(const QString& path)
{
    // A file that cannot be opened reads as empty, so a caller comparing contents must first know
    // that the expected bytes are not empty.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
    EXPECT_FALSE(r.err.contains("1280x720")) << r.err.toStdString();  // the size asked for: no note
    EXPECT_TRUE(r.out.contains("picture 0 Brightness             min -64 max 64"));
    EXPECT_TRUE(r.out.contains("camera  4 Exposure               min -13 max -1"));
    EXPECT_TRUE(r.out.contains("(not offered)"));
    EXPECT_TRUE(r.out.contains("Power Line Frequency"));

    // Files are numbered from 1 with four digits, so two frames end at -0002.
    QImage img(prefix + "-0002.png");
    ASSERT_FALSE(img.isNull());
    ASSERT_EQ(img.size(), QSize(1280, 720));
    // Corners 0 and 1 span the page's top edge, 3 and 2 its bottom edge. The heading point lies a
    // quarter of the way along the top and a tenth of the way down.
    const auto k = VirtualCamera::pageCorners(1280, 720);
    // The blue heading sits near the page's top edge, white page below it, dark desk outside.
    const QColor heading = img.pixelColor(int(k[0][0] * 0.75 + k[1][0] * 0.25), int(k[0][1] * 0.9 + k[3][1] * 0.1));
    EXPECT_GT(heading.blue(), heading.red() + 60);
    // The same point measured from the bottom edge. In a picture saved upside down the blue would
    // turn up here, so near-equal blue and red show that the rows are in the right order.
    const QColor mirrored = img.pixelColor(int(k[3][0] * 0.75 + k[2][0] * 0.25), int(k[3][1] * 0.9 + k[0][1] * 0.1));
    EXPECT_LT(std::abs(mirrored.blue() - mirrored.red()), 30);
    const QColor middle = img.pixelColor(640, int(k[0][1] * 0.5 + k[3][1] * 0.5) + 3);
    EXPECT_GT(middle.lightness(), 150);
    EXPECT_LT(img.pixelColor(5, 715).lightness(), 110);
}

TEST(Probe, RefusesAMissingDevice)
{
    // The virtual camera is device 0 and the only one listed, so number 3 has no camera behind it.
    const ProbeRun r = probe({"--device", "3", "--frames", "1"});
    EXPECT_EQ(r.code, 1);
}

TEST(Probe, AFullDiskFailsTheFrameAndKeepsTheEarlierFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString prefix = dir.filePath("page");
    const QStringList args = {"--size", "640x480", "--frames", "1", "--out", prefix};
    const ProbeRun first = probe(args);
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    const QByteArray good = fileBytes(prefix + "-0001.png");
    // The floor of 4000 bytes keeps the limits below apart: half the size is then at least 2000,
    // and the size less 300 over 3700. It also rules out comparing two empty reads later.
    ASSERT_GT(good.size(), 4000);
    // From nothing written at all to a PNG cut short by its last few hundred bytes.
    for (const rlim_t limit : {rlim_t(0), rlim_t(1000), rlim_t(good.size() / 2), rlim_t(good.size() - 300)}) {
        SCOPED_TRACE(limit);
        const ProbeRun r = probe(args, "virtual", limit);
        EXPECT_EQ(r.code, 1) << r.out.toStdString() << r.err.toStdString();
        EXPECT_FALSE(r.out.contains("wrote ")) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains("capture-probe: cannot write " + prefix + "-0001.png: ")) << r.err.toStdString();
        // The earlier picture must survive byte for byte, so a failed run may not have written
        // over it. The folder listing includes hidden files, to catch a partial file left behind.
        EXPECT_EQ(fileBytes(prefix + "-0001.png"), good);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"page-0001.png"});
    }
}

TEST(Probe, AFolderThatCannotBeWrittenIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder named missing is never created, so here the failure comes from the path and not
    // from a size limit.
    const QString prefix = dir.filePath("missing/page");
    const ProbeRun r = probe({"--size", "640x480", "--frames", "1", "--out", prefix});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("capture-probe: cannot write " + prefix + "-0001.png: ")) << r.err.toStdString();
}

TEST(Probe, ASizeTheCameraDoesNotOfferIsNamedWithTheOneItRuns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ProbeRun r = probe({"--size", "1000x700", "--frames", "1", "--out", dir.filePath("p")});
    // A size that is not offered is no failure: the exit code stays 0, the note goes to stderr and
    // the file has the size actually used.
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Running at 1024x768 (MJPG)")) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("capture-probe: the camera does not offer 1000x700; it runs at 1024x768"))
        << r.err.toStdString();
    EXPECT_EQ(QImage(dir.filePath("p-0001.png")).size(), QSize(1024, 768));
}

TEST(Probe, AnUnknownCameraSelectionIsReported)
{
    const ProbeRun r = probe({"--list"}, "virtal");
    // A misspelt name is only warned about; the listing itself still succeeds.
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.err.contains("capture-probe: SUITE_CAMERA=virtal is not known")) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("Virtual Document Camera"));  // the machine's cameras are listed
    // An empty value counts as no choice made, so it draws no complaint either.
    for (const char* known : {"virtual", ""}) {
        const ProbeRun k = probe({"--list"}, known);
        EXPECT_EQ(k.code, 0);
        EXPECT_FALSE(k.err.contains("SUITE_CAMERA")) << known << ": " << k.err.toStdString();
    }
}

TEST(Probe, NoCameraFoundPointsToTheVirtualCamera)
{
    for (const char* camera : {static_cast<const char*>(nullptr), "virtal"}) {
        SCOPED_TRACE(camera ? camera : "unset");
        const ProbeRun r = probe({"--list"}, camera);
        ASSERT_EQ(r.code, 0);
        // The machine's cameras: the hint only when there are none.
        const bool none = r.out.contains("0 camera(s)");
        // Whether the machine has cameras is not known here, so the hint is checked against the
        // count printed by the same run.
        EXPECT_EQ(r.out.contains("Set SUITE_CAMERA=virtual to use the built-in virtual camera."), none)
            << r.out.toStdString();
        if (none) {
            // Run only when no camera was found; otherwise this would take a picture with one of
            // the machine's real cameras.
            const ProbeRun f = probe({"--frames", "1"}, camera);
            EXPECT_EQ(f.code, 1);
            EXPECT_TRUE(f.err.contains("capture-probe: no camera 0 (0 found)"));
            EXPECT_TRUE(f.err.contains("Set SUITE_CAMERA=virtual to use the built-in virtual camera."));
        }
    }
    // The hint points away from the machine's cameras only.
    EXPECT_TRUE(noCameraHint(0, true).empty());
    // The arguments are the number of cameras found and whether the virtual one is selected. Of
    // the three pairs tried, only 0 with false gives a hint.
    EXPECT_TRUE(noCameraHint(2, false).empty());
    EXPECT_EQ(noCameraHint(0, false), "No camera found. Set SUITE_CAMERA=virtual to use the built-in virtual camera.");
}

TEST(CameraSelection, ValuesOtherThanVirtualAreUnknown)
{
    const char* saved = std::getenv("SUITE_CAMERA");
    // The value is copied because unsetenv and setenv may invalidate the pointer that getenv
    // returned. Later on only whether that pointer is null matters, to tell an unset variable from
    // an empty one.
    const std::string keep = saved ? saved : "";
    unsetenv("SUITE_CAMERA");
    EXPECT_EQ(unknownCameraSelection(), "");
    EXPECT_FALSE(virtualCameraSelected());
    // The match is exact: a capital letter or a trailing space makes a value unknown, and an
    // unknown value comes back unchanged. An empty result means there is nothing to report.
    const std::pair<const char*, const char*> table[] = {
        {"", ""}, {"virtual", ""}, {"virtal", "virtal"}, {"Virtual", "Virtual"}, {"v4l2", "v4l2"}, {"virtual ", "virtual "}};
    for (const auto& row : table) {
        setenv("SUITE_CAMERA", row.first, 1);
        EXPECT_EQ(unknownCameraSelection(), row.second) << "'" << row.first << "'";
        EXPECT_EQ(virtualCameraSelected(), std::string(row.first) == "virtual");
    }
    // Puts the environment back for whatever runs next in this process. The checks above are
    // EXPECT and not ASSERT, so a failed one does not skip this.
    if (saved)
        setenv("SUITE_CAMERA", keep.c_str(), 1);
    else
        unsetenv("SUITE_CAMERA");
}
