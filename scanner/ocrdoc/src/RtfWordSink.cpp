/*
 * Builds a word-processor document in memory and writes it out as RTF. The content is a list of
 * blocks, each either a paragraph of formatted runs or an index into the list of tables. Typed
 * text goes to the last paragraph, or to the selected table cell while cellTable_ is not negative,
 * so the same typing calls serve both places. A document must be opened before anything can be
 * added. Nothing is turned into RTF until rtf() walks the blocks, which saveAs does in order to
 * fill the file.
 */
#include "scanner_ocrdoc/RtfWordSink.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace scanner {

namespace {
// A4 with margins of one inch, in twips.
constexpr int kTextWidthTwips = 11906 - 2 * 1440;

QByteArray rtfEscaped(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\r') {
            continue;
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u < 0x20) {
            continue;  // other control characters have no place in a document
        } else {
            out += "\\u" + QByteArray::number(int(short(u))) + '?';
        }
    }
    return out;
}

QByteArray rtfAlignment(int a)
{
    switch (a) {
    case 1: return "\\qc";
    case 2: return "\\qr";
    case 3: return "\\qj";
    default: return "\\ql";
    }
}

QByteArray rtfVerticalAlignment(int a)
{
    switch (a) {
    case 1: return "\\clvertalc";
    case 2: return "\\clvertalb";
    default: return "\\clvertalt";
    }
}
}  // namespace

// Takes zero-based positions and returns null outside the table. Cells are stored row by row: in a
// table of 3 columns, row 1, column 2 is cell 1 * 3 + 2 = 5.
RtfWordSink::Cell *RtfWordSink::Table::at(int row, int column)
{
    if (row < 0 || row >= rows || column < 0 || column >= cols) return nullptr;
    return &cells[size_t(row * cols + column)];
}

bool RtfWordSink::open(bool)
{
    // Reopening discards the former content, font and alignment, so each document starts from one
    // empty paragraph.
    close();
    blocks_.emplace_back();
    open_ = true;
    return true;
}

void RtfWordSink::close()
{
    blocks_.clear();
    tables_.clear();
    font_ = Run();
    alignment_ = 0;
    cellTable_ = -1;
    open_ = false;
}

// Returns the paragraph that takes new text, adding one with the alignment in force if the list is
// empty or ends in a table. The reference points into blocks_, so it must not be used after a
// block has been added.
RtfWordSink::Paragraph &RtfWordSink::current()
{
    if (blocks_.empty() || blocks_.back().isTable) {
        blocks_.emplace_back();
        blocks_.back().paragraph.alignment = alignment_;
    }
    return blocks_.back().paragraph;
}

// Callers number tables from 1 in order of insertion; an unknown number gives null.
RtfWordSink::Table *RtfWordSink::table(int number)
{
    if (number < 1 || number > int(tables_.size())) return nullptr;
    return &tables_[size_t(number - 1)];
}

void RtfWordSink::appendText(const QString &text)
{
    if (text.isEmpty()) return;
    // A selected cell takes plain text only; the font in force is not stored with it.
    if (cellTable_ >= 0) {
        if (Cell *c = tables_[size_t(cellTable_)].at(cellRow_, cellColumn_)) c->text += text;
        return;
    }
    Paragraph &p = current();
    if (!p.runs.empty()) {
        Run &last = p.runs.back();
        // Text in an unchanged font extends the last run, which keeps the RTF from opening a new
        // group for each call.
        if (last.halfPoints == font_.halfPoints && last.bold == font_.bold && last.italic == font_.italic &&
            last.underline == font_.underline) {
            last.text += text;
            return;
        }
    }
    Run run = font_;
    run.text = text;
    p.runs.push_back(run);
}

void RtfWordSink::typeText(const QString &text)
{
    if (!open_) return;
    // Line feeds become paragraph breaks, or line breaks within a cell. "a\nb" types a, breaks
    // once and types b; a trailing line feed leaves an empty paragraph ready.
    const QStringList parts = text.split(QLatin1Char('\n'));
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) typeParagraph(1);
        appendText(parts[i]);
    }
}

void RtfWordSink::typeParagraph(int n)
{
    if (!open_) return;
    for (int i = 0; i < n; ++i) {
        if (cellTable_ >= 0) {
            appendText(QStringLiteral("\n"));
            continue;
        }
        // Makes sure there is a paragraph to end. Directly after a table, one break thus gives an
        // empty paragraph and then the new one.
        current();
        Block b;
        b.paragraph.alignment = alignment_;
        blocks_.push_back(b);
    }
}

