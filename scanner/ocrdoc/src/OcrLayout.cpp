/*
 * Reads a page description in JSON into tables, pictures and text lines. parseJson checks the
 * document and parseRegions reads its parts, with wordSpaced first because it decides how blanks
 * are treated in cells and boxes alike. buildLines then joins neighbouring boxes into lines,
 * numbers their rows and derives the text edges and the body height that the writer measures
 * against.
 */
#include "scanner_ocrdoc/OcrLayout.h"

#include "scanner_ocrdoc/OcrWords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>
#include <utility>

namespace scanner {

// Limits both counts before cellInside multiplies them, and sorts out tables whose counts were
// missing and so read as 0.
bool OcrTableRegion::usable() const
{
    return rows > 0 && cols > 0 && rows <= kMaxTableRows && cols <= kMaxTableColumns;
}

// Checks against the grid, not against the number of cells read, so callers must keep i below
// cells.size() themselves.
bool OcrTableRegion::cellInside(int i) const
{
    return usable() && i >= 0 && i < rows * cols;
}

// A merge1 of 0 means no merge. Otherwise both rows must lie in the grid and be in order, so
// callers can use them unchecked.
bool OcrTableRegion::mergesDown(int i) const
{
    if (!cellInside(i)) return false;
    const OcrTableCell &c = cells[size_t(i)];
    return c.merge1 != 0 && c.merge0 >= 0 && c.merge0 < rows && c.merge1 >= 0 && c.merge1 < rows &&
           c.merge0 <= c.merge1;
}

// With keepBlanks, runs of white space shrink to one blank and the ends are trimmed: " ab  cd\n"
// becomes "ab cd". Without it, blanks and line feeds go altogether, giving "abcd". A value that is
// no string gives an empty text.
QString OcrLayout::boxText(const QJsonValue &text, bool keepBlanks)
{
    QString s = text.toString();
    if (keepBlanks)
        return s.simplified();
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('\n'));
    return s;
}

void OcrLayout::parseTable(const QJsonObject &o, std::vector<OcrTableRegion> &into, bool keepBlanks)
{
    OcrTableRegion t;
    t.id = o.value(QStringLiteral("id")).toInt();
    t.left = o.value(QStringLiteral("x")).toInt();
    t.top = o.value(QStringLiteral("y")).toInt();
    t.width = o.value(QStringLiteral("w")).toInt();
    t.height = o.value(QStringLiteral("h")).toInt();
    t.rows = o.value(QStringLiteral("rows")).toInt();
    t.cols = o.value(QStringLiteral("cols")).toInt();
    const QJsonArray units = o.value(QStringLiteral("units")).toArray();
    for (const QJsonValue &v : units) {
        const QJsonObject u = v.toObject();
        OcrTableCell c;
        c.left = u.value(QStringLiteral("x")).toInt();
        c.top = u.value(QStringLiteral("y")).toInt();
        c.width = u.value(QStringLiteral("w")).toInt();
        c.height = u.value(QStringLiteral("h")).toInt();
        c.pre = u.value(QStringLiteral("pre")).toInt();
        c.text = boxText(u.value(QStringLiteral("text")), keepBlanks);
        c.merge0 = u.value(QStringLiteral("merge0")).toInt();
        c.merge1 = u.value(QStringLiteral("merge1")).toInt();
        c.merge2 = u.value(QStringLiteral("merge2")).toInt();
        c.merge3 = u.value(QStringLiteral("merge3")).toInt();
        t.cells.push_back(std::move(c));
    }
    into.push_back(std::move(t));
}

void OcrLayout::parsePicture(const QJsonObject &o, std::vector<OcrPictureRegion> &into)
{
    OcrPictureRegion p;
    p.id = o.value(QStringLiteral("id")).toInt();
    const int x = o.value(QStringLiteral("x")).toInt();
    const int y = o.value(QStringLiteral("y")).toInt();
    const int w = o.value(QStringLiteral("w")).toInt();
    const int h = o.value(QStringLiteral("h")).toInt();
    p.left = x;
    p.top = y;
    // The edges are inclusive: x = 10 and w = 5 give a right edge of 14. writePicture adds the 1
    // back.
    p.right = x + w - 1;
    p.bottom = y + h - 1;
    into.push_back(p);
}

bool OcrLayout::parseJson(const QByteArray &utf8)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
    // Returns before any member is changed, so unreadable JSON leaves the earlier layout in place.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
    return parseRegions(doc.object());
}

