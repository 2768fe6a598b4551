#pragma once
// tesseract's output for one page turned into the layout document the
// writers read: one text box per line of its hOCR, with
// - a height from the line's font (hOCR's x_size: ascender to descender
//   line), not from its ink, so a line without descenders or capitals is not
//   taken for smaller type; lines of one paragraph whose sizes differ by
//   little share the paragraph's median size;
// - the text with the engine's own blanks between words, taken from its
//   plain-text output of the same run (chi_sim puts none between Han
//   characters and digits or Latin letters, but keeps real gaps).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace scanner {

struct TesseractLine {
    int left = 0, top = 0, width = 0, height = 0;  // top and height from the font
    int paragraph = 0;                              // index of its ocr_par on the page
    QStringList words;
    QString text;                                   // with the engine's blanks
};

struct TesseractPage {
    int width = 0, height = 0;
    std::vector<TesseractLine> lines;
};

// Reads the hOCR document; `plainText` is the same run's text output (may be
// empty: words are then joined by the usual rule, OcrWords.h). False when
// the document cannot be read.
bool readTesseractPage(const QString &hocr, const QString &plainText, TesseractPage *page);

// The page as the layout JSON (see OcrLayout): "textstart" boxes, the page
// size and "wordspaced" true.
QByteArray layoutFromTesseractPage(const TesseractPage &page);

// Both steps; an empty layout with no boxes when the hOCR cannot be read.
QByteArray layoutFromTesseract(const QString &hocr, const QString &plainText);

}  // namespace scanner
