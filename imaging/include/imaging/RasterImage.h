#pragma once
// In-memory raster picture held as a packed DIB (header, palette, bottom-up rows
// padded to 4 bytes) with optional selection and alpha planes.
//
// Pixel coordinates (x, y) count x from the left and y in stored-row order, so
// y = 0 is the bottom row of the picture. Only crop() takes picture (top-down)
// coordinates. No operation throws; failures are reported by the result.
#include <imaging/DibTypes.h>
#include <imaging/RasterBridgeTypes.h>

#include <cstddef>
#include <cstdint>

class QImage;
class QRegion;

class RasterImage;

// Settings and status block; copied as a whole by copyInfoFrom, assignFrom and takeOver.
struct ImageInfo {
    uint32_t rowBytes;
    uint8_t* pixels;
    RasterImage* ghostOf;
    uint32_t imageType;
    char lastError[256];
    int32_t progress;
    int32_t cancel;
    int32_t backgroundIndex;
    dib::RGBQUAD backgroundColour;
    uint8_t quality;
    uint8_t decodeScale;
    int32_t frame;
    int32_t frameCount;
    uint32_t frameDelay;
    int32_t xDpi;
    int32_t yDpi;
    dib::RECT selectionBox;
    uint8_t alphaMax;
    bool alphaPaletteEnabled;
    bool enabled;
    int32_t xOffset;
    int32_t yOffset;
    uint32_t codecOptions[18];
    dib::RGBQUAD cachedColour;
    uint8_t cachedIndex;
    bool cacheValid;
    int32_t subImageCount;
    uint32_t flags;
};

class RasterImage {
public:
    explicit RasterImage(uint32_t type = 0);
    RasterImage(uint32_t width, uint32_t height, uint32_t bpp, uint32_t type = 0);
    RasterImage(const RasterImage& source, bool copyPixels, bool copySelection, bool copyAlpha);
    virtual ~RasterImage();

    RasterImage(const RasterImage&) = delete;
    // Moves the other image's storage in (takeOver); the other image is left empty.
    RasterImage(RasterImage&& other) noexcept;
    // Plain assignment: a full copy (pixels, selection, alpha); nothing when assigning to itself.
    RasterImage& operator=(const RasterImage& source);

    // ---- life cycle ----
    // Returns the dib block or null ("error38" zero size, "error39" too large, "error40" no memory).
    void* allocate(uint32_t width, uint32_t height, uint32_t bpp, uint32_t type = 0);
    bool releasePixels();
    bool takeOver(RasterImage& other);
    void copyInfoFrom(const RasterImage& other);
    void assignFrom(const RasterImage& source, bool copyPixels, bool copySelection, bool copyAlpha);
    void clear(uint8_t value = 0);
    // Shares another image's storage without owning it.
    void makeGhost(const RasterImage& other);
    bool isGhost() const { return info_.ghostOf != nullptr; }

    // ---- accessors ----
    int32_t width() const { return header_.biWidth; }
    int32_t height() const { return header_.biHeight; }
    uint16_t bitsPerPixel() const { return header_.biBitCount; }
    uint32_t imageType() const { return info_.imageType; }
    bool hasPixels() const { return dib_ != nullptr; }
    bool isIndexed() const { return header_.biClrUsed != 0; }
    uint32_t paletteBytes() const { return header_.biClrUsed * 4; }
    uint32_t imageBytes() const { return header_.biSize + paletteBytes() + header_.biSizeImage; }
    uint8_t* pixelBits(uint32_t row = 0) const;
    bool isInside(int32_t x, int32_t y) const;
    void setXDpi(int32_t dpi);
    void setYDpi(int32_t dpi);
    int32_t xDpi() const { return info_.xDpi; }
    int32_t yDpi() const { return info_.yDpi; }
    uint32_t rowBytes() const { return info_.rowBytes; }
    const char* lastError() const { return info_.lastError; }
    const dib::BITMAPINFOHEADER& header() const { return header_; }
    const ImageInfo& info() const { return info_; }
    void* dibBlock() const { return dib_; }
    uint8_t* selectionPlane() const { return selection_; }
    uint8_t* alphaPlane() const { return alpha_; }

