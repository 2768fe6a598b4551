/*
 * Drives the OCR dialog through its own widgets and checks what it asks of its host. A counting
 * fake plays the host: it holds the language row the dialog opens at and tallies the starts and
 * stops, so no recognition runs. Nothing finishes by itself, so the dialog stays in its
 * recognising state until a test ends it. Where controls are placed is checked by asking which of
 * them stick out of the dialog.
 */
#include "presenter/OcrDlg.h"

#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace presenter;

namespace {
// The dialog writes back into this object, so each test declares it before the dialog and it is
// destroyed after it.
struct FakeHost : OcrDlgHost {
    int row = 12;
    int starts = 0;
    int stops = 0;
    int ocrLanguageRow() const override { return row; }
    void setOcrLanguageRow(int r) override { row = r; }
    void StartOCR_Thread() override { ++starts; }
    void Stop_OCR() override { ++stops; }
};
// The visible controls that are not wholly inside the laid-out dialog.
QStringList controlsOutside(QDialog &dlg)
{
    // A dialog that was never shown has not been laid out, so its children have no useful geometry
    // until the layout is activated.
    dlg.layout()->activate();
    QStringList outside;
    // Direct children only: their geometry is in the dialog's coordinates, as rect() is, while a
    // grandchild's is relative to its own parent. isHidden() is used because isVisible() is false
    // for every child of a dialog that is not shown.
    for (QWidget *w : dlg.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isHidden() && !dlg.rect().contains(w->geometry()))
            outside << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return outside;
}
}  // namespace

TEST(OcrDialog, OpensAtTheStoredLanguageAndStoresClicks)
{
    FakeHost host;
    OcrDlg dlg(host, OcrDlg::pictorLanguages());
    EXPECT_EQ(dlg.windowTitle(), "OCR");
    EXPECT_GE(dlg.width(), 300);
    EXPECT_GE(dlg.height(), 300);
    EXPECT_EQ(controlsOutside(dlg), QStringList());
    EXPECT_EQ(dlg.languageList->currentIndex().row(), 12);
    EXPECT_EQ(dlg.languageList->currentIndex().data().toString(), "English");
    EXPECT_EQ(dlg.checkedEngine(), OcrDlg::Engine::Office);
    EXPECT_TRUE(dlg.omniPageChoice->isHidden());

    dlg.OCR_tess();
    // Setting the index from code is not a click, so the click handler is called by hand
    // afterwards; the host's row then goes from 12 to 4.
    dlg.languageList->setCurrentIndex(dlg.languageList->model()->index(4, 0));
    dlg.ItemClicked(dlg.languageList->currentIndex());
    EXPECT_EQ(host.row, 4);
}

TEST(OcrDialog, DefaultEngineRunsAndStopsInTheDialog)
{
    FakeHost host;
    host.row = 5;
    OcrDlg dlg(host, OcrDlg::pictorLanguages());
    dlg.show();
    EXPECT_TRUE(dlg.languageCode.isEmpty());
    dlg.defaultChoice->click();
    EXPECT_EQ(dlg.checkedEngine(), OcrDlg::Engine::Default);
    EXPECT_FALSE(dlg.officeChoice->isChecked());
    dlg.okButton->click();

    EXPECT_EQ(host.starts, 1);
    // Row 5 is Chinese (Traditional). The code was empty before OK and is filled in when the
    // default engine starts.
    EXPECT_EQ(dlg.languageCode, "chi_tra");
    EXPECT_TRUE(dlg.isRecognising());
    EXPECT_EQ(dlg.size(), QSize(300, 150));
    EXPECT_EQ(dlg.okButton->text(), "Stop");
    EXPECT_FALSE(dlg.busyText->isHidden());
    EXPECT_EQ(dlg.busyText->text(), "Recognizing ... Please wait!");

    // Escape and the window close are refused while running.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.close());
    EXPECT_TRUE(dlg.isVisible());

    // The same button starts and stops: its first click raised host.starts, this one must raise
    // host.stops.
    dlg.okButton->click();  // "Stop"
    EXPECT_EQ(host.stops, 1);
    EXPECT_FALSE(dlg.isRecognising());
    // Back to the choices, every one of them and both buttons inside the dialog.
    EXPECT_GE(dlg.width(), 300);
    // The dialog shrank to 300 x 150 while running, so it has to grow again or the choices would
    // be cut off.
    EXPECT_GE(dlg.height(), 250);
    EXPECT_EQ(controlsOutside(dlg), QStringList());
    EXPECT_EQ(dlg.okButton->text(), "OK");
    EXPECT_TRUE(dlg.closeButton->isEnabled());
    EXPECT_TRUE(dlg.busyText->isHidden());
    EXPECT_FALSE(dlg.languageList->isHidden());

    // Idle: Escape still does nothing, the close works.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.close());
    EXPECT_FALSE(dlg.isVisible());
    // Closing an idle dialog must not ask the host for another stop, so the count stays at 1.
    EXPECT_EQ(host.stops, 1);
}

TEST(OcrDialog, OutsideEnginesCloseAtOnce)
{
    FakeHost host;
    OcrDlg dlg(host, OcrDlg::pictorLanguages());
    // One dialog serves both passes, so the second also shows that it can be opened and accepted
    // again after closing itself.
    for (QRadioButton *choice : {dlg.abbyyChoice, dlg.officeChoice}) {
        dlg.show();
        choice->click();
        EXPECT_FALSE(dlg.languageList->isEnabled());
        dlg.okButton->click();
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_FALSE(dlg.isRecognising());
        EXPECT_EQ(dlg.okButton->text(), "OK");
    }
    // One start for each pass, and no stop, as the dialog never enters its recognising state for
    // these engines.
    EXPECT_EQ(host.starts, 2);
    EXPECT_EQ(host.stops, 0);
    EXPECT_TRUE(dlg.languageCode.isEmpty());
}

TEST(OcrDialog, ScannerLayoutPreselectsAbbyy)
{
    FakeHost host;
    host.row = 1;
    // With this two-entry list the stored row 1 is Chinese, which the last check on the list
    // relies on.
    OcrDlg dlg(host, {{"eng", "English"}, {"chi_sim", "Chinese"}}, nullptr, true);
    EXPECT_EQ(dlg.checkedEngine(), OcrDlg::Engine::Abbyy);
    // The default engine and its list are offered from the first opening;
    // the list takes clicks once the default engine is chosen.
    EXPECT_FALSE(dlg.defaultChoice->isHidden());
    EXPECT_FALSE(dlg.languageList->isHidden());
    EXPECT_FALSE(dlg.languageList->isEnabled());
    EXPECT_EQ(controlsOutside(dlg), QStringList());
    dlg.defaultChoice->click();
    EXPECT_TRUE(dlg.languageList->isEnabled());
    EXPECT_EQ(dlg.languageList->currentIndex().data().toString(), "Chinese");

    // A look at the dialog in its idle and recognising states.
    const QString shots = qEnvironmentVariable("OCR_DIALOG_SHOTS");
    // Pictures are written only when the variable names a folder; this part checks nothing and a
    // normal run skips it.
    if (!shots.isEmpty()) {
        FakeHost h;
        OcrDlg pictor(h, OcrDlg::pictorLanguages());
        pictor.show();
        pictor.grab().save(shots + "/ocr-idle.png");
        pictor.defaultChoice->click();
        pictor.okButton->click();
        pictor.grab().save(shots + "/ocr-busy.png");
        pictor.FinishOCR(0);
    }
}
