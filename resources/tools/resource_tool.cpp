// Build-time helper for the resources folder:
//   resource_tool icons <list> <svg folder> <output folder>
//       renders every picture of the list (lines "name WxH [source.svg]")
//       from its SVG source into <output folder>/images/<name>, or into
//       <output folder>/<name> when the name has a folder of its own;
//       .png, .jpg and .ico are single pictures, .gif is a 12-frame
//       animation turning the picture around its centre.
//   resource_tool scramble <in.qm> <out>
//   resource_tool shutter <out.wav>
#include "GifWriter.h"
#include "resources/Scramble.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTextStream>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Returns the exit code, so callers can report and leave in one statement.
int fail(const QString &message)
{
    std::fprintf(stderr, "resource_tool: %s\n", qPrintable(message));
    return 1;
}

// QSaveFile writes to a temporary file and puts it in place on commit. An early return drops it
// and leaves a former file at path untouched.
bool writeWhole(const QString &path, const QByteArray &data)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(data) != data.size())
        return false;
    return out.commit();
}

QImage renderFrame(QSvgRenderer &svg, const QSize &size, qreal turnDegrees, bool opaque)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // JPEG has no alpha, so its picture needs a white ground before drawing.
    image.fill(opaque ? Qt::white : Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (turnDegrees != 0.0) {
        // The calls act on the drawing in reverse order: the centre moves to the origin, the turn
        // happens there, and the centre moves back. Without the shifts it would turn around the
        // top left corner.
        painter.translate(size.width() / 2.0, size.height() / 2.0);
        painter.rotate(turnDegrees);
        painter.translate(-size.width() / 2.0, -size.height() / 2.0);
    }
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // The painter has to let go of the image before it is handed out.
    painter.end();
    return image;
}

// Stops at the first bad line with its number. Pictures of earlier lines are already written by
// then and stay.
int renderList(const QString &listPath, const QString &svgDir, const QString &outDir)
{
    QFile list(listPath);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail("cannot read " + listPath);
    QTextStream in(&list);
    int lineNo = 0;
    int count = 0;
    while (!in.atEnd()) {
        ++lineNo;
        QString line = in.readLine();
        // A '#' starts a comment wherever it stands, so names can't contain one.
        line = line.left(line.indexOf('#') < 0 ? line.size() : line.indexOf('#')).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QRegExp("\\s+"));
        // value() gives an empty string for a missing field, so a line with only a name fails in
        // toInt below instead of reading past the list.
        const QStringList dims = fields.value(1).split('x');
        bool okW = false, okH = false;
        const QSize size(dims.value(0).toInt(&okW), dims.value(1).toInt(&okH));
        if (fields.size() < 2 || fields.size() > 3 || !okW || !okH || size.isEmpty())
            return fail(QString("%1:%2: expected \"name WxH [source]\"").arg(listPath).arg(lineNo));
        const QString name = fields[0];
        const QString suffix = QFileInfo(name).suffix().toLower();
        // Only the file name counts for the default source: "res/d.ico" looks for "d.svg" directly
        // in the SVG folder.
        const QString source = fields.size() == 3 ? fields[2] : QFileInfo(name).completeBaseName() + ".svg";
        QSvgRenderer svg(svgDir + '/' + source);
        if (!svg.isValid())
            return fail(QString("%1:%2: %3 is not a valid SVG").arg(listPath).arg(lineNo).arg(source));
        const QString outPath = outDir + '/' + (name.contains('/') ? name : "images/" + name);
        // Saving does not create folders. mkpath also succeeds when the folder exists.
        if (!QDir().mkpath(QFileInfo(outPath).path()))
            return fail("cannot create the folder of " + outPath);
        bool ok = false;
        if (suffix == "png") {
            ok = renderFrame(svg, size, 0, false).save(outPath, "PNG");
        } else if (suffix == "jpg") {
            ok = renderFrame(svg, size, 0, true).convertToFormat(QImage::Format_RGB32).save(outPath, "JPG", 92);
        } else if (suffix == "ico") {
            ok = renderFrame(svg, size, 0, false).save(outPath, "ICO");
        } else if (suffix == "gif") {
            std::vector<QImage> frames;
            // Turns run from 0 to 330 degrees. A frame at 360 would repeat the first and make the
            // loop halt for a moment.
            for (int i = 0; i < 12; ++i)
                frames.push_back(renderFrame(svg, size, 30.0 * i, false));
            // 12 frames of 8 hundredths make one turn in 0.96 seconds.
            ok = writeWhole(outPath, resources::tools::encodeAnimatedGif(frames, 8));
        } else {
            return fail(QString("%1:%2: unknown picture type %3").arg(listPath).arg(lineNo).arg(suffix));
        }
        if (!ok)
            return fail("cannot write " + outPath);
        ++count;
    }
    // A list without pictures counts as an error, so an emptied list can't pass as a good build.
    return count > 0 ? 0 : fail(listPath + " lists no pictures");
}

