/*
 * Holds the rules applied around taking a picture: a free file name, the colour mode, the deskew
 * angle, the crop and the status texts. measurePageAngle delivers an angle in the legacy
 * convention, deskewCorrection turns it into a rotation, and deskewApplies tells whether that
 * rotation differs enough from the current one. Pictures cross between QImage and OpenCV here, so
 * several steps depend on who owns the pixels and for how long.
 */
#include "presenter/CaptureRules.h"

#include "capture/FrameConversions.h"
#include "capture/MinAreaRect.h"
#include "capture/OutlineBox.h"
#include "capture/PageQuad.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/core/types_c.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace presenter {

QString collisionFreePath(const QString &folder, const QString &stem, const QString &extension,
                          const std::function<bool(const QString &)> &exists)
{
    const auto taken = [&exists](const QString &path) {
        // A caller may supply its own test for used names; an empty function falls back to the
        // file system.
        return exists ? exists(path) : QFileInfo::exists(path);
    };
    const QString base = folder + QLatin1Char('/') + stem;
    const QString suffix = QLatin1Char('.') + extension;
    QString path = base + suffix;
    // Numbering starts only after the plain name is taken: scan.jpg, then scan_1.jpg, then
    // scan_2.jpg.
    for (int n = 1; taken(path); ++n)
        path = base + QLatin1Char('_') + QString::number(n) + suffix;
    return path;
}

// Null pictures and modes without a rule come back unchanged. The level is written only in black
// and white mode, and only when otsuLevel is given.
QImage colourModePicture(const QImage &picture, int mode, int *otsuLevel)
{
    if (picture.isNull())
        return picture;
    if (mode == InvertedScan) {
        // Inversion works on a 32-bit copy; an alpha channel is kept and InvertRgb leaves its
        // values alone.
        QImage inverted = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                            : QImage::Format_RGB32);
        inverted.invertPixels(QImage::InvertRgb);
        return inverted;
    }
    if (mode != GreyScan && mode != BlackWhiteScan)
        return picture;

    // Three bytes a pixel in R, G, B order, rows padded as the picture says.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    // The matrix borrows the pixels of rgb, so rgb must outlive it. It is only read, which is why
    // the const_cast does not alter the picture.
    const cv::Mat wrapped(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar *>(rgb.constBits()),
                          size_t(rgb.bytesPerLine()));
    cv::Mat grey;
    cv::cvtColor(wrapped, grey, cv::COLOR_RGB2GRAY);
    // The header shares the pixels of grey and owns none, so it needs no release, but grey must
    // stay alive while it is used.
    IplImage header = cvIplImage(grey);
    if (mode == BlackWhiteScan) {
        const int level = capture::imageMeanLevel(&header);
        if (otsuLevel)
            *otsuLevel = level;
    }
    QImage out = capture::IplImageToQImage(&header);
    if (mode == BlackWhiteScan)
        out = out.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    return out;
}

// The capture form and every mode other than grey or black and white go to the overload above. The
// other form makes its grey picture with QImageToGrayIplImage and, unlike that overload, does not
// reduce the result to Format_Mono.
QImage colourModePicture(const QImage &picture, int mode, ColourModeForm form, int *otsuLevel)
{
    if (form == ColourModeForm::Capture)
        return colourModePicture(picture, mode, otsuLevel);
    if (picture.isNull() || (mode != GreyScan && mode != BlackWhiteScan))
        return colourModePicture(picture, mode, otsuLevel);
    IplImage *grey = capture::QImageToGrayIplImage(picture);
    // A failed conversion gives a null picture, not the original one.
    if (!grey)
        return QImage();
    if (mode == BlackWhiteScan) {
        const int level = capture::imageMeanLevel(grey);
        if (otsuLevel)
            *otsuLevel = level;
    }
    QImage out = capture::IplImageToQImage(grey);
    // This function owns the grey image, so it is released once the QImage has been built and the
    // level read.
    cvReleaseImage(&grey);
    return out;
}

// True only when scaling is wanted, the scene already has the requested width, and some capture
// limit row lists the product. Case does not matter in the product id.
bool frameNeedsScaleBack(const QString &productId, const ModelTable &table, int sceneCameraWidth,
                         int requestedWidth, bool needScaled)
{
    if (!needScaled || sceneCameraWidth != requestedWidth)
        return false;
    for (const CaptureLimitRow &row : table.captureLimits)
        if (row.productIds.contains(productId, Qt::CaseInsensitive))
            return true;
    return false;
}

double deskewCorrection(double legacyAngle)
{
    // Picks the smaller turn for angles from -90 to 0: -10 gives 10, while -80 gives -10 instead
    // of 80.
    return legacyAngle < -45.0 ? -90.0 - legacyAngle : -legacyAngle;
}

bool deskewApplies(double rotation, double correction)
{
    // A difference of exactly one degree does not count, so tiny corrections leave the picture
    // alone.
    return std::fabs(rotation - correction) > 1.0;
}