    int32_t backgroundIndex() const { return info_.backgroundIndex; }
    void setBackgroundIndex(int32_t index) { info_.backgroundIndex = index; }
    bool hasValidBackgroundIndex() const;
    dib::RGBQUAD backgroundColour() const;
    void setBackgroundColour(dib::RGBQUAD colour);
    int32_t progress() const { return info_.progress; }
    void setProgress(int32_t value) { info_.progress = value; }
    int32_t cancelFlag() const { return info_.cancel; }
    void setCancelFlag(int32_t value) { info_.cancel = value; }
    uint8_t quality() const { return info_.quality; }
    void setQuality(uint8_t value) { info_.quality = value; }
    bool isEnabled() const { return info_.enabled; }
    void setEnabled(bool value) { info_.enabled = value; }
    uint8_t alphaMax() const { return info_.alphaMax; }
    void setAlphaMax(uint8_t value) { info_.alphaMax = value; }
    uint32_t flags() const { return info_.flags; }
    void setFlags(uint32_t value, bool lowWordOnly = false);
    // Option word of an image type 0..17 (0 = the image's own type); false above 17.
    uint32_t codecOption(uint32_t type = 0) const;
    bool setCodecOption(uint32_t option, uint32_t type = 0);
    void setClrImportant(uint32_t count);
    uint32_t clrUsed() const { return header_.biClrUsed; }
    uint32_t clrImportant() const { return header_.biClrImportant; }
    dib::RECT selectionBox() const { return info_.selectionBox; }
    uint32_t frameDelay() const { return info_.frameDelay; }
    void setFrameDelay(uint32_t value) { info_.frameDelay = value; }
    int32_t xOffset() const { return info_.xOffset; }
    int32_t yOffset() const { return info_.yOffset; }
    void setOffset(int32_t x, int32_t y);
    uint8_t decodeScale() const { return info_.decodeScale; }
    void setDecodeScale(uint8_t value) { info_.decodeScale = value; }
    int32_t frameCount() const { return info_.frameCount; }
    void setFrameCount(int32_t value) { info_.frameCount = value; }
    int32_t frame() const { return info_.frame; }
    void setFrame(int32_t value) { info_.frame = value; }
    bool alphaPaletteEnabled() const { return info_.alphaPaletteEnabled; }
    void setAlphaPaletteEnabled(bool value) { info_.alphaPaletteEnabled = value; }
    // 4 with an alpha plane, otherwise 1 up to 8 bits a pixel and 2 above.
    uint32_t storageKind() const;

