// Plain rules of the player: URL forms, input options, fitting, the frame
// hand-off and the interrupt decisions.
#include "FFmpegSource.h"
#include "FormatOptions.h"
#include "FrameSlot.h"
#include "InterruptState.h"
#include "MediaUrl.h"
#include "player/AVError.h"
#include "player/VideoRenderer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

using namespace liveplay;
using namespace liveplay::detail;

TEST(MediaUrl, Forms)
{
    struct Case { const char* url; bool valid; bool device; const char* format; const char* name; bool live; const char* node; };
    // A name starting with "virtual:" turns the format into virtual, even under v4l2, and a bare
    // number gets that prefix without ever doubling it. Of a long device path only the part behind
    // the last # remains. For lavfi just the first colon after the format splits, so the graph
    // keeps its own colons.
    const Case cases[] = {
        {"avdevice:v4l2:/dev/video2", true, true, "v4l2", "/dev/video2", true, "/dev/video2"},
        {"avdevice://v4l2:/dev/video0", true, true, "v4l2", "/dev/video0", true, "/dev/video0"},
        {"avdevice:v4l2:\\\\?\\usb#vid_046d&pid_0825&mi_00#usb-0000:00:14.0-1#/dev/video0",
         true, true, "v4l2", "/dev/video0", true, "/dev/video0"},
        {"avdevice:v4l2:virtual:0", true, true, "virtual", "virtual:0", true, "virtual:0"},
        {"avdevice:v4l2:\\\\?\\usb#vid_0000&pid_5643&mi_00#virtual.0#virtual:1",
         true, true, "virtual", "virtual:1", true, "virtual:1"},
        {"avdevice:virtual:0", true, true, "virtual", "virtual:0", true, "virtual:0"},
        {"avdevice:virtual:virtual:2", true, true, "virtual", "virtual:2", true, "virtual:2"},
        {"avdevice:lavfi:testsrc=size=320x240:rate=30", true, true, "lavfi", "testsrc=size=320x240:rate=30", false, ""},
        {"avdevice:dshow:video=@device_pnp_x", true, true, "dshow", "video=@device_pnp_x", true, ""},
        {"/tmp/a.wav", true, false, "", "/tmp/a.wav", false, ""},
        {"tcp://127.0.0.1:5000", true, false, "", "tcp://127.0.0.1:5000", false, ""},
        {"avdevice:v4l2", false, false, "", "", false, ""},
        {"avdevice::x", false, false, "", "", false, ""},
        {"avdevice:v4l2:", false, false, "", "", false, ""},
        {"", false, false, "", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const MediaUrl u = parseMediaUrl(QString::fromUtf8(c.url));
        EXPECT_EQ(u.valid, c.valid);
        // An invalid URL promises nothing about its other fields, so they aren't compared.
        if (!c.valid)
            continue;
        EXPECT_EQ(u.device, c.device);
        EXPECT_EQ(u.inputFormat, QString::fromUtf8(c.format));
        EXPECT_EQ(u.name, QString::fromUtf8(c.name));
        EXPECT_EQ(u.cameraNode, QString::fromUtf8(c.node));
        EXPECT_EQ(u.isLive(), c.live);
        // Live sources set their own pace; every other valid URL has to be paced by the player, so
        // the two answers are opposites.
        EXPECT_EQ(u.isPaced(), !c.live);
    }
}

// The hash a live scene builds for a camera size.
static QVariantHash sceneOptions(const QString& rate)
{
    // Ten entries, of which only the rate varies. A hash has no fixed order, so the tests look
    // values up by key and never by place.
    QVariantHash h;
    h.insert("video_size", "1920x1080");
    h.insert("framerate", rate);
    h.insert("max_delay", "0");
    h.insert("fflags", "nobuffer");
    h.insert("analyzeduration", "1");
    h.insert("flags", "low_delay");
    h.insert("muxdelay", "0");
    h.insert("muxpreload", "0");
    h.insert("rtbufsize", "1");
    h.insert("avioflags", "direct");
    return h;
}

static std::map<std::string, std::string> asMap(const FormatOptions& o)
{
    // If a key were entered twice, the map would keep the first entry only.
    return std::map<std::string, std::string>(o.entries.begin(), o.entries.end());
}

TEST(FormatOptions, SceneOptionsWithRate)
{
    const FormatOptions o = FormatOptions::fromHash(sceneOptions("30"));
    const auto m = asMap(o);
    EXPECT_TRUE(o.lowDelay);
    // The sole value of "flags" was low_delay, which moves into the lowDelay member. Nothing
    // remains, so the whole key goes.
    EXPECT_EQ(m.count("flags"), 0u);
    EXPECT_EQ(m.at("framerate"), "30");
    EXPECT_EQ(m.at("video_size"), "1920x1080");
    EXPECT_EQ(m.at("avioflags"), "direct");
    EXPECT_EQ(m.at("rtbufsize"), "1");   // a generic input option, harmless on v4l2
    // Ten options went in and only "flags" was taken out.
    EXPECT_EQ(m.size(), 9u);
}

TEST(FormatOptions, ZeroRateIsLeftOut)
{
    // Zero as an integer, a fraction and a decimal, and no value at all: each counts as no rate
    // wanted, and the key is noted in leftOut.
    for (const char* rate : {"0", "0/1", "0.0", ""}) {
        SCOPED_TRACE(rate);
        const FormatOptions o = FormatOptions::fromHash(sceneOptions(rate));
        EXPECT_EQ(asMap(o).count("framerate"), 0u);
        EXPECT_TRUE(o.leftOut.join(' ').contains("framerate"));
    }
    // "ntsc" is a rate name FFmpeg knows. It isn't a number, so it must pass unchanged and not be
    // read as zero.
    for (const char* rate : {"15", "30000/1001", "ntsc"}) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(asMap(FormatOptions::fromHash(sceneOptions(rate))).at("framerate"), rate);
    }
}