int scramble(const QString &inPath, const QString &outPath)
{
    QFile in(inPath);
    if (!in.open(QIODevice::ReadOnly))
        return fail("cannot read " + inPath);
    const QByteArray plain = in.readAll();
    // Descrambling answers bad data with an empty array, so an empty translation could not be told
    // from a damaged one. A read that yields nothing ends here too.
    if (plain.isEmpty())
        return fail(inPath + " is empty");
    if (!writeWhole(outPath, resources::scrambleTranslation(plain)))
        return fail("cannot write " + outPath);
    return 0;
}

// A short camera-shutter click: two decaying noise bursts (curtain open and
// close), 22050 Hz, mono, 16-bit PCM.
int shutter(const QString &outPath)
{
    const int rate = 22050;
    // 22050 * 180 / 1000 = 3969 samples, or 180 ms.
    const int samples = rate * 180 / 1000;
    std::vector<std::int16_t> pcm(static_cast<size_t>(samples), 0);
    // The fixed seed gives the same noise, and so the same sound, on each run.
    std::uint32_t noise = 0x12345678u;
    double low = 0.0;
    for (int i = 0; i < samples; ++i) {
        // The unsigned arithmetic wraps at 32 bits, which this generator relies on.
        noise = noise * 1664525u + 1013904223u;
        // The upper 24 bits run from 0 to 16777215, which maps to -1 up to just below 1.
        const double white = (static_cast<double>(noise >> 8) / 8388608.0) - 1.0;
        low += 0.35 * (white - low); // soften the hiss
        const double t = static_cast<double>(i) / rate;
        double envelope = std::exp(-t / 0.012);
        // The second burst starts at 85 ms, from sample 1875 on. The first has faded to under a
        // thousandth by then.
        const double second = t - 0.085;
        if (second >= 0)
            envelope += 0.8 * std::exp(-second / 0.018);
        const double thump = std::sin(2 * M_PI * 180.0 * t) * std::exp(-t / 0.02) * 0.4;
        // Noise and thump together can exceed 1. The clamp, with the factor 30000 below, keeps the
        // result within 16 bits.
        const double v = std::max(-1.0, std::min(1.0, 0.8 * envelope * low + thump));
        pcm[static_cast<size_t>(i)] = static_cast<std::int16_t>(std::lround(v * 30000.0));
    }
    QByteArray wav;
    // WAV numbers are stored lowest byte first, whatever the machine's own order.
    auto put32 = [&wav](std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            wav.append(static_cast<char>((v >> (8 * k)) & 0xFF));
    };
    auto put16 = [&wav](std::uint16_t v) {
        wav.append(static_cast<char>(v & 0xFF));
        wav.append(static_cast<char>(v >> 8));
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples * 2);
    wav.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 36 header bytes and 7938 data bytes give
    // 7974 for a file of 7982.
    put32(36 + dataBytes);
    wav.append("WAVEfmt ");
    put32(16);
    put16(1);            // PCM
    put16(1);            // mono
    put32(rate);
    put32(rate * 2);     // bytes per second
    put16(2);            // block align
    put16(16);           // bits per sample
    wav.append("data");
    put32(dataBytes);
    for (std::int16_t s : pcm)
        put16(static_cast<std::uint16_t>(s));
    if (!writeWhole(outPath, wav))
        return fail("cannot write " + outPath);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Text in the pictures needs the font database, which needs a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen while this object is built, so the variable has to be set before it.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString command = args.value(1);
    // Each command needs its exact argument count. A known command with a wrong count falls
    // through to the usage text and exit code 1.
    if (command == "icons" && args.size() == 5)
        return renderList(args[2], args[3], args[4]);
    if (command == "scramble" && args.size() == 4)
        return scramble(args[2], args[3]);
    if (command == "shutter" && args.size() == 3)
        return shutter(args[2]);
    return fail("usage: resource_tool icons <list> <svg folder> <out folder> | "
                "scramble <in> <out> | shutter <out.wav>");
}
