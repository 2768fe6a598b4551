// capture-probe: lists cameras, shows their formats and controls, grabs frames
// to PNG files. For diagnosing a camera.

#include "FrameFile.h"
#include "ProbeOptions.h"
#include "capture/CaptureDevice.h"
#include "capture/CaptureManager.h"
#include "capture/ConsoleSink.h"
#include "capture/Subtypes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <cstdio>

using namespace capture;

namespace {

// The library's debugger texts are noise here.
class QuietDebug : public ConsoleSink {
public:
    // Console lines still go to stdout, among the probe's own output; only debugText() is dropped.
    void consoleLine(const std::string& line) override { std::printf("%s\n", line.c_str()); }
    void debugText(const std::string&) override {}
};

// Reads the controls in two ways: first the fixed picture and camera families by index through the
// manager, then whatever the device itself lists. The position of a name in each table is the id
// passed to the manager, so the order of the names must not change.
void printControls(CaptureManager& m, int slot)
{
    static const char* picture[10] = {"Brightness", "Contrast", "Hue", "Saturation", "Sharpness",
                                      "Gamma", "ColorEnable", "WhiteBalance", "BacklightCompensation", "Gain"};
    static const char* camera[7] = {"Pan", "Tilt", "Roll", "Zoom", "Exposure", "Iris", "Focus"};
    auto line = [](const char* family, int id, const char* name, bool ok, long mn, long mx, long st, long cur,
                   long fl, long df) {
        if (!ok) {
            std::printf("  %-7s %d %-22s (not offered)\n", family, id, name);
            return;
        }
        // `fl` is the mode of the current value; anything but 1 or 2 prints as Unknown.
        std::printf("  %-7s %d %-22s min %ld max %ld step %ld default %ld value %ld %s\n", family, id, name, mn, mx,
                    st, df, cur, fl == 1 ? "Auto" : fl == 2 ? "Manual" : "Unknown");
    };
    std::printf("Controls:\n");
    for (int i = 0; i < 10; ++i) {
        long mn = 0, mx = 0, st = 0, cur = 0, fl = 0, df = 0;
        const bool ok = m.readPictureControl(slot, i, mn, mx, st, cur, fl, df);
        line("picture", i, picture[i], ok, mn, mx, st, cur, fl, df);
    }
    for (int i = 0; i < 7; ++i) {
        long mn = 0, mx = 0, st = 0, cur = 0, fl = 0, df = 0;
        const bool ok = m.readCameraControl(slot, i, mn, mx, st, cur, fl, df);
        line("camera", i, camera[i], ok, mn, mx, st, cur, fl, df);
    }
    // The device's own list is skipped without a message when no control access can be had.
    if (auto c = m.openControls(slot)) {
        std::printf("Device controls:\n");
        for (const ControlDescriptor& d : c->raw().listControls()) {
            long v = 0;
            // A control that cannot be read stays in the list with "?" as its value, since its
            // range is still useful for a diagnosis.
            const bool read = c->raw().getValue(d.id, v);
            std::printf("  0x%08x %-32s %ld..%ld step %ld default %ld value %s%s\n", d.id, d.name.c_str(),
                        d.minimum, d.maximum, d.step, d.defaultValue, read ? std::to_string(v).c_str() : "?",
                        d.inactive ? " (inactive)" : "");
        }
    }
}

// Writes `count` frames in turn and stops at the first failure; files already written stay. The
// camera must be running, because the frame size is taken once here and serves for the whole run.
bool grab(CaptureManager& m, int slot, int count, const std::string& prefix)
{
    const int w = m.frameWidth(slot), h = m.frameHeight(slot);
    // One picture is reused for each frame, which works because it is written out before the next
    // copy. QImage pads its rows to 4 bytes (30 pixels take 92 bytes, not 90), so the copy below
    // is given bytesPerLine() rather than three times the width.
    QImage img(w, h, QImage::Format_RGB888);
    for (int n = 1; n <= count; ++n) {
        // The timer starts anew for each frame, so the 5 s limit is on the gap between frames and
        // not on the whole run.
        QElapsedTimer t;
        t.start();
        while (!m.hasFreshFrame(slot)) {
            if (t.elapsed() > 5000) {
                std::fprintf(stderr, "capture-probe: no frame within 5 s\n");
                return false;
            }
            // Sleeping between checks keeps the wait from using up a processor core.
            QThread::msleep(5);
        }
        // Bottom-up BGR to a top-down RGB picture.
        if (!m.copyLatestFrame(slot, img.bits(), size_t(img.bytesPerLine()), size_t(img.sizeInBytes()), true, true)) {
            std::fprintf(stderr, "capture-probe: the frame does not fit (size changed?)\n");
            return false;
        }
        char name[32];
        // Numbers are padded to four digits so that names sort in order: frame 7 with the prefix
        // "frame" becomes frame-0007.png. From 10000 on the number simply grows wider, and the
        // buffer holds the longest int.
        std::snprintf(name, sizeof name, "-%04d.png", n);
        const std::string file = prefix + name;
        QString error;
        if (!writePngFile(img, QString::fromStdString(file), &error)) {
            std::fprintf(stderr, "capture-probe: cannot write %s: %s\n", file.c_str(), error.toLocal8Bit().constData());
            return false;
        }
        std::printf("wrote %s (%dx%d)\n", file.c_str(), w, h);
    }
    return true;
}

}  // namespace

