/*
 * Converts between OpenCV's legacy IplImage and QImage, and binarizes an 8-bit IplImage in place.
 * IplImageToQImage checks the input, allocates the picture and lets convertPixels fill it
 * according to depth and channel count; a combination it refuses gives a zeroed picture of the
 * same size and a debug line. QImageToGrayIplImage goes the other way and hands a new image to its
 * caller. Three-channel and grey conversions split the rows across OpenCV's worker threads, each
 * row written by one worker.
 */
#include "capture/FrameConversions.h"

#include <QDebug>
#include <QVector>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>

#include "PixelRows.h"

#include <cmath>
#include <cstring>

namespace capture {

namespace {

// Format_Indexed8 stores palette indices, so entry i must be grey i for a stored byte to show as
// its own brightness. The table is built on first use and shared afterwards.
const QVector<QRgb>& greyTable() {
  static const QVector<QRgb> table = [] {
    QVector<QRgb> t(256);
    for (int i = 0; i < 256; ++i) t[i] = qRgb(i, i, i);
    return t;
  }();
  return table;
}

const char* depthName(int depth) {
  switch (depth) {
    case IPL_DEPTH_8U: return "8U";
    case IPL_DEPTH_16U: return "16U";
    case IPL_DEPTH_32F: return "32F";
    case IPL_DEPTH_64F: return "64F";
    default: return nullptr;
  }
}

// Computed in double precision; 32F results are narrowed to float before the
// cut, 64F results stay double.
template <typename Result>
inline uchar scaleToByte(double v, double minimum, double maximum) {
  // Equal bounds would divide by zero below, so they act as a plain cut: values above the bound
  // give 255, the rest 0.
  if (minimum == maximum) return v > minimum ? 255 : 0;
  // With bounds 0 and 1, a value of 0.5 gives 127.5, which the final cast cuts to 127. Bounds
  // given in reverse order invert the scale.
  const Result s = Result((v - minimum) * 255.0 / (maximum - minimum));
  if (!(s >= Result(0))) return 0;  // also NaN
  // Capping must come before the int cast, because converting an out-of-range floating value,
  // infinity included, is undefined.
  if (s > Result(255)) return 255;
  return uchar(int(s));
}

template <typename T>
void copyFloatRows(const IplImage* src, QImage& dst, double minimum, double maximum) {
  for (int y = 0; y < src->height; ++y) {
    const T* s = reinterpret_cast<const T*>(src->imageData + size_t(y) * src->widthStep);
    uchar* d = dst.scanLine(y);
    for (int x = 0; x < src->width; ++x) d[x] = scaleToByte<T>(double(s[x]), minimum, maximum);
  }
}

// Expects dst already allocated at the size of src, Indexed8 for one channel and RGB32 for three.
// Returns false before writing any pixel, which lets the caller clear the whole picture instead.
bool convertPixels(const IplImage* src, QImage& dst, double minimum, double maximum) {
  const int w = src->width;
  switch (src->depth) {
    case IPL_DEPTH_8U:
      if (src->nChannels == 1) {
        uchar* base = dst.bits();  // scanLine() would check for sharing on every row
        const size_t bpl = size_t(dst.bytesPerLine());
        for (int y = 0; y < src->height; ++y)
          std::memcpy(base + size_t(y) * bpl, src->imageData + size_t(y) * src->widthStep, size_t(w));
        return true;
      }
      if (src->nChannels == 3) {
        // bits() may detach the image, so it is called once here, before the workers start; they
        // use only the raw pointer.
        uchar* base = dst.bits();
        const qsizetype bpl = dst.bytesPerLine();
        const RowKernel kernel = bestRowKernel();
        cv::parallel_for_(cv::Range(0, src->height), [&](const cv::Range& rows) {
          for (int y = rows.start; y < rows.end; ++y)
            bgrRowToRgb32(
                reinterpret_cast<const uchar*>(src->imageData + size_t(y) * src->widthStep),
                reinterpret_cast<uint32_t*>(base + size_t(y) * size_t(bpl)), w, kernel);
        });
        return true;
      }
      return false;
    case IPL_DEPTH_16U:
      if (src->nChannels != 1) return false;
      for (int y = 0; y < src->height; ++y) {
        const uint16_t* s =
            reinterpret_cast<const uint16_t*>(src->imageData + size_t(y) * src->widthStep);
        uchar* d = dst.scanLine(y);
        // Keeps the high byte, so 65535 becomes 255 and anything below 256 becomes 0. The minimum
        // and maximum play no part for this depth.
        for (int x = 0; x < w; ++x) d[x] = uchar(s[x] >> 8);
      }
      return true;
    case IPL_DEPTH_32F:
      if (src->nChannels != 1) return false;
      copyFloatRows<float>(src, dst, minimum, maximum);
      return true;
    case IPL_DEPTH_64F:
      if (src->nChannels != 1) return false;
      copyFloatRows<double>(src, dst, minimum, maximum);
      return true;
    default:
      return false;
  }
}

}  // namespace

QImage IplImageToQImage(const IplImage* image, double minimum, double maximum) {
  return IplImageToQImage(image, nullptr, minimum, maximum);
}

// A null image, a size below 1 or missing pixel data gives a null QImage, and *data stays null. An
// unsupported format still returns a picture of the right size, so callers cannot detect it with
// isNull().
QImage IplImageToQImage(const IplImage* image, uchar** data, double minimum, double maximum) {
  if (data) *data = nullptr;
  if (!image || image->width < 1 || image->height < 1 || !image->imageData) return QImage();
  const bool grey = image->nChannels == 1;
  QImage result(image->width, image->height, grey ? QImage::Format_Indexed8 : QImage::Format_RGB32);
  if (result.isNull()) return result;
  if (grey) result.setColorTable(greyTable());
  if (convertPixels(image, result, minimum, maximum)) {
    // Every pixel was written; only the row padding of 8-bit rows is left.
    const size_t bpl = size_t(result.bytesPerLine());
    // QImage aligns rows to 4 bytes: a grey picture 5 pixels wide has 8 bytes per line, so 3 are
    // zeroed here. RGB32 rows have no padding.
    const size_t used = grey ? size_t(image->width) : size_t(image->width) * 4;
    uchar* base = result.bits();
    if (bpl > used)
      for (int y = 0; y < result.height(); ++y) std::memset(base + size_t(y) * bpl + used, 0, bpl - used);
  } else {
    // A new QImage holds uninitialised memory, so it must be cleared when nothing was converted.
    std::memset(result.bits(), 0, size_t(result.sizeInBytes()));
    if (const char* name = depthName(image->depth)) {
      qDebug("IplImageToQImage: image format is not supported : depth=%s and %d channels\n", name,
             image->nChannels);
    } else {
      qDebug("IplImageToQImage: image format is not supported : depth=%d and %d channels\n",
             image->depth, image->nChannels);
    }
  }
  // The pointer refers to the buffer of the returned picture. It is borrowed: the caller must not
  // free it or use it after that buffer is gone.
  if (data) *data = result.bits();
  return result;
}

// The caller owns the result and releases it with cvReleaseImage. A null picture gives nullptr.
IplImage* QImageToGrayIplImage(const QImage& image) {
  if (image.isNull()) return nullptr;
  const QImage::Format f = image.format();
  // RGB32 and ARGB32 share one 32-bit pixel layout, which rgb32RowToGrey reads directly; other
  // formats are converted first. The direct case only shares the picture's data.
  const QImage argb = (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32)
                          ? image
                          : image.convertToFormat(QImage::Format_ARGB32);
  IplImage* grey = cvCreateImage(cvSize(image.width(), image.height()), IPL_DEPTH_8U, 1);
  if (!grey) return nullptr;
  const uchar* base = argb.constBits();
  const qsizetype bpl = argb.bytesPerLine();
  const int w = argb.width();
  const RowKernel kernel = bestRowKernel();
  cv::parallel_for_(cv::Range(0, argb.height()), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y)
      rgb32RowToGrey(reinterpret_cast<const uint32_t*>(base + size_t(y) * size_t(bpl)),
                     reinterpret_cast<uchar*>(grey->imageData + size_t(y) * grey->widthStep), w,
                     kernel);
  });
  return grey;
}