bool OcrLayout::parseRegions(const QJsonObject &page)
{
    if (!page.contains(QStringLiteral("textstart"))) return false;
    wordSpaced = page.value(QStringLiteral("wordspaced")).toBool();
    tables.clear();
    if (page.contains(QStringLiteral("table")))
        for (const QJsonValue &v : page.value(QStringLiteral("table")).toArray())
            parseTable(v.toObject(), tables, wordSpaced);
    pictures.clear();
    if (page.contains(QStringLiteral("picture")))
        for (const QJsonValue &v : page.value(QStringLiteral("picture")).toArray())
            parsePicture(v.toObject(), pictures);
    const QJsonValue boxes = page.value(QStringLiteral("textstart"));
    // Without a box array, the page still counts as read if it has a picture or a table.
    if (!boxes.isArray()) return !pictures.empty() || !tables.empty();
    pageWidth = pageHeight = 0;
    if (page.contains(QStringLiteral("width"))) {
        pageWidth = page.value(QStringLiteral("width")).toDouble();
        pageHeight = page.value(QStringLiteral("height")).toDouble();
    }
    // Starting values for the minimum and maximum taken in buildLines: the left edge moves in from
    // the page width, the right edge out from 0.
    textLeft = pageWidth;
    textRight = 0;
    lines.clear();
    buildLines(boxes.toArray());
    return true;
}

// Goes through the boxes once with one open line. A box that fits extends it, any other closes it
// and opens the next. The heights are counted on the way to find the most common one.
void OcrLayout::buildLines(const QJsonArray &boxes)
{
    struct HeightCount {
        double height;
        int count;
    };
    std::vector<HeightCount> histogram;  // ascending heights
    const int n = boxes.size();
    OcrTextLine current;
    int row = 0;
    for (int i = 0; i < n; ++i) {
        const QJsonObject b = boxes.at(i).toObject();
        const double x = b.value(QStringLiteral("x")).toDouble();
        const double y = b.value(QStringLiteral("y")).toDouble();
        const double w = b.value(QStringLiteral("w")).toDouble();
        const double h = b.value(QStringLiteral("h")).toDouble();
        const QString text = boxText(b.value(QStringLiteral("text")), wordSpaced);

        // With more than ten boxes, the first three and the last two have no say in the text
        // edges. Of 20 boxes, those from 3 to 17 count.
        if (n <= 10 || (i >= 3 && i <= n - 3)) {
            textLeft = std::min(textLeft, x);
            textRight = std::max(textRight, x + w);
        }
        bool counted = false;
        for (HeightCount &e : histogram) {
            // Heights within a thirtieth share an entry: 31 is counted under 30, as 31 - 1.03 is
            // below it, but 32 gets its own.
            if (e.height >= h - h / 30 && e.height <= h + h / 30) {
                ++e.count;
                counted = true;
                break;
            }
        }
        if (!counted) {
            auto at = histogram.begin();
            while (at != histogram.end() && at->height < h) ++at;
            // Inserted in ascending order, which the choice of the body height at the end relies
            // on.
            histogram.insert(at, HeightCount{h, 1});
        }

        // A width of 0 marks that no line is open yet, as before the first box.
        if (current.width == 0) {
            current = OcrTextLine{w, h, x, y, row, i, i, text};
            continue;
        }
        // Boxes share a band if their centres or their lower edges differ by at most a third of
        // both heights together. For two boxes 30 high that is 20.
        const double t = (current.height + h) / 3;
        const bool sameBand = std::abs((y + h / 2) - (current.top + current.height / 2)) <= t ||
                              std::abs((y + h) - (current.top + current.height)) <= t;
        if (sameBand) {
            const int chars = text.size() + current.text.size();
            // Two boxes without text have no character width: they join only when touching.
            const double c = chars > 0 ? (w + current.width) / chars : 0.0;
            const double gap = x - (current.left + current.width);
            // Up to one average character of space joins the box to the line. A line of 5
            // characters and width 100 and a box of 3 and width 60 give c = 20, so a gap of 20
            // joins and 21 does not. Overlapping boxes have a negative gap and join too.
            if (gap <= c) {
                current.width = x + w - current.left;
                current.height = (current.height + h) / 2;
                if (wordSpaced && needsSpaceBetween(current.text, text))
                    current.text += QLatin1Char(' ');
                current.text += text;
                continue;
            }
        } else {
            // Only a change of band starts a new row. After a wide gap the new line keeps its row
            // number, by which writeLayout knows it as a segment.
            ++row;
        }
        current.lastBox = i - 1;
        lines.push_back(current);
        current = OcrTextLine{w, h, x, y, row, i, i, text};
    }
    // The last line is still open after the loop. Without boxes this adds one line with no text,
    // so lines is never empty afterwards.
    current.lastBox = n - 1;
    lines.push_back(current);

    // Stays 0 without boxes, for which fontSizeFor has its fixed size.
    bodyHeight = 0;
    int best = 0;
    for (const HeightCount &e : histogram) {
        if (e.count >= best) {  // ascending, so the larger height wins a tie
            best = e.count;
            bodyHeight = e.height;
        }
    }
}

}  // namespace scanner
