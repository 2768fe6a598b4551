// Painting into a QPainter: blended and masked drawing, raster-operation stretch, tiling.
#include <imaging/RasterImage.h>

#include <QImage>
#include <QPainter>
#include <QRect>

namespace {
// Says which transparency paintImage() puts into the copy: none at all, only the background key,
// or the key combined with palette alpha and the alpha plane.
enum class Transparency { None, Mask, Blend };

// Painter composition for the operation byte of a raster operation code; false for
// codes that need a pattern brush. `drawsNothing` for the destination-only code.
bool compositionFor(uint32_t rop, QPainter::CompositionMode* mode, bool* drawsNothing)
{
    // Flags in the top byte have no counterpart in a composition mode, so such codes are refused.
    // The low 16 bits are ignored.
    if (rop & 0xFF000000u)
        return false;
    const uint32_t op = (rop >> 16) & 0xFF;
    // The high nibble holds the results for a set pattern bit and the low nibble those for a clear
    // one. Equal nibbles, as in 0xCC, mean the pattern has no effect; 0xF0 differs and is refused.
    // The sixteen values that pass all have a case below.
    if ((op >> 4) != (op & 0x0F))
        return false;  // depends on the pattern
    *drawsNothing = false;
    switch (op) {
    case 0xCC: *mode = QPainter::CompositionMode_Source; break;                        // SRCCOPY
    case 0xEE: *mode = QPainter::RasterOp_SourceOrDestination; break;                  // SRCPAINT
    case 0x88: *mode = QPainter::RasterOp_SourceAndDestination; break;                 // SRCAND
    case 0x66: *mode = QPainter::RasterOp_SourceXorDestination; break;                 // SRCINVERT
    case 0x44: *mode = QPainter::RasterOp_SourceAndNotDestination; break;              // SRCERASE
    case 0x33: *mode = QPainter::RasterOp_NotSource; break;                            // NOTSRCCOPY
    case 0x11: *mode = QPainter::RasterOp_NotSourceAndNotDestination; break;           // NOTSRCERASE
    case 0xBB: *mode = QPainter::RasterOp_NotSourceOrDestination; break;               // MERGEPAINT
    case 0x55: *mode = QPainter::RasterOp_NotDestination; break;                       // DSTINVERT
    case 0x00: *mode = QPainter::RasterOp_ClearDestination; break;                     // BLACKNESS
    case 0xFF: *mode = QPainter::RasterOp_SetDestination; break;                       // WHITENESS
    case 0x22: *mode = QPainter::RasterOp_NotSourceAndDestination; break;
    case 0xDD: *mode = QPainter::RasterOp_SourceOrNotDestination; break;
    case 0x77: *mode = QPainter::RasterOp_NotSourceOrNotDestination; break;
    case 0x99: *mode = QPainter::RasterOp_NotSourceXorDestination; break;
    // *mode is left untouched here, so callers must test *drawsNothing before using it.
    case 0xAA: *drawsNothing = true; break;                                             // destination kept
    default: return false;
    }
    return true;
}
} // namespace

