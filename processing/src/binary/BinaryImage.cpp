/*
 * Stores a one-bit picture as rows of 32-bit words, leftmost pixel in the top bit and black as 1,
 * in a counted block that copies share. Writers reach the words through the non-const data(),
 * which first makes a private copy if the block is shared; readers use the const one and never
 * copy. Bits past the width in a row's last word may hold anything, so counting, comparing and
 * bounding mask them off. Public fills clip their rectangle and then pass it to one masked word
 * filler. A null image has no block and zero sizes.
 */
#include "imageproc/BinaryImage.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <stdexcept>

#include "BitOps.h"

namespace imageproc {

// The counter and the pixel words are separate blocks, so a read before the
// first pixel word never lands on the counter.
struct BinaryImage::Shared {
  std::atomic<uint32_t> refs;
  uint32_t* words;
};

namespace {

inline uint32_t patternOf(BitColour colour) { return colour == BLACK ? ~uint32_t(0) : 0; }

// Ones for the bits of a row's last word that are real pixels. Width 33 leaves one pixel there and
// gives 0x80000000; width 32 gives all ones. The width must be above 0.
inline uint32_t paddingMask(int width) {
  return ~uint32_t(0) << (31 - ((width - 1) & 31));
}

inline QRect clipped(const QRect& r, int width, int height) {
  return r.intersected(QRect(0, 0, width, height));
}

}  // namespace

BinaryImage::Shared* BinaryImage::allocate(int wpl, int height) {
  const size_t w = static_cast<size_t>(wpl);
  const size_t h = static_cast<size_t>(height);
  // Beyond 2^40 bytes no allocator here can serve the block.
  const size_t maxWords = (size_t(1) << 40) / sizeof(uint32_t);
  // Dividing instead of multiplying keeps the check itself from overflowing. The words are left
  // uninitialised.
  if (h != 0 && w > maxWords / h) throw std::bad_alloc();
  Shared* s = new Shared;
  // If the word block cannot be had, the counter block is freed before the exception goes on.
  try {
    s->words = new uint32_t[w * h];
  } catch (...) {
    delete s;
    throw;
  }
  // The caller owns this first reference and gives it back through release().
  s->refs.store(1);
  return s;
}

void BinaryImage::release(Shared* shared) {
  // fetch_sub returns the count before the decrement, so 1 means this was the last holder.
  if (shared && shared->refs.fetch_sub(1) == 1) {
    delete[] shared->words;
    delete shared;
  }
}

BinaryImage::BinaryImage() : m_buffer(nullptr), m_width(0), m_height(0), m_wpl(0) {}

void BinaryImage::init(int width, int height) {
  // The fields form a valid null image before anything can throw, and the sizes are set only once
  // the block exists.
  m_buffer = nullptr;
  m_width = m_height = m_wpl = 0;
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument("BinaryImage dimensions are wrong");
  }
  // Rounds up to whole words, so width 33 takes 2. The 64-bit sum keeps widths near the int limit
  // from overflowing.
  const int wpl = static_cast<int>((static_cast<int64_t>(width) + 31) / 32);
  m_buffer = allocate(wpl, height);
  m_width = width;
  m_height = height;
  m_wpl = wpl;
}

// Pixels start undefined here; the constructors that take a colour fill them.
BinaryImage::BinaryImage(int width, int height) { init(width, height); }

BinaryImage::BinaryImage(QSize size) { init(size.width(), size.height()); }

BinaryImage::BinaryImage(int width, int height, BitColour colour) {
  init(width, height);
  fillAll(patternOf(colour));
}

BinaryImage::BinaryImage(QSize size, BitColour colour) {
  init(size.width(), size.height());
  fillAll(patternOf(colour));
}

BinaryImage::BinaryImage(const BinaryImage& other)
    : m_buffer(other.m_buffer), m_width(other.m_width), m_height(other.m_height),
      m_wpl(other.m_wpl) {
  if (m_buffer) m_buffer->refs.fetch_add(1);
}

BinaryImage::BinaryImage(BinaryImage&& other) noexcept
    : m_buffer(other.m_buffer), m_width(other.m_width), m_height(other.m_height),
      m_wpl(other.m_wpl) {
  other.m_buffer = nullptr;
  other.m_width = other.m_height = other.m_wpl = 0;
}

BinaryImage::~BinaryImage() { release(m_buffer); }

BinaryImage& BinaryImage::operator=(const BinaryImage& other) {
  // Taking the new reference before dropping the old one keeps self-assignment from freeing the
  // words.
  if (other.m_buffer) other.m_buffer->refs.fetch_add(1);
  release(m_buffer);
  m_buffer = other.m_buffer;
  m_width = other.m_width;
  m_height = other.m_height;
  m_wpl = other.m_wpl;
  return *this;
}