TEST(FormatOptions, OtherFlagsStay)
{
    QVariantHash h;
    // Flags are joined by plus signs. Taking out low_delay must also take its separator, so that
    // "global_header" remains alone.
    h.insert("flags", "low_delay+global_header");
    FormatOptions o = FormatOptions::fromHash(h);
    EXPECT_TRUE(o.lowDelay);
    EXPECT_EQ(asMap(o).at("flags"), "global_header");
    h.insert("flags", "global_header");
    o = FormatOptions::fromHash(h);
    EXPECT_FALSE(o.lowDelay);
    EXPECT_EQ(asMap(o).at("flags"), "global_header");
}

TEST(FormatOptions, DictionaryRoundTrip)
{
    const FormatOptions o = FormatOptions::fromHash(sceneOptions("25"));
    // The caller owns the dictionary and frees it at the end. Equal counts show that no entry was
    // lost or merged on the way.
    AVDictionary* d = o.toDictionary();
    EXPECT_EQ(av_dict_count(d), int(o.entries.size()));
    EXPECT_STREQ(av_dict_get(d, "framerate", nullptr, 0)->value, "25");
    // No open has consumed anything from this dictionary, so every key is still listed. Sorting
    // makes the first one predictable, since the order comes from a hash.
    QStringList keys = unconsumedKeys(d);
    keys.sort();
    EXPECT_EQ(keys.first(), "analyzeduration");
    av_dict_free(&d);
}

// A Qt message handler is a plain function that can't capture anything, so the texts are collected
// in a global.
static QStringList g_logged;
static void captureLog(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_logged << text;
}

// v4l2-only and muxer options given to another input are reported once, and
// the open still succeeds.
TEST(FormatOptions, UnusedOptionsLoggedOnceAndOpenSucceeds)
{
    QVariantHash h = sceneOptions("0");
    h.insert("video_size", "64x48");  // not a lavfi option either
    g_logged.clear();
    // The old handler is put back before the checks, so their own output and later tests aren't
    // swallowed.
    auto previous = qInstallMessageHandler(captureLog);
    // Each round builds a new source, yet a message may appear only once over both. What was
    // already reported therefore has to be remembered outside the source object.
    for (int round = 0; round < 2; ++round) {
        // Declared before the source, which gets a pointer to it through the config, so it is
        // destroyed after the source.
        InterruptState interrupt;
        FFmpegSource source;
        AVError error;
        SourceConfig config{parseMediaUrl("avdevice:lavfi:color=c=black:s=32x24:r=5"), h, &interrupt};
        EXPECT_TRUE(source.open(config, &error)) << qPrintable(error.string());
    }
    qInstallMessageHandler(previous);
    const QString all = g_logged.join('\n');
    // The quotes are part of the search text, so a key is found only as a complete name and not
    // inside another word.
    for (const char* key : {"\"muxdelay\"", "\"muxpreload\"", "\"video_size\""})
        EXPECT_EQ(all.count(QString::fromUtf8(key)), 1) << key << "\n" << qPrintable(all);
    EXPECT_EQ(all.count("low_delay"), 1);
    EXPECT_EQ(all.count("framerate"), 1);
    EXPECT_FALSE(all.contains("\"fflags\""));     // consumed by the demuxer context
    EXPECT_FALSE(all.contains("\"avioflags\""));
}

