#pragma once
// The colour adjustment dialog's picture work without widgets. The source
// picture is kept as 8-bit BGR with its HSV copy; the sliders start again from
// the source each time and overwrite the working picture, the relief and the
// sharpening work on the working picture. Written values are rounded to the
// nearest integer (ties to even) and clamped to 0..255.

#include <QImage>

#include <opencv2/core.hpp>

#include <optional>

namespace scanner {

// Rounds to nearest (ties to even) and clamps to 0..255.
unsigned char saturateChannel(double value);
// The contrast factor of a slider value: (c / 10) x 0.5 + 0.5.
double contrastFactor(int value);

// 8-bit 3-channel BGR copy of a picture (empty for a null picture), and back.
cv::Mat pictureToBgr(const QImage &picture);
QImage bgrToPicture(const cv::Mat &bgr);

class ColourAdjuster {
public:
    explicit ColourAdjuster(const QImage &picture);

    // False for an empty picture: nothing can be adjusted.
    bool isValid() const { return !source_.empty(); }
    QImage sourcePicture() const { return bgrToPicture(source_); }
    QImage workingPicture() const { return bgrToPicture(work_); }

    // The slider adjustments: the picture to show, or nothing when the value
    // is neutral (0, or 10 for contrast) and the shown picture stays.
    std::optional<QImage> brightness(int value);
    std::optional<QImage> contrast(int value);
    std::optional<QImage> saturation(int value);
    // Grey and black-and-white of the source; the working picture is kept.
    QImage grey() const;
    QImage blackWhite() const;
    // W(i, j) = W(i + 1, j + 1) - W(i, j) + 128 on the working picture; the
    // last row and column keep their values.
    QImage relief();
    // The source plus the positive detail of the working picture (a 21 x 21
    // Gaussian, sigma 3.5); the working picture keeps the detail layer.
    QImage sharpen();

    // The shown picture with red, green and blue inverted, alpha kept.
    static QImage reversed(const QImage &shown);

private:
    cv::Mat source_;
    cv::Mat work_;
    cv::Mat hsv_;
};

}  // namespace scanner
