// tesseract's hOCR and text output read into the page layout: line heights
// from the font, not the ink, so a paragraph keeps one type size and is not
// split where descenders change; the engine's own blanks between words.
#include "OcrFixtures.h"
#include "scanner_ocrdoc/OcrDocumentWriter.h"
#include "scanner_ocrdoc/RecordingSinks.h"
#include "scanner_ocrdoc/TesseractPage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <set>

using namespace scanner;

namespace {
struct HocrLine {
    QString title;  // the line's title attribute
    QStringList words;
    const char *cls = "ocr_line";
};

// An hOCR page as tesseract writes it: one block, the given paragraphs.
QString hocrPage(const QList<QList<HocrLine>> &paragraphs, int width = 1700, int height = 1100)
{
    QString s = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"\n"
        "    \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\n <head><title></title>"
        "<meta name='ocr-system' content='tesseract 5.3.0' /></head>\n <body>\n");
    s += QStringLiteral("  <div class='ocr_page' id='page_1' title='image \"p.tif\"; bbox 0 0 %1 %2; ppageno 0'>\n"
                        "   <div class='ocr_carea' id='block_1_1' title=\"bbox 0 0 %1 %2\">\n")
             .arg(width)
             .arg(height);
    int p = 0, l = 0, w = 0;
    for (const QList<HocrLine> &paragraph : paragraphs) {
        s += QStringLiteral("    <p class='ocr_par' id='par_1_%1' lang='eng' title=\"bbox 0 0 1 1\">\n").arg(++p);
        for (const HocrLine &line : paragraph) {
            s += QStringLiteral("     <span class='%1' id='line_1_%2' title=\"%3\">\n")
                     .arg(QLatin1String(line.cls))
                     .arg(++l)
                     .arg(line.title);
            for (const QString &word : line.words)
                s += QStringLiteral("      <span class='ocrx_word' id='word_1_%1' title='bbox 0 0 1 1; x_wconf 95'>%2"
                                    "</span>\n")
                         .arg(++w)
                         .arg(word.toHtmlEscaped());
            s += QStringLiteral("     </span>\n");
        }
        s += QStringLiteral("    </p>\n");
    }
    s += QStringLiteral("   </div>\n  </div>\n </body>\n</html>\n");
    return s;
}

TesseractPage readPage(const QString &hocr, const QString &text = QString())
{
    TesseractPage page;
    EXPECT_TRUE(readTesseractPage(hocr, text, &page));
    return page;
}

// A heading of its own, then a body paragraph of four lines at one type
// size (x_size 40 or 41.5) whose ink is 40, 40, 24 (no ascender, no
// descender) and 32 (capitals) pixels high, all running to the right
// margin but the last.
QList<QList<HocrLine>> headingAndBody()
{
    return {{{"bbox 500 40 1100 104; baseline 0 -12; x_size 70; x_descenders 12; x_ascenders 16",
              {"Harvest", "Report"}}},
            {{"bbox 150 169 1550 209; baseline -0.001 -8; x_size 40; x_descenders 8; x_ascenders 9",
              {"The", "reader", "checks", "every", "line", "of", "the", "page"}},
             {"bbox 150 239 1550 279; baseline 0 -8; x_size 40; x_descenders 8; x_ascenders 9",
              {"once", "more,", "so", "no", "error", "goes", "by:", "one"}},
             {"bbox 150 317 1550 341; baseline 0 0; x_size 41.5; x_descenders 8.5; x_ascenders 9.5",
              {"as", "we", "are", "unsure", "no", "one", "can", "move", "on", "now"}},
             {"bbox 150 379 1000 411; baseline 0 -1; x_size 41.5; x_descenders 8.5; x_ascenders 9.5",
              {"THE", "LIST", "HAS", "IT."}}}};
}
}  // namespace

