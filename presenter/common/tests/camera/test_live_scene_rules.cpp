// The live scene's rules: camera choice, format lists, option text, page area.
#include "presenter/LiveSceneRules.h"

#include <gtest/gtest.h>

using namespace presenter;

namespace {

CameraDevice device(const QString &vid, const QString &pid, const QString &node)
{
    // The path has the Windows USB form even where node is a Linux one. The part up to vid_ is 12
    // characters long, and with a four-character vendor id the product id follows at 21, the
    // places where vendorIdOfPath and productIdOfPath cut.
    CameraDevice d;
    d.name = QStringLiteral("Camera ") + pid;
    d.path = QStringLiteral("\\\\?\\usb#vid_%1&pid_%2&mi_00#6&1b0c3a1&0&0000#%3").arg(vid, pid, node);
    d.node = node;
    return d;
}

}  // namespace

TEST(LiveSceneRules, IdsAreCutFromTheDevicePathAtTwelveAndTwentyOne)
{
    const QString path = QStringLiteral("\\\\?\\USB#VID_046D&PID_0A8C&MI_00#x");
    // The path is in capitals and the expected ids are in small letters, so the cut changes the
    // case as well.
    EXPECT_EQ(vendorIdOfPath(path), QStringLiteral("046d"));
    EXPECT_EQ(productIdOfPath(path), QStringLiteral("0a8c"));
    // The path ends inside the product id: the cut returns the one character left instead of
    // failing.
    EXPECT_EQ(productIdOfPath(QStringLiteral("\\\\?\\usb#vid_046d&pid_0")), QStringLiteral("0"));
    EXPECT_EQ(vendorIdOfPath(QString()), QString());
}

TEST(LiveSceneRules, CameraChoiceForNoneOneAndThreeDevices)
{
    // An index of -1 means no such camera, so it has to be checked before it is used on the device
    // list.
    const CameraChoice none = chooseCameras({});
    EXPECT_EQ(none.mainIndex, -1);
    EXPECT_EQ(none.secondIndex, -1);
    EXPECT_TRUE(none.cameraNames.isEmpty());

    const CameraChoice one = chooseCameras({device("1e4e", "0110", "/dev/video0")});
    EXPECT_EQ(one.mainIndex, 0);
    EXPECT_EQ(one.secondIndex, -1);
    EXPECT_EQ(one.mainProductId, QStringLiteral("0110"));
    EXPECT_EQ(one.mainVendorId, QStringLiteral("1e4e"));
    EXPECT_TRUE(one.mainDeviceName.startsWith(QStringLiteral("@device_pnp_\\\\?\\usb#vid_1e4e")));
    EXPECT_EQ(one.mainUrl, QStringLiteral("avdevice:v4l2:/dev/video0"));

    // With three devices the middle one gets no role: it stays in cameraNames, but the second
    // camera is index 2, not 1.
    const CameraChoice three = chooseCameras({device("1e4e", "0110", "/dev/video0"),
                                              device("0c45", "6366", "/dev/video2"),
                                              device("0000", "5643", "virtual:0")});
    EXPECT_EQ(three.mainIndex, 0);
    EXPECT_EQ(three.secondIndex, 2);  // the last one found
    EXPECT_EQ(three.secondProductId, QStringLiteral("5643"));
    EXPECT_EQ(three.secondUrl, QStringLiteral("avdevice:v4l2:virtual:0"));
    EXPECT_EQ(three.cameraNames.size(), 3);
}

