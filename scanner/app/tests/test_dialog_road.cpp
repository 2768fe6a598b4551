// The document dialogs by clicks and keys only, under a window manager, from
// the program's start: pages captured, edit mode, "Color Setting", the
// "Export" menu's "To Multil pages PDF" with a real PDF read back, and the
// identity-card register on its key with the simulated reader. Each dialog is
// grabbed while it is open.
#include "DialogTestSupport.h"
#include "WindowFixture.h"

#include "scanner/ColorDialog.h"
#include "scanner/DiagramScene.h"
#include "scanner/DialogIDCard.h"
#include "scanner/ModeTables.h"
#include "scanner/QMultiPDF_Dialog.h"

#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStatusBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

using scanner_test::clickAction;
using scanner_test::clickVisible;
using scanner_test::saveGrab;
using scanner_test::waitFor;

namespace {

QStringList pdfFiles(const QString &folder)
{
    return QDir(folder).entryList({"*.pdf"}, QDir::Files, QDir::Name);
}

template <typename T>
T *openDialog(int timeoutMs = 10000)
{
    T *found = nullptr;
    waitFor(
        [&] {
            found = qobject_cast<T *>(QApplication::activeModalWidget());
            return found && found->isVisible();
        },
        timeoutMs);
    if (found && !QTest::qWaitForWindowExposed(found))
        return nullptr;
    QTest::qWait(200);
    return found;
}

// Closes what a failed step left open (a pop-up menu, a modal dialog), so that
// the test fails instead of waiting for ever.
void closeLeftovers()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        dialog->reject();
}

// Closes the leftovers of a step that has not ended in time.
struct Watchdog {
    QTimer timer;
    explicit Watchdog(int ms)
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [] { closeLeftovers(); });
        timer.start(ms);
    }
};

bool clickMenuEntry(QMenu *menu, QAction *entry)
{
    if (!menu || !entry || !menu->actions().contains(entry))
        return false;
    // No event processing between the caller's timers and the click.
    const QRect r = menu->actionGeometry(entry);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, r.center());
    return true;
}

// Waits until the bar's button of the action can take a click: a bar that
// was just filled for a mode may still be laid out.
bool clickable(QToolBar *bar, QAction *action)
{
    return waitFor(
        [&] {
            QWidget *button = bar->widgetForAction(action);
            if (!button || !button->isVisible() || !button->isEnabled())
                return false;
            QWidget *hit = QApplication::widgetAt(button->mapToGlobal(button->rect().center()));
            return hit && (hit == button || button->isAncestorOf(hit));
        },
        15000);
}

}  // namespace

