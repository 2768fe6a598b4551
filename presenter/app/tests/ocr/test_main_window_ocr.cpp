// The main window's OCR command: the dialog, the outside engines' warnings
// and the barcode reader behind GetQR.
#include "pictor/MainWindow.h"

#include "presenter/OcrDlg.h"

#include "pictor_testsupport/WindowTest.h"

#include <QListView>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace pictor_test;

namespace {

class MainWindowOcrTest : public WindowTest {};

}  // namespace

TEST_F(MainWindowOcrTest, DialogBelongsToTheWindowAndFollowsTheLanguageIndex)
{
    MainWindow *w = build();
    presenter::OcrDlg *dialog = namedChild<presenter::OcrDlg>(w, "ocrDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parent(), w);
    EXPECT_FALSE(w->unconnectedSlots().contains("act_Ocr()"));
    // Info21 holds the row of the chosen language: the dialog starts from it, and ItemClicked
    // writes the new row back.
    EXPECT_EQ(dialog->languageList->currentIndex().row(), w->config.Info21);
    dialog->languageList->setCurrentIndex(dialog->languageList->model()->index(4, 0));
    // Setting the current index in code emits no click, so the handler is called directly.
    dialog->ItemClicked(dialog->languageList->currentIndex());
    EXPECT_EQ(w->config.Info21, 4);
}

TEST_F(MainWindowOcrTest, MissingEnginesGiveTheirInstallWarnings)
{
    MainWindow *w = build();
    presenter::OcrDlg *dialog = namedChild<presenter::OcrDlg>(w, "ocrDialog");
    ASSERT_NE(dialog, nullptr);
    struct Case { QRadioButton *choice; const char *text; };
    const Case cases[] = {
        {dialog->officeChoice, "Please install 'Microsoft Office 2003' fully first!"},
        {dialog->abbyyChoice, "Please install 'ABBYY FineReader' first!"},
        {dialog->omniPageChoice, "Please install 'Nuaunce OmniPage 18' first!"},
    };
    // The prompter keeps the earlier messages, so the total must grow by exactly one with each
    // engine.
    int n = 0;
    for (const Case &c : cases) {
        c.choice->click();
        // DoOCR closes the dialog, so it is shown again for each engine; otherwise the visibility
        // check would hold without DoOCR doing anything.
        dialog->show();
        dialog->DoOCR();
        EXPECT_FALSE(dialog->isVisible());
        const auto messages = services->prompter.messages();
        ASSERT_EQ(messages.size(), ++n) << c.text;
        EXPECT_EQ(messages.last().title, "Warnning");
        EXPECT_EQ(messages.last().text, c.text);
        EXPECT_EQ(messages.last().parent, w);
    }
}

TEST_F(MainWindowOcrTest, GetQrReadsTheLastCode)
{
    MainWindow *w = build();
    QTemporaryDir dir;
    const QString path = dir.filePath("qr.png");
    QProcess p;
    // The -8 option makes qrencode store the text as bytes, and -s 5 draws each module five pixels
    // wide. The text mixes accented Latin and Chinese letters, so a wrong decoding of the UTF-8
    // bytes would show.
    p.start("qrencode", {"-8", "-s", "5", "-o", path, QString::fromUtf8("Zhāng 张三")});
    ASSERT_TRUE(p.waitForFinished(30000));
    // The code is passed as 8-bit grey and the blank picture below as 32-bit colour, so GetQR has
    // to take both formats.
    EXPECT_EQ(w->GetQR(QImage(path).convertToFormat(QImage::Format_Grayscale8)), QString::fromUtf8("Zhāng 张三"));
    QImage blank(100, 100, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(w->GetQR(blank), QString());
}
