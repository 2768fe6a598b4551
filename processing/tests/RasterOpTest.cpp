/*
 * Checks rasterOp against a slow per-pixel model. A table pairs each combining rule, written as a
 * plain function of source and destination bit, with the rasterOp instantiation for that rule. The
 * randomized tests apply both to the same pictures and compare raw words, so a change outside the
 * target rectangle or in the row padding counts as a failure too. The other tests cover
 * overlapping in-place copies, images copied from one another, the order of argument checks with
 * their exact texts, and calls through the abstract interface.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TestKit.h"
#include "imageproc/RasterOp.h"

using namespace imageproc;
using namespace testkit;

namespace {

using RefFn = std::function<bool(bool s, bool d)>;
using RectOp = std::function<void(BinaryImage&, const QRect&, const BinaryImage&, const QPoint&)>;
using WholeOp = std::function<void(BinaryImage&, const BinaryImage&)>;

// One row of the test table. The arguments of ref are source first, destination second. The loops
// test rect and whole for emptiness before calling, since calling an empty std::function throws
// std::bad_function_call.
struct Instance {
  const char* name;
  RefFn ref;
  RectOp rect;   // empty when the instance has no rectangle form
  WholeOp whole; // empty when the instance has no whole-image form
};

template <typename Rop>
RectOp rectOf() {
  // rasterOp<Rop> has a rectangle form and a whole-image form, so its bare name would be ambiguous
  // as a function value. The lambda settles the choice by its argument count.
  return [](BinaryImage& d, const QRect& r, const BinaryImage& s, const QPoint& p) { rasterOp<Rop>(d, r, s, p); };
}
template <typename Rop>
WholeOp wholeOf() {
  return [](BinaryImage& d, const BinaryImage& s) { rasterOp<Rop>(d, s); };
}

const std::vector<Instance>& instances() {
  // Within a row, the ref lambda and the Rop types must express the same truth table, because a
  // mismatch shows up as a failure of rasterOp. The two-argument lambdas that ignore d belong to
  // operations whose result depends on the source alone.
  static const std::vector<Instance> v{
      {"Src", [](bool s, bool) { return s; }, rectOf<RopSrc>(), {}},
      {"NotSrc", [](bool s, bool) { return !s; }, rectOf<RopNot<RopSrc>>(), {}},
      {"And", [](bool s, bool d) { return s && d; }, rectOf<RopAnd<RopSrc, RopDst>>(), wholeOf<RopAnd<RopSrc, RopDst>>()},
      {"Or", [](bool s, bool d) { return s || d; }, rectOf<RopOr<RopSrc, RopDst>>(), wholeOf<RopOr<RopSrc, RopDst>>()},
      {"Xor", [](bool s, bool d) { return s != d; }, rectOf<RopXor<RopSrc, RopDst>>(), wholeOf<RopXor<RopSrc, RopDst>>()},
      {"DstAndNotSrc", [](bool s, bool d) { return d && !s; }, rectOf<RopAnd<RopDst, RopNot<RopSrc>>>(),
       wholeOf<RopAnd<RopDst, RopNot<RopSrc>>>()},
      {"SrcOrNotDst", [](bool s, bool d) { return s || !d; }, {}, wholeOf<RopOr<RopSrc, RopNot<RopDst>>>()},
      {"DstOrNotSrc", [](bool s, bool d) { return d || !s; }, {}, wholeOf<RopOr<RopDst, RopNot<RopSrc>>>()},
  };
  return v;
}

// Reference: per pixel, and every word outside the rectangle (padding
// included) must stay as it was.
BinaryImage refApply(const BinaryImage& dst, const QRect& r, const BinaryImage& src, const QPoint& sp,
                     const RefFn& f) {
  // out gets the same size as dst, so both have the same row layout and the words can be copied in
  // one block, padding included.
  BinaryImage out(dst.width(), dst.height());
  std::copy_n(dst.data(), static_cast<size_t>(dst.wordsPerLine()) * dst.height(), out.data());
  for (int y = 0; y < r.height(); ++y)
    for (int x = 0; x < r.width(); ++x) {
      // Both bits come from the untouched inputs and results go to out. The model therefore
      // behaves as if all reads happened before the first write, which is what makes it usable as
      // the reference for overlapping in-place calls. The rectangle must lie inside both images,
      // as nothing is clipped here.
      const bool s = pixel(src, sp.x() + x, sp.y() + y);
      const bool d = pixel(dst, r.left() + x, r.top() + y);
      setPixel(out, r.left() + x, r.top() + y, f(s, d));
    }
  return out;
}

// Passes only if f throws std::invalid_argument with exactly this text. Another exception type
// isn't caught here and fails the calling test; a missing exception is recorded without stopping
// the checks that follow.
template <typename F>
void expectThrowText(F f, const char* text) {
  try {
    f();
    ADD_FAILURE() << "no exception, expected: " << text;
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), text);
  }
}

}  // namespace

TEST(RasterOp, RectangleFormAgainstBruteForce) {
  Rng rng(101);
  // Sizes just below, at and just above multiples of 32 exercise partial first and last words. The
  // 10 in the source width draw below is the length of this array and must change with it.
  const int widths[] = {1, 2, 31, 32, 33, 63, 64, 65, 100, 130};
  for (const Instance& inst : instances()) {
    if (!inst.rect) continue;
    for (int dw : widths) {
      for (int rep = 0; rep < 30; ++rep) {
        const int sw = widths[rng() % 10];
        const int dh = 1 + static_cast<int>(rng() % 5), sh = 1 + static_cast<int>(rng() % 5);
        const BinaryImage src = randomBinaryImage(sw, sh, 0.5, rng);
        const BinaryImage dst = randomBinaryImage(dw, dh, 0.5, rng);
        // The rectangle is drawn no larger than the smaller image, then placed so that it fits
        // both. With sw = 33 and dw = 100, rw is 1 to 33; for rw = 33 the left edge is 0 to 67 and
        // the source column can only be 0.
        const int rw = 1 + static_cast<int>(rng() % std::min(sw, dw));
        const int rh = 1 + static_cast<int>(rng() % std::min(sh, dh));
        const QRect r(static_cast<int>(rng() % (dw - rw + 1)), static_cast<int>(rng() % (dh - rh + 1)), rw, rh);
        const QPoint sp(static_cast<int>(rng() % (sw - rw + 1)), static_cast<int>(rng() % (sh - rh + 1)));
        const BinaryImage expected = refApply(dst, r, src, sp, inst.ref);
        BinaryImage ours = dst;
        // Snapshot of the source taken before the call, so that a stray write into the source is
        // noticed as well.
        const std::vector<uint32_t> srcWords = rawWords(src);
        inst.rect(ours, r, src, sp);
        EXPECT_EQ(rawWords(ours), rawWords(expected))
            << inst.name << " dst " << dw << "x" << dh << " src " << sw << "x" << sh << " rect " << r.x()
            << "," << r.y() << " " << rw << "x" << rh << " from " << sp.x() << "," << sp.y();
        EXPECT_EQ(rawWords(src), srcWords);
        EXPECT_NE(rawWords(dst), std::vector<uint32_t>()) << "dst copy kept";
      }
    }
  }
}

TEST(RasterOp, WholeImageFormAgainstBruteForce) {
  Rng rng(202);
  for (const Instance& inst : instances()) {
    if (!inst.whole) continue;
    for (int w : kitWidths())
      for (int h : kitHeights()) {
        const BinaryImage src = randomBinaryImage(w, h, 0.5, rng);
        const BinaryImage dst = randomBinaryImage(w, h, 0.5, rng);
        BinaryImage ours = dst;
        inst.whole(ours, src);
        // The whole-image form must equal the rectangle form over dst.rect() with the source
        // origin at (0, 0), which is what a default QPoint holds.
        EXPECT_EQ(rawWords(ours), rawWords(refApply(dst, dst.rect(), src, QPoint(), inst.ref)))
            << inst.name << " " << w << "x" << h;
      }
  }
}

TEST(RasterOp, AlignmentCasesSpanningWords) {
  // Same, higher and lower source bit position; spans in one, two, many words.
  Rng rng(303);
  // Together with the offsets, these spans vary how many words a row touches. Starting at column
  // 31, a span of 1 stays in word 0, 33 covers columns 31 to 63 in two words, and 40 reaches
  // column 70 in a third. Offsets 0 and 32 share a bit position but start in different words.
  const int spans[] = {1, 5, 20, 31, 32, 33, 40, 64, 95, 170};
  for (int span : spans)
    for (int dx : {0, 1, 7, 31, 32, 45})
      for (int sx : {0, 1, 7, 31, 32, 45}) {
        // The few columns beyond the span hold random pixels. In the destination they reveal a
        // write that runs past the right edge of the rectangle.
        const BinaryImage src = randomBinaryImage(sx + span + 3, 2, 0.5, rng);
        const BinaryImage dst = randomBinaryImage(dx + span + 1, 2, 0.5, rng);
        BinaryImage ours = dst;
        rasterOp<RopXor<RopSrc, RopDst>>(ours, QRect(dx, 0, span, 2), src, QPoint(sx, 0));
        EXPECT_EQ(rawWords(ours),
                  rawWords(refApply(dst, QRect(dx, 0, span, 2), src, QPoint(sx, 0),
                                    [](bool s, bool d) { return s != d; })))
            << span << " " << dx << " " << sx;
      }
}

TEST(RasterOp, InPlaceShiftsMatchSeparateCopy) {
  Rng rng(404);
  struct Shift {
    QRect r;
    QPoint sp;
  };
  for (int w : {40, 64, 100, 130}) {
    const int h = 12;
    // Each entry keeps source and target inside a w x 12 image for all four widths. The entry
    // using 37 % w moves columns by more than one word: at w = 40 it is 2 columns wide and doesn't
    // overlap its source, while at w = 130 it copies columns 0 to 91 onto 37 to 128, overlapping
    // in 37 to 91.
    const std::vector<Shift> shifts{
        {QRect(0, 3, w, 6), QPoint(0, 0)},          // band down
        {QRect(0, 0, w, 6), QPoint(0, 3)},          // band up
        {QRect(5, 2, w - 9, 8), QPoint(1, 2)},      // right, same rows
        {QRect(37 % w, 2, w - 38 % w, 8), QPoint(0, 2)},
        {QRect(1, 2, w - 9, 8), QPoint(5, 2)},      // left, same rows
        {QRect(3, 4, w - 8, 7), QPoint(0, 1)},      // down-right
        {QRect(0, 1, w - 8, 7), QPoint(6, 4)},      // up-left
        {QRect(7, 1, w - 8, 7), QPoint(0, 4)},      // up-right
    };
    for (const Shift& s : shifts) {
      for (const Instance& inst : instances()) {
        if (!inst.rect) continue;
        const BinaryImage img = randomBinaryImage(w, h, 0.5, rng);
        BinaryImage inPlace = img;
        // The same object is source and destination, so a traversal in the wrong direction would
        // read pixels it had already overwritten. The expected result is built from img, which
        // still holds the original pixels.
        inst.rect(inPlace, s.r, inPlace, s.sp);
        const BinaryImage expected = refApply(img, s.r, img, s.sp, inst.ref);
        EXPECT_EQ(rawWords(inPlace), rawWords(expected))
            << inst.name << " w " << w << " rect " << s.r.x() << "," << s.r.y() << " from " << s.sp.x() << ","
            << s.sp.y();
      }
    }
  }
}

TEST(RasterOp, SharedBufferChangesOnlyDestination) {
  const BinaryImage img = randomBinaryImage(70, 5, 0.5, 9u);
  const std::vector<uint32_t> words = rawWords(img);
  // a and b are both copies of img. If the copies still refer to one pixel block, writing to a has
  // to separate it first, otherwise b and img would change along with it.
  BinaryImage a = img, b = img;
  rasterOp<RopSrc>(a, QRect(3, 0, 60, 4), b, QPoint(0, 1));
  EXPECT_EQ(rawWords(b), words);
  EXPECT_EQ(rawWords(img), words);
  EXPECT_EQ(rawWords(a), rawWords(refApply(img, QRect(3, 0, 60, 4), img, QPoint(0, 1),
                                           [](bool s, bool) { return s; })));
}

TEST(RasterOp, SelfCombination) {
  const BinaryImage img = randomBinaryImage(65, 4, 0.5, 10u);
  BinaryImage x = img;
  // Source and destination bits are equal at every pixel, so Xor must clear the image and And must
  // leave it as it was.
  rasterOp<RopXor<RopSrc, RopDst>>(x, x);
  EXPECT_EQ(x.blackPixelCount(), 0);
  BinaryImage a = img;
  rasterOp<RopAnd<RopSrc, RopDst>>(a, a);
  EXPECT_TRUE(a == img);
}

TEST(RasterOp, ChecksAndTexts) {
  BinaryImage n;
  BinaryImage a(10, 10, WHITE), b(10, 10, WHITE);
  // An empty rectangle returns before the null and range checks. The second call has a null image
  // and a source point far outside, and still must not throw.
  rasterOp<RopSrc>(n, QRect(), n, QPoint());  // empty: no check at all
  rasterOp<RopSrc>(n, QRect(5, 5, 0, 3), n, QPoint(100, 100));
  // The null image is tried as destination, then as source, then in the whole-image form; all give
  // the same text.
  expectThrowText([&] { rasterOp<RopSrc>(n, QRect(0, 0, 1, 1), a, QPoint()); },
                  "rasterOp: can't operate on null images");
  expectThrowText([&] { rasterOp<RopSrc>(a, QRect(0, 0, 1, 1), n, QPoint()); },
                  "rasterOp: can't operate on null images");
  expectThrowText([&] { rasterOp<RopAnd<RopSrc, RopDst>>(a, n); }, "rasterOp: can't operate on null images");
  expectThrowText([&] { rasterOp<RopAnd<RopSrc, RopDst>>(a, BinaryImage(10, 9, WHITE)); },
                  "rasterOp: images have different sizes");
  rasterOp<RopSrc>(a, QRect(0, 0, 10, 10), b, QPoint());  // touches both borders
  // Here the target ends at column 11 of 10 and the source area starting at (5, 5) is too large as
  // well. The expected text names dst, which fixes the order: destination bounds are checked
  // before source bounds.
  expectThrowText([&] { rasterOp<RopSrc>(a, QRect(1, 0, 10, 10), b, QPoint(5, 5)); },
                  "rasterOp: raster area exceedes the dst image");
  expectThrowText([&] { rasterOp<RopSrc>(a, QRect(0, 1, 10, 10), b, QPoint()); },
                  "rasterOp: raster area exceedes the dst image");
  // The target fits, but source columns 6 to 10 go one past the last column, 9. The next case
  // covers a negative source row.
  expectThrowText([&] { rasterOp<RopSrc>(a, QRect(0, 0, 5, 5), b, QPoint(6, 0)); },
                  "rasterOp: raster area exceedes the src image");
  expectThrowText([&] { rasterOp<RopSrc>(a, QRect(0, 0, 5, 5), b, QPoint(0, -1)); },
                  "rasterOp: raster area exceedes the src image");
  // A throw writes nothing.
  EXPECT_EQ(a.blackPixelCount(), 0);
}

TEST(RasterOp, SourceAtColumnZeroReadsNothingBeforeTheRow) {
  // Runs under AddressSanitizer: the pixel words are their own block, so a
  // read before row 0 is reported.
  for (int w : {8, 31, 32, 33, 64}) {
    // Shifting right by 5 puts source bit 0 in the middle of a destination word. The bits to its
    // left must come from the destination, not from a source word before the row.
    const BinaryImage src = randomBinaryImage(w, 1, 0.5, 5u);
    BinaryImage dst(w + 5, 1, WHITE);
    rasterOp<RopSrc>(dst, QRect(5, 0, w, 1), src, QPoint(0, 0));
    for (int x = 0; x < w; ++x) EXPECT_EQ(pixel(dst, x + 5, 0), pixel(src, x, 0));
  }
}

TEST(RasterOp, AbstractInterface) {
  const BinaryImage src = randomBinaryImage(50, 3, 0.5, 6u);
  const BinaryImage dst = randomBinaryImage(50, 3, 0.5, 7u);
  // The operator object is const and is called through a reference to its base, so this also
  // requires a const call operator that reaches the template's implementation.
  const TemplateRasterOp<RopOr<RopSrc, RopDst>> orOp;
  const AbstractRasterOp& op = orOp;
  BinaryImage ours = dst;
  op(ours, QRect(2, 1, 40, 2), src, QPoint(7, 0));
  EXPECT_EQ(rawWords(ours), rawWords(refApply(dst, QRect(2, 1, 40, 2), src, QPoint(7, 0),
                                              [](bool s, bool d) { return s || d; })));
}

TEST(RasterOp, DegenerateInputs) {
  for (QSize s : degenerateSizes()) {
    if (s.isEmpty()) continue;
    for (BitColour c : {WHITE, BLACK}) {
      for (const Instance& inst : instances()) {
        const BinaryImage src(s, c);
        // The destination starts in the opposite colour to the source. Only its size is checked
        // afterwards; the main point is that both forms run to the end on extreme but non-empty
        // sizes.
        BinaryImage dst(s, c == BLACK ? WHITE : BLACK);
        if (inst.rect) inst.rect(dst, dst.rect(), src, QPoint());
        if (inst.whole) inst.whole(dst, src);
        EXPECT_EQ(dst.size(), s);
      }
    }
  }
}
