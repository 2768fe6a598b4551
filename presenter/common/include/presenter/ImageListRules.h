#pragma once
// Rules of the image list without widgets: which files it lists and in what
// order, where the thumbnails go, the context-menu entries, rename checks and
// thumbnail scaling.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

namespace imagelist {

// Pictor's list, or the scanner's with its own menu text, its own
// dock setup and captures appended at the end.
enum class Variant { Pictor, Scanner };

// Layout mode 1: grid (manage mode); anything else: one column.
constexpr int kGridLayout = 1;
// Work modes the list looks at.
constexpr int kScanMode = 0;
constexpr int kEditMode = 2;
constexpr int kCompareMode = 9;

// Picture size a thumbnail shows at most.
constexpr int kThumbWidth = 70;
constexpr int kThumbHeight = 64;

// "*.bmp", "*.png", "*.jpg", "*.jpeg", "*.tif", "*.tiff", "*.pdf".
QStringList pictureNameFilters();
// File names of `folder` that the list shows: the name filters (any case),
// plain files only (no folders, no symbolic links), sorted by name
// case-insensitively in descending order. Empty for a missing folder.
QStringList listPictureFiles(const QString &folder);
// Whether `path` ends with ".pdf", any case.
bool isPdfPath(const QString &path);
// The JPEG written in place of a PDF page: the last three characters become "jpg".
QString pendingJpegPath(const QString &pdfPath);

struct Layout {
    QVector<QPoint> positions;  // one per thumbnail, in list order
    QRect sceneRect;
};
// Places `count` thumbnails in a dock of width x height.
Layout layoutThumbnails(int layoutMode, int count, int width, int height);

// After deleting index `deleted` from a list that now holds `remaining`
// thumbnails: the index to make current, or -1 when the list is empty.
int indexAfterDelete(int deleted, int remaining);

enum class StemProblem { None, Empty, Separator, ParentFolder };
// Whether `stem` can name a file in the same folder: not empty, no "/" or
// "\", no "..", no NUL.
StemProblem checkStem(const QString &stem);
// File name up to its last "." (the whole name when it has none).
QString stemOf(const QString &fileName);
// From the last "." on, with the dot; empty when there is none.
QString extensionOf(const QString &fileName);
// The folder part of `path` + `stem` + the old extension.
QString renamedPath(const QString &path, const QString &stem);

// Size of a picture of `size` fitted into 70 x 64 keeping its aspect ratio;
// smaller pictures grow only when `enlarge`.
QSize fittedThumbnailSize(const QSize &size, bool enlarge);
// Offset of a picture in the 70 x 64 cell: centred vertically when lower than
// 64, else horizontally when narrower than 70 (a fitted picture fills one side).
QPoint thumbnailOffset(const QSize &fitted);

enum class MenuEntry {
    Rename,
    SelectAll,
    UnselectAll,
    Delete,
    DeleteSelected,
    ConvertToPdf,
    SelectedToPdf,
    Explorer,
};
struct MenuItem {
    MenuEntry entry;
    const char *text;  // source text, translated in the "ImageThumbnail" context
};
// The thumbnail menu's entries in order for a work mode and file.
QVector<MenuItem> contextMenuEntries(int workMode, bool pdf, Variant variant);

}  // namespace imagelist