TEST(TesseractPage, LinesAreAsHighAsTheirTypeNotTheirInk)
{
    const TesseractPage page = readPage(hocrPage(headingAndBody()));
    EXPECT_EQ(page.width, 1700);
    EXPECT_EQ(page.height, 1100);
    ASSERT_EQ(page.lines.size(), 5u);
    // The paragraph's median type size for each of its lines; each box
    // reaches from the descender line up by that size.
    struct Expected {
        int top, height;
    };
    const Expected expected[] = {{104 - 12 + 12 - 70, 70}, {209 - 8 + 8 - 41, 41}, {279 - 8 + 8 - 41, 41},
                                 {341 + 8 - 41, 41}, {411 - 1 + 8 - 41, 41}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(page.lines[i].height, expected[i].height) << "line " << i;
        EXPECT_NEAR(page.lines[i].top, expected[i].top, 1) << "line " << i;
    }
    EXPECT_EQ(page.lines[1].left, 150);
    EXPECT_EQ(page.lines[1].width, 1400);
    EXPECT_EQ(page.lines[0].paragraph, 0);
    EXPECT_EQ(page.lines[4].paragraph, 1);
    EXPECT_EQ(page.lines[3].text, "as we are unsure no one can move on now");

    // A line without a type size keeps its ink box.
    const TesseractPage ink = readPage(hocrPage({{{"bbox 10 20 300 50", {"plain"}}}}));
    ASSERT_EQ(ink.lines.size(), 1u);
    EXPECT_EQ(ink.lines[0].top, 20);
    EXPECT_EQ(ink.lines[0].height, 30);
}

// Through the document writer: the body paragraph is one paragraph in one
// type size; the heading stays larger.
TEST(TesseractPage, OneParagraphInOneTypeSizeWhateverItsInk)
{
    OcrLayout layout;
    ASSERT_TRUE(layout.parseJson(layoutFromTesseract(hocrPage(headingAndBody()), QString())));
    RecordingWordSink word;
    OcrDocumentWriter writer(layout, OcrWordOutput, &word, nullptr);
    writer.writeLayout();
    std::set<QString> bodySizes;
    int paragraphs = 0;
    QString heading;
    for (int i = 0; i < word.calls.size(); ++i) {
        const QString &call = word.calls[i];
        if (call == "typeParagraph 1") ++paragraphs;
        if (!call.startsWith("setFont ")) continue;
        if (i + 1 < word.calls.size() && word.calls[i + 1].contains("Harvest"))
            heading = call;
        else
            bodySizes.insert(call);
    }
    EXPECT_EQ(bodySizes, std::set<QString>{"setFont 10 000"}) << word.calls.join("\n").toStdString();
    EXPECT_EQ(heading, "setFont 17 000");
    // The heading's paragraph ends; the body's lines are typed on.
    EXPECT_EQ(paragraphs, 1) << word.calls.join("\n").toStdString();
    EXPECT_TRUE(word.calls.contains("typeText \" as we are unsure no one can move on now\"")) << word.calls.join("\n").toStdString();
    EXPECT_TRUE(word.calls.contains("typeText \" THE LIST HAS IT.\"")) << word.calls.join("\n").toStdString();
}

