#ifndef IMAGEPROC_GRAYSCALEHISTOGRAM_H_
#define IMAGEPROC_GRAYSCALEHISTOGRAM_H_

#include <QImage>
#include <cstdint>

namespace imageproc {

class BinaryImage;

// 256 counts indexed by grey level.
class GrayscaleHistogram {
 public:
  GrayscaleHistogram();
  explicit GrayscaleHistogram(const QImage& image);
  // Only pixels whose mask bit is set (black) count.
  GrayscaleHistogram(const QImage& image, const BinaryImage& mask);

  uint32_t operator[](int level) const { return m_bins[level]; }
  uint32_t& operator[](int level) { return m_bins[level]; }

 private:
  void fromImage(const QImage& image);
  void fromImageMasked(const QImage& image, const BinaryImage& mask);

  uint32_t m_bins[256];
};

}  // namespace imageproc

#endif