TEST(LiveSceneRules, MainListsSplitByKindLargestFirst)
{
    // As the library reports them: smallest height first.
    const QVector<ReportedFormat> reported = {
        {640, 480, 30, 1}, {640, 480, 30, 2}, {1280, 720, 10, 2}, {1280, 720, 30, 1}, {2592, 1944, 15, 1}};
    // The fourth value of a reported row is its kind: 1 goes to compressed, 2 to raw. Both lists
    // come out in reverse order of the report, so 2592x1944, reported last, leads. The table is
    // empty, so no model row changes them.
    const FormatLists lists = mainFormatLists(reported, QStringLiteral("5643"), ModelTable());
    EXPECT_EQ(lists.compressed, (FormatRows{{2592, 1944, 15}, {1280, 720, 30}, {640, 480, 30}}));
    EXPECT_EQ(lists.raw, (FormatRows{{1280, 720, 10}, {640, 480, 30}}));
}

TEST(LiveSceneRules, ModelRowsAddTheMissingTopSizeAndCopyTheRawList)
{
    ModelTable table;
    // For product 0110, 3264x2448 is put on top of widths of 640 and 1600, which are under the
    // limit of 2048, but not on top of 2592.
    ModelExtraRow byWidth;
    byWidth.productIds = QStringList{QStringLiteral("0110")};
    byWidth.maxWidthLimit = 2048;
    byWidth.extra = QSize(3264, 2448);
    // Looks at the size reported last: 2592x1944 is added when the report ends with something
    // else, and is not doubled when it is already there.
    ModelExtraRow byLast;
    byLast.productIds = QStringList{QStringLiteral("0120")};
    byLast.lastSize = QSize(2592, 1944);
    byLast.extra = QSize(2592, 1944);
    table.extraRows = {byWidth, byLast};
    // The raw list becomes a copy of the finished compressed one: for 0120 it shows 2592x1944 at
    // 15, and the reported raw 1600x1200 is gone.
    table.rawIsCompressed = QStringList{QStringLiteral("0120")};

    const QVector<ReportedFormat> small = {{640, 480, 30, 1}, {1600, 1200, 20, 2}};
    const QVector<ReportedFormat> large = {{640, 480, 30, 1}, {2592, 1944, 15, 1}};

    // An added row has no reported rate: the expected lists give it 15 in compressed and 2 in raw.
    // The second row reports no raw formats and its raw list stays empty; 9999 matches no table
    // row.
    struct Case {
        const char *pid;
        QVector<ReportedFormat> reported;
        FormatRows compressed, raw;
    } cases[] = {
        {"0110", small, {{3264, 2448, 15}, {640, 480, 30}}, {{3264, 2448, 2}, {1600, 1200, 20}}},
        {"0110", {{640, 480, 30, 1}, {2592, 1944, 15, 1}}, {{2592, 1944, 15}, {640, 480, 30}}, {}},
        {"0120", small, {{2592, 1944, 15}, {640, 480, 30}}, {{2592, 1944, 15}, {640, 480, 30}}},
        {"0120", large, {{2592, 1944, 15}, {640, 480, 30}}, {{2592, 1944, 15}, {640, 480, 30}}},
        {"9999", small, {{640, 480, 30}}, {{1600, 1200, 20}}},
    };
    for (const Case &c : cases) {
        const FormatLists lists = mainFormatLists(c.reported, QString::fromLatin1(c.pid), table);
        EXPECT_EQ(lists.compressed, c.compressed) << c.pid;
        EXPECT_EQ(lists.raw, c.raw) << c.pid;
    }
}

TEST(LiveSceneRules, ListsHoldAtMostFiftyRows)
{
    QVector<ReportedFormat> many;
    for (int i = 0; i < 70; ++i)
        many.push_back({640 + i, 480, 30, 1});
    EXPECT_EQ(mainFormatLists(many, QString(), ModelTable()).compressed.size(), kMaxFormatRows);
    const FormatLists second = secondFormatLists(many);
    EXPECT_EQ(second.compressed.size(), kMaxFormatRows);
    // The closing 640x480 row counts towards the limit. The widths from 709 downwards would fill
    // the list by themselves, so one place has to be kept for it.
    EXPECT_EQ(second.compressed.last(), (VideoFormat{640, 480, 30}));
}

