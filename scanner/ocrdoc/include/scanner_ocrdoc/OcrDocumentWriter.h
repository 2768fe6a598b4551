#pragma once
// Writes a recognised page in reading order into a word-processing
// document, a spreadsheet or plain text: paragraphs, indentation,
// alignment and relative font sizes come from the box geometry alone.

#include "scanner_ocrdoc/OcrLayout.h"

#include <QString>

namespace scanner {

class SheetSink;
class WordSink;

enum OcrOutputType { OcrWordOutput = 0, OcrExcelOutput = 1, OcrTextOutput = 2 };

class OcrDocumentWriter {
public:
    // The sinks may be null: a call goes to a sink only when it exists; the
    // collected text is gathered in every case.
    OcrDocumentWriter(const OcrLayout &layout, int outputType, WordSink *word, SheetSink *sheet);

    // The cleaned page the picture areas are cut from, and the folder the
    // cut pictures are written to ("temp.jpg").
    void setPageImage(const QString &path) { pageImage_ = path; }
    void setWorkFolder(const QString &folder) { workFolder_ = folder; }

    void writeLayout();
    void writeParagraph(int line);
    void writeSegment(int previous, int line);
    bool paragraphBreak(int line, int next);
    void placeRegions(int line);
    void writeWordTable(int table);
    void writeTableCells(int table);
    void writePicture(int picture);
    // Puts what is left of the collected text into the sheet, one line a
    // row (the text after the last table, or the whole page when it has no
    // table).
    void finishSheet();
    // Replaces the file with the collected text and a line feed; false when
    // it cannot be written (the old file then stays as it was).
    bool writeText(const QString &path);

    // 10 points for body text, one point more or less per tenth of the body
    // height, at least 6.
    static int fontSizeFor(double body, double height);

    QString collectedText() const { return collected_; }
    int excelRow() const { return excelRow_; }
    int excelColumn() const { return excelColumn_; }
    int wordTableCount() const { return wordTables_; }

private:
    void writeUnusableTable(const OcrTableRegion &t);
    QString fills(double count, bool twoBlanks) const;

    const OcrLayout &layout_;
    int outputType_;
    WordSink *word_;
    SheetSink *sheet_;
    QString pageImage_;
    QString workFolder_;
    QString collected_;
    int excelRow_ = 2;
    int excelColumn_ = 2;
    int wordTables_ = 0;
};

// The outcome of writing one page's document.
struct OcrWriteResult {
    bool written = false;       // the output file holds the page
    bool officeMissing = false; // the document could not be opened
    QString error;              // why nothing (or not all) was written
};

// Opens the sink of the output type, writes the page, saves under the
// output path and closes: a Word document that cannot be opened stops the
// run; a workbook that cannot be opened is reported and nothing is written.
OcrWriteResult writeOcrDocument(const OcrLayout &layout, int outputType, const QString &outputPath,
                                const QString &pageImage, const QString &workFolder, WordSink *word,
                                SheetSink *sheet);

}  // namespace scanner
