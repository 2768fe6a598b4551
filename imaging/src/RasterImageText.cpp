// Text written into the pixels through a rendered mask; text boxes.
#include <imaging/RasterImage.h>
#include <imaging/TextBoxInfo.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace {
// Font weight on the 0..1000 scale to the painter's 0..99 scale.
int qtWeight(int32_t weight)
{
    // Indexed by weight / 100. Entries 0 and 1 are both Thin, so weights 1 to 100 do not vary.
    static const int table[10] = {QFont::Thin, QFont::Thin, QFont::ExtraLight, QFont::Light, QFont::Normal,
                                  QFont::Medium, QFont::DemiBold, QFont::Bold, QFont::ExtraBold, QFont::Black};
    // Zero or less counts as no weight given.
    if (weight <= 0)
        return QFont::Normal;
    const int w = std::min<int32_t>(weight, 900);
    const int lo = w / 100;
    // The upper neighbour stops at 9 so that weight 900 stays within the table.
    const int hi = std::min(lo + 1, 9);
    // Interpolates between neighbours: 450 lies halfway between Normal (50) and Medium (57), and
    // integer division gives 53.
    return table[lo] + (table[hi] - table[lo]) * (w % 100) / 100;
}

QFont makeFont(const QString& face, int32_t height, int32_t weight, bool italic, bool underline, bool smooth)
{
    QFont font(face);
    // The sign of height is dropped, so -16 and 16 give the same size; Qt needs a pixel size above
    // zero.
    font.setPixelSize(std::max(1, std::abs(height)));
    font.setWeight(qtWeight(weight));
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStyleStrategy(smooth ? QFont::PreferAntialias : QFont::NoAntialias);
    return font;
}

int alignFlag(TextBoxInfo::Align align)
{
    switch (align) {
    case TextBoxInfo::Align::Centre: return Qt::AlignHCenter;
    case TextBoxInfo::Align::Right: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

// Top-down coverage mask (0..255 in the red channel) of the text laid out from the top-left.
QImage textMask(const QString& text, const QFont& font, int align)
{
    const QFontMetrics fm(font);
    const int flags = align | Qt::AlignTop;
    // Measured left-aligned in a very large rectangle, so the size comes from the text itself. No
    // wrap flag is set: lines break where the text has line breaks.
    const QRect layout = fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), flags & ~(Qt::AlignHCenter | Qt::AlignRight), text);
    // Room for slanted glyphs that reach past their advance.
    const int overhang = font.italic() ? font.pixelSize() / 3 + 1 : 0;
    const int w = layout.width() + overhang;
    const int h = layout.height();
    // Text without extent gives a null image, which both callers report as failure.
    if (w <= 0 || h <= 0)
        return QImage();
    QImage mask(w, h, QImage::Format_RGB32);
    if (mask.isNull())
        return mask;
    // A new QImage has undefined content, and the black ground is what counts as zero coverage.
    mask.fill(Qt::black);
    QPainter p(&mask);
    p.setFont(font);
    p.setPen(Qt::white);
    // Alignment works against the measured width without the overhang, so the spare columns at the
    // right do not shift centred or right-aligned lines.
    p.drawText(QRect(0, 0, layout.width(), h), flags, text);
    // Painting has to end before the image is handed out.
    p.end();
    return mask;
}
} // namespace

// Places the lower left corner of the text mask at (x, y), with y counted in stored rows, and
// writes each covered pixel in full colour without blending.
bool RasterImage::drawText(int32_t x, int32_t y, const QString& text, dib::RGBQUAD colour, const QString& face,
                           int32_t height, int32_t weight, bool italic, bool underline, bool setAlpha)
{
    if (!dib_ || text.isEmpty() || height == 0)
        return false;
    const QImage mask = textMask(text, makeFont(face, height, weight, italic, underline, false), Qt::AlignLeft);
    if (mask.isNull())
        return false;
    // The alpha plane is made before the loop so that setColourAt has somewhere to put the alpha.
    // Indexed images get none here.
    if (setAlpha && !isIndexed())
        createAlpha();
    const int mh = mask.height();
    for (int my = 0; my < mh; ++my) {
        const QRgb* m = reinterpret_cast<const QRgb*>(mask.constScanLine(my));
        // The mask is top-down: with 20 mask rows and y = 5, mask row 0 goes to row 24 and row 19
        // to row 5.
        const int32_t ty = y + (mh - 1 - my);
        for (int mx = 0; mx < mask.width(); ++mx)
            if (qRed(m[mx]) >= 128)
                setColourAt(x + mx, ty, colour, setAlpha);
    }
    return true;
}