TEST(LiveSceneRules, SecondListsDropTheSmallestAndEndWithVga)
{
    const QVector<ReportedFormat> reported = {
        {640, 360, 30, 1}, {800, 600, 30, 2}, {1280, 720, 30, 1}, {1920, 1080, 5, 2}};
    // The first reported row, 640x360, is dropped and 640x480 at 30 is put at the end of
    // compressed. Raw gets no such row and keeps 800x600, its own smallest.
    const FormatLists lists = secondFormatLists(reported);
    EXPECT_EQ(lists.compressed, (FormatRows{{1280, 720, 30}, {640, 480, 30}}));
    EXPECT_EQ(lists.raw, (FormatRows{{1920, 1080, 5}, {800, 600, 30}}));
    EXPECT_EQ(secondFormatLists({}).compressed, (FormatRows{{640, 480, 30}}));
}

TEST(LiveSceneRules, RateOfAListedSize)
{
    const FormatRows rows = {{2592, 1944, 15}, {1280, 720, 30}};
    EXPECT_EQ(listedRate(rows, 1280, 720), 30);
    // Width and height are not interchangeable. A size that is not listed has the rate 0, the
    // value for which cameraOptionsText leaves framerate out.
    EXPECT_EQ(listedRate(rows, 720, 1280), 0);
    EXPECT_TRUE(isListed(rows, 2592, 1944));
    EXPECT_FALSE(isListed(rows, 800, 600));
}

TEST(LiveSceneRules, OptionTextAndHash)
{
    EXPECT_EQ(cameraOptionsText(1920, 1080, 30),
              QStringLiteral(" video_size=1920x1080 framerate=30 max_delay=0 fflags=nobuffer analyzeduration=1"
                             " flags=low_delay muxdelay=0 muxpreload=0 rtbufsize=1"));
    // A rate of 0 is left out: the device chooses (FFmpeg refuses "0").
    EXPECT_EQ(cameraOptionsText(800, 600, 0),
              QStringLiteral(" video_size=800x600 max_delay=0 fflags=nobuffer analyzeduration=1"
                             " flags=low_delay muxdelay=0 muxpreload=0 rtbufsize=1"));

    // The text holds nine pairs; the tenth entry, avioflags=direct, is added by the hash function.
    // The leading space of the text must not turn into an empty key.
    const QVariantHash hash = cameraOptionsHash(cameraOptionsText(1920, 1080, 30));
    EXPECT_EQ(hash.size(), 10);
    EXPECT_EQ(hash.value(QStringLiteral("video_size")).toString(), QStringLiteral("1920x1080"));
    EXPECT_EQ(hash.value(QStringLiteral("framerate")).toString(), QStringLiteral("30"));
    EXPECT_EQ(hash.value(QStringLiteral("flags")).toString(), QStringLiteral("low_delay"));
    EXPECT_EQ(hash.value(QStringLiteral("avioflags")).toString(), QStringLiteral("direct"));
    EXPECT_FALSE(cameraOptionsHash(cameraOptionsText(800, 600, 0)).contains(QStringLiteral("framerate")));

    // Split at the first "=" only; parts without one are skipped.
    const QVariantHash odd = cameraOptionsHash(QStringLiteral("  a=b=c  lonely k= "));
    EXPECT_EQ(odd.value(QStringLiteral("a")).toString(), QStringLiteral("b=c"));
    EXPECT_TRUE(odd.contains(QStringLiteral("k")));
    EXPECT_EQ(odd.value(QStringLiteral("k")).toString(), QString());
    EXPECT_FALSE(odd.contains(QStringLiteral("lonely")));
}