BinaryImage& BinaryImage::operator=(BinaryImage&& other) noexcept {
  // The temporary leaves with the old block and releases it; on self-assignment the swap puts the
  // block back.
  BinaryImage tmp(std::move(other));
  swap(tmp);
  return *this;
}

void BinaryImage::swap(BinaryImage& other) noexcept {
  std::swap(m_buffer, other.m_buffer);
  std::swap(m_width, other.m_width);
  std::swap(m_height, other.m_height);
  std::swap(m_wpl, other.m_wpl);
}

uint32_t* BinaryImage::data() {
  if (!m_buffer) return nullptr;
  // Another image still uses these words, so this one moves to its own copy before the caller can
  // write. The copy is allocated before the old block is released, so a failed allocation changes
  // nothing. A pointer taken earlier through the const data() may then refer to the old block.
  if (m_buffer->refs.load() > 1) {
    Shared* copy = allocate(m_wpl, m_height);
    std::memcpy(copy->words, m_buffer->words,
                static_cast<size_t>(m_wpl) * static_cast<size_t>(m_height) * sizeof(uint32_t));
    release(m_buffer);
    m_buffer = copy;
  }
  return m_buffer->words;
}

const uint32_t* BinaryImage::data() const { return m_buffer ? m_buffer->words : nullptr; }

uint32_t BinaryImage::lastWordMask() const { return m_buffer ? paddingMask(m_width) : 0; }

void BinaryImage::fillAll(uint32_t pattern) {
  uint32_t* p = data();
  std::fill(p, p + static_cast<size_t>(m_wpl) * static_cast<size_t>(m_height), pattern);
}

void BinaryImage::fill(BitColour colour) {
  if (isNull()) throw std::logic_error("Attempt to fill a null BinaryImage!");
  fillAll(patternOf(colour));
}

// Needs a non-empty rectangle wholly inside the image, as nothing is checked here.
void BinaryImage::fillRectClipped(const QRect& rect, uint32_t pattern) {
  uint32_t* line = data() + static_cast<size_t>(rect.top()) * m_wpl;
  const int rows = rect.height();
  // Full-width rows are contiguous, so one run covers them all, padding bits included.
  if (rect.left() == 0 && rect.right() == m_width - 1) {
    std::fill(line, line + static_cast<size_t>(rows) * m_wpl, pattern);
    return;
  }
  const int l = rect.left(), r = rect.right();
  const int fw = l >> 5, lw = r >> 5;
  // Masks keep the pixels beside the rectangle. Columns 5 to 40 use words 0 and 1: firstMask
  // 0x07FFFFFF covers 5 to 31, and lastMask 0xFF800000 covers 32 to 40.
  uint32_t firstMask = ~uint32_t(0) >> (l & 31);
  const uint32_t lastMask = ~uint32_t(0) << (31 - (r & 31));
  // With both edges in one word, the two masks are combined and that word is written once.
  if (fw == lw) firstMask &= lastMask;
  for (int y = 0; y < rows; ++y, line += m_wpl) {
    uint32_t& first = line[fw];
    first = (pattern & firstMask) | (first & ~firstMask);
    if (fw == lw) continue;
    for (int i = fw + 1; i < lw; ++i) line[i] = pattern;
    uint32_t& last = line[lw];
    last = (pattern & lastMask) | (last & ~lastMask);
  }
}

void BinaryImage::fill(const QRect& rect, BitColour colour) {
  if (rect.isEmpty()) return;
  // A null image clips to an empty rectangle, so this fill does nothing where the whole-image fill
  // throws.
  const QRect r = clipped(rect, m_width, m_height);
  if (r.isEmpty()) return;
  fillRectClipped(r, patternOf(colour));
}

void BinaryImage::fillOutside(const QRect& rect, BitColour colour) {
  if (isNull()) throw std::logic_error("Attempt to fill a null BinaryImage!");
  const QRect all = this->rect();
  if (rect.contains(all)) return;
  const QRect in = clipped(rect, m_width, m_height);
  if (in.isEmpty()) {
    fill(colour);
    return;
  }
  const uint32_t pattern = patternOf(colour);
  // Four bands that do not overlap: top and bottom span the full width, left and right only the
  // rows of the kept area.
  if (in.top() > 0) fillRectClipped(QRect(0, 0, m_width, in.top()), pattern);
  if (in.left() > 0) fillRectClipped(QRect(0, in.top(), in.left(), in.height()), pattern);
  if (in.right() < m_width - 1) {
    fillRectClipped(QRect(in.right() + 1, in.top(), m_width - in.right() - 1, in.height()),
                    pattern);
  }
  if (in.bottom() < m_height - 1) {
    fillRectClipped(QRect(0, in.bottom() + 1, m_width, m_height - in.bottom() - 1), pattern);
  }
}

