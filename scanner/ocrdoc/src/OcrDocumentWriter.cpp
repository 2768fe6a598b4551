/*
 * Turns a parsed page layout into a Word document, a sheet or a text file. writeOcrDocument opens
 * the sink for the output type, runs writeLayout over the lines once, then saves through that sink
 * or writes the text itself. Text goes to word_ where there is one and also into collected_, a
 * buffer shared by all outputs: writeTableCells empties it into the header row above a table,
 * finishSheet into rows after the last table, writeText into the file. Tables and pictures follow
 * the line whose box range holds their id. The sink must be open before writeLayout and
 * finishSheet must come after it.
 */
#include "scanner_ocrdoc/OcrDocumentWriter.h"

#include "scanner_ocrdoc/DocumentSinks.h"
#include "scanner_ocrdoc/OcrWords.h"

#include <QDir>
#include <QImage>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace scanner {

namespace {
// Most fill blanks put before a text: a box far out to the right of a thin
// text would otherwise give a line of thousands of blanks.
constexpr double kMaxFills = 200;
// Applied in fontSizeFor before the cast to int, so that a tiny body height cannot push the value
// out of range.
constexpr int kMaxFontSize = 1638;
}  // namespace

// Either sink may be null: the methods below test word_ and sheet_ before they use them, and text
// is collected all the same.
OcrDocumentWriter::OcrDocumentWriter(const OcrLayout &layout, int outputType, WordSink *word, SheetSink *sheet)
    : layout_(layout), outputType_(outputType), word_(word), sheet_(sheet)
{
}

// Body text gets size 10. Each full tenth of the body height that a line is taller adds 1, each
// tenth it is lower takes 1 off, down to 6. With body 20, height 26 gives 10 + 3 = 13 and height
// 15 gives 10 - 2 = 8.
int OcrDocumentWriter::fontSizeFor(double body, double height)
{
    // Written as a negation so that NaN is caught along with zero and negative heights. A body of
    // 0, as on a page without boxes, would otherwise be a divisor below.
    if (!(body > 0) || !std::isfinite(body) || !std::isfinite(height)) return 10;
    if (body > height) return std::max(6.0, 10 - std::trunc((body - height) / (body / 10)));
    return int(std::min(double(kMaxFontSize), 10 + std::trunc((height - body) / (body / 10))));
}

// Makes the blanks that stand for a horizontal gap of count characters. Wide characters take two
// blanks each, so the result can reach twice kMaxFills.
QString OcrDocumentWriter::fills(double count, bool twoBlanks) const
{
    // NaN and negative counts end here too, so overlapping boxes simply get no blanks.
    if (!(count > 0)) return QString();
    // The limit is taken while the value is still a double, since casting a huge count to int is
    // undefined.
    const int n = int(std::min(count, kMaxFills));
    return QString(twoBlanks ? 2 * n : n, QLatin1Char(' '));
}

