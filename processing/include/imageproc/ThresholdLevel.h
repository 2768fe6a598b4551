#ifndef IMAGEPROC_THRESHOLDLEVEL_H_
#define IMAGEPROC_THRESHOLDLEVEL_H_

namespace imageproc {

// A grey level that splits an image: levels below it are black.
class ThresholdLevel {
 public:
  ThresholdLevel(int level) : m_level(level) {}  // NOLINT: implicit on purpose
  int toInt() const { return m_level; }
  bool operator==(const ThresholdLevel& o) const { return m_level == o.m_level; }
  bool operator!=(const ThresholdLevel& o) const { return m_level != o.m_level; }

 private:
  int m_level;
};

}  // namespace imageproc

#endif
