#ifndef IMAGEPROC_SUMMEDAREATABLE_H_
#define IMAGEPROC_SUMMEDAREATABLE_H_

#include <QRect>
#include <cstddef>
#include <cstdint>
#include <new>

namespace imageproc {

// Integral image: entry (x, y) is the sum of the values in columns 0..x-1 of
// rows 0..y-1, so row 0 and column 0 are 0. Unsigned, wrapping arithmetic:
// a rectangle sum is exact as long as the true sum fits T.
// Fill it row by row: startRow(), then add() once per value of the row.
template <typename T>
class SummedAreaTable {
 public:
  SummedAreaTable(int width, int height)
      : m_stride(static_cast<size_t>(width < 0 ? 0 : width) + 1),
        m_rows(static_cast<size_t>(height < 0 ? 0 : height) + 1) {
    if (m_rows != 0 && m_stride > (size_t(1) << 40) / sizeof(T) / m_rows) throw std::bad_alloc();
    m_data = new T[m_stride * m_rows];
    for (size_t x = 0; x < m_stride; ++x) m_data[x] = 0;
    m_write = m_stride;
    m_above = 0;
    m_rowSum = 0;
  }
  SummedAreaTable(const SummedAreaTable&) = delete;
  SummedAreaTable& operator=(const SummedAreaTable&) = delete;
  ~SummedAreaTable() { delete[] m_data; }

  void startRow() {
    m_data[m_write] = 0;
    ++m_write;
    ++m_above;
    m_rowSum = 0;
  }

  void add(T value) {
    m_rowSum += value;
    m_data[m_write] = m_data[m_above] + m_rowSum;
    ++m_write;
    ++m_above;
  }

  // Sum over the inclusive rectangle, which must lie inside the image.
  T rectSum(const QRect& r) const {
    const size_t l = static_cast<size_t>(r.left()), t = static_cast<size_t>(r.top());
    const size_t rr = static_cast<size_t>(r.right()) + 1, b = static_cast<size_t>(r.bottom()) + 1;
    return m_data[t * m_stride + l] + m_data[b * m_stride + rr] - m_data[t * m_stride + rr] -
           m_data[b * m_stride + l];
  }

  // Entry (x, y), 0 <= x <= width, 0 <= y <= height.
  T at(int x, int y) const { return m_data[static_cast<size_t>(y) * m_stride + static_cast<size_t>(x)]; }
  const T* data() const { return m_data; }
  size_t stride() const { return m_stride; }

 private:
  T* m_data;
  size_t m_write;
  size_t m_above;
  T m_rowSum;
  size_t m_stride;
  size_t m_rows;
};

}  // namespace imageproc

#endif
