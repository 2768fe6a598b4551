#pragma once
// A word-processing document written as RTF (the ".doc" name opens it in
// every word processor): paragraphs with alignment and font sizes, tables
// with vertical alignment and vertical merges, inline JPEG pictures.

#include "scanner_ocrdoc/DocumentSinks.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <vector>

namespace scanner {

class RtfWordSink : public WordSink {
public:
    bool open(bool visible) override;
    void typeText(const QString &text) override;
    void typeParagraph(int n) override;
    void setParagraphAlignment(int alignment) override;
    void setFont(float size, bool bold, bool italic, bool underline) override;
    void insertTable(int rows, int cols, int autoFit) override;
    void setCellsVerticalAlignment(int table, int alignment) override;
    void selectCell(int table, int row, int column, const QString &text) override;
    void mergeCells(int table, int row1, int column1, int row2, int column2) override;
    void moveToCell(int table) override;
    void insertPicture(const QString &file) override;
    bool saveAs(const QString &path) override;
    void close() override;
    QString lastError() const override { return error_; }

    // The document as RTF text.
    QByteArray rtf() const;

    // Largest table the document takes.
    static constexpr int kMaxRows = 1000;
    static constexpr int kMaxColumns = 63;

private:
    struct Run {
        QString text;
        int halfPoints = 20;
        bool bold = false, italic = false, underline = false;
    };
    struct Paragraph {
        int alignment = 0;
        bool singleSpacing = false;
        std::vector<Run> runs;
        QByteArray picture;  // JPEG bytes of an inline picture
        QSize pictureSize;   // pixels
        QSize pictureTwips;  // shown size
    };
    struct Cell {
        QString text;
        int verticalAlignment = 0;
        int merge = 0;  // 1 first of a vertical merge, 2 merged into the one above
    };
    struct Table {
        int rows = 0, cols = 0;
        std::vector<Cell> cells;  // row by row
        Cell *at(int row, int column);
    };
    struct Block {
        bool isTable = false;
        Paragraph paragraph;
        int table = -1;
    };

    Paragraph &current();
    Table *table(int number);
    void appendText(const QString &text);

    std::vector<Block> blocks_;
    std::vector<Table> tables_;
    Run font_;
    int alignment_ = 0;
    bool open_ = false;
    // The selected cell (table index, row, column from 0), or none.
    int cellTable_ = -1, cellRow_ = 0, cellColumn_ = 0;
    QString error_;
};

}  // namespace scanner
