#pragma once
// Page file names: the naming rules and their counter, the save formats,
// the dated folder and the names of scene and second-camera captures. A new
// name never replaces an existing file: a taken name gets "_1", "_2", ...

#include <QDate>
#include <QString>
#include <QTime>

#include <functional>

namespace scanner {

enum NamingRule { NameByTime = 0, NameByNumber = 1, NameByOddNumber = 2, NameByEvenNumber = 3, NameByBarcode = 4 };

// Save formats: 0 jpg, 1 bmp, 2 png, 3 tif, 4 pdf.
constexpr int kPdfFormat = 4;
// The extension of a save format; any other index gives "jpg".
QString saveFormatExtension(int format);

struct PageStem {
    QString stem;
    int rule = 0;     // the rule as stored afterwards (below 0 becomes 0)
    int counter = 0;  // the counter as stored afterwards
};

// The stem of the next page under a rule and a counter:
// 0 "hhmmss"; 1 the counter ("%05d", above 99999 it starts again at 0), then
// +1; 2 the next odd number, then +2 (above 99999 it starts again at 1, so it
// stays odd); 3 the next even number, then +2 (above 99999 it starts again at
// 0). A rule below 0 is stored as 0; rule 4 and above (bar code) name by time
// until the bar code renames the page, the counter untouched.
PageStem nextPageStem(int rule, int counter, const QTime &now);

// The prefix without path separators, "..", control characters or
// characters a file name cannot hold on the other platforms.
QString cleanNamePart(const QString &part);

using ExistsFunction = std::function<bool(const QString &)>;

// <folder>/<prefix><stem>.<extension>, the first free one (also free of its
// JPEG twin when `withJpegTwin`, for PDF pages written as JPEG first).
QString pageFilePath(const QString &folder, const QString &prefix, const QString &stem, const QString &extension,
                     bool withJpegTwin = false, const ExistsFunction &exists = {});

// The JPEG written first for a PDF page: the name's last three characters
// replaced by "jpg".
QString pendingJpegName(const QString &pdfPath);

// <save path>/<yyyy_MM_dd>.
QString datedFolder(const QString &savePath, const QDate &date);

// "ZArero<hhmmss>.jpg" and "Sec<hhmmss>.jpg" in the folder, first free name.
QString sceneCapturePath(const QString &folder, const QTime &now, const ExistsFunction &exists = {});
QString secondCameraPath(const QString &folder, const QTime &now, const ExistsFunction &exists = {});

}  // namespace scanner