// Walks the lines in reading order. A line in a new row opens a paragraph or continues the last
// one, a further line in the same row is set off by blanks. Lines without text write nothing but
// can still anchor a region.
void OcrDocumentWriter::writeLayout()
{
    const auto &lines = layout_.lines;
    std::vector<bool> tableDone(layout_.tables.size(), false);
    std::vector<bool> pictureDone(layout_.pictures.size(), false);
    // The same test as in placeRegions, so the two loops at the end pick up just the regions that
    // were not placed along the way.
    auto anchored = [&](int id) {
        for (const OcrTextLine &l : lines)
            if (id >= l.firstBox && id <= l.lastBox) return true;
        return false;
    };
    // buildLines counts rows from 0, so -1 makes the first text line take the new-row branch, and
    // newParagraph makes it open a paragraph.
    int lastRow = -1;
    bool newParagraph = true;
    QString lastText;
    for (int k = 0; k < int(lines.size()); ++k) {
        const OcrTextLine &line = lines[size_t(k)];
        if (!line.text.isEmpty()) {
            if (line.row != lastRow) {
                lastRow = line.row;
                if (newParagraph) {
                    writeParagraph(k);
                } else {
                    // A continued paragraph: its lines meet as words do (the
                    // collected text keeps the line feed).
                    const QString joint = needsSpaceBetween(lastText, line.text) ? QStringLiteral(" ") : QString();
                    if (word_) word_->typeText(joint + line.text);
                    collected_ += line.text;
                }
            } else {
                // The line at k - 1 lies in the same row here, as row numbers never fall from one
                // line to the next.
                writeSegment(k - 1, k);
            }
            lastText = line.text;
            // Needed for its side effects as well as its result: this call adds the line feed and
            // ends the Word paragraph. Within a row it returns false, and the value is not looked
            // at until the row changes, so the last text line of a row decides.
            newParagraph = paragraphBreak(k, k + 1);
        }
        // Outside the text test, because a region's id may fall on a box that has no text.
        placeRegions(k);
    }
    // Regions no line anchors (also every region of a page without text)
    // come after the text rather than being lost.
    for (int t = 0; t < int(layout_.tables.size()); ++t)
        if (!anchored(layout_.tables[size_t(t)].id)) writeWordTable(t);
    for (int j = 0; j < int(layout_.pictures.size()); ++j)
        if (!anchored(layout_.pictures[size_t(j)].id)) writePicture(j);
}

void OcrDocumentWriter::writeParagraph(int k)
{
    if (k < 0 || k >= int(layout_.lines.size())) return;
    const OcrTextLine &l = layout_.lines[size_t(k)];
    const double x = l.left, h = l.height, w = l.width;
    const double left = layout_.textLeft, right = layout_.textRight, body = layout_.bodyHeight;
    enum { Plain = 0, Indented = 1, Placed = 2, Heading = 10 } kind;
    if (h > body * 13 / 10)
        kind = Heading;
    else if (x - h < left)
        kind = Plain;
    else if (x - h > left && x - 4 * h < left)
        kind = Indented;
    else
        kind = Placed;

    // Reset for every kind, since only the Placed case sets another alignment and the next
    // paragraph must not inherit it.
    if (word_) word_->setParagraphAlignment(0);
    QString typed = l.text;
    int size = fontSizeFor(body, h);
    switch (kind) {
    case Plain:
        break;
    case Indented:
        size = 10;
        typed = QStringLiteral("    ") + l.text;
        break;
    case Placed:
        // The value is 2 when the line's end plus a sixteenth of its width passes the right text
        // edge, else 1. A line at 600 with width 320 reaches 940 with that allowance: 2 for an
        // edge at 930, 1 for an edge at 950.
        if (word_) word_->setParagraphAlignment(x + w + w / 16 > right ? 2 : 1);
        break;
    case Heading: {
        // Average character width, used to turn the distance from the left edge into blanks. A
        // heading at x = 300 with left edge 100, width 400 and 10 characters has c = 40 and count
        // 5. At height 40 its characters count as wide (40 > 32), so 10 blanks go before it.
        const double c = l.text.isEmpty() ? 0 : w / l.text.size();
        const double count = c > 0 ? std::trunc((x - left) / c) : 0;
        typed = fills(count, c > h * 4 / 5) + l.text;
        break;
    }
    }
    if (word_) {
        word_->setFont(float(size), false, false, false);
        word_->typeText(typed);
    }
    // The four blanks of an indent are for Word alone, while a heading's blanks are kept in the
    // collected text too.
    collected_ += kind == Indented ? l.text : typed;
}

