/*
 * Turns the hOCR output of Tesseract, together with its plain text, into the JSON layout used for
 * writing documents. The XML is read once to collect the lines with their words, geometry and
 * paragraph number. Only then can sizes be evened out, because a paragraph's median needs all its
 * lines. Each line's text is taken from the plain text where the characters agree, and joined from
 * the words otherwise. A page that cannot be read gives a layout without lines.
 */
#include "scanner_ocrdoc/TesseractPage.h"

#include "scanner_ocrdoc/OcrWords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <map>

namespace scanner {

namespace {

// Lines of one paragraph within this share of its median size take the median.
constexpr double kSameSizeShare = 0.15;

// The values of one property ("bbox 1 2 3 4") of an hOCR title attribute.
QList<double> titleValues(const QString &title, const QString &name, bool *found)
{
    *found = false;
    QList<double> values;
    for (const QString &part : title.split(QLatin1Char(';'))) {
        const QStringList f = part.simplified().split(QLatin1Char(' '));
        if (f.isEmpty() || f.first() != name) continue;
        *found = true;
        for (int i = 1; i < f.size(); ++i) {
            bool ok = false;
            const double v = f[i].toDouble(&ok);
            // One bad number voids the whole property: "bbox 1 2 x 4" counts as not found, so
            // callers never see a partial list.
            if (!ok || !std::isfinite(v)) {
                *found = false;
                return {};
            }
            values << v;
        }
        return values;
    }
    return values;
}

// Distances are in the page's pixels, with y growing downwards.
struct LineGeometry {
    double left = 0, right = 0;
    double bottom = 0;     // the descender line
    double size = 0;       // ascender to descender line; 0: only the ink is known
    double inkTop = 0, inkBottom = 0;
};

// Fails only when the box is missing, malformed or empty. Without a usable x_size it still
// succeeds, leaving size at 0 so that the caller falls back to the ink box.
bool lineGeometry(const QString &title, LineGeometry *g)
{
    bool found = false;
    const QList<double> box = titleValues(title, QStringLiteral("bbox"), &found);
    if (!found || box.size() != 4 || box[2] <= box[0] || box[3] <= box[1]) return false;
    g->left = box[0];
    g->right = box[2];
    g->inkTop = box[1];
    g->inkBottom = box[3];
    const QList<double> size = titleValues(title, QStringLiteral("x_size"), &found);
    if (!found || size.size() != 1 || !(size[0] > 0)) return true;
    g->size = size[0];
    // The baseline's offset from the box's bottom, at the line's middle.
    double base = g->inkBottom;
    const QList<double> baseline = titleValues(title, QStringLiteral("baseline"), &found);
    // The baseline property holds a slope and an offset from the box's lower left corner. For a
    // box from x 100 to 900 with bottom 200 and "baseline 0.01 -5", the middle lies at 200 - 5 +
    // 0.01 * 800 / 2 = 199.
    if (found && baseline.size() == 2) base += baseline[1] + baseline[0] * (g->right - g->left) / 2;
    const QList<double> descenders = titleValues(title, QStringLiteral("x_descenders"), &found);
    // A missing or implausible descender is taken as a fifth of the size, 8 for a size of 40.
    const double descent = found && descenders.size() == 1 && descenders[0] >= 0 && descenders[0] < g->size
                               ? descenders[0]
                               : g->size / 5;
    g->bottom = base + descent;
    return true;
}

bool isLineClass(const QString &cls)
{
    return cls == QLatin1String("ocr_line") || cls == QLatin1String("ocr_header") ||
           cls == QLatin1String("ocr_caption") || cls == QLatin1String("ocr_textfloat");
}

// Removes all white space, so that two readings of a line compare equal when they differ only in
// word spacing.
QString squeezed(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s)
        if (!c.isSpace()) out += c;
    return out;
}

// The engine's text lines, without empty ones and page breaks.
QStringList plainLines(const QString &text)
{
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // The form feed is removed before the test for emptiness, and so cannot hinder the match
        // of a line it is attached to.
        line.remove(QLatin1Char('\f'));
        if (!line.trimmed().isEmpty()) lines << line;
    }
    return lines;
}

// Needs at least one value. An even count gives the mean of the middle two: 38, 40, 42 and 50 give
// 41.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

