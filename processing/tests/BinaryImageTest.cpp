/*
 * Tests BinaryImage itself: the layout of bits in words, null images and error texts, storage
 * shared between copies, fills, pixel counts, bounding boxes, inversion and the way to QImage and
 * back. Most results are compared with slow loops that visit one pixel at a time. rawWords shows
 * whole words, padding included, where a test cares about more than the visible pixels. deepCopy
 * makes the reference images, so that they stay apart from the storage sharing under test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TestKit.h"
#include "imageproc/BinaryImage.h"

using namespace imageproc;
using namespace testkit;

namespace {

// Checks only the message, not the exception type. A call that returns normally counts as a
// failure, and anything not derived from std::exception passes through to the test framework.
template <typename F>
void expectThrowText(F f, const char* text) {
  try {
    f();
    ADD_FAILURE() << "no exception, expected: " << text;
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), text);
  }
}

// Brute-force fill of a rectangle (clipped).
void bruteFill(BinaryImage& img, const QRect& r, bool black) {
  // Walking the image instead of the rectangle does the clipping: no coordinate outside the image
  // reaches setPixel, whatever r is.
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      if (r.contains(x, y)) setPixel(img, x, y, black);
    }
  }
}

// Copies whole words, padding included, into a block of its own. Plain assignment would share the
// source's block, and writes to the copy would then depend on the detaching that the tests want to
// check.
BinaryImage deepCopy(const BinaryImage& img) {
  BinaryImage c(img.width(), img.height());
  std::copy_n(img.data(), static_cast<size_t>(img.wordsPerLine()) * img.height(), c.data());
  return c;
}

QRect randomRect(Rng& rng, int w, int h) {
  // Corners may lie up to three pixels outside each edge. For w 10 the columns run from -3 to 12,
  // so a rectangle can stick out of the image or miss it altogether.
  std::uniform_int_distribution<int> ux(-3, w + 2), uy(-3, h + 2);
  int x0 = ux(rng), x1 = ux(rng), y0 = uy(rng), y1 = uy(rng);
  if (rng() % 8 == 0) std::swap(x0, x1);  // sometimes empty
  return QRect(QPoint(std::min(x0, x1), std::min(y0, y1)), QPoint(std::max(x0, x1), std::max(y0, y1)));
}

}  // namespace

TEST(BinaryImage, WordLayout) {
  BinaryImage a(33, 2, WHITE);
  EXPECT_EQ(a.wordsPerLine(), 2);
  setPixel(a, 32, 1, true);
  // The leftmost pixel of a word is its highest bit. Pixel 32 of row 1 is therefore the top bit of
  // word 1 * 2 + 1 = 3.
  EXPECT_EQ(a.data()[3], 0x80000000u);
  EXPECT_EQ(a.data()[2], 0u);
  setPixel(a, 0, 0, true);
  EXPECT_EQ(a.data()[0], 0x80000000u);
  BinaryImage b(32, 1, BLACK);
  EXPECT_EQ(b.wordsPerLine(), 1);
  // A width divisible by 32 uses the whole last word, so the mask is all ones and not zero; at
  // width 33 a single bit is left.
  EXPECT_EQ(b.lastWordMask(), 0xFFFFFFFFu);
  EXPECT_EQ(a.lastWordMask(), 0x80000000u);
  EXPECT_EQ(b.blackPixelCount(), 32);
}

TEST(BinaryImage, NullImage) {
  BinaryImage n;
  EXPECT_TRUE(n.isNull());
  EXPECT_EQ(n.width(), 0);
  EXPECT_EQ(n.wordsPerLine(), 0);
  EXPECT_EQ(n.data(), nullptr);
  // The cast picks the const overload, so both forms of data() are checked on a null image.
  EXPECT_EQ(static_cast<const BinaryImage&>(n).data(), nullptr);
  EXPECT_TRUE(n == BinaryImage());
  EXPECT_TRUE(n.inverted().isNull());
  EXPECT_TRUE(n.asQImage().isNull());
  EXPECT_TRUE(n.asMaskImage(Qt::red).isNull());
  EXPECT_EQ(n.boundingBoxOf(BLACK), QRect());
  EXPECT_EQ(n.blackPixelCount(), 0);
  n.fill(QRect(0, 0, 10, 10), BLACK);  // nothing to do, no error
  EXPECT_TRUE(n.isNull());
  EXPECT_FALSE(n == BinaryImage(1, 1, WHITE));
}

TEST(BinaryImage, ErrorTexts) {
  for (QSize s : {QSize(0, 5), QSize(5, 0), QSize(-1, 3), QSize(0, 0)}) {
    expectThrowText([&] { BinaryImage b(s); }, "BinaryImage dimensions are wrong");
    expectThrowText([&] { BinaryImage b(s.width(), s.height(), BLACK); },
                    "BinaryImage dimensions are wrong");
  }
  BinaryImage n;
  // Filling a rectangle of a null image passes quietly, as the NullImage test shows, but these
  // three calls must throw.
  expectThrowText([&] { n.fill(BLACK); }, "Attempt to fill a null BinaryImage!");
  expectThrowText([&] { n.fillOutside(QRect(0, 0, 1, 1), BLACK); },
                  "Attempt to fill a null BinaryImage!");
  expectThrowText([&] { n.fillBetween(QRect(0, 0, 2, 2), QRect(0, 0, 1, 1), BLACK); },
                  "Attempt to fill a null BinaryImage!");
  // expectThrowText looks at the text alone, so the exception types are pinned down here.
  EXPECT_THROW(BinaryImage(0, 1), std::invalid_argument);
  EXPECT_THROW(n.fill(WHITE), std::logic_error);
}

TEST(BinaryImage, HugeSizeThrowsBadAlloc) {
  // At 62,500,000 words a row this asks for about 1.25e17 words. A size worked out in 32 bits
  // would wrap around and could pass for a small one.
  EXPECT_THROW(BinaryImage(2000000000, 2000000000), std::bad_alloc);
}

TEST(BinaryImage, CopyOnWrite) {
  BinaryImage a = randomBinaryImage(65, 9, 0.5, 1u);
  const std::vector<uint32_t> before = rawWords(a);
  BinaryImage b = a;
  // Equal addresses prove that the copy shares its block. The const overload is used because
  // looking at the words must not separate the two images.
  EXPECT_EQ(static_cast<const BinaryImage&>(a).data(), static_cast<const BinaryImage&>(b).data());
  a.fill(BLACK);
  EXPECT_EQ(rawWords(b), before);
  EXPECT_EQ(a.blackPixelCount(), 65 * 9);
  // Unshared: writing keeps the block.
  const uint32_t* p = static_cast<const BinaryImage&>(a).data();
  // The first fill left a with a block of its own, so these writes have no reason to allocate
  // another and the address must stay p.
  a.fill(WHITE);
  a.fill(QRect(3, 3, 40, 2), BLACK);
  EXPECT_EQ(static_cast<const BinaryImage&>(a).data(), p);
  EXPECT_EQ(a.data(), p);
  // Assignment, self-assignment and release on scope exit.
  {
    BinaryImage c = b;
    // Self-assignment must not release the block that is about to be kept.
    c = c;
    c = a;
    EXPECT_TRUE(c == a);
  }
  // c has shared the block of b and then let go of it, which must leave the words of b alive and
  // unchanged.
  EXPECT_EQ(rawWords(b), before);
  BinaryImage m = std::move(b);
  // Moving hands over the block and leaves the source null, a state this class promises beyond the
  // usual rules for moved-from objects.
  EXPECT_TRUE(b.isNull());
  EXPECT_EQ(rawWords(m), before);
  swap(m, a);
  EXPECT_EQ(rawWords(a), before);
}

TEST(BinaryImage, FillWritesPadding) {
  BinaryImage a(33, 3);
  a.fill(BLACK);
  for (uint32_t w : rawWords(a)) EXPECT_EQ(w, 0xFFFFFFFFu);
  a.fill(WHITE);
  for (uint32_t w : rawWords(a)) EXPECT_EQ(w, 0u);
  BinaryImage c(QSize(70, 2), BLACK);
  // Two rows of 70 pixels take six words, or 192 bits, but only the 140 visible ones may be
  // counted.
  EXPECT_EQ(c.blackPixelCount(), 140);
}

TEST(BinaryImage, RectFillsAgainstBruteForce) {
  Rng rng(11);
  for (int w : kitWidths()) {
    for (int h : kitHeights()) {
      for (int rep = 0; rep < 6; ++rep) {
        const BinaryImage src = randomBinaryImage(w, h, 0.5, rng);
        const QRect r = randomRect(rng, w, h);
        const QRect r2 = randomRect(rng, w, h);
        const BitColour colour = rep % 2 ? BLACK : WHITE;
        const std::vector<uint32_t> words = rawWords(src);

        // ours starts out sharing its block with src, so each fill also has to detach first; the
        // check of src's words further down relies on this.
        BinaryImage ours = src, ref = deepCopy(src);
        ours.fill(r, colour);
        bruteFill(ref, r, colour == BLACK);
        EXPECT_EQ(firstDifference(ours, ref), "") << w << "x" << h << " fill " << rep;

        ours = src;
        ref = deepCopy(src);
        ours.fillOutside(r, colour);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            if (!r.contains(x, y)) setPixel(ref, x, y, colour == BLACK);
        EXPECT_EQ(firstDifference(ours, ref), "") << w << "x" << h << " fillOutside " << rep;

        ours = src;
        ref = deepCopy(src);
        // Colours the pixels that lie in r but not in r2. The two are drawn independently, so r2
        // may overlap r, contain it or miss it.
        ours.fillBetween(r, r2, colour);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            if (r.contains(x, y) && !r2.contains(x, y)) setPixel(ref, x, y, colour == BLACK);
        EXPECT_EQ(firstDifference(ours, ref), "") << w << "x" << h << " fillBetween " << rep;

        // The source kept its words, padding included.
        EXPECT_EQ(rawWords(src), words);

        int black = 0;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) black += (r.contains(x, y) && pixel(src, x, y)) ? 1 : 0;
        EXPECT_EQ(src.blackPixelCount(r), black);
        // r may reach outside the image, so white pixels are counted as the area of the visible
        // part minus its black ones, and as 0 if nothing is visible.
        const QRect clip = r.intersected(src.rect());
        EXPECT_EQ(src.whitePixelCount(r), clip.isEmpty() ? 0 : clip.width() * clip.height() - black);
      }
    }
  }
}

TEST(BinaryImage, FillEdgeCases) {
  BinaryImage a = randomBinaryImage(40, 5, 0.5, 3u);
  const std::vector<uint32_t> words = rawWords(a);
  // The rectangle covers the whole image, so nothing lies outside it. The next two calls have
  // nothing to fill either, and all three must leave every word alone.
  a.fillOutside(QRect(-2, -2, 50, 50), BLACK);
  EXPECT_EQ(rawWords(a), words);
  a.fillBetween(QRect(1, 1, 10, 3), QRect(1, 1, 10, 3), BLACK);
  EXPECT_EQ(rawWords(a), words);
  a.fill(QRect(5, 1, 0, 3), BLACK);
  EXPECT_EQ(rawWords(a), words);
  // This rectangle misses the image, so every pixel is outside it and turns black.
  a.fillOutside(QRect(100, 100, 3, 3), BLACK);
  EXPECT_EQ(a.blackPixelCount(), 40 * 5);
  a.fill(WHITE);
  a.fillBetween(QRect(2, 1, 10, 3), QRect(30, 0, 5, 5), BLACK);  // inner misses outer
  // With the inner rectangle elsewhere, the outer one is filled completely: 10 * 3 = 30.
  EXPECT_EQ(a.blackPixelCount(), 30);
  EXPECT_EQ(a.boundingBoxOf(BLACK), QRect(2, 1, 10, 3));
  EXPECT_EQ(a.blackPixelCount(QRect(200, 0, 3, 3)), 0);
}

TEST(BinaryImage, EqualityIgnoresPadding) {
  Rng rng(5);
  BinaryImage a = randomBinaryImage(33, 4, 0.5, rng);
  BinaryImage b = deepCopy(a);
  scramblePadding(b, rng);
  EXPECT_NE(rawWords(a), rawWords(b));
  EXPECT_TRUE(a == b);
  // Column 32 is the only visible bit in the last word of a row 33 pixels wide. Changing it must
  // count, although its 31 neighbours are ignored.
  setPixel(b, 32, 3, !pixel(b, 32, 3));
  EXPECT_FALSE(a == b);
  // Widths 33 and 34 both take two words a row and all pixels are white, so only the stored size
  // tells the images apart.
  EXPECT_FALSE(BinaryImage(33, 4, WHITE) == BinaryImage(34, 4, WHITE));
  EXPECT_FALSE(BinaryImage(33, 4, WHITE) == BinaryImage(33, 5, WHITE));
}

TEST(BinaryImage, BoundingBoxAgainstBruteForce) {
  Rng rng(9);
  for (int w : kitWidths()) {
    for (int h : kitHeights()) {
      // Values close to 0 and 1 make one colour rare, which gives small boxes and, in small
      // images, none at all.
      for (double d : {0.001, 0.02, 0.99}) {
        const BinaryImage img = randomBinaryImage(w, h, d, rng);
        for (BitColour c : {BLACK, WHITE}) {
          // The start values lie beyond the opposite edges, so the first match replaces all four.
          // If r is still -1 after the loops, the colour does not occur and the expected box is
          // the null rectangle.
          int l = w, t = h, r = -1, b = -1;
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
              if (pixel(img, x, y) == (c == BLACK)) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
              }
          const QRect expected = r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
          EXPECT_EQ(img.boundingBoxOf(c), expected) << w << "x" << h << " d " << d << " c " << c;
        }
      }
    }
  }
}

TEST(BinaryImage, InvertedComplementsEveryWord) {
  Rng rng(4);
  BinaryImage a = randomBinaryImage(95, 3, 0.3, rng);
  const std::vector<uint32_t> words = rawWords(a);
  const BinaryImage inv = a.inverted();
  const std::vector<uint32_t> iw = rawWords(inv);
  // Width 95 leaves one padding bit in each row, and inversion flips it along with the pixels.
  for (size_t i = 0; i < words.size(); ++i) EXPECT_EQ(iw[i], ~words[i]);
  BinaryImage shared = a;
  // shared still uses the block of a at this point, so inverting it in place has to detach first.
  shared.invertInPlace();
  EXPECT_EQ(rawWords(a), words);
  EXPECT_EQ(rawWords(shared), iw);
  a.invertInPlace();
  EXPECT_EQ(rawWords(a), iw);
}

TEST(BinaryImage, AsQImageRoundTrip) {
  Rng rng(12);
  for (int w : kitWidths()) {
    for (int h : kitHeights()) {
      const BinaryImage img = randomBinaryImage(w, h, 0.5, rng);
      const QImage q = img.asQImage();
      ASSERT_EQ(q.format(), QImage::Format_Mono);
      ASSERT_EQ(q.colorCount(), 2);
      EXPECT_EQ(q.color(0), 0xFFFFFFFFu);
      EXPECT_EQ(q.color(1), 0xFF000000u);
      bool ok = true;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ok = ok && ((q.pixel(x, y) == 0xFF000000u) == pixel(img, x, y));
      EXPECT_TRUE(ok) << w << "x" << h;
      // The threshold has no say for one-bit images, so even 0 and 256 must bring back the same
      // pixels.
      for (int t : {0, 128, 256}) {
        EXPECT_EQ(firstDifference(BinaryImage(q, t), img), "") << w << "x" << h << " t " << t;
      }
    }
  }
}

TEST(BinaryImage, AsMaskImage) {
  BinaryImage img(3, 1, WHITE);
  setPixel(img, 1, 0, true);
  // Black pixels take the colour and white ones stay fully transparent. The stored channels are
  // multiplied by alpha: red becomes (128 * 200 + 128) / 255 = 100.
  const QImage m = img.asMaskImage(QColor(200, 100, 50, 128));
  ASSERT_EQ(m.format(), QImage::Format_ARGB32_Premultiplied);
  const auto* line = reinterpret_cast<const uint32_t*>(m.constScanLine(0));
  EXPECT_EQ(line[0], 0u);
  EXPECT_EQ(line[2], 0u);
  // (128 * c + 128) / 255 per channel.
  EXPECT_EQ(line[1], (128u << 24) | (100u << 16) | (50u << 8) | 25u);
}

TEST(BinaryImage, DegenerateInputs) {
  for (QSize s : degenerateSizes()) {
    for (BitColour c : {WHITE, BLACK}) {
      // The constructor throws on an empty size, so a null image stands in for it.
      BinaryImage img = s.isEmpty() ? BinaryImage() : BinaryImage(s, c);
      const BinaryImage copy = img;
      // The counts below agree for a null image only while each empty size has a side of zero,
      // which makes the area 0.
      const int area = s.width() * s.height();
      EXPECT_EQ(img.blackPixelCount(), c == BLACK ? area : 0);
      EXPECT_EQ(img.whitePixelCount(), c == WHITE ? area : 0);
      EXPECT_EQ(img.boundingBoxOf(c), img.rect().isEmpty() ? QRect() : img.rect());
      EXPECT_TRUE(img.inverted() == img.inverted());
      // Allowed on a null image, unlike the calls inside the condition that follows.
      img.fill(QRect(0, 0, 3, 3), c);
      if (!img.isNull()) {
        // Every fill uses the colour the image already has and the two inversions cancel out, so
        // the result must equal the copy taken at the start.
        img.fillOutside(QRect(0, 0, 1, 1), c);
        img.fillBetween(img.rect(), QRect(0, 0, 1, 1), c);
        img.invertInPlace();
        img.invertInPlace();
        img.fill(c);
        EXPECT_TRUE(img == copy);
        EXPECT_TRUE(BinaryImage(img.asQImage(), 128) == img);
        EXPECT_EQ(img.asMaskImage(Qt::black).size(), s);
      }
    }
  }
}