// Writes a line that shares its row with line p, turning the gap between them into blanks. Without
// a usable p the text goes out as it is.
void OcrDocumentWriter::writeSegment(int p, int k)
{
    const auto &lines = layout_.lines;
    if (k < 0 || k >= int(lines.size())) return;
    const OcrTextLine &line = lines[size_t(k)];
    QString typed = line.text;
    if (p >= 0 && p < k && !line.text.isEmpty()) {
        const OcrTextLine &prev = lines[size_t(p)];
        const double c = line.width / line.text.size();
        if (c > 0) {
            const double g = (line.left - prev.left - prev.width) / c;
            // A gap of more than half a character but less than one still gets a blank, larger
            // ones are cut to whole characters. If the previous line ends at 300 and this one
            // starts at 345 with 4 characters in a width of 80, then c = 20, g = 2.25 and the
            // count is 2.
            const double count = (g > 0.5 && g < 1) ? 1 : std::trunc(g);
            typed = fills(count, c > line.height * 4 / 5) + line.text;
        }
    }
    if (word_) {
        word_->setFont(float(fontSizeFor(layout_.bodyHeight, line.height)), false, false, false);
        word_->typeText(typed);
    }
    collected_ += typed;
}

// Tells whether line m starts a new paragraph after line k, and writes the break as it does so.
// Call it once for a pair of lines, or the breaks double.
bool OcrDocumentWriter::paragraphBreak(int k, int m)
{
    const auto &lines = layout_.lines;
    // The last line of the page has no successor and ends here, so no line feed or empty paragraph
    // follows it.
    if (k < 0 || k >= int(lines.size()) || m < 0 || m >= int(lines.size())) return false;
    const OcrTextLine &a = lines[size_t(k)];
    const OcrTextLine &b = lines[size_t(m)];
    if (a.row == b.row) return false;
    // Added before the paragraph test, so collected_ gets a line feed at a row change even where
    // Word text runs on. finishSheet splits at these.
    collected_ += QLatin1Char('\n');
    const double left = layout_.textLeft, right = layout_.textRight, body = layout_.bodyHeight;
    const double c = a.text.isEmpty() ? 0 : a.width / a.text.size();
    // Line k may be the last of several in its row, so the start of the row is found for the
    // indent test below.
    int first = k;
    while (first > 0 && lines[size_t(first - 1)].row == a.row) --first;
    const bool continues = a.left + a.width + 2 * c >= right && b.height <= body * 13 / 10 &&
                           b.left - b.height < left && b.height * 85 / 100 < a.height &&
                           a.height < b.height * 115 / 100 && right - (a.left + a.width) <= right / 15 &&
                           std::trunc(lines[size_t(first)].left) - left <= right / 15;
    if (continues) return false;
    if (word_) word_->typeParagraph(1);
    return true;
}

// Region ids count in the same series as the text boxes, so an id between firstBox and lastBox
// ties a region to this line. Tables go before pictures.
void OcrDocumentWriter::placeRegions(int k)
{
    if (k < 0 || k >= int(layout_.lines.size())) return;
    const OcrTextLine &l = layout_.lines[size_t(k)];
    for (int t = 0; t < int(layout_.tables.size()); ++t) {
        const int id = layout_.tables[size_t(t)].id;
        if (id >= l.firstBox && id <= l.lastBox) writeWordTable(t);
    }
    for (int j = 0; j < int(layout_.pictures.size()); ++j) {
        const int id = layout_.pictures[size_t(j)].id;
        if (id >= l.firstBox && id <= l.lastBox) writePicture(j);
    }
}

void OcrDocumentWriter::writeUnusableTable(const OcrTableRegion &t)
{
    // No grid can be laid out: its texts become one paragraph.
    QStringList texts;
    for (const OcrTableCell &c : t.cells)
        if (!c.text.isEmpty()) texts << c.text;
    // A table without any text leaves no trace, not even an empty paragraph.
    if (texts.isEmpty()) return;
    const QString text = texts.join(QLatin1Char(' '));
    collected_ += text + QLatin1Char('\n');
    if (word_) {
        word_->typeText(text);
        word_->typeParagraph(1);
    }
}