// Uses Otsu's method and returns the threshold, 0 to 255, or -1 when the image is unusable and
// left unchanged.
int otsuBinarizeIplImage(IplImage* image) {
  if (!image || image->depth != IPL_DEPTH_8U || !image->imageData || image->width < 1 ||
      image->height < 1)
    return -1;
  // Only these bytes of each row are counted and rewritten; padding up to widthStep is left alone.
  const int rowBytes = image->width * image->nChannels;
  long counts[256] = {};
  for (int y = 0; y < image->height; ++y) {
    const uchar* s = reinterpret_cast<const uchar*>(image->imageData + size_t(y) * image->widthStep);
    for (int x = 0; x < rowBytes; ++x) ++counts[s[x]];
  }
  const float total = float(image->width) * float(image->height);
  float p[256];
  float mean = 0.0f;
  for (int i = 0; i < 256; ++i) {
    p[i] = float(counts[i]) / total;
    mean += float(i) * p[i];
  }
  // Stays 20 when no level separates two groups, as in a one-channel picture of a single grey
  // value.
  int threshold = 20;
  float best = 0.0f;
  float omega = 0.0f;
  float mu = 0.0f;
  for (int t = 0; t < 256; ++t) {
    omega += p[t];
    mu += float(t) * p[t];
    // Both groups must hold pixels, otherwise the variance below divides by zero.
    if (omega > 0.0f && omega < 1.0f) {
      const float d = mean * omega - mu;
      // Variance between the two groups. With half the pixels at 0 and half at 200, mean is 100;
      // at t = 0 omega is 0.5, mu is 0 and d is 50, giving 10000. Levels 1 to 199 score the same,
      // and the strict comparison keeps the first, so the threshold is 0.
      const float variance = d * d / omega / (1.0f - omega);
      if (variance > best) {
        best = variance;
        threshold = t;
      }
    }
  }
  for (int y = 0; y < image->height; ++y) {
    uchar* s = reinterpret_cast<uchar*>(image->imageData + size_t(y) * image->widthStep);
    for (int x = 0; x < rowBytes; ++x) s[x] = s[x] > threshold ? 255 : 0;
  }
  return threshold;
}

}  // namespace capture