void RtfWordSink::setParagraphAlignment(int alignment)
{
    // The alignment of body text stays untouched while a cell is selected.
    if (!open_ || cellTable_ >= 0) return;
    alignment_ = std::clamp(alignment, 0, 3);
    current().alignment = alignment_;
}

void RtfWordSink::setFont(float size, bool bold, bool italic, bool underline)
{
    // Sizes as a word processor takes them: 1 to 1638 points in halves.
    const float points = std::isfinite(size) ? std::clamp(size, 1.0f, 1638.0f) : 10.0f;
    // RTF counts font sizes in half points, so 10.5 points are stored as 21.
    font_.halfPoints = int(std::lround(points * 2));
    font_.bold = bold;
    font_.italic = italic;
    font_.underline = underline;
}

void RtfWordSink::insertTable(int rows, int cols, int)
{
    // A refused table gets no number, so the next accepted one takes it.
    if (!open_ || rows < 1 || cols < 1 || rows > kMaxRows || cols > kMaxColumns) return;
    cellTable_ = -1;
    Table t;
    t.rows = rows;
    t.cols = cols;
    t.cells.resize(size_t(rows) * size_t(cols));
    tables_.push_back(std::move(t));
    Block b;
    b.isTable = true;
    b.table = int(tables_.size()) - 1;
    // At an empty paragraph the table goes before it; otherwise after the text.
    Paragraph &p = current();
    if (p.runs.empty() && p.picture.isEmpty()) {
        // The empty paragraph stays last and takes the text that follows the table.
        blocks_.insert(blocks_.end() - 1, b);
    } else {
        blocks_.push_back(b);
        current();
    }
}

void RtfWordSink::setCellsVerticalAlignment(int number, int alignment)
{
    if (Table *t = table(number))
        for (Cell &c : t->cells) c.verticalAlignment = std::clamp(alignment, 0, 2);
}

void RtfWordSink::selectCell(int number, int row, int column, const QString &text)
{
    Table *t = table(number);
    // Row and column count from 1. An invalid position leaves the former selection in place and
    // types nothing.
    if (!t || !t->at(row - 1, column - 1)) return;
    cellTable_ = number - 1;
    cellRow_ = row - 1;
    cellColumn_ = column - 1;
    // Must follow the selection above, since typeText appends to whichever cell is selected;
    // existing text in the cell is kept.
    typeText(text);
}

void RtfWordSink::mergeCells(int number, int row1, int column1, int row2, int column2)
{
    Table *t = table(number);
    if (!t || column1 != column2 || row2 <= row1) return;  // vertical merges only
    Cell *first = t->at(row1 - 1, column1 - 1);
    if (!first || !t->at(row2 - 1, column1 - 1)) return;
    // A merge value of 1 marks the top cell and 2 the cells it covers; rtf() writes them as
    // \clvmgf and \clvmrg.
    first->merge = 1;
    // row1 counts from 1 and r from 0, so the loop starts just below the top cell: merging rows 1
    // to 3 visits r = 1 and 2. Both ends were checked above, so at() cannot return null here.
    for (int r = row1; r < row2; ++r) {
        Cell *c = t->at(r, column1 - 1);
        // The texts of the merged cells are kept, as separate lines.
        if (!c->text.isEmpty()) first->text += (first->text.isEmpty() ? QString() : QStringLiteral("\n")) + c->text;
        c->text.clear();
        c->merge = 2;
    }
    first->verticalAlignment = 1;
    // The merged cell becomes the selected one, so text typed next is added to it.
    cellTable_ = number - 1;
    cellRow_ = row1 - 1;
    cellColumn_ = column1 - 1;
}

void RtfWordSink::moveToCell(int)
{
    // Whatever number is given, this leaves the table, and later text goes to the body again.
    cellTable_ = -1;
}