// Entry point for tables in all output types. The sheet part returns at once unless the output is
// Excel, and the Word part is skipped without word_.
void OcrDocumentWriter::writeWordTable(int index)
{
    if (index < 0 || index >= int(layout_.tables.size())) return;
    const OcrTableRegion &t = layout_.tables[size_t(index)];
    if (!t.usable()) {
        writeUnusableTable(t);
        return;
    }
    writeTableCells(index);
    if (!word_) return;
    word_->insertTable(t.rows, t.cols, 1);
    // Tables are addressed by their number in order of insertion, counted from 1, so this must go
    // up exactly once per insertTable. Rows and columns count from 1 too, hence the + 1 below.
    const int n = ++wordTables_;
    word_->setCellsVerticalAlignment(n, 1);
    for (int i = 0; i < int(t.cells.size()); ++i) {
        // The cell list may be longer than the grid. Once i reaches rows * cols, all later cells
        // are outside as well, so the loop can end.
        if (!t.cellInside(i)) break;
        const OcrTableCell &c = t.cells[size_t(i)];
        if (c.pre != 0) continue;
        const int column = t.cellColumn(i) + 1;
        word_->selectCell(n, t.cellRow(i) + 1, column, c.text);
        // Merges stay within one column. Rows 1 to 3 of the layout become rows 2 to 4 here.
        if (t.mergesDown(i)) word_->mergeCells(n, c.merge0 + 1, column, c.merge1 + 1, column);
    }
    word_->moveToCell(n);
    word_->typeParagraph(1);
}

// Places a table with its cells from excelRow_ down and the text collected so far in one merged
// row above it. Emptying collected_ afterwards keeps that text from showing up again above the
// next table.
void OcrDocumentWriter::writeTableCells(int index)
{
    if (outputType_ != OcrExcelOutput || !sheet_) return;
    if (index < 0 || index >= int(layout_.tables.size())) return;
    const OcrTableRegion &t = layout_.tables[size_t(index)];
    if (!t.usable()) return;
    const int R = excelRow_, C = excelColumn_;
    // Mind the argument order: mergeRange takes column before row, insertValue row before column.
    sheet_->mergeRange(C, R - 1, C + t.cols - 1, R - 1, false);
    sheet_->insertValue(R - 1, C, collected_, false);
    collected_.clear();
    for (int i = 0; i < int(t.cells.size()); ++i) {
        if (!t.cellInside(i)) break;
        const OcrTableCell &c = t.cells[size_t(i)];
        if (c.pre != 0) continue;
        const int q = t.cellColumn(i), s = t.cellRow(i);
        sheet_->insertValue(R + s, C + q, c.text, true);
        if (t.mergesDown(i)) sheet_->mergeRange(C + q, R + c.merge0, C + q, R + c.merge1, true);
    }
    sheet_->autoFit();
    sheet_->setRowHeight(R - 1, C, 100);
    // Leaves two free rows before the next header. With R = 2 and 4 rows, cells fill rows 2 to 5,
    // the next header goes to row 8 and its cells start at 9.
    excelRow_ = R + t.rows + 3;
}

// Writes the text left over after the last table, or the whole page if it had none. Blank lines
// are dropped without using up a row.
void OcrDocumentWriter::finishSheet()
{
    if (outputType_ != OcrExcelOutput || !sheet_) return;
    if (collected_.trimmed().isEmpty()) return;
    // One line of the page a row, from where the next header block would go.
    int row = excelRow_ - 1;
    for (const QString &line : collected_.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty()) continue;
        sheet_->insertValue(row++, excelColumn_, line, false);
    }
    sheet_->autoFit();
    collected_.clear();
}