TEST(LiveSceneRules, PageAreaTable)
{
    // Each rectangle is left, top, width and height as fractions of the frame. Index 1 picks
    // pages[0], and so on up to index 4 for pages[3].
    PageRect pages[4];
    pages[0] = {0.25, 0.25, 0.5, 0.5};
    pages[1] = {0.5, 0.5, 0.75, 0.75};  // reaches beyond the frame
    pages[2] = {-0.1, -0.1, 0.5, 0.5};
    pages[3] = {0.1, 0.2, 0.3, 0.4};
    const QRect previous(QPoint(10, 20), QPoint(30, 40));
    const QRect whole(QPoint(0, 0), QPoint(2591, 1943));
    // Products are truncated: 0.1 of 2592 is 259 and 0.2 of 1944 is 388. Clamping comes after the
    // size is applied: page 3 runs from -259 to -259 + 1296 - 1 = 1036, and only then is its left
    // edge set to 0. Index 5 keeps the previous area; index 0, a selection in progress and modes 6
    // and 7 give the whole frame.
    struct Case {
        int index;
        bool selecting;
        int mode;
        QRect expected;
    } cases[] = {
        {1, false, 0, QRect(QPoint(648, 486), QPoint(1943, 1457))},
        {2, false, 9, QRect(QPoint(1296, 972), QPoint(2591, 1943))},
        {3, false, 0, QRect(QPoint(0, 0), QPoint(1036, 777))},
        {4, false, 3, QRect(QPoint(259, 388), QPoint(259 + 777 - 1, 388 + 777 - 1))},
        {5, false, 0, previous},
        {0, false, 0, whole},
        {1, true, 0, whole},
        {1, false, 6, whole},
        {1, false, 7, whole},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pageArea(2592, 1944, c.index, c.selecting, c.mode, pages, previous), c.expected)
            << c.index << " " << c.mode;
    // A kept area is clamped too.
    EXPECT_EQ(pageArea(640, 480, 5, false, 0, pages, QRect(QPoint(-5, -5), QPoint(900, 900))),
              QRect(QPoint(0, 0), QPoint(639, 479)));
}

TEST(LiveSceneRules, SceneSizeTurnsWithTheViewAndOnlyInCameraModes)
{
    const QRect area(QPoint(648, 486), QPoint(1943, 1457));
    EXPECT_EQ(pageSceneSize(area, 0, 0), QSize(1296, 972));
    // A quarter turn either way swaps width and height; 180 and even 45 degrees leave them.
    EXPECT_EQ(pageSceneSize(area, 6, 90), QSize(972, 1296));
    EXPECT_EQ(pageSceneSize(area, 9, -90), QSize(972, 1296));
    EXPECT_EQ(pageSceneSize(area, 3, 180), QSize(1296, 972));
    EXPECT_EQ(pageSceneSize(area, 7, 45), QSize(1296, 972));
    for (int mode : {1, 2, 4, 5, 8, 10, 11})
        EXPECT_FALSE(pageSceneSize(area, mode, 0).isValid()) << mode;
}

TEST(LiveSceneRules, AreaToPageRectRoundTrips)
{
    const PageRect r = pageRectFromArea(QRect(QPoint(648, 486), QPoint(1943, 1457)), 2592, 1944);
    // Quarters and halves are exact in binary, so plain equality holds: 1943 - 648 + 1 = 1296 is
    // half of 2592.
    EXPECT_EQ(r.l, 0.25);
    EXPECT_EQ(r.t, 0.25);
    EXPECT_EQ(r.w, 0.5);
    EXPECT_EQ(r.h, 0.5);
    // Quotients in single precision, stored as doubles.
    const PageRect third = pageRectFromArea(QRect(0, 0, 864, 648), 2592, 1944);
    EXPECT_EQ(third.w, double(1.0f / 3.0f));
    EXPECT_NE(third.w, 1.0 / 3.0);
    PageRect pages[4] = {third, {}, {}, {}};
    // The single-precision third is slightly above 1/3, so truncating its product with 2592 still
    // gives 864 and the area comes back unchanged.
    EXPECT_EQ(pageArea(2592, 1944, 1, false, 0, pages, QRect()), QRect(0, 0, 864, 648));
}
