#pragma once
// Rules of the capture command as plain functions: file names, colour modes,
// the selected-area crop, the live-deskew angle and the status-bar text.

#include "presenter/LiveSceneRules.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>

#include <functional>

namespace presenter {

// <folder>/<stem>.<extension>; when that name is taken, the first free one of
// <stem>_1, <stem>_2, ... (so a capture never replaces an earlier one).
QString collisionFreePath(const QString &folder, const QString &stem, const QString &extension,
                          const std::function<bool(const QString &)> &exists = {});

// Capture colour modes (set by the four colour-mode commands).
enum CaptureColourMode { ColourScan = 0, GreyScan = 1, BlackWhiteScan = 2, InvertedScan = 3 };

// The picture to write for a colour mode: 0 the picture itself; 1 an 8-bit
// picture with a 256-entry grey table (OpenCV's RGB-to-grey weights); 2 a
// one-bit picture, grey levels at or below the Otsu level black, the others
// white; 3 RGB inverted, alpha kept. `otsuLevel` receives the level in mode 2.
QImage colourModePicture(const QImage &picture, int mode, int *otsuLevel = nullptr);
// The scanner's pages: grey = (11 R + 16 G + 5 B) >> 5, and in mode 2 an 8-bit
// grey picture holding 0 and 255 only (same Otsu level).
enum class ColourModeForm { Capture, ScannerPage };
QImage colourModePicture(const QImage &picture, int mode, ColourModeForm form, int *otsuLevel = nullptr);

// A frame of a camera model with a capture limit is scaled back to the size
// asked for: the product id is in the table's capture-limit rows, the scene's
// camera width is that size's width and the scaling flag is set.
bool frameNeedsScaleBack(const QString &productId, const ModelTable &table, int sceneCameraWidth,
                         int requestedWidth, bool needScaled);

// Live deskew: the correction for a page angle in the older OpenCV convention
// [-90, 0): -90 - angle below -45, else -angle.
double deskewCorrection(double legacyAngle);
// The correction is applied only when |rotation - correction| > 1 degree.
bool deskewApplies(double rotation, double correction);
// The angle (older convention) of the page in the picture: scaled to fit
// 1024 x 768 (768 x 1024 when higher than wide), Otsu threshold, one erosion,
// largest external contour, minimum-area rectangle; on a light desk the
// capture library's paper steps. False when no page-shaped outline is found
// (the whole frame, a pattern, a page under a hand), so nothing is turned.
bool measurePageAngle(const QImage &picture, double *legacyAngle);

// Pixel rectangle of the selected area: `area` the frame's scene rectangle,
// `own` its own bounding rectangle, `border1`/`border2` its two border widths,
// `video` the video item's scene rectangle, `picture` the picture size. May be
// empty (or clamped to the picture) for an area outside the video item.
QRect areaCropRect(const QRectF &area, const QRectF &own, double border1, double border2, const QRectF &video,
                   const QSize &picture);

// Status-bar text of a written picture: name relative to the save folder,
// size text, and the pixel size unless the file is a PDF. Ends in six blanks.
QString statusBarText(const QString &relativeName, const QString &sizeText, double width, double height);
// The text without a current file.
QString noImagesStatusText();
// `path` less `folder` and the separator after it (the path itself when it
// does not start with the folder).
QString relativeToFolder(const QString &path, const QString &folder);

}  // namespace presenter
