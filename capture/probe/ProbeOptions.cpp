/*
 * Turns the probe's arguments into a ProbeOptions and supplies its fixed texts. Parsing is a
 * single pass that stops at the first bad argument and leaves the message in `error`; options read
 * before it stay set. Nothing is printed and no camera is touched here, so the caller decides what
 * to show and which exit code to use.
 */
#include "ProbeOptions.h"

#include <QRegularExpression>

const char* probeUsage()
{
    return "usage: capture-probe [--list] [--formats] [--controls] [--device N]\n"
           "                     [--size WxH] [--frames N] [--out PREFIX]\n"
           "  --list      list the cameras (the default when nothing else is asked)\n"
           "  --formats   sizes and formats of the device\n"
           "  --controls  picture and camera controls of the device\n"
           "  --frames N  open the device (at --size) and write N frames to PREFIX-0001.png ...\n"
           "Set SUITE_CAMERA=virtual to use the built-in virtual camera.\n";
}

ProbeOptions parseProbeOptions(const QStringList& args)
{
    ProbeOptions o;
    // Takes the next argument as the value and moves `i` onto it, so the loop does not read it
    // again as an option. A missing value, a non-number and a negative number all end in the same
    // error.
    auto number = [&](int& i, int& target, const char* what) {
        bool ok = false;
        if (i + 1 < args.size()) target = args[++i].toInt(&ok);
        if (!ok || target < 0) o.error = std::string("bad value for ") + what;
    };
    for (int i = 0; i < args.size() && o.error.empty(); ++i) {
        const QString& a = args[i];
        if (a == "--list") {
            o.list = true;
        } else if (a == "--formats") {
            o.formats = true;
        } else if (a == "--controls") {
            o.controls = true;
        } else if (a == "--device") {
            number(i, o.device, "--device");
        } else if (a == "--frames") {
            number(i, o.frames, "--frames");
        } else if (a == "--size") {
            // The pattern is anchored: "640x480" gives 640 and 480, "640x480p" fails. At most five
            // digits keep toInt() in range, and a missing value fails as an empty string.
            const QRegularExpressionMatch m =
                QRegularExpression("^(\\d{1,5})x(\\d{1,5})$").match(i + 1 < args.size() ? args[++i] : QString());
            if (!m.hasMatch()) {
                o.error = "bad value for --size (WxH)";
            } else {
                o.width = m.captured(1).toInt();
                o.height = m.captured(2).toInt();
            }
        } else if (a == "--out") {
            if (i + 1 < args.size())
                o.out = args[++i].toStdString();
            else
                o.error = "missing value for --out";
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            o.error = "unknown argument " + a.toStdString();
        }
    }
    if (o.device >= 20) o.error = "--device must be below 20";
    // `--frames 0` counts as asking for nothing, so it gives the listing too.
    if (!o.formats && !o.controls && o.frames == 0) o.list = true;
    return o;
}

std::string noCameraHint(int count, bool virtualSelected)
{
    if (count > 0 || virtualSelected) return {};
    return "No camera found. Set SUITE_CAMERA=virtual to use the built-in virtual camera.";
}