// Reference: the largest rectangle of the frame's aspect that fits, centred.
static QRect referenceFit(QSize f, QSize r)
{
    // For 640x480 in 1024x300 the ratios are 1.6 and 0.625. The smaller one wins and gives 400x300
    // at x 312.
    const double scale = std::min(double(r.width()) / f.width(), double(r.height()) / f.height());
    const int w = int(std::lround(f.width() * scale)), h = int(std::lround(f.height() * scale));
    return QRect((r.width() - w) / 2, (r.height() - h) / 2, w, h);
}

TEST(FittedVideoRect, KeepsAspectCentred)
{
    const QSize frames[] = {{640, 480}, {1920, 1080}, {2592, 1944}, {100, 1000}, {333, 77}};
    // Includes areas of one pixel and of extreme shape, where rounding matters most: 100x1000 in
    // 1x1 is a tenth of a pixel wide, and the reference rounds that to zero.
    const QSize areas[] = {{640, 480}, {800, 800}, {1024, 300}, {1, 1}, {1600, 1200}, {7, 999}};
    for (QSize f : frames) {
        for (QSize r : areas) {
            SCOPED_TRACE(QString("%1x%2 in %3x%4").arg(f.width()).arg(f.height()).arg(r.width()).arg(r.height()).toStdString());
            const QRect got = fittedVideoRect(f, r, true);
            const QRect ref = referenceFit(f, r);
            // One pixel of difference is allowed for another way of rounding. The checks below are
            // strict: the result may never stick out of the area, and at least one side has to
            // fill it.
            EXPECT_LE(std::abs(got.width() - ref.width()), 1);
            EXPECT_LE(std::abs(got.height() - ref.height()), 1);
            EXPECT_TRUE(QRect(QPoint(0, 0), r).contains(got));
            EXPECT_LE(std::abs(got.center().x() - ref.center().x()), 1);
            EXPECT_LE(std::abs(got.center().y() - ref.center().y()), 1);
            EXPECT_TRUE(got.width() == r.width() || got.height() == r.height());
        }
    }
}

TEST(FittedVideoRect, RendererModeAndEmpty)
{
    EXPECT_EQ(fittedVideoRect({640, 480}, {300, 100}, false), QRect(0, 0, 300, 100));
    // A frame without a size has no aspect to keep, so the whole area is used. An area without
    // width gives a null rectangle instead.
    EXPECT_EQ(fittedVideoRect({}, {300, 100}, true), QRect(0, 0, 300, 100));
    EXPECT_TRUE(fittedVideoRect({640, 480}, {0, 100}, true).isNull());
}

static QImage filled(int w, QRgb c)
{
    // The width serves as the frame's identity: a slot returning an image three wide holds the
    // third one pushed.
    QImage i(w, 2, QImage::Format_RGB32);
    i.fill(c);
    return i;
}

TEST(FrameSlot, KeepsNewestAndNotifiesOncePerBatch)
{
    FrameSlot slot;
    int notified = 0;
    slot.setNotify([&] { ++notified; });
    EXPECT_TRUE(slot.latest().isNull());
    slot.push(filled(1, 0xff0000), FrameSlot::nowUs());
    slot.push(filled(2, 0x00ff00), FrameSlot::nowUs());
    slot.push(filled(3, 0x0000ff), FrameSlot::nowUs());
    // Three pushes with no take between them form one batch: a single notice, and the first two
    // frames count as dropped when they are replaced.
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(slot.delivered(), 3u);
    EXPECT_EQ(slot.dropped(), 2u);
    EXPECT_EQ(slot.lastLatencyUs(), -1);   // nothing taken yet
    // Taking the frame ends the batch, which is what lets the next push notify again.
    EXPECT_EQ(slot.acknowledge().width(), 3);
    EXPECT_GE(slot.lastLatencyUs(), 0);
    slot.push(filled(4, 0), FrameSlot::nowUs());
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(slot.latestSize(), QSize(4, 2));
}

