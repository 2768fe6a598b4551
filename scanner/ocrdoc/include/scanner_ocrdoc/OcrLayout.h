#pragma once
// The page layout the OCR engine prints as JSON: text boxes merged into
// text lines, tables with their cells (listed column by column) and
// picture areas, plus the page metrics the document writers need.

#include <QJsonObject>
#include <QString>

#include <vector>

namespace scanner {

struct OcrTextLine {
    double width = 0, height = 0, left = 0, top = 0;
    int row = 0;       // row of the page the line belongs to
    int firstBox = 0;  // range of text-box indexes merged into it
    int lastBox = 0;
    QString text;
};

struct OcrTableCell {
    int width = 0, height = 0, left = 0, top = 0;
    int pre = 0;  // non-zero: covered by a merged cell, not written
    int merge0 = 0, merge1 = 0, merge2 = 0, merge3 = 0;
    QString text;
};

struct OcrTableRegion {
    int id = 0;
    int width = 0, height = 0, left = 0, top = 0;
    int rows = 0, cols = 0;
    std::vector<OcrTableCell> cells;
    // Rows and columns that can be laid out: at least one each and small
    // enough for a sheet; cells past rows x cols are skipped by the writers.
    bool usable() const;
    // Cell i lies in row i mod rows and column i div rows.
    int cellRow(int i) const { return rows > 0 ? i % rows : 0; }
    int cellColumn(int i) const { return rows > 0 ? i / rows : 0; }
    bool cellInside(int i) const;
    // A vertical merge that starts at cell i and lies inside the table.
    bool mergesDown(int i) const;
};

struct OcrPictureRegion {
    int id = 0;
    int left = 0, top = 0, right = 0, bottom = 0;  // right = x + w - 1
};

// Largest table the writers lay out; a table beyond it is written as text.
constexpr int kMaxTableRows = 1000;
constexpr int kMaxTableColumns = 200;

class OcrLayout {
public:
    // Reads the page. False without "textstart", or when "textstart" is not
    // an array and the page has no table and no picture.
    bool parseRegions(const QJsonObject &page);
    // Reads the JSON text; false on a parse error or as parseRegions.
    bool parseJson(const QByteArray &utf8);

    std::vector<OcrTextLine> lines;
    std::vector<OcrTableRegion> tables;
    std::vector<OcrPictureRegion> pictures;
    double pageWidth = 0, pageHeight = 0;
    double textLeft = 0, textRight = 0;
    double bodyHeight = 0;
    // The engine keeps the blanks between words ("wordspaced": true): texts
    // keep single blanks, and boxes joined into a line are separated as
    // words are. Otherwise every blank is dropped, as the engine's own
    // layout asks.
    bool wordSpaced = false;

    static void parseTable(const QJsonObject &table, std::vector<OcrTableRegion> &into, bool keepBlanks = false);
    static void parsePicture(const QJsonObject &picture, std::vector<OcrPictureRegion> &into);
    // A box or cell text without blanks and line feeds, or, keeping blanks,
    // with runs of white space made one blank.
    static QString boxText(const QJsonValue &text, bool keepBlanks = false);

private:
    void buildLines(const QJsonArray &boxes);
};

}  // namespace scanner
