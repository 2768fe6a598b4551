#pragma once
// Page finishing: the scan colour modes, the date stamp of the second camera's
// picture and the diagonal watermark.

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QString>

#include <functional>

namespace scanner {

enum ScanColourMode { ColourScanMode = 0, GreyScanMode = 1, BlackWhiteScanMode = 2, NegativeScanMode = 3 };

// The page of a captured frame in a colour mode: 0 the frame, 3 its RGB
// inverted (alpha kept), 1 an 8-bit grey picture of (11 R + 16 G + 5 B) >> 5,
// 2 the same thresholded at its Otsu level (0 and 255 only).
QImage scanColourPage(const QImage &frame, int mode, int *otsuLevel = nullptr);

// Date stamp: "Times" of width / 25 points, normal weight, red,
// "yyyy-MM-dd  hh:mm:ss" with its base line at (5, line height).
QFont dateStampFont(int pictureWidth);
QString dateStampText(const QDateTime &when);
// False (picture unchanged) for a null picture or one under 25 pixels wide.
bool drawDateStamp(QImage *picture, const QDateTime &when);

struct WatermarkGeometry {
    double rotation = 0.0;  // degrees, clockwise on screen: along the top-left to bottom-right diagonal
    double diagonal = 0.0;
    int pointSize = 0;      // floor(diagonal / 25)
};
WatermarkGeometry watermarkGeometry(int width, int height);
QFont watermarkFont(int pointSize);
// The text repeated, two blanks apart, while `diagonal` is greater than the
// width `textWidth` measures; empty for an empty text.
QString repeatedWatermarkText(const QString &text, double diagonal,
                              const std::function<double(const QString &)> &textWidth);
// A page without colour: grey formats, and indexed or one-bit pages whose
// colour table is grey.
bool isGreyPage(const QImage &picture);
// Draws the watermark ("Times" bold, red with alpha 40, base line at (80, 80)
// along the diagonal). A grey page (isGreyPage) gets the mark in the grey of
// that red and comes back as Format_Grayscale8. False (picture unchanged) for
// an empty text, a null picture or one too small for a one-point font.
bool drawWatermark(QImage *picture, const QString &text);

}  // namespace scanner
