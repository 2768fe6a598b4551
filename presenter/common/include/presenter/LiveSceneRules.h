#pragma once
// Rules of the live camera scene as plain functions: which listed cameras
// the scene plays, their format lists, the player's option text, and the
// page area of the camera frame.

#include "presenter/CameraInventory.h"
#include "presenter/SettingsTypes.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <QVector>

namespace presenter {

// The player's media for a listed camera node.
QString cameraMediaUrl(const QString &node);

struct CameraChoice {
    int mainIndex = -1;
    int secondIndex = -1;
    QString mainVendorId, mainProductId, secondVendorId, secondProductId;
    QString mainDeviceName, secondDeviceName;  // "@device_pnp_" + path
    QString mainUrl, secondUrl;
    QStringList cameraNames;
};

// The first device is the document camera, the last further one the second.
CameraChoice chooseCameras(const QVector<CameraDevice> &devices);

struct VideoFormat {
    int width = 0;
    int height = 0;
    int rate = 0;
    bool operator==(const VideoFormat &o) const
    {
        return width == o.width && height == o.height && rate == o.rate;
    }
};
using FormatRows = QVector<VideoFormat>;
constexpr int kMaxFormatRows = 50;

// Per-model corrections of the reported formats, keyed by product id.
struct ModelExtraRow {
    QStringList productIds;
    // Appended when the largest reported width is not above maxWidthLimit
    // (when that is > 0), or when the last reported entry is not lastSize
    // (when that is valid).
    int maxWidthLimit = 0;
    QSize lastSize;
    QSize extra;
};

struct CaptureLimitRow {
    QStringList productIds;
    int maxWidth = 0;         // a requested width above this is limited (when > 0)
    qint64 maxPixels = 0;     // a requested pixel count above this is limited (when > 0)
    QSize captureSize;        // what the camera is asked for instead
};

struct ModelTable {
    QVector<ModelExtraRow> extraRows;
    QStringList rawIsCompressed;       // the raw list is a copy of the compressed one
    QStringList rateFromCompressed;    // rates looked up in the compressed list always
    QStringList scanCallbackModels;    // start the scan callback timer when Info34 is off
    QVector<CaptureLimitRow> captureLimits;
};

// The program's model table (no rows: no model needs a correction).
const ModelTable &defaultModelTable();

struct FormatLists {
    FormatRows compressed;
    FormatRows raw;
};

// The document camera's lists: the model's extra entry, then every reported
// format from the last to the first by kind, then the raw-list copy.
FormatLists mainFormatLists(const QVector<ReportedFormat> &reported, const QString &productId,
                            const ModelTable &table);
// The second camera's lists: every reported format but the first (smallest),
// last to second, by kind; then (640, 480, 30) closes the compressed list.
FormatLists secondFormatLists(const QVector<ReportedFormat> &reported);

// Rate of (w, h) in a list; 0 when the size is not listed.
int listedRate(const FormatRows &rows, int width, int height);
bool isListed(const FormatRows &rows, int width, int height);

// " video_size=WxH framerate=R max_delay=0 ..." ; without "framerate" when
// the rate is 0 (the device then chooses).
QString cameraOptionsText(int width, int height, int rate);
// The text split at blanks and at each part's first "=", plus avioflags=direct.
QVariantHash cameraOptionsHash(const QString &text);

// The camera frame's page area (left, top, right, bottom) for page-size
// index `pageIndex`: the whole frame for index 0, while the area is being
// redefined, and in work modes 6 and 7; page rectangle index-1 for 1 to 4;
// `previous` for any other index; clamped to the frame.
QRect pageArea(int frameWidth, int frameHeight, int pageIndex, bool areaSelection, int workMode,
               const PageRect pages[4], const QRect &previous);
// The scene rectangle size for an area, turned at +-90 degrees; invalid
// (left alone) outside work modes 0, 3, 6, 7 and 9.
QSize pageSceneSize(const QRect &area, int workMode, double viewRotation);
// A rectangle drawn in frame pixels as page rectangle fractions (single precision).
PageRect pageRectFromArea(const QRect &area, int frameWidth, int frameHeight);

}  // namespace presenter