// Cuts region j out of the page image with a margin of 10 pixels and hands it to Word as a file.
// Without a work folder or a readable page image nothing is written.
void OcrDocumentWriter::writePicture(int j)
{
    if (j < 0 || j >= int(layout_.pictures.size()) || workFolder_.isEmpty()) return;
    const OcrPictureRegion &p = layout_.pictures[size_t(j)];
    QImage image(pageImage_);
    if (image.isNull()) return;
    // Gives the page a width of 0.2 m whatever its resolution: 1000 pixels at 5000 per metre. Both
    // axes use the width, which keeps the pixels square.
    image.setDotsPerMeterX(image.width() * 5);
    image.setDotsPerMeterY(image.width() * 5);
    // Without a page width the engine's coordinates are taken as pixels.
    const double s = layout_.pageWidth > 0 ? image.width() / layout_.pageWidth : 1.0;
    // Starts 10 pixels before the region but not before the image. With s = 2, a region from 50 to
    // 149 gives L = 90 and w = 220, its 200 pixels and 10 on both sides.
    const int L = int(std::max(0.0, p.left * s - 10));
    const int T = int(std::max(0.0, p.top * s - 10));
    const double w = (p.right - p.left + 1) * s + 20;
    const double h = (p.bottom - p.top + 1) * s + 20;
    // Cut at the far edge, as QImage::copy would fill the part outside the image with blank
    // pixels.
    const int W = int(w + L < image.width() ? w : image.width() - L);
    const int H = int(h + T < image.height() ? h : image.height() - T);
    if (W <= 0 || H <= 0 || L >= image.width() || T >= image.height()) return;
    // One name serves all pictures, so a picture must be inserted before the next call overwrites
    // the file.
    const QString file = QDir(workFolder_).filePath(QStringLiteral("temp.jpg"));
    if (!image.copy(L, T, W, H).save(file, "JPG", 100)) return;
    if (word_) {
        word_->insertPicture(file);
        word_->typeParagraph(1);
    }
}

// QSaveFile writes to a temporary file and replaces the target on commit, so a failed write leaves
// an existing file as it was. collected_ is emptied only after success.
bool OcrDocumentWriter::writeText(const QString &path)
{
    if (path.isEmpty()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    file.write((collected_ + QLatin1Char('\n')).toUtf8());
    if (!file.commit()) return false;
    collected_.clear();
    return true;
}

// Runs the whole job for one page and reports through the result. A missing Word ends it early,
// while a sheet that cannot be opened does not stop the layout run.
OcrWriteResult writeOcrDocument(const OcrLayout &layout, int outputType, const QString &outputPath,
                                const QString &pageImage, const QString &workFolder, WordSink *word,
                                SheetSink *sheet)
{
    OcrWriteResult result;
    if (outputPath.isEmpty()) {
        result.error = QStringLiteral("no output file");
        return result;
    }
    // Setting sheet to null keeps the writer and the save branch away from it, and the error noted
    // here is what the caller gets.
    if (outputType == OcrExcelOutput && sheet && !sheet->open(false, false)) {
        result.officeMissing = true;
        result.error = sheet->lastError();
        sheet = nullptr;
    }
    if (outputType == OcrWordOutput) {
        if (!word || !word->open(false)) {
            result.officeMissing = true;
            result.error = word ? word->lastError() : QString();
            return result;
        }
    }
    // Passes on only the sink that fits the output type, so the writer cannot touch one that was
    // not opened here.
    OcrDocumentWriter writer(layout, outputType, outputType == OcrWordOutput ? word : nullptr,
                             outputType == OcrExcelOutput ? sheet : nullptr);
    writer.setPageImage(pageImage);
    writer.setWorkFolder(workFolder);
    writer.writeLayout();
    if (outputType == OcrTextOutput) {
        result.written = writer.writeText(outputPath);
        if (!result.written) result.error = QStringLiteral("%1 cannot be written").arg(outputPath);
    } else if (outputType == OcrExcelOutput && sheet) {
        writer.finishSheet();
        result.written = sheet->saveAs(outputPath);
        if (!result.written) result.error = sheet->lastError();
        sheet->close();
    } else if (outputType == OcrWordOutput) {
        // word is not null here, because the check above has already returned otherwise. The
        // document is closed even if saving failed, after the error has been read.
        result.written = word->saveAs(outputPath);
        if (!result.written) result.error = word->lastError();
        word->close();
    }
    return result;
}

}  // namespace scanner