// Replaces the whole struct, so call it before setting fields, not after. Null is ignored.
void RasterImage::initTextBoxInfo(TextBoxInfo* text)
{
    if (!text)
        return;
    *text = TextBoxInfo();
    text->face = QStringLiteral("Arial");
    text->height = 16;
    text->weight = 400;
    text->textColour = dib::RGBQUAD{0, 0, 0, 0};
    text->align = TextBoxInfo::Align::Left;
    text->smooth = false;
    text->opaque = true;
    text->boxColour = dib::RGBQUAD{255, 255, 255, 0};
    text->boxOpacity = 100;
    text->margin = 4;
    text->outlineWidth = 0;
    text->outlineColour = dib::RGBQUAD{0, 0, 0, 0};
}

// Draws box, outline and text in that order, each over the one before. (x, y) is the lower left
// corner of the box, margin included.
bool RasterImage::drawTextBox(int32_t x, int32_t y, const TextBoxInfo& text)
{
    if (!dib_ || text.text.isEmpty() || text.height == 0)
        return false;
    const QFont font = makeFont(text.face, text.height, text.weight, text.italic, text.underline, text.smooth);
    const QImage mask = textMask(text.text, font, alignFlag(text.align));
    if (mask.isNull())
        return false;
    const int32_t margin = std::max<int32_t>(0, text.margin);
    // A mask of 50 by 12 with a margin of 4 makes a box of 58 by 20.
    const int32_t boxW = mask.width() + 2 * margin;
    const int32_t boxH = mask.height() + 2 * margin;
    // The box is at least 1 by 1 here, so the clamp range is valid. An outline as wide as the
    // shorter side fills the box.
    const int32_t outline = std::clamp<int32_t>(text.outlineWidth, 0, std::min(boxW, boxH));

    if (text.opaque) {
        // Percent to the 0..255 range of blendPixel: 50 becomes 127, 100 becomes 255.
        const int opacity = std::clamp(text.boxOpacity, 0, 100) * 255 / 100;
        for (int32_t by = 0; by < boxH; ++by)
            for (int32_t bx = 0; bx < boxW; ++bx)
                blendPixel(x + bx, y + by, text.boxColour, opacity);
    }
    // The outline grows inward from the box edge and can cover the margin; with width 0 no pixel
    // passes the test.
    for (int32_t by = 0; by < boxH; ++by)
        for (int32_t bx = 0; bx < boxW; ++bx)
            if (bx < outline || by < outline || bx >= boxW - outline || by >= boxH - outline)
                setColourAt(x + bx, y + by, text.outlineColour, false);

    const int mh = mask.height();
    for (int my = 0; my < mh; ++my) {
        const QRgb* m = reinterpret_cast<const QRgb*>(mask.constScanLine(my));
        // With y = 10, boxH = 20 and margin 4, the first mask row goes to 25; a 12-row mask then
        // ends at 14, which is y + margin.
        const int32_t ty = y + boxH - 1 - margin - my;
        for (int mx = 0; mx < mask.width(); ++mx) {
            const int cover = qRed(m[mx]);
            // Smooth text uses the coverage as opacity, so glyph edges mix with what is beneath.
            // Otherwise half coverage decides between full colour and nothing.
            if (text.smooth) {
                if (cover > 0)
                    blendPixel(x + margin + mx, ty, text.textColour, cover);
            } else if (cover >= 128) {
                setColourAt(x + margin + mx, ty, text.textColour, false);
            }
        }
    }
    return true;
}
