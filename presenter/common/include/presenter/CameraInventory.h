#pragma once
// The cameras the capture library lists, read once at start and handed to
// every scene through the camera service, and the ids in their device paths.

#include <QString>
#include <QVector>

namespace presenter {

// One format as the capture library reports it: kind 1 compressed, 2 raw.
struct ReportedFormat {
    int width = 0;
    int height = 0;
    int rate = 0;
    int kind = 0;
};

// One listed camera and its formats (widths under 640 dropped, smallest
// height first, as the capture library sorts them).
struct CameraDevice {
    QString name;
    QString path;  // Windows-shaped: \\?\usb#vid_VVVV&pid_PPPP&...
    QString node;  // "/dev/video0", "virtual:0"
    QVector<ReportedFormat> formats;
};

// Every camera the capture library lists, read once and shared by the scenes.
struct CameraInventory {
    QVector<CameraDevice> devices;
    // Lists the cameras and queries each one's formats.
    static CameraInventory read();
};

// The 4 characters of a device path from position 12 (vendor) or 21
// (product), lower case; shorter paths give what is there.
QString vendorIdOfPath(const QString &path);
QString productIdOfPath(const QString &path);

// USB product id from a device path "\\?\usb#vid_VVVV&pid_PPPP...": the four
// hex digits at characters 21-24; 0 when the path is shorter or not hex.
int productIdFromDevicePath(const QString &path);

}  // namespace presenter