void RtfWordSink::insertPicture(const QString &file)
{
    if (!open_) return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = f.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "jpeg");
    const QImage image = reader.read();
    if (image.isNull() || !bytes.startsWith("\xFF\xD8")) return;  // only JPEG pictures are embedded
    Paragraph &p = current();
    p.singleSpacing = true;
    p.alignment = 1;
    p.picture = bytes;
    p.pictureSize = image.size();
    // Without a stored resolution the picture counts as 96 dots per inch.
    const double dpm = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
    // Pixels become metres, then inches, then twips at 1440 to the inch. At 96 dots per inch, 960
    // pixels are 10 inches or 14400 twips, which is then cut to the text width of 9026.
    double w = image.width() / dpm / 0.0254 * 1440;
    double h = image.height() / dpm / 0.0254 * 1440;
    if (w > kTextWidthTwips) {
        // The height must be scaled first, while w still holds the full width.
        h *= kTextWidthTwips / w;
        w = kTextWidthTwips;
    }
    p.pictureTwips = QSize(std::max(1, int(w)), std::max(1, int(h)));
    // Ends the picture's paragraph so that text typed next does not share it. The centring on the
    // next line stays in force until another alignment is set.
    typeParagraph(1);
    setParagraphAlignment(1);
}

QByteArray RtfWordSink::rtf() const
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
                     "{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}}"
                     "\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1440\\margb1440\n";
    auto runText = [](const Run &r) {
        // The braces confine the font settings to this run, so the next one starts from the
        // paragraph's defaults.
        QByteArray s = "{\\fs" + QByteArray::number(r.halfPoints);
        if (r.bold) s += "\\b";
        if (r.italic) s += "\\i";
        if (r.underline) s += "\\ul";
        return s + ' ' + rtfEscaped(r.text) + '}';
    };
    for (const Block &b : blocks_) {
        if (b.isTable) {
            const Table &t = tables_[size_t(b.table)];
            // Columns share the text width equally. For three columns this is 3008 twips, and
            // \cellx, which takes right edges and not widths, gets 3008, 6016 and 9024.
            const int width = kTextWidthTwips / t.cols;
            for (int r = 0; r < t.rows; ++r) {
                out += "\\trowd\\trgaph108\\trleft0";
                for (int c = 0; c < t.cols; ++c) {
                    // RTF wants the definitions of all cells in a row before the first cell's
                    // content, hence two passes over the columns.
                    const Cell &cell = t.cells[size_t(r * t.cols + c)];
                    out += rtfVerticalAlignment(cell.verticalAlignment);
                    if (cell.merge == 1) out += "\\clvmgf";
                    if (cell.merge == 2) out += "\\clvmrg";
                    out += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                           "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
                    out += "\\cellx" + QByteArray::number(width * (c + 1));
                }
                out += '\n';
                for (int c = 0; c < t.cols; ++c) {
                    const Cell &cell = t.cells[size_t(r * t.cols + c)];
                    out += "\\pard\\plain\\intbl\\ql{\\fs20 " + rtfEscaped(cell.text) + "}\\cell\n";
                }
                out += "\\row\n";
            }
            continue;
        }
        const Paragraph &p = b.paragraph;
        // \sl360 with \slmult1 is one and a half lines, as 240 stands for a single one. Picture
        // paragraphs go without it.
        out += "\\pard\\plain" + rtfAlignment(p.alignment) + (p.singleSpacing ? "" : "\\sl360\\slmult1");
        for (const Run &r : p.runs) out += runText(r);
        if (!p.picture.isEmpty()) {
            out += "{\\pict\\jpegblip\\picw" + QByteArray::number(p.pictureSize.width()) + "\\pich" +
                   QByteArray::number(p.pictureSize.height()) + "\\picwgoal" +
                   QByteArray::number(p.pictureTwips.width()) + "\\pichgoal" +
                   QByteArray::number(p.pictureTwips.height()) + '\n';
            const QByteArray hex = p.picture.toHex();
            for (int i = 0; i < hex.size(); i += 128) out += hex.mid(i, 128) + '\n';
            out += '}';
        }
        out += "\\par\n";
    }
    out += "}\n";
    return out;
}

bool RtfWordSink::saveAs(const QString &path)
{
    if (!open_) {
        error_ = QStringLiteral("no document is open");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error_ = file.errorString();
        return false;
    }
    // The result of the write is not needed here: QSaveFile remembers a failed write and commit()
    // then returns false. The target is replaced only by a successful commit, so an older file
    // survives a failure.
    file.write(rtf());
    if (!file.commit()) {
        error_ = file.errorString();
        return false;
    }
    return true;
}

}  // namespace scanner