// The latency is the taken frame's own: from its read time to the take, not
// from an older replaced frame's, and a take with nothing new keeps it.
TEST(FrameSlot, LatencyIsThatOfTheNewestFrame)
{
    FrameSlot slot;
    const int64_t now = FrameSlot::nowUs();
    slot.push(filled(1, 0), now - 60'000'000);   // read a minute ago, replaced
    slot.push(filled(2, 0), now - 2'000'000);    // read two seconds ago
    slot.acknowledge();
    const int64_t latency = slot.lastLatencyUs();
    // The taken frame is about 2 s old and the replaced one 60 s, so the limit of 30 s tells which
    // read time was used.
    EXPECT_GE(latency, 2'000'000);
    EXPECT_LT(latency, 30'000'000);
    slot.acknowledge();   // nothing pending
    EXPECT_EQ(slot.lastLatencyUs(), latency);
    slot.push(filled(3, 0), FrameSlot::nowUs() - 500'000);
    slot.acknowledge();
    EXPECT_GE(slot.lastLatencyUs(), 500'000);
    // Below the earlier 2 s, so the value was measured anew and not carried over from the last
    // take.
    EXPECT_LT(slot.lastLatencyUs(), 2'000'000);
}

TEST(FrameSlot, DetachStopsDeliveries)
{
    FrameSlot slot;
    int notified = 0;
    slot.setNotify([&] { ++notified; });
    slot.detach();
    // After detach() a push neither notifies nor stores its image.
    slot.push(filled(1, 0), FrameSlot::nowUs());
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(slot.latest().isNull());
}

TEST(FrameSlot, ConcurrentPushAndTake)
{
    FrameSlot slot;
    // Atomic because the notice runs on the pushing thread while the test's thread reads the
    // count.
    std::atomic<int> notified{0};
    slot.setNotify([&] { ++notified; });
    std::thread worker([&] {
        // The colour carries the frame number, so the last image can be recognised whatever its
        // width.
        for (int i = 1; i <= 2000; ++i)
            slot.push(filled(i % 50 + 1, QRgb(i)), FrameSlot::nowUs());
    });
    int taken = 0;
    while (slot.delivered() < 2000) {
        if (!slot.acknowledge().isNull())
            ++taken;
    }
    worker.join();
    // latest() returns the newest image whether or not it was taken already. The mask drops the
    // alpha bits, which the number doesn't set.
    EXPECT_EQ(slot.latest().pixel(0, 0) & 0xffffff, QRgb(2000) & 0xffffff);
    // How many batches arise depends on how the threads interleave; only the first notice is
    // certain.
    EXPECT_GE(notified.load(), 1);
    EXPECT_EQ(slot.delivered(), 2000u);
}

TEST(InterruptState, AbortAndTimeout)
{
    InterruptState s;
    s.setTimeout(20, false);
    s.beginOperation();
    // Twice the limit, so it has passed for sure.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_TRUE(s.timedOut());
    EXPECT_FALSE(s.shouldInterrupt());           // only stop() interrupts
    // The limit has run out, but as long as timeouts don't interrupt it doesn't count as expired
    // here.
    EXPECT_FALSE(s.expiredSince(InterruptState::nowMs() - 100));
    // Applies to the operation already running; its start time is kept.
    s.setTimeout(20, true);
    EXPECT_TRUE(s.shouldInterrupt());
    // Asks whether the limit ran out after the given time. With the start at 0 it does so at 20
    // ms: from 40 ms, a look back to -60 includes that moment, while one starting at 40 doesn't.
    EXPECT_TRUE(s.expiredSince(InterruptState::nowMs() - 100));
    EXPECT_FALSE(s.expiredSince(InterruptState::nowMs()));
    s.endOperation();
    // Without a running operation the clock plays no part.
    EXPECT_FALSE(s.shouldInterrupt());
    s.abort();
    // An abort holds even with no operation running. The callback has the form FFmpeg expects,
    // where a nonzero result breaks off the blocking call.
    EXPECT_EQ(InterruptState::callback(&s), 1);
}

TEST(AVErrorText, CarriesKindDetailAndFFmpegText)
{
    EXPECT_EQ(AVError().string(), "No error");
    const AVError e(AVError::OpenError, "cannot open \"/dev/video9\"", AVERROR(ENOENT));
    EXPECT_EQ(e.code(), AVError::OpenError);
    // The text is the kind, the detail and then FFmpeg's own message in brackets. Without an
    // FFmpeg code the brackets are left out, as the last check shows.
    EXPECT_TRUE(e.string().startsWith("Open error: cannot open \"/dev/video9\" ("));
    EXPECT_TRUE(e.string().contains("No such file or directory"));
    EXPECT_EQ(AVError(AVError::ReadError, "x").string(), "Read error: x");
}