bool readTesseractPage(const QString &hocr, const QString &plainText, TesseractPage *page)
{
    if (!page) return false;
    *page = TesseractPage();
    struct Pending {
        LineGeometry geometry;
        int paragraph = 0;
        QStringList words;
    };
    std::vector<Pending> pending;
    enum Kind { Other, Line };
    // One entry for each element still open, pushed at its start and popped at its end. A word
    // belongs to a line if a Line is anywhere on this stack, even with other elements between.
    std::vector<Kind> open;
    int paragraph = -1;
    bool sawPage = false;

    QXmlStreamReader xml(hocr);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString cls = xml.attributes().value(QStringLiteral("class")).toString();
            const QString title = xml.attributes().value(QStringLiteral("title")).toString();
            const bool inLine = !open.empty() && std::find(open.begin(), open.end(), Line) != open.end();
            if (cls == QLatin1String("ocrx_word")) {
                // Reads past the word's end tag, so no end element follows for it. That is why the
                // word must not be pushed on the stack, or later pops would be off by one.
                const QString word = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
                if (inLine && !word.isEmpty()) pending.back().words << word;
                continue;
            }
            Kind kind = Other;
            if (cls == QLatin1String("ocr_page")) {
                bool found = false;
                const QList<double> box = titleValues(title, QStringLiteral("bbox"), &found);
                if (found && box.size() == 4) {
                    page->width = int(std::lround(box[2]));
                    page->height = int(std::lround(box[3]));
                }
                sawPage = true;
            } else if (cls == QLatin1String("ocr_par")) {
                ++paragraph;
            } else if (isLineClass(cls) && !inLine) {
                Pending line;
                if (lineGeometry(title, &line.geometry)) {
                    // Lines before the first paragraph element have -1 here and are counted with
                    // paragraph 0.
                    line.paragraph = std::max(paragraph, 0);
                    pending.push_back(line);
                    kind = Line;
                }
            }
            // Elements of no interest are pushed too, including lines without usable geometry, so
            // that each end tag removes its own entry.
            open.push_back(kind);
        } else if (token == QXmlStreamReader::EndElement) {
            if (!open.empty()) open.pop_back();
        }
    }
    // On failure the page may already hold a size, so the result must not be used.
    if (xml.hasError() || !sawPage) return false;

    // Lines of one paragraph that are nearly of a size are of one size.
    std::map<int, std::vector<double>> sizes;
    for (const Pending &p : pending)
        if (p.geometry.size > 0 && !p.words.isEmpty()) sizes[p.paragraph].push_back(p.geometry.size);
    std::map<int, double> medians;
    for (const auto &s : sizes) medians[s.first] = median(s.second);

    const QStringList plain = plainLines(plainText);
    int nextPlain = 0;
    for (Pending &p : pending) {
        if (p.words.isEmpty()) continue;
        TesseractLine line;
        const LineGeometry &g = p.geometry;
        line.left = int(std::lround(g.left));
        line.width = int(std::lround(g.right - g.left));
        if (g.size > 0) {
            double size = g.size;
            // The entry exists: this line has a size and words, which is what put its size among
            // those of its paragraph.
            const double m = medians[p.paragraph];
            // With sizes 38, 40 and 50 the median is 40 and the tolerance 6, so 38 becomes 40
            // while 50 stays as a size of its own.
            if (std::abs(size - m) <= m * kSameSizeShare) size = m;
            // The bottom is kept and the top moves, so evening out the size does not shift the
            // line's baseline.
            line.top = int(std::lround(g.bottom - size));
            line.height = std::max(1, int(std::lround(size)));
        } else {
            line.top = int(std::lround(g.inkTop));
            line.height = int(std::lround(g.inkBottom - g.inkTop));
        }
        line.paragraph = p.paragraph;
        line.words = p.words;
        // The engine's own line when it holds the same characters.
        const QString key = squeezed(p.words.join(QString()));
        line.text = joinRecognisedWords(p.words);
        // The search starts behind the last match, so repeated lines pair up in order. A line
        // without a match leaves nextPlain alone, and the following lines can still find theirs.
        for (int j = nextPlain; j < plain.size(); ++j) {
            if (squeezed(plain[j]) == key) {
                line.text = plain[j].simplified();
                nextPlain = j + 1;
                break;
            }
        }
        page->lines.push_back(line);
    }
    return true;
}

QByteArray layoutFromTesseractPage(const TesseractPage &page)
{
    QJsonArray boxes;
    for (const TesseractLine &line : page.lines)
        boxes.append(QJsonObject{{"x", line.left},
                                 {"y", line.top},
                                 {"w", line.width},
                                 {"h", line.height},
                                 {"text", line.text}});
    return QJsonDocument(QJsonObject{{"textstart", boxes},
                                     {"width", page.width},
                                     {"height", page.height},
                                     {"wordspaced", true}})
        .toJson(QJsonDocument::Compact);
}

QByteArray layoutFromTesseract(const QString &hocr, const QString &plainText)
{
    TesseractPage page;
    // The page is reset because a failed read may leave its size behind.
    if (!readTesseractPage(hocr, plainText, &page)) page = TesseractPage();
    return layoutFromTesseractPage(page);
}

}  // namespace scanner