// Exit codes: 2 for a bad command line, 1 when the camera or a file fails, 0 otherwise. The steps
// run in a fixed order, listing, formats, controls, frames, whatever the order of the arguments.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const ProbeOptions o = parseProbeOptions(app.arguments().mid(1));
    // Help is checked before the error, so "--help --bogus" still prints the usage and returns 0.
    // With "--bogus --help" parsing stops before it sees the help option, and the result is 2.
    if (o.help) {
        std::fputs(probeUsage(), stdout);
        return 0;
    }
    if (!o.error.empty()) {
        std::fprintf(stderr, "capture-probe: %s\n%s", o.error.c_str(), probeUsage());
        return 2;
    }
    // Installed ahead of the camera calls below, so that their debugger texts are already dropped.
    setConsoleSink(std::make_shared<QuietDebug>());
    const std::string unknown = unknownCameraSelection();
    // Only a warning: the run goes on, since an unknown value selects the same cameras as no
    // value.
    if (!unknown.empty())
        std::fprintf(stderr,
                     "capture-probe: SUITE_CAMERA=%s is not known (SUITE_CAMERA=virtual selects the virtual "
                     "camera); using the machine's cameras\n",
                     unknown.c_str());
    const int count = CaptureManager::enumerateCameras(true);
    const std::string hint = noCameraHint(count, virtualCameraSelected());
    if (o.list) {
        std::printf("%d camera(s)\n", count);
        for (int i = 0; i < count; ++i)
            std::printf("  [%d] %s\n      path %s\n      node %s\n", i, CaptureManager::cameraName(i),
                        CaptureManager::cameraPath(i), CaptureManager::cameraNode(i));
        if (!hint.empty()) std::printf("%s\n", hint.c_str());
    }
    // A plain listing ends here without opening a camera, and returns 0 even when none was found.
    if (!o.formats && !o.controls && o.frames == 0) return 0;
    // Valid indexes run from 0 to count - 1. With no camera at all, the default device 0 ends up
    // here too, which is why the hint is repeated on stderr.
    if (o.device >= count) {
        std::fprintf(stderr, "capture-probe: no camera %d (%d found)\n", o.device, count);
        if (!hint.empty()) std::fprintf(stderr, "%s\n", hint.c_str());
        return 1;
    }
    CaptureManager m;
    m.setStillBranch(false);
    if (o.formats) {
        // The query comes first and must return 0 before the lists are read. formatList() takes no
        // device, so it is read right after the query for this one.
        const int r = m.querySupportedSizes(o.device);
        if (r != 0) {
            std::fprintf(stderr, "capture-probe: size query failed (%d)\n", r);
            return 1;
        }
        const SizeList all = m.copySupportedSizes(o.device);
        std::printf("Sizes:");
        for (int i = 0; i < all.count; ++i) std::printf(" %dx%d", all.sizes[i][0], all.sizes[i][1]);
        std::printf("\nFormats:\n");
        const FormatList& f = CaptureManager::formatList();
        for (int i = 0; i < f.count; ++i)
            std::printf("  %dx%d %d fps %s\n", f.entries[i].width, f.entries[i].height, f.entries[i].fps,
                        f.entries[i].kind == 1 ? "compressed" : "raw");
    }
    // Controls are read from an opened camera as well, so `--controls` alone also starts it.
    if (o.controls || o.frames > 0) {
        m.setPreferMjpg(true);
        // A width of 0 means no size was asked for, and the camera picks its default.
        const bool opened = o.width > 0 ? m.openCamera(o.device, o.width, o.height) : m.openDefault(o.device);
        if (!opened) {
            std::fprintf(stderr, "capture-probe: cannot open camera %d\n", o.device);
            return 1;
        }
        const int w = m.frameWidth(o.device), h = m.frameHeight(o.device);
        std::printf("Running at %dx%d (%s)\n", w, h, subtypeLabel(m.record(o.device).mediaType.subtype).c_str());
        // Another size than the one asked for is reported but is no failure; the frames are
        // written at the size the camera runs at.
        if (o.width > 0 && (w != o.width || h != o.height))
            std::fprintf(stderr, "capture-probe: the camera does not offer %dx%d; it runs at %dx%d\n", o.width,
                         o.height, w, h);
        if (o.controls) printControls(m, o.device);
        if (o.frames > 0 && !grab(m, o.device, o.frames, o.out)) return 1;
    }
    return 0;
}