TEST(TesseractPage, WordsGetTheEnginesOwnBlanks)
{
    const QString zhTitle = "bbox 28 61 709 104; baseline 0.003 -1; x_size 53; x_descenders 9; x_ascenders 9";
    const QStringList zhWords = QString::fromUtf8("日 期 : 2024 年 05 月 16 日 ABC 版 本").split(' ');
    const QString zh = hocrPage({{{zhTitle, zhWords}, {"bbox 28 150 400 190; x_size 40", {"Hello", "world"}}}});
    struct Case {
        const char *name;
        QString text;     // the engine's text output
        QString line0;    // the first line as laid out
    };
    const QString engine = QString::fromUtf8("日期: 2024年05月16日 ABC版本");
    const Case cases[] = {
        {"the engine's text", engine + "\n\nHello world\n\f", engine},
        {"its blanks squeezed", QString::fromUtf8("日期:  2024年05月16日   ABC版本\nHello world\n"), engine},
        // Without the text, or with text of other characters, the words
        // meet by the usual rule (a blank between Han and Latin).
        {"no text", QString(), QString::fromUtf8("日期 : 2024 年 05 月 16 日 ABC 版本")},
        {"other text", QString::fromUtf8("日期2024年\nHello world\n"), QString::fromUtf8("日期 : 2024 年 05 月 16 日 ABC 版本")},
    };
    for (const Case &c : cases) {
        const TesseractPage page = readPage(zh, c.text);
        ASSERT_EQ(page.lines.size(), 2u) << c.name;
        EXPECT_EQ(page.lines[0].text, c.line0) << c.name;
        EXPECT_EQ(page.lines[1].text, "Hello world") << c.name;
    }
    // The engine's line follows its own line only: a repeated line is
    // matched in order, and an unmatched line does not swallow the rest.
    const QString twice = hocrPage({{{"bbox 0 0 100 20; x_size 20", {"a", "b"}},
                                     {"bbox 0 30 100 50; x_size 20", {"x", "y"}},
                                     {"bbox 0 60 100 80; x_size 20", {"a", "b"}}}});
    const TesseractPage page = readPage(twice, "ab\nx  y\na b\n");
    ASSERT_EQ(page.lines.size(), 3u);
    EXPECT_EQ(page.lines[0].text, "ab");
    EXPECT_EQ(page.lines[1].text, "x y");
    EXPECT_EQ(page.lines[2].text, "a b");

    // The layout document keeps the line as it is.
    OcrLayout layout;
    ASSERT_TRUE(layout.parseJson(layoutFromTesseract(zh, engine + "\nHello world\n")));
    ASSERT_GE(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].text, engine);
}

TEST(TesseractPage, HeaderCaptionAndEmptyLinesAndBrokenDocuments)
{
    // tesseract marks some lines as headers or captions; a line without
    // words gives no box; markup in a word is its text.
    QList<QList<HocrLine>> paragraphs{{{"bbox 0 0 300 40; x_size 40", {"Title"}, "ocr_header"},
                                       {"bbox 0 50 300 90; x_size 40", {}, "ocr_line"},
                                       {"bbox 0 100 300 130; x_size 30", {"Fig.", "1"}, "ocr_caption"},
                                       {"bbox 0 150 300 180; x_size 30", {"side"}, "ocr_textfloat"}}};
    TesseractPage page = readPage(hocrPage(paragraphs));
    ASSERT_EQ(page.lines.size(), 3u);
    EXPECT_EQ(page.lines[0].text, "Title");
    EXPECT_EQ(page.lines[1].text, "Fig. 1");
    EXPECT_EQ(page.lines[2].text, "side");
    QString bold = hocrPage({{{"bbox 0 0 300 40; x_size 40", {"BOLDWORD"}}}});
    bold.replace("BOLDWORD", "<strong>A&amp;B</strong>");
    page = readPage(bold);
    ASSERT_EQ(page.lines.size(), 1u);
    EXPECT_EQ(page.lines[0].text, "A&B");

    // Bad documents are refused, not read as an empty page.
    TesseractPage refused;
    EXPECT_FALSE(readTesseractPage(QString(), QString(), &refused));
    EXPECT_FALSE(readTesseractPage("<html><body><div class='ocr_page' title='bbox 0 0 9 9'>", QString(), &refused));
    EXPECT_FALSE(readTesseractPage("<html><body></body></html>", QString(), &refused));
    EXPECT_FALSE(readTesseractPage(hocrPage({}), QString(), nullptr));
    // Broken numbers in a title: the line is left out.
    page = readPage(hocrPage({{{"bbox 0 0 x 40; x_size 40", {"bad"}}, {"bbox 0 50 300 90; x_size nan", {"ok"}}}}));
    ASSERT_EQ(page.lines.size(), 1u);
    EXPECT_EQ(page.lines[0].text, "ok");
    EXPECT_EQ(page.lines[0].height, 40);
}