// Top-down 32-bit copy for painting: opaque, or with the background colour left out,
// or also with the alpha plane (scaled by alphaMax and, when enabled, the palette's alpha).
static QImage paintImage(const RasterImage& img, Transparency t)
{
    const int W = img.width();
    const int H = img.height();
    QImage out(W, H, t == Transparency::None ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    if (out.isNull())
        return out;
    const ImageInfo& info = img.info();
    const bool indexed = img.isIndexed();
    // Indexed images match the background by palette index, so another entry with the same colour
    // stays visible. Other images compare colours, and there an index of -1 means that no
    // background is set.
    const bool keyIndex = t != Transparency::None && indexed && img.hasValidBackgroundIndex();
    const bool keyColour = t != Transparency::None && !indexed && info.backgroundIndex != -1;
    const dib::RGBQUAD key = info.backgroundColour;
    const bool blend = t == Transparency::Blend;
    const bool paletteAlpha = blend && indexed && info.alphaPaletteEnabled;
    const dib::RGBQUAD* palette = img.paletteEntries();
    for (int y = 0; y < H; ++y) {
        // Rows are stored bottom-up while QImage starts at the top: with H = 4, output row 0 reads
        // stored row 3.
        const int32_t sy = H - 1 - y;
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        const uint8_t* row = img.pixelBits(uint32_t(sy));
        for (int x = 0; x < W; ++x) {
            dib::RGBQUAD c;
            int a = 255;
            if (indexed) {
                const uint8_t index = img.indexAtUnchecked(x, sy);
                // An index beyond the used palette entries must not read the table; it gives
                // black, with alpha 0 if palette alpha applies.
                c = index < img.header().biClrUsed ? palette[index] : dib::RGBQUAD{0, 0, 0, 0};
                if (keyIndex && index == uint32_t(info.backgroundIndex))
                    a = 0;
                // Multiplying rather than assigning keeps a pixel already cleared by the
                // background key at 0.
                if (paletteAlpha)
                    a = a * c.rgbReserved / 255;
            } else {
                // Non-indexed pixels take 3 bytes each, in the order blue, green, red.
                const uint8_t* p = row + 3 * x;
                c = dib::RGBQUAD{p[0], p[1], p[2], 0};
                if (keyColour && c.rgbBlue == key.rgbBlue && c.rgbGreen == key.rgbGreen && c.rgbRed == key.rgbRed)
                    a = 0;
            }
            // Multiplying first and dividing once avoids losing precision in two steps. With a =
            // 255, a plane value of 200 and alphaMax 128, the result is 6528000 / 65025, cut to
            // 100.
            if (blend && img.hasAlpha())
                a = a * img.alphaAtUnchecked(x, sy) * info.alphaMax / (255 * 255);
            // Format_ARGB32 holds colours that are not premultiplied, so the channels go in
            // unscaled.
            d[x] = qRgba(c.rgbRed, c.rgbGreen, c.rgbBlue, a);
        }
    }
    return out;
}

// A width or height of zero or less means the image's own size, decided for each axis separately.
static QRect targetRect(const RasterImage& img, int32_t x, int32_t y, int32_t cx, int32_t cy)
{
    return QRect(x, y, cx > 0 ? cx : img.width(), cy > 0 ? cy : img.height());
}

// Draws with the full transparency of the image. False means nothing was painted: no image,
// drawing disabled in the image's info, an inactive painter or a failed copy.
bool RasterImage::draw(QPainter& painter, int32_t x, int32_t y, int32_t cx, int32_t cy, const QRect* clip,
                       bool smooth) const
{
    if (!dib_ || !info_.enabled || !painter.isActive())
        return false;
    const QImage picture = paintImage(*this, Transparency::Blend);
    if (picture.isNull())
        return false;
    // The clip, render hint and composition mode set below belong to the caller's painter, so each
    // save needs its restore before returning.
    painter.save();
    // An existing clip is only narrowed, so drawing cannot spill outside what the caller already
    // allowed.
    if (clip)
        painter.setClipRect(*clip, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(targetRect(*this, x, y, cx, cy), picture);
    painter.restore();
    return true;
}

// A rectangle with no width or height falls back to the image's own size through targetRect(); it
// does not suppress drawing.
bool RasterImage::draw(QPainter& painter, const QRect& rect, const QRect* clip, bool smooth) const
{
    return draw(painter, rect.x(), rect.y(), rect.width(), rect.height(), clip, smooth);
}

// Leaves out the background colour but ignores the alpha plane and palette alpha, so each source
// pixel is either fully painted or skipped.
bool RasterImage::drawMasked(QPainter& painter, int32_t x, int32_t y, int32_t cx, int32_t cy) const
{
    if (!dib_ || !info_.enabled || !painter.isActive())
        return false;
    const QImage picture = paintImage(*this, Transparency::Mask);
    if (picture.isNull())
        return false;
    painter.save();
    // Smooth scaling would mix kept and left-out pixels into half-transparent edges, so scaling
    // takes the nearest pixel.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(targetRect(*this, x, y, cx, cy), picture);
    painter.restore();
    return true;
}

bool RasterImage::drawMasked(QPainter& painter, const QRect& rect) const
{
    return drawMasked(painter, rect.x(), rect.y(), rect.width(), rect.height());
}

// Asks the same table as stretch(), so the two cannot disagree. The code that keeps the
// destination counts as supported.
bool RasterImage::isSupportedRasterOp(uint32_t rop)
{
    QPainter::CompositionMode mode;
    bool nothing;
    return compositionFor(rop, &mode, &nothing);
}

// Combines the image with what is already painted, as the operation code says. Transparency plays
// no part, and neither does the enabled flag that draw() checks.
bool RasterImage::stretch(QPainter& painter, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t rop) const
{
    QPainter::CompositionMode mode = QPainter::CompositionMode_Source;
    bool drawsNothing = false;
    if (!dib_ || !painter.isActive() || !compositionFor(rop, &mode, &drawsNothing))
        return false;
    // Leaving the destination as it is counts as success, and this return also keeps the unset
    // mode from being used.
    if (drawsNothing)
        return true;
    const QRect target = targetRect(*this, x, y, cx, cy);
    // The copy is opaque because these operations combine colour bits; a background key or alpha
    // would have no meaning in them.
    QImage picture = paintImage(*this, Transparency::None);
    if (picture.isNull())
        return false;
    // Nearest-pixel stretch first, so that the operation combines whole pixels one to one.
    if (picture.size() != target.size())
        picture = picture.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    painter.save();
    painter.setCompositionMode(mode);
    // Only the corner is passed, since the picture already has the target's size and must not be
    // scaled again.
    painter.drawImage(target.topLeft(), picture);
    painter.restore();
    return true;
}

bool RasterImage::stretch(QPainter& painter, const QRect& rect, uint32_t rop) const
{
    return stretch(painter, rect.x(), rect.y(), rect.width(), rect.height(), rop);
}

// Repeats the image at its own size, starting from the rectangle's top-left corner. An empty
// rectangle is refused here, unlike in draw(), where it selects the image's size.
bool RasterImage::tile(QPainter& painter, const QRect& rect) const
{
    if (!dib_ || !info_.enabled || !painter.isActive() || rect.isEmpty())
        return false;
    // Built once and reused for each tile, as the conversion visits every pixel.
    const QImage picture = paintImage(*this, Transparency::Blend);
    if (picture.isNull())
        return false;
    painter.save();
    // The clip cuts off tiles that cross the right or bottom edge. For a width of 250 and an image
    // 100 wide, tiles start at 0, 100 and 200, and the last shows only its first 50 columns.
    painter.setClipRect(rect, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int ty = rect.top(); ty <= rect.bottom(); ty += height())
        for (int tx = rect.left(); tx <= rect.right(); tx += width())
            painter.drawImage(QPoint(tx, ty), picture);
    painter.restore();
    return true;
}