TEST(ScannerDialogRoad, ClicksReachEveryDocumentDialog)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    scanner_test::WindowManager wm;
    ASSERT_TRUE(wm.start());
    QTemporaryDir cards;
    const QString cardFile = cards.filePath("card.txt");
    {
        QFile f(cardFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString::fromUtf8("CardNo=440101198001010011\nNameL=李雷\nSexL=男\nNationL=汉\nBornL=19800101\n"
                                  "Address=广州市\nPolice=广州市公安局\nActivityL=2015.01.01-2035.01.01\nGetImage=\n")
                    .toUtf8());
    }
    scanner_test::ScopedEnv reader("SUITE_IDCARD_READER", ("simulated:" + cardFile).toUtf8());
    WindowFixture fx;
    auto w = fx.makeWindow();
    w->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_TRUE(waitFor([&] { return w->cameraScene()->firstFrameShown && w->isMaximized(); }, 15000));
    QTest::qWait(300);
    auto *bar = w->findChild<QToolBar *>("mainToolBar");
    const QString folder = w->currentFolderPath();

    // Three pages from the camera.
    ASSERT_TRUE(waitFor([&] { return clickAction(bar, w->action("colorScanAct")); }, 15000));
    ASSERT_TRUE(waitFor([&] { return clickAction(bar, w->action("grayScanAct")); }, 15000));
    ASSERT_TRUE(waitFor([&] { return clickAction(bar, w->action("colorScanAct")); }, 15000));
    ASSERT_TRUE(waitFor([&] { return QDir(folder).entryList(QDir::Files).size() == 3; }, 10000));

    // Edit mode, a page shown by a click on its thumbnail.
    ASSERT_TRUE(clickVisible(w->barWidget("editModeButton")));
    ASSERT_EQ(w->currentWorkMode(), scanner::EditMode);
    auto *list = w->findChild<ImageListWin *>("imageList");
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitFor([&] { return list->thumbnails.size() == 3; }, 10000));
    ImageThumbnail *thumbnail = list->thumbnails.first();
    QTest::mouseClick(list->view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->view->mapFromScene(thumbnail->sceneBoundingRect().center()));
    ASSERT_TRUE(waitFor([&] { return w->cameraScene()->picture.width() > 1; }, 10000));
    const QImage page = w->cameraScene()->picture.toImage();

    // "Color Setting": brightness by the mouse, a look, Cancel puts the page back.
    QString colourStep;
    ASSERT_TRUE(clickable(bar, w->action("colorSettingAct")));
    QTimer::singleShot(0, [&] {
        ColorDialog *d = openDialog<ColorDialog>();
        if (!d) {
            colourStep = "no dialog";
            return;
        }
        const int value = dialog_test::dragSlider(d->form()->SliderLight, 40);
        QTest::qWait(100);
        colourStep = value > 0 && w->cameraScene()->picture.toImage() != page ? "changed" : "unchanged";
        saveGrab(d->grab().toImage(), "scanner_dialog_colour");
        saveGrab(w->grab().toImage(), "scanner_dialog_colour_window");
        if (!clickVisible(d->form()->pushButton_Cancel))
            d->reject();
    });
    {
        Watchdog guard(60000);
        ASSERT_TRUE(waitFor([&] { return clickAction(bar, w->action("colorSettingAct")); }, 15000));
    }
    EXPECT_EQ(colourStep, "changed");
    EXPECT_EQ(w->cameraScene()->picture.toImage(), page) << "Cancel shows the page as it was";

    // Again, Escape is Cancel too; then OK keeps the relief.
    ASSERT_TRUE(clickable(bar, w->action("colorSettingAct")));
    QTimer::singleShot(0, [&] {
        ColorDialog *d = openDialog<ColorDialog>();
        if (!d)
            return;
        clickVisible(d->form()->pushButtonReverse);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    {
        Watchdog guard(60000);
        ASSERT_TRUE(waitFor([&] { return clickAction(bar, w->action("colorSettingAct")); }, 15000));
    }
    EXPECT_EQ(w->cameraScene()->picture.toImage(), page);
    ASSERT_TRUE(clickable(bar, w->action("colorSettingAct")));
    QTimer::singleShot(0, [&] {
        ColorDialog *d = openDialog<ColorDialog>();
        if (!d)
            return;
        clickVisible(d->form()->pushButtonRilievo);
        if (!clickVisible(d->form()->pushButton))
            d->reject();
    });
    {
        Watchdog guard(60000);
        ASSERT_TRUE(waitFor([&] { return clickAction(bar, w->action("colorSettingAct")); }, 15000));
    }
    EXPECT_NE(w->cameraScene()->picture.toImage(), page) << "OK keeps the relief";

    // "Export" > "To Multil pages PDF": the three pages, Start, a real PDF.
    QString pdfStep;
    ASSERT_TRUE(clickable(bar, w->action("exportAct")));
    QTimer::singleShot(0, [&] {
        QMenu *menu = nullptr;
        waitFor(
            [&] {
                menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                return menu && menu->isVisible();
            },
            5000);
        if (!menu) {
            pdfStep = "no menu";
            return;
        }
        QTest::qWait(150);
        saveGrab(menu->grab().toImage(), "scanner_dialog_export_menu");
        QTimer::singleShot(0, [&] {
            QMultiPDF_Dialog *d = openDialog<QMultiPDF_Dialog>();
            if (!d) {
                pdfStep = "no dialog";
                return;
            }
            auto *table = d->findChild<QTableWidget *>("tableWidget");
            pdfStep = QString("rows %1").arg(table->rowCount());
            saveGrab(d->grab().toImage(), "scanner_dialog_multi_pdf");
            // Move the second page up, then start.
            const QRect second = table->visualItemRect(table->item(1, 1));
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
            clickVisible(d->findChild<QPushButton *>("pushButton_2"));
            if (!clickVisible(d->findChild<QPushButton *>("pushButton_5")))
                pdfStep += " no start";
            saveGrab(d->grab().toImage(), "scanner_dialog_multi_pdf_done");
            if (!clickVisible(d->findChild<QPushButton *>("pushButton_6")))
                d->reject();
        });
        if (!clickMenuEntry(menu, w->action("toMultiPdfAct")))
            pdfStep = "no entry";
    });
    {
        Watchdog guard(90000);
        ASSERT_TRUE(waitFor([&] { return clickAction(bar, w->action("exportAct")); }, 15000));
    }
    EXPECT_EQ(pdfStep, "rows 3");
    const QStringList pdfs = pdfFiles(folder);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_EQ(pdfs[0], "260314_092653.pdf");
    ASSERT_FALSE(fx.prompter.messages().isEmpty());
    EXPECT_EQ(fx.prompter.messages().last().text, "Convertion finished !");
    EXPECT_EQ(fx.opened.last(), QUrl::fromLocalFile(QDir(folder).filePath(pdfs[0])));
    if (!QStandardPaths::findExecutable("pdfinfo").isEmpty()) {
        QProcess p;
        p.start("pdfinfo", {QDir(folder).filePath(pdfs[0])});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+3\\b")));
    }

    // The register on its key: a card read, a record typed in and saved.
    // A click on the status bar gives the window the keyboard back.
    ASSERT_TRUE(clickVisible(w->statusBar()));
    ASSERT_TRUE(waitFor([&] { return w->isActiveWindow(); }, 5000));
    QString idStep;
    fx.prompter.answerMessage(QMessageBox::Yes);  // "确认保存吗？"
    QTimer::singleShot(0, [&] {
        DialogIDCard *d = openDialog<DialogIDCard>();
        if (!d) {
            idStep = "no dialog";
            return;
        }
        Ui_DialogIDCard *ui = d->form();
        clickVisible(ui->pushButton);
        const bool read = ui->lineEdit_Name->text() == QString::fromUtf8("李雷");
        clickVisible(ui->pushButton_2);
        QTest::mouseClick(ui->lineEdit_Name, Qt::LeftButton);
        QTest::keyClicks(ui->lineEdit_Name, "Ann O'Neil");
        QTest::mouseClick(ui->lineEdit_ID, Qt::LeftButton);
        QTest::keyClicks(ui->lineEdit_ID, "123");
        clickVisible(ui->pushButton_5);
        const bool saved = d->cardRegister().rowCount() == 2 && !d->hasUnsavedAddition();
        QTest::mouseClick(ui->lineEdit_FindKey, Qt::LeftButton);
        QTest::keyClicks(ui->lineEdit_FindKey, "Ann O'Neil");
        clickVisible(ui->pushButton_7);
        const bool found = d->cardRegister().rowCount() == 1;
        clickVisible(ui->pushButton_8);
        QTest::qWait(100);
        saveGrab(d->grab().toImage(), "scanner_dialog_id_manager");
        idStep = QString("%1 %2 %3").arg(read).arg(saved).arg(found);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    {
        Watchdog guard(60000);
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : w.get(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    }
    EXPECT_EQ(idStep, "1 1 1");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(fx.prompter.pending(), 0);
}