// Looks for the page outline in a grey copy first, then for a page on a desk in a smaller colour
// copy. On failure it returns false and leaves legacyAngle untouched.
bool measurePageAngle(const QImage &picture, double *legacyAngle)
{
    if (picture.isNull())
        return false;
    // The box follows the picture's orientation and the aspect ratio is kept, so the angle
    // survives the scaling; 4000 by 3000 becomes 1024 by 768.
    const QSize box = picture.width() > picture.height() ? QSize(1024, 768) : QSize(768, 1024);
    const QImage scaled =
        picture.scaled(box, Qt::KeepAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_RGB32);
    IplImage *grey = capture::QImageToGrayIplImage(scaled);
    if (!grey)
        return false;
    std::vector<cv::Point> contour;
    // The matrix only wraps the grey pixels, so the image can be released after this call but not
    // before.
    const bool any = capture::largestOutlineContour(
        cv::Mat(grey->height, grey->width, CV_8UC1, grey->imageData, size_t(grey->widthStep)), &contour);
    cvReleaseImage(&grey);
    // Only a page turns the picture: the whole frame, a desk pattern or a page
    // under a hand measures nothing.
    capture::PageQuad quad;
    bool found = any && capture::pageQuadOfContour(contour, cv::Size(scaled.width(), scaled.height()), &quad);
    if (!found) {
        const cv::Mat bgra(scaled.height(), scaled.width(), CV_8UC4, const_cast<uchar *>(scaled.constBits()),
                           size_t(scaled.bytesPerLine()));
        cv::Mat bgr, half;
        cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
        // The floor of one pixel keeps the target size valid for very narrow pictures.
        cv::resize(bgr, half, cv::Size(std::max(1, bgr.cols / 2), std::max(1, bgr.rows / 2)), 0, 0, cv::INTER_AREA);
        found = capture::findPageQuadOnDesk(half, &quad);
    }
    if (!found)
        return false;
    if (legacyAngle)
        *legacyAngle = quad.box.angle;
    return true;
}

// Maps a selection drawn over the video to picture pixels. The frame line around the selection is
// taken off first, then the part over the video is scaled up and clamped to the picture.
QRect areaCropRect(const QRectF &area, const QRectF &own, double border1, double border2, const QRectF &video,
                   const QSize &picture)
{
    // These sides are divisors below; an empty one yields a null rectangle.
    if (own.width() <= 0 || own.height() <= 0 || video.width() <= 0 || video.height() <= 0)
        return QRect();
    // The mean of the two borders is removed on each side, scaled by how much the area is
    // stretched against its own size.
    const double m = border1 * 0.5 + border2 * 0.5;
    const double dx = m * area.width() / own.width();
    const double dy = m * area.height() / own.height();
    const QRectF s(area.x() + dx, area.y() + dy, area.width() - 2 * dx, area.height() - 2 * dy);
    const QRectF r = s.intersected(video);
    const int W = picture.width();
    const int H = picture.height();
    // With an unstretched 640 by 480 area at the origin, borders of 2, an equal video and a 1280
    // by 960 picture, 636 by 476 remains and the crop runs from (4, 4) to (1275, 955).
    const int h = int(H * r.height() / video.height());
    const int w = int(W * r.width() / video.width());
    const int t = int(H * (r.y() - video.y()) / video.height());
    const int l = int(W * (r.x() - video.x()) / video.width());
    // QRect corners are inclusive, hence the minus one. A selection that misses the video has no
    // width or height here and ends up empty.
    int right = l + w - 1;
    int bottom = t + h - 1;
    const int left = qMax(0, l);
    const int top = qMax(0, t);
    right = qMin(right, W - 1);
    bottom = qMin(bottom, H - 1);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QString statusBarText(const QString &relativeName, const QString &sizeText, double width, double height)
{
    QString text = QCoreApplication::translate("MainWindow", "File Name: ") + relativeName +
                   QCoreApplication::translate("MainWindow", "      File Size: ") + sizeText;
    // A PDF has no pixel size to show, so its text stops after the file size.
    if (!relativeName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        text += QStringLiteral("   ") + QString::number(width, 'g', 6) + QStringLiteral(" X ") +
                QString::number(height, 'g', 6) + QCoreApplication::translate("MainWindow", " Pixels");
    return text + QStringLiteral("      ");
}

QString noImagesStatusText()
{
    return QCoreApplication::translate("MainWindow", "No images !") + QStringLiteral("      ");
}

// A path outside the folder comes back whole. Otherwise the folder and one separator of either
// kind go: /a/b/c.jpg under /a/b becomes c.jpg.
QString relativeToFolder(const QString &path, const QString &folder)
{
    if (folder.isEmpty() || !path.startsWith(folder))
        return path;
    QString rest = path.mid(folder.size());
    if (rest.startsWith(QLatin1Char('/')) || rest.startsWith(QLatin1Char('\\')))
        rest.remove(0, 1);
    return rest;
}

}  // namespace presenter