    // ---- palette ----
    dib::RGBQUAD* paletteEntries() const;
    dib::RGBQUAD paletteEntry(uint32_t index) const;
    void setPaletteEntries(const dib::RGBQUAD* entries, uint32_t count);
    void setPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 0);
    void setGreyPalette();
    bool isGreyPalette() const;
    // 16 standard colours for 4 bits; for 8 bits those 16, a 6x6x6 colour cube and 24 greys.
    void fillDefaultPalette();
    uint8_t nearestIndex(dib::RGBQUAD colour);

    // ---- pixels ----
    uint8_t indexAt(int32_t x, int32_t y) const;
    uint8_t indexAtUnchecked(int32_t x, int32_t y) const;
    void setIndexAt(int32_t x, int32_t y, uint8_t index);
    dib::RGBQUAD colourAt(int32_t x, int32_t y, bool withAlpha = true) const;
    void setColourAt(int32_t x, int32_t y, dib::RGBQUAD colour, bool setAlpha = false);
    void setColourRefAt(int32_t x, int32_t y, dib::COLORREF colorRef);
    static dib::RGBQUAD quadFromColorRef(dib::COLORREF colorRef);
    static dib::COLORREF colorRefFromQuad(dib::RGBQUAD colour);
    uint8_t* pixelAddress24(int32_t x, int32_t y) const;
    // Grey value (306 red + 601 green + 117 blue) >> 10.
    uint8_t greyAt(int32_t x, int32_t y) const;

    // ---- alpha and selection planes ----
    bool hasAlpha() const { return alpha_ != nullptr; }
    void createAlpha();
    void deleteAlpha();
    uint8_t alphaAt(int32_t x, int32_t y) const;
    uint8_t alphaAtUnchecked(int32_t x, int32_t y) const;
    void setAlphaAt(int32_t x, int32_t y, uint8_t value);
    void fillAlpha(uint8_t value);
    void invertAlpha();

    bool hasSelection() const { return selection_ != nullptr; }
    bool createSelection();
    void deleteSelection();
    // Rectangle in picture coordinates (top-down), right and bottom exclusive.
    bool selectRect(const dib::RECT& rect);
    bool isSelected(int32_t x, int32_t y) const;
    void invertSelection();

    // ---- conversions and geometry ----
    bool fromRawBuffer(const uint8_t* buffer, uint32_t width, uint32_t height, uint32_t bpp,
                       uint32_t stride, bool flip);
    // Top-down copy: RGB888 (ARGB32 with an alpha plane), Indexed8 or Mono with the palette.
    QImage toQImage() const;
    bool fromQImage(const QImage& image);

    bool turnClockwise(RasterImage* target = nullptr);
    bool turnCounterClockwise(RasterImage* target = nullptr);
    bool turnHalf(RasterImage* target = nullptr);
    bool rescale(uint32_t newWidth, uint32_t newHeight, int mode = 1, RasterImage* target = nullptr);
    bool crop(int32_t left, int32_t top, int32_t right, int32_t bottom, RasterImage* target = nullptr);
    bool cropTo(const dib::RECT& rect, RasterImage* target = nullptr);
    bool flip();
    bool mirror();

    // ---- bridges: rows, packed DIBs, painting, text ----
    // Twin of fromRawBuffer taking one pointer a row (rows[0] becomes stored row 0 unless
    // flip); a null row pointer leaves that row zero. bpp 1, 4, 8, 24 or 32 (32: alpha plane).
    bool fromRowPointers(const uint8_t* const* rows, uint32_t width, uint32_t height, uint32_t bpp,
                         bool flip);
    // A 24-bit image from bottom-up 16- or 32-bit rows padded to 4 bytes, each channel taken
    // by its mask and widened to 8 bits; masks of 0 mean 5-5-5 (16 bits) or 8-8-8 (32 bits).
    // False when sourceBytes cannot hold the rows.
    bool fromBitFields(const uint8_t* source, size_t sourceBytes, uint32_t width, uint32_t height,
                       uint32_t bpp, uint32_t redMask = 0, uint32_t greenMask = 0, uint32_t blueMask = 0);
    // qsort order of two 24-bit pixels (blue, green, red) by (117 b + 601 g + 306 r) >> 10.
    static int compareGrey24(const void* a, const void* b);
    // Frees a malloc block; null is accepted.
    static void freeBlock(void* block);

    // One pixel column of an 8-bit (1 byte a pixel) or 24-bit (blue, green, red) image,
    // stored row 0 first. False for other depths, x outside, or a buffer that is too small.
    bool copyColumnTo(int32_t x, uint8_t* buffer, size_t bufferBytes) const;
    bool copyColumnFrom(int32_t x, const uint8_t* buffer, size_t bufferBytes);

    // The dib block (current header, palette, rows) in a movable block; null when empty.
    MovableBlock copyToMovableBlock() const;
    // Builds from a packed DIB: header (40 bytes or a longer version), masks, palette, rows;
    // 1/4/8/16/24/32 bits, RLE4, RLE8 and bit fields, top-down or bottom-up, DPI from the
    // pixels per metre. On failure the image is unchanged and lastError tells why.
    bool fromPackedDib(const uint8_t* data, size_t size);
    bool fromMovableBlock(const MovableBlock& block);

    // The bitmap input: a copy of the pixmap or picture ("GetDIBits failed" when it cannot be
    // read); with a palette the pixels are mapped to its nearest entries (1, 4 or 8 bits).
    bool fromBitmap(const QImage& bitmap, const dib::RGBQUAD* palette = nullptr, uint32_t count = 0);
    bool fromBitmap(const QPixmap& bitmap, const dib::RGBQUAD* palette = nullptr, uint32_t count = 0);
    // An icon at a size: colour pixels plus an alpha plane from its transparency.
    bool fromIcon(const QIcon& icon, int width, int height);
    // Colour picture plus a monochrome mask (white = transparent) turned into the alpha plane.
    bool fromIconBitmaps(const QImage& colour, const QImage& mask);

    // Paints into a painter at (x, y) (device coordinates, top-left) scaled to cx x cy (a value
    // <= 0 takes the image's own size), clipped to `clip` when given. The background index
    // (or colour, 24 bits) is transparent, the alpha plane blends (scaled by alphaMax).
    // Nothing is drawn, and false returned, while the image is disabled or empty.
    bool draw(QPainter& painter, int32_t x, int32_t y, int32_t cx = -1, int32_t cy = -1,
              const QRect* clip = nullptr, bool smooth = false) const;
    bool draw(QPainter& painter, const QRect& rect, const QRect* clip = nullptr, bool smooth = false) const;
    // Opaque copy with only the background colour left out (a binary mask; no blending).
    bool drawMasked(QPainter& painter, int32_t x, int32_t y, int32_t cx = -1, int32_t cy = -1) const;
    bool drawMasked(QPainter& painter, const QRect& rect) const;
    // Plain stretch (nearest pixel) combined with the target by a raster operation code;
    // codes without a painter equivalent (pattern operations) are refused.
    static constexpr uint32_t kSrcCopy = 0x00CC0020;
    static bool isSupportedRasterOp(uint32_t rop);
    bool stretch(QPainter& painter, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t rop = kSrcCopy) const;
    bool stretch(QPainter& painter, const QRect& rect, uint32_t rop = kSrcCopy) const;
    // Fills a rectangle with copies of the image from its top-left corner, drawn as draw() does.
    bool tile(QPainter& painter, const QRect& rect) const;

    // Text written into the pixels: the text is rendered as a mask and every masked pixel
    // gets the colour (with its fourth byte as alpha when setAlpha). (x, y) is the bottom-left
    // corner of the text's box in stored-row coordinates. Height in pixels, weight 0..1000.
    bool drawText(int32_t x, int32_t y, const QString& text, dib::RGBQUAD colour, const QString& face,
                  int32_t height, int32_t weight = 400, bool italic = false, bool underline = false,
                  bool setAlpha = false);
    // Text in a box as the record describes; (x, y) is the box's bottom-left corner.
    bool drawTextBox(int32_t x, int32_t y, const TextBoxInfo& text);
    static void initTextBoxInfo(TextBoxInfo* text);

    // ---- depth and tone ----
    bool toGreyscale();
    bool toTwoLevel(uint8_t level);
    bool widenBitDepth(uint32_t bpp);
    bool negative();
    // Lowers a 24-bit or deeper-indexed image to 1, 4 or 8 bits: pixels take their nearest
    // entry of `palette` (count entries), or of black/white, the 16 standard colours or the
    // default 256-colour palette when none is given.
    bool lowerBitDepth(uint32_t bpp, const dib::RGBQUAD* palette = nullptr, uint32_t count = 0);
    // Black and white by Floyd-Steinberg error diffusion of the grey values.
    bool ditherToTwoLevel();
    // 8-bit grey images of the red, green and blue channels.
    bool splitRGB(RasterImage* red, RasterImage* green, RasterImage* blue) const;
    // A 24-bit image from three grey images, each first scaled (mode 1) to the red one's size.
    bool combineRGB(const RasterImage& red, const RasterImage& green, const RasterImage& blue);

    static const char* versionText();
    static uint32_t versionNumber();

    // ---- tone (indexed images: the palette; 24 bits: pixels inside the selection) ----
    bool applyLut(const uint8_t lut[256]);
    bool applyLuts(const uint8_t red[256], const uint8_t green[256], const uint8_t blue[256]);
    // v' = (v - 128) x (100 + contrast) / 100 + 128 + brightness, clamped.
    bool brightnessContrast(int brightness, int contrast);
    // v' = 255 x (v / 255)^(1 / gamma), rounded; false for gamma <= 0.
    bool gamma(float gamma);
    bool shiftRGB(int red, int green, int blue);
    // Red limited to the lower of green and blue inside a rectangle (picture coordinates).
    bool reduceRedEye(const dib::RECT& box);
    // HSL and YUV on 0..255 scales, packed as rgbRed = H or Y, rgbGreen = S or U, rgbBlue = L or V.
    static dib::RGBQUAD rgbToHsl(dib::RGBQUAD colour);
    static dib::RGBQUAD hslToRgb(dib::RGBQUAD hsl);
    static dib::RGBQUAD rgbToYuv(dib::RGBQUAD colour);
    static dib::RGBQUAD yuvToRgb(dib::RGBQUAD yuv);
    // YIQ with I and Q scaled into a byte around 128; XYZ with X and Z relative to the D65 white.
    static dib::RGBQUAD rgbToYiq(dib::RGBQUAD colour);
    static dib::RGBQUAD yiqToRgb(dib::RGBQUAD yiq);
    static dib::RGBQUAD rgbToXyz(dib::RGBQUAD colour);
    static dib::RGBQUAD xyzToRgb(dib::RGBQUAD xyz);
    // Hue and saturation (0..255) set on every selected pixel, blended by percent (0..100).
    bool colorize(uint8_t hue, uint8_t saturation, int blendPercent = 100);
    // Adds uniform noise of +-level to each channel (deterministic for a seed).
    bool addNoise(int level, uint32_t seed = 1);

    // ---- neighbourhood filters (24 bits; edges repeat the border pixels) ----
    // Working buffers above 1 GiB are refused with "error39" (size x size bytes for the rank
    // filters, 24 bytes a pixel for the blur).
    bool convolve(const int32_t* kernel, int size, int32_t divisor, int32_t offset);
    bool medianFilter(int size);
    bool minimumFilter(int size);
    bool maximumFilter(int size);
    // Maximum minus minimum.
    bool edgeFilter(int size);
    // Separable Gaussian blur (radius 3 sigma); sigma above kMaxGaussianSigma is refused.
    static constexpr float kMaxGaussianSigma = 4096.0f;
    bool gaussianBlur(float sigma);
    // Blur building blocks. The normalised kernel exp(-i^2 / (2 sigma^2)), i = -r..r with
    // r = max(1, ceil(3 sigma)); returns its length 2r + 1 (0 for sigma <= 0 or a short buffer).
    static int gaussianKernel(float sigma, double* kernel, int capacity);
    // table[i * 256 + v] = kernel[i] x v for every tap i and sample value v (length x 256 entries).
    static bool gaussianWeightTable(const double* kernel, int length, double* table);
    // One line of count samples spaced step bytes apart, convolved through the table with the
    // edge samples repeated; results rounded into dst (same spacing; dst must not be src).
    static bool convolveLine(const double* table, int length, const uint8_t* src, uint8_t* dst,
                             uint32_t count, uint32_t step);
    // v + amount x (v - blurred) where |v - blurred| > threshold.
    bool unsharpMask(float sigma, float amount, int threshold);
    enum class MixOp { Copy, Add, Subtract, Multiply, Screen, Darken, Lighten, Difference, Blend };
    // Combines another 24-bit image placed at (x, y) (stored-row coordinates) into this one.
    bool mix(const RasterImage& other, MixOp op, int32_t x = 0, int32_t y = 0);

    // ---- further geometry ----
    // Nearest-pixel rotation by any angle (degrees, counter-clockwise) onto the bounding box,
    // uncovered pixels in the background colour.
    bool rotate(float degrees, RasterImage* target = nullptr);
    // Borders of a colour (indexed images: its nearest palette entry).
    bool expand(int32_t left, int32_t top, int32_t right, int32_t bottom, dib::RGBQUAD fill,
                RasterImage* target = nullptr);

    // ---- alpha and selection extras ----
    // Blends the pixels onto the background colour and drops the alpha plane (24 bits).
    bool alphaStrip();
    // An 8-bit grey image of the alpha plane.
    bool alphaSplit(RasterImage& destination) const;
    // Ellipse inside a rectangle (picture coordinates).
    bool selectEllipse(const dib::RECT& rect);
    bool selectColour(dib::RGBQUAD colour);
    bool selectPixel(int32_t x, int32_t y);

    // ---- pixel and palette extras ----
    // opacity 0 keeps the pixel, 255 replaces it.
    void blendPixel(int32_t x, int32_t y, dib::RGBQUAD colour, int opacity);
    void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, dib::RGBQUAD colour);
    static void swapRedBlue(uint8_t* pixels24, size_t count);
    bool swapPaletteEntries(uint8_t a, uint8_t b);
    bool paletteEquals(const RasterImage& other) const;

    // ---- palette entries, pixels and lines (further) ----
    void setPaletteEntry(uint8_t index, dib::RGBQUAD colour);
    void setPaletteEntryRef(uint8_t index, dib::COLORREF colorRef);
    // False without a palette or for an index beyond it.
    bool paletteRgb(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) const;
    // Entries 0..count-1 from three arrays, or from packed red, green, blue triples.
    bool setPaletteFromArrays(const uint8_t* red, const uint8_t* green, const uint8_t* blue, uint32_t count);
    bool setPaletteFromTriples(const uint8_t* rgb, uint32_t count);
    // entry' = (entry x (100 - percent) + colour x percent) / 100, rounded; percent 0..100.
    bool blendPalette(dib::RGBQUAD colour, int percent);
    // Inverts the palette colours (indexed images only).
    bool negativePalette();
    // Fully saturated colours of hue 360 i / n at half lightness (red first).
    bool setHuePalette();
    // No bounds or image checks: the caller guarantees an image and (x, y) inside it.
    dib::RGBQUAD colourAtUnchecked(int32_t x, int32_t y) const;
    // Alpha 0, or the background index (indexed) / background colour (24 bits) when one is set.
    bool isTransparent(int32_t x, int32_t y) const;
    void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, dib::COLORREF colorRef);

    // ---- dithering to 1 bit ----
    enum class DitherMethod {
        FloydSteinberg,
        JarvisJudiceNinke,
        Stucki,
        Burkes,
        Sierra,
        SierraTwoRow,
        SierraLite,
        Atkinson,
        Bayer2,
        Bayer4,
        Bayer8
    };
    bool ditherToTwoLevel(DitherMethod method);

    // ---- channel images in other colour spaces ----
    enum class ColourSpace { RGB, HSL, YUV, YIQ, XYZ };
    // Three 8-bit grey images of the channels (HSL: H, S, L; YUV: Y, U, V; ...). Null outputs are skipped.
    bool splitChannels(ColourSpace space, RasterImage* first, RasterImage* second, RasterImage* third) const;
    // A 24-bit image from three channel images, each first scaled (mode 1) to the first one's size.
    bool combineChannels(ColourSpace space, const RasterImage& first, const RasterImage& second,
                         const RasterImage& third);
    // C, M, Y, K with K = 255 - max(R, G, B) and C = (255 - R - K) x 255 / (255 - K).
    bool splitCMYK(RasterImage* cyan, RasterImage* magenta, RasterImage* yellow, RasterImage* black) const;
    bool combineCMYK(const RasterImage& cyan, const RasterImage& magenta, const RasterImage& yellow,
                     const RasterImage& black);
    // Alpha: the alpha plane, or 255 everywhere without one.
    bool splitRGBA(RasterImage* red, RasterImage* green, RasterImage* blue, RasterImage* alpha) const;
    // Null alpha: no alpha plane.
    bool combineRGBA(const RasterImage& red, const RasterImage& green, const RasterImage& blue,
                     const RasterImage* alpha);

    // ---- interpolation at fractional positions ----
    // Position (x, y) = (i, j) is the centre of pixel (i, j).
    enum class Interpolation {
        Nearest,
        Bilinear,
        BSpline,
        Bicubic,
        GeneralCubic,
        Lanczos,
        Box,
        Hermite,
        HermiteScaled,
        Sinc,
        Blackman,
        Bessel,
        Gaussian,
        Quadratic,
        Mitchell,
        CatmullRom
    };
    // Outside the image: a given colour, the background colour, the given colour with alpha 0,
    // wrapping around, repeating the edge pixels, or mirroring at the edges.
    enum class OutsideRule { FixedColour, Background, Transparent, Wrap, Repeat, Mirror };
    // Maps (x, y) into the image by the rule; false (unchanged) for the colour rules when outside.
    bool adjustPosition(int32_t& x, int32_t& y, OutsideRule rule) const;
    bool adjustPosition(float& x, float& y, OutsideRule rule) const;
    // Colour of one pixel position under a rule (alpha in rgbReserved, 255 without a plane).
    dib::RGBQUAD colourUnderRule(int32_t x, int32_t y, OutsideRule rule, dib::RGBQUAD fill) const;
    dib::RGBQUAD interpolatedColour(float x, float y, Interpolation method, OutsideRule rule,
                                    dib::RGBQUAD fill = dib::RGBQUAD{0, 0, 0, 0}) const;
    // Area-weighted average over [left, right) x [bottom, top) where pixel (i, j) covers
    // [i, i+1) x [j, j+1); a rectangle of no area gives the nearest pixel.
    dib::RGBQUAD averageColour(float left, float bottom, float right, float top, OutsideRule rule,
                               dib::RGBQUAD fill = dib::RGBQUAD{0, 0, 0, 0}) const;
    // Kernel value of a method at distance t, and its radius in pixels.
    static float interpolationKernel(Interpolation method, float t);
    static float interpolationRadius(Interpolation method);

    // ---- interpolating geometry ----
    // Counter-clockwise rotation onto the bounding box (keepSize: onto the same size, centred).
    bool rotate(float degrees, Interpolation method, OutsideRule rule, dib::RGBQUAD fill,
                bool keepSize = false, RasterImage* target = nullptr);
    // Rotation, then a crop to a rectangle of the rotated picture (picture coordinates).
    bool rotateAndCrop(float degrees, const dib::RECT& crop, Interpolation method, OutsideRule rule,
                       dib::RGBQUAD fill, RasterImage* target = nullptr);
    // Filtered resampling; the kernel widens by the scale factor when shrinking.
    bool resample(uint32_t newWidth, uint32_t newHeight, Interpolation method, RasterImage* target = nullptr);
    // Exact area averaging; false when either side would grow.
    bool shrinkAreaAverage(uint32_t newWidth, uint32_t newHeight, RasterImage* target = nullptr);
    // Pixel (x, y) takes the colour at (x + xGain (y - yPivot), y + yGain (x - xPivot)).
    bool skew(float xGain, float yGain, int32_t xPivot, int32_t yPivot, Interpolation method,
              OutsideRule rule, dib::RGBQUAD fill, RasterImage* target = nullptr);
    // The picture centred on a canvas of a size at least its own.
    bool expandCentred(uint32_t newWidth, uint32_t newHeight, dib::RGBQUAD fill, RasterImage* target = nullptr);
    // Shrunk (area average, aspect kept, never enlarged) and centred on a canvas of exactly that size.
    bool thumbnail(uint32_t canvasWidth, uint32_t canvasHeight, dib::RGBQUAD canvas, RasterImage* target = nullptr);
    // Distortions in polar coordinates about the centre within radius min(W, H) / 2.
    enum class CircularDistortion { Twist, Bulge, Pinch, Ripple };
    bool circularDistortion(CircularDistortion type, float amount, RasterImage* target = nullptr);

    // ---- further filters ----
    // Mean grey value of the selected pixels (all without a selection).
    bool meanValue(double& mean) const;
    // 255 minus the largest channel difference to the 8 neighbours.
    bool contour();
    // Each selected pixel takes a random pixel within +-radius (deterministic for a seed).
    bool jitter(int radius, uint32_t seed = 1);
    // Iterations of mean-curvature flow on each channel of a colour space, time step `step` (0..0.25].
    bool repairByCurvature(int iterations, float step, ColourSpace space = ColourSpace::RGB);
    // Another image placed at (x, y) (stored rows) over this one: its alpha plane times opacity / 255,
    // with its background index / colour transparent when set.
    bool overlay(const RasterImage& other, int32_t x, int32_t y, int opacity = 255);

    // ---- Fourier transform ----
    static bool isPowerOfTwo(uint32_t n);
    // In-place radix-2 transform of n (a power of two) complex values; the inverse divides by n.
    static bool fft(double* real, double* imag, uint32_t n, bool inverse);
    // Rows then columns of a width x height grid (both powers of two), row-major.
    static bool fft2(double* real, double* imag, uint32_t width, uint32_t height, bool inverse);
    // Transform of the grey values (stored-row order, row-major); false unless both sides are powers of two.
    bool fourierTransform(double* real, double* imag) const;
    // An 8-bit grey image from the real part of an inverse transform (rounded, clamped).
    bool fromFourier(const double* real, const double* imag, uint32_t width, uint32_t height);
    // Centred spectrum: magnitude 255 log(1 + |F|) / log(1 + max |F|), phase (arg + pi) x 255 / (2 pi).
    bool fourierSpectrum(RasterImage& magnitude, RasterImage* phase = nullptr) const;

    // ---- alpha plane (further) ----
    // Creates the plane when missing.
    bool clearAlpha();
    bool copyAlphaFrom(const RasterImage& other);
    // Alpha from the grey values of an image of the same size.
    bool alphaFromGrey(const RasterImage& grey);
    bool flipAlpha();
    bool mirrorAlpha();
    uint8_t* alphaAddress(int32_t x, int32_t y) const;
    // The fourth byte of the palette entries.
    bool clearPaletteAlpha();
    bool hasPaletteAlpha() const;
    bool splitPaletteAlpha(RasterImage& destination) const;

    // ---- selection plane (further) ----
    // Polygon with vertices in picture coordinates (pixel (x, y) spans x..x+1, y..y+1): pixels whose
    // centre is inside by the even-odd or the non-zero winding rule.
    bool selectPolygon(const int32_t* xs, const int32_t* ys, uint32_t count, bool nonZeroWinding = false);
    bool copySelectionFrom(const RasterImage& other);
    bool splitSelection(RasterImage& destination) const;
    // Selected pixels as a region in picture coordinates (top-down); empty without a plane.
    QRegion selectionRegion() const;

private:
    bool forEachSelected24(const uint8_t* lutB, const uint8_t* lutG, const uint8_t* lutR);
    bool neighbourhood(int size, int kind);
    void setLastError(const char* text);
    void prepareWorkingImage(RasterImage& work, uint32_t width, uint32_t height) const;
    // The same, plus an alpha plane when this image has one; false when either failed.
    bool prepareWorkingImageWithAlpha(RasterImage& work, uint32_t width, uint32_t height) const;
    bool finishInto(RasterImage& work, RasterImage* target);
    // Hands this image's alpha and selection planes to `work` (same size), then takes it over.
    bool takeOverKeepingPlanes(RasterImage& work);
    // Stores one caller row (bpp 32: colour plus alpha plane, otherwise `bytes` copied).
    void copyRowIn(uint32_t row, const uint8_t* src, uint32_t bpp, size_t bytes);
    bool turnQuarterInto(bool clockwise, RasterImage* target);
    void writeHeaderCopy();

    void* dib_ = nullptr;
    dib::BITMAPINFOHEADER header_{};
    ImageInfo info_{};
    uint8_t* selection_ = nullptr;
    uint8_t* alpha_ = nullptr;
    RasterImage** subImages_ = nullptr;
};
