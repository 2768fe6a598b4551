/*
 * Owns one heap buffer of floats whose start suits 16-byte vector access; it can be moved but not
 * copied, and an empty object holds a null pointer.
 */
#ifndef IMAGEPROC_ALIGNEDFLOATS_H_
#define IMAGEPROC_ALIGNEDFLOATS_H_

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

namespace imageproc {

// Zero-initialised floats in 16-byte aligned storage.
class AlignedFloats {
 public:
  AlignedFloats() = default;
  explicit AlignedFloats(size_t size) { resize(size); }
  AlignedFloats(const AlignedFloats&) = delete;
  AlignedFloats& operator=(const AlignedFloats&) = delete;
  AlignedFloats(AlignedFloats&& other) noexcept
      : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)) {}
  // Swapping hands the old buffer to other, which frees it when destroyed.
  AlignedFloats& operator=(AlignedFloats&& other) noexcept {
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    return *this;
  }
  ~AlignedFloats() { std::free(m_data); }

  // Drops the old contents.
  void resize(size_t size) {
    std::free(m_data);
    // Reset before anything can throw, so that a failed resize leaves an empty object and no
    // dangling pointer.
    m_data = nullptr;
    m_size = 0;
    if (size == 0) return;
    if (size > (~size_t(0) - 15) / sizeof(float)) throw std::bad_alloc();
    // aligned_alloc wants a multiple of the alignment, so five floats, 20 bytes, take 32. The
    // check above keeps the rounding from overflowing.
    const size_t bytes = (size * sizeof(float) + 15) & ~size_t(15);
    m_data = static_cast<float*>(std::aligned_alloc(16, bytes));
    if (!m_data) throw std::bad_alloc();
    for (size_t i = 0; i < size; ++i) m_data[i] = 0.0f;
    m_size = size;
  }

  size_t size() const { return m_size; }
  float* data() { return m_data; }
  const float* data() const { return m_data; }
  float& operator[](size_t i) { return m_data[i]; }
  const float& operator[](size_t i) const { return m_data[i]; }

 private:
  float* m_data = nullptr;
  size_t m_size = 0;
};

}  // namespace imageproc

#endif