void BinaryImage::fillBetween(const QRect& outer, const QRect& inner, BitColour colour) {
  if (isNull()) throw std::logic_error("Attempt to fill a null BinaryImage!");
  const QRect out = clipped(outer, m_width, m_height);
  // Only the part of inner that lies within the clipped outer area is kept; if there is none, the
  // whole outer area is filled.
  const QRect in = inner.intersected(out);
  if (in == out) return;
  if (in.isEmpty()) {
    fill(out, colour);
    return;
  }
  const uint32_t pattern = patternOf(colour);
  if (in.top() > out.top()) {
    fillRectClipped(QRect(out.left(), out.top(), out.width(), in.top() - out.top()), pattern);
  }
  if (in.left() > out.left()) {
    fillRectClipped(QRect(out.left(), in.top(), in.left() - out.left(), in.height()), pattern);
  }
  if (in.right() < out.right()) {
    fillRectClipped(QRect(in.right() + 1, in.top(), out.right() - in.right(), in.height()),
                    pattern);
  }
  if (in.bottom() < out.bottom()) {
    fillRectClipped(QRect(out.left(), in.bottom() + 1, out.width(), out.bottom() - in.bottom()),
                    pattern);
  }
}

int BinaryImage::blackPixelCount() const { return blackPixelCount(rect()); }

int BinaryImage::blackPixelCount(const QRect& rect) const {
  const QRect r = clipped(rect, m_width, m_height);
  if (r.isEmpty()) return 0;
  const uint32_t* line = data() + static_cast<size_t>(r.top()) * m_wpl;
  const int l = r.left(), rr = r.right();
  int count = 0;
  // A single column needs just one bit test per row. Column 37 is word 1, bit 0x04000000.
  if (l == rr) {
    const int w = l >> 5;
    const uint32_t bit = uint32_t(0x80000000) >> (l & 31);
    for (int y = r.top(); y <= r.bottom(); ++y, line += m_wpl) {
      if (line[w] & bit) ++count;
    }
    return count;
  }
  const int fw = l >> 5, lw = rr >> 5;
  uint32_t firstMask = ~uint32_t(0) >> (l & 31);
  const uint32_t lastMask = ~uint32_t(0) << (31 - (rr & 31));
  if (fw == lw) firstMask &= lastMask;
  for (int y = r.top(); y <= r.bottom(); ++y, line += m_wpl) {
    count += countBits(line[fw] & firstMask);
    if (fw == lw) continue;
    for (int i = fw + 1; i < lw; ++i) count += countBits(line[i]);
    count += countBits(line[lw] & lastMask);
  }
  return count;
}

int BinaryImage::whitePixelCount() const { return whitePixelCount(rect()); }

int BinaryImage::whitePixelCount(const QRect& rect) const {
  const QRect r = clipped(rect, m_width, m_height);
  if (r.isEmpty()) return 0;
  // Uses the clipped area, so pixels outside the image count as neither colour.
  return r.width() * r.height() - blackPixelCount(r);
}

