/*
 * Prepares what a live scene needs before and while it shows a camera: which devices to open,
 * which formats to offer, the options for opening them, and the part of the frame to display.
 * Format lists are built from the reported formats and a model table, and a chosen size is then
 * looked up for its rate and written as an option text that cameraOptionsHash splits into keys.
 * Page areas convert between fractions of the frame and inclusive pixel corners, so both
 * directions must treat the last pixel alike.
 */
#include "presenter/LiveSceneRules.h"
#include "presenter/WorkModes.h"

#include <cmath>

namespace presenter {

QString cameraMediaUrl(const QString &node)
{
    return QStringLiteral("avdevice:v4l2:") + node;
}

CameraChoice chooseCameras(const QVector<CameraDevice> &devices)
{
    CameraChoice choice;
    for (int n = 0; n < devices.size(); ++n) {
        const CameraDevice &d = devices[n];
        choice.cameraNames << d.name;
        // The first device becomes the main camera. Each later one overwrites the second camera,
        // so with three devices the main index is 0 and the second is 2.
        if (choice.mainIndex < 0) {
            choice.mainIndex = n;
            choice.mainVendorId = vendorIdOfPath(d.path);
            choice.mainProductId = productIdOfPath(d.path);
            choice.mainDeviceName = QStringLiteral("@device_pnp_") + d.path;
            choice.mainUrl = cameraMediaUrl(d.node);
        } else {
            choice.secondIndex = n;
            choice.secondVendorId = vendorIdOfPath(d.path);
            choice.secondProductId = productIdOfPath(d.path);
            choice.secondDeviceName = QStringLiteral("@device_pnp_") + d.path;
            choice.secondUrl = cameraMediaUrl(d.node);
        }
    }
    return choice;
}

const ModelTable &defaultModelTable()
{
    static const ModelTable table;
    return table;
}

namespace {

void append(FormatRows &rows, const VideoFormat &f)
{
    // A full list drops further formats silently, so what is appended first has priority.
    if (rows.size() < kMaxFormatRows)
        rows.push_back(f);
}

void appendByKind(FormatLists &lists, const ReportedFormat &f)
{
    // Kind 1 is compressed; any other kind counts as raw.
    append(f.kind == 1 ? lists.compressed : lists.raw, {f.width, f.height, f.rate});
}

}  // namespace

// Puts a model's extra size in front where the camera did not report it, then adds the reported
// formats from last to first.
FormatLists mainFormatLists(const QVector<ReportedFormat> &reported, const QString &productId,
                            const ModelTable &table)
{
    FormatLists lists;
    for (const ModelExtraRow &row : table.extraRows) {
        if (!row.productIds.contains(productId, Qt::CaseInsensitive))
            continue;
        int largestWidth = 0;
        for (const ReportedFormat &f : reported)
            largestWidth = std::max(largestWidth, f.width);
        // With a limit of 1920, a camera whose widest format is 1920 still gets the extra size,
        // while one that reports 2592 does not. A limit of zero turns this test off.
        const bool lacksByWidth = row.maxWidthLimit > 0 && largestWidth <= row.maxWidthLimit;
        // The second test compares only the last reported format; an empty report counts as
        // lacking the size.
        const bool lacksByLast = row.lastSize.isValid()
                                 && (reported.isEmpty()
                                     || QSize(reported.last().width, reported.last().height) != row.lastSize);
        if (lacksByWidth || lacksByLast) {
            append(lists.compressed, {row.extra.width(), row.extra.height(), 15});
            append(lists.raw, {row.extra.width(), row.extra.height(), 2});
        }
        // The first row that lists the product settles the matter, even when it adds nothing.
        break;
    }
    for (int i = reported.size() - 1; i >= 0; --i)
        appendByKind(lists, reported[i]);
    // For these models the raw list is replaced as a whole, including any extra raw size added
    // above.
    if (table.rawIsCompressed.contains(productId, Qt::CaseInsensitive))
        lists.raw = lists.compressed;
    return lists;
}

FormatLists secondFormatLists(const QVector<ReportedFormat> &reported)
{
    FormatLists lists;
    // The loop stops before the first reported format.
    for (int i = reported.size() - 1; i >= 1; --i)
        appendByKind(lists, reported[i]);
    // A full list gives up its last entry, so the fixed 640 by 480 format always fits within the
    // limit.
    if (lists.compressed.size() >= kMaxFormatRows)
        lists.compressed.removeLast();
    lists.compressed.push_back({640, 480, 30});
    return lists;
}

// The first matching size wins. Zero means not listed, but a listed format may also carry rate
// zero; isListed tells the two apart.
int listedRate(const FormatRows &rows, int width, int height)
{
    for (const VideoFormat &f : rows)
        if (f.width == width && f.height == height)
            return f.rate;
    return 0;
}

bool isListed(const FormatRows &rows, int width, int height)
{
    for (const VideoFormat &f : rows)
        if (f.width == width && f.height == height)
            return true;
    return false;
}

QString cameraOptionsText(int width, int height, int rate)
{
    QString text = QStringLiteral(" video_size=%1x%2").arg(width).arg(height);
    // Rate zero leaves the frame rate out of the options, so none is requested.
    if (rate != 0)
        text += QStringLiteral(" framerate=%1").arg(rate);
    text += QStringLiteral(" max_delay=0 fflags=nobuffer analyzeduration=1 flags=low_delay muxdelay=0 muxpreload=0"
                           " rtbufsize=1");
    return text;
}

QVariantHash cameraOptionsHash(const QString &text)
{
    QVariantHash hash;
    // Skipping empty parts absorbs the leading space that cameraOptionsText writes.
    for (const QString &part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // Splitting happens at the first equals sign, so video_size=640x480 gives key video_size
        // and value 640x480. A repeated key keeps its last value.
        hash.insert(part.left(eq), part.mid(eq + 1));
    }
    hash.insert(QStringLiteral("avioflags"), QStringLiteral("direct"));
    return hash;
}

// Page index 0, area selection and the two camera modes show the whole frame; 1 to 4 pick a stored
// page; any other index keeps the previous area. Whatever is chosen is then clamped to the current
// frame.
QRect pageArea(int frameWidth, int frameHeight, int pageIndex, bool areaSelection, int workMode,
               const PageRect pages[4], const QRect &previous)
{
    const int W = frameWidth, H = frameHeight;
    QRect area = previous;
    if (pageIndex == 0 || areaSelection || workMode == presenter::CameraMode
        || workMode == presenter::BothCamerasMode) {
        area = QRect(QPoint(0, 0), QPoint(W - 1, H - 1));
    } else if (pageIndex >= 1 && pageIndex <= 4) {
        const PageRect &p = pages[pageIndex - 1];
        const double fw = double(float(W)), fh = double(float(H));
        // Fractions become pixels by cutting off decimals: in a frame 1000 wide, l 0.25 and w 0.5
        // give left 250 and right 749.
        const int left = int(std::trunc(fw * p.l));
        const int top = int(std::trunc(fh * p.t));
        const int right = left + int(std::trunc(fw * p.w)) - 1;
        const int bottom = top + int(std::trunc(fh * p.h)) - 1;
        area = QRect(QPoint(left, top), QPoint(right, bottom));
    }
    int left = area.left(), top = area.top(), right = area.right(), bottom = area.bottom();
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    if (right > W - 1)
        right = W - 1;
    if (bottom > H - 1)
        bottom = H - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QSize pageSceneSize(const QRect &area, int workMode, double viewRotation)
{
    switch (workMode) {
    case presenter::ScanMode:
    case presenter::SecondCameraMode:
    case presenter::CameraMode:
    case presenter::BothCamerasMode:
    case presenter::CompareMode:
        break;
    default:
        // An unknown mode gets an invalid size, which callers can tell from a real one.
        return QSize();
    }
    // Only exact quarter turns swap the sides: 800 by 600 becomes 600 by 800.
    if (viewRotation == 90.0 || viewRotation == -90.0)
        return QSize(area.height(), area.width());
    return QSize(area.width(), area.height());
}

// Reverses the page branch of pageArea, apart from rounding. Both frame sides must be above zero
// because they are divisors.
PageRect pageRectFromArea(const QRect &area, int frameWidth, int frameHeight)
{
    const float W = float(frameWidth), H = float(frameHeight);
    PageRect r;
    r.l = double(float(area.left()) / W);
    r.t = double(float(area.top()) / H);
    // The plus one counts the inclusive last pixel: 250 to 749 in 1000 gives 0.5.
    r.w = double(float(area.right() - area.left() + 1) / W);
    r.h = double(float(area.bottom() - area.top() + 1) / H);
    return r;
}

}  // namespace presenter