QRect BinaryImage::boundingBoxOf(BitColour colour) const {
  if (isNull()) return QRect();
  const uint32_t* base = data();
  // XOR with flip turns pixels of the wanted colour into ones, so one scan serves both colours. A
  // word equal to flip holds none of them.
  const uint32_t flip = colour == BLACK ? 0 : ~uint32_t(0);
  const uint32_t lastMask = paddingMask(m_width);
  const int lw = m_wpl - 1;
  auto rowHas = [&](const uint32_t* line) {
    for (int i = 0; i < lw; ++i) {
      if (line[i] != flip) return true;
    }
    return ((line[lw] ^ flip) & lastMask) != 0;
  };
  int top = 0;
  while (top < m_height && !rowHas(base + static_cast<size_t>(top) * m_wpl)) ++top;
  if (top == m_height) return QRect();
  // Needs no lower bound, because the row found at top stops it at the latest.
  int bottom = m_height - 1;
  while (!rowHas(base + static_cast<size_t>(bottom) * m_wpl)) --bottom;

  int left = m_width, right = -1;
  for (int y = top; y <= bottom; ++y) {
    const uint32_t* line = base + static_cast<size_t>(y) * m_wpl;
    for (int i = 0; i <= lw; ++i) {
      uint32_t w = line[i] ^ flip;
      if (i == lw) w &= lastMask;
      if (w == 0) continue;
      // Leading zeros give the leftmost wanted pixel. In word 1, 0x00100000 has 11 of them, so the
      // column is 32 + 11 = 43.
      left = std::min(left, i * 32 + countLeadingZeros(w));
      break;
    }
    for (int i = lw; i >= 0; --i) {
      uint32_t w = line[i] ^ flip;
      if (i == lw) w &= lastMask;
      if (w == 0) continue;
      // Trailing zeros give the rightmost one: the same word has 20, and 32 + 31 - 20 is again 43.
      right = std::max(right, i * 32 + 31 - countTrailingZeros(w));
      break;
    }
  }
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

BinaryImage BinaryImage::inverted() const {
  if (isNull()) return BinaryImage();
  BinaryImage out(m_width, m_height);
  const size_t n = static_cast<size_t>(m_wpl) * static_cast<size_t>(m_height);
  const uint32_t* s = data();
  uint32_t* d = out.data();
  // Padding bits are flipped too, which is harmless as readers mask them.
  for (size_t i = 0; i < n; ++i) d[i] = ~s[i];
  return out;
}

void BinaryImage::invertInPlace() {
  if (isNull()) return;
  const size_t n = static_cast<size_t>(m_wpl) * static_cast<size_t>(m_height);
  // A shared block is inverted straight into a new one, which saves the plain copy data() would
  // make first.
  if (m_buffer->refs.load() > 1) {
    Shared* fresh = allocate(m_wpl, m_height);
    const uint32_t* s = m_buffer->words;
    for (size_t i = 0; i < n; ++i) fresh->words[i] = ~s[i];
    release(m_buffer);
    m_buffer = fresh;
    return;
  }
  uint32_t* d = m_buffer->words;
  for (size_t i = 0; i < n; ++i) d[i] = ~d[i];
}

QImage BinaryImage::asQImage() const {
  if (isNull()) return QImage();
  QImage out(m_width, m_height, QImage::Format_Mono);
  if (out.isNull()) throw std::bad_alloc();
  // Index 0 is white and index 1 black, matching the bit values here.
  out.setColorTable(QVector<QRgb>{0xFFFFFFFFu, 0xFF000000u});
  const uint32_t* line = data();
  const int bytes = std::min(out.bytesPerLine(), m_wpl * 4);
  for (int y = 0; y < m_height; ++y, line += m_wpl) {
    uchar* dst = out.scanLine(y);
    for (int i = 0; i < m_wpl && i * 4 < bytes; ++i) {
      const uint32_t w = line[i];
      // Format_Mono puts the leftmost pixel in the top bit of the first byte, so each word is
      // written high byte first whatever the machine's byte order.
      dst[i * 4] = static_cast<uchar>(w >> 24);
      dst[i * 4 + 1] = static_cast<uchar>(w >> 16);
      dst[i * 4 + 2] = static_cast<uchar>(w >> 8);
      dst[i * 4 + 3] = static_cast<uchar>(w);
    }
  }
  return out;
}

QImage BinaryImage::asMaskImage(const QColor& colour) const {
  if (isNull()) return QImage();
  QImage out(m_width, m_height, QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) throw std::bad_alloc();
  const uint32_t a = static_cast<uint32_t>(colour.alpha());
  // The format wants colours multiplied by alpha; adding 128 rounds the division. Alpha 128 with
  // red 255 gives 32768 / 255 = 128.
  const uint32_t r = (a * static_cast<uint32_t>(colour.red()) + 128) / 255;
  const uint32_t g = (a * static_cast<uint32_t>(colour.green()) + 128) / 255;
  const uint32_t b = (a * static_cast<uint32_t>(colour.blue()) + 128) / 255;
  const uint32_t on = (a << 24) | (r << 16) | (g << 8) | b;
  const uint32_t* line = data();
  for (int y = 0; y < m_height; ++y, line += m_wpl) {
    auto* dst = reinterpret_cast<uint32_t*>(out.scanLine(y));
    for (int x = 0; x < m_width; ++x) {
      dst[x] = (line[x >> 5] & (uint32_t(0x80000000) >> (x & 31))) ? on : 0u;
    }
  }
  return out;
}

bool BinaryImage::operator==(const BinaryImage& other) const {
  // The same block means the same picture; this also makes two null images equal.
  if (m_buffer == other.m_buffer) return true;
  if (m_width != other.m_width || m_height != other.m_height) return false;
  const uint32_t* a = data();
  const uint32_t* b = other.data();
  const uint32_t lastMask = paddingMask(m_width);
  const int lw = m_wpl - 1;
  for (int y = 0; y < m_height; ++y, a += m_wpl, b += m_wpl) {
    for (int i = 0; i < lw; ++i) {
      if (a[i] != b[i]) return false;
    }
    // Only real pixels of the last word are compared, so differing padding does not matter.
    if ((a[lw] ^ b[lw]) & lastMask) return false;
  }
  return true;
}

}  // namespace imageproc
