// The document dialogs by clicks and keys only, under a window manager, from
// the program's start: pages captured, edit mode, "Color Setting" with every
// slider and effect, the "Export" menu's "To Multil pages PDF" with every
// button of the dialog and a real PDF read back, and the identity-card
// register on its key with the simulated reader, every button used. Each
// dialog is grabbed while it is open.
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
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>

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
    if (found && !QTest::qWaitForWindowExposed(found, 30000))
        return nullptr;
    if (found && !scanner_test::waitForRepaint(found))
        return nullptr;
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

QStringList tableNames(QTableWidget *t)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << (t->item(r, 0) ? t->item(r, 0)->text() : QString());
    return out;
}

// A click on a cell of the table, as the user points at it.
void clickCell(QTableWidget *t, int row, int column)
{
    const QRect r = t->visualItemRect(t->item(row, column));
    const QPoint at(std::min(r.center().x(), t->viewport()->width() - 3), r.center().y());
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// A click on a section of the table's top header; returns the section under
// the click.
int clickHeader(QTableWidget *t, int section)
{
    QHeaderView *h = t->horizontalHeader();
    const int x = std::clamp(h->sectionViewportPosition(section) + 4, 2, h->viewport()->width() - 3);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, h->height() / 2));
    return h->logicalIndexAt(x);
}

// A click on a row of the register's name list.
void clickNameRow(QTableView *v, int row)
{
    const QRect r = v->visualRect(v->model()->index(row, scanner::kIdCardNameColumn));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

QImage shownPicture(MainWindow *w)
{
    return w->cameraScene()->picture.toImage();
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), 30000));
    ASSERT_TRUE(waitFor([&] { return w->cameraScene()->firstFrameShown && w->isMaximized(); }, 15000));
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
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
    // Each slider by the mouse and each effect button changes the picture; a
    // key on a slider changes its number only.
    QStringList colourSteps;
    ASSERT_TRUE(clickable(bar, w->action("colorSettingAct")));
    QTimer::singleShot(0, [&] {
        ColorDialog *d = openDialog<ColorDialog>();
        if (!d) {
            colourSteps << "no dialog";
            return;
        }
        Ui_ColorDialog *ui = d->form();
        QImage last = page;
        auto step = [&](const QString &name, bool ok) {
            const QImage now = shownPicture(w.get());
            colourSteps << name + (ok && now != last ? " changed" : " unchanged");
            last = now;
        };
        const int light = dialog_test::dragSlider(ui->SliderLight, 40);
        step("brightness", light > 0 && ui->label_Light->text() == QString::number(light));
        saveGrab(d->grab().toImage(), "scanner_dialog_colour");
        saveGrab(w->grab().toImage(), "scanner_dialog_colour_window");
        const int contrast = dialog_test::dragSlider(ui->SliderContrast, 17);
        step("contrast", contrast > 10 && ui->label_Con->text() == QString::number(contrast));
        const int saturation = dialog_test::dragSlider(ui->SliderSaturatio, -40);
        step("saturation", saturation < 0 && ui->label_Sat->text() == QString::number(saturation));
        QTest::keyClick(ui->SliderSaturatio, Qt::Key_Right);
        colourSteps << (ui->label_Sat->text() == QString::number(saturation + 1) && shownPicture(w.get()) == last
                            ? "key number only"
                            : "key changed the picture");
        clickVisible(ui->pushButtonGray);
        step("gray", shownPicture(w.get()).isGrayscale());
        clickVisible(ui->pushButtonBW);
        const QImage bw = shownPicture(w.get()).convertToFormat(QImage::Format_RGB32);
        bool twoTones = true;
        for (int y = 0; y < bw.height() && twoTones; y += 7)
            for (int x = 0; x < bw.width() && twoTones; x += 7)
                twoTones = (bw.pixel(x, y) & 0xffffff) == 0 || (bw.pixel(x, y) & 0xffffff) == 0xffffff;
        step("black and white", twoTones);
        clickVisible(ui->pushButtonSharpening);
        step("sharpening", true);
        saveGrab(w->grab().toImage(), "scanner_dialog_colour_sharpened");
        if (!clickVisible(ui->pushButton_Cancel))
            d->reject();
    });
    {
        Watchdog guard(90000);
        ASSERT_TRUE(waitFor([&] { return clickAction(bar, w->action("colorSettingAct")); }, 15000));
    }
    EXPECT_EQ(colourSteps.join(" | "), QStringList({"brightness changed", "contrast changed", "saturation changed",
                                        "key number only", "gray changed", "black and white changed",
                                        "sharpening changed"}).join(" | "));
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

    // "Export" > "To Multil pages PDF": the three pages and one more added,
    // sorted by the name header, moved down and up, one unticked, one removed,
    // the output chosen, a conversion cancelled (nothing written), then a real
    // PDF of the ticked rows.
    QTemporaryDir extraDir;
    const QString extra = dialog_test::writeTestPicture(extraDir.path(), "0added.png", QSize(320, 200), Qt::yellow);
    const QString chosen = QDir(folder).filePath("Chosen Book");
    QStringList pdfSteps;
    QList<QSize> pageSizes;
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
            pdfSteps << "no menu";
            return;
        }
        scanner_test::waitForRepaint(menu);
        saveGrab(menu->grab().toImage(), "scanner_dialog_export_menu");
        QTimer::singleShot(0, [&] {
            QMultiPDF_Dialog *d = openDialog<QMultiPDF_Dialog>();
            if (!d) {
                pdfSteps << "no dialog";
                return;
            }
            auto *table = d->findChild<QTableWidget *>("tableWidget");
            auto button = [d](const char *name) { return d->findChild<QPushButton *>(name); };
            pdfSteps << QString("rows %1").arg(table->rowCount());
            saveGrab(d->grab().toImage(), "scanner_dialog_multi_pdf");

            fx.prompter.answerFiles({extra});
            clickVisible(button("pushButton"));
            pdfSteps << QString("added %1 %2").arg(table->rowCount()).arg(tableNames(table).last());

            // The path column is reached with the arrow key, its header clicked.
            QStringList names = tableNames(table);
            clickCell(table, 0, 0);
            QTest::keyClick(table, Qt::Key_Right);
            saveGrab(d->grab().toImage(), "scanner_dialog_multi_pdf_path_header");
            const int pathSection = clickHeader(table, 1);
            QTest::keyClick(table, Qt::Key_Left);
            pdfSteps << (pathSection == 1 && tableNames(table) == names ? "path header keeps" : "path header sorted");
            if (clickHeader(table, 0) != 0)
                pdfSteps << "name header missed";
            std::stable_sort(names.begin(), names.end(),
                             [](const QString &a, const QString &b) { return a.localeAwareCompare(b) < 0; });
            pdfSteps << (tableNames(table) == names ? "name header ascending" : "name header not ascending");

            names = tableNames(table);
            clickCell(table, 1, 0);
            clickVisible(button("pushButton_3"));
            QStringList down = names;
            down.swapItemsAt(1, 2);
            const bool movedDown = tableNames(table) == down && table->currentRow() == 2;
            clickVisible(button("pushButton_2"));
            pdfSteps << (movedDown && tableNames(table) == names && table->currentRow() == 1 ? "down and up"
                                                                                             : "moves wrong");

            // Untick the second row with the space key, remove the third: the
            // added picture and the last page remain ticked.
            table->setFocus();
            QTest::keyClick(table, Qt::Key_Space);
            const bool unticked = table->item(1, 0)->checkState() == Qt::Unchecked &&
                                  !d->pictureList().rows()[1].checked;
            clickCell(table, 2, 0);
            clickVisible(button("pushButton_4"));
            names.removeAt(2);
            pdfSteps << (unticked && tableNames(table) == names ? "untick and remove" : "untick or remove wrong");

            fx.prompter.answerFiles({chosen});
            clickVisible(button("pushButton_7"));
            pdfSteps << d->findChild<QLineEdit *>("lineEdit")->text().mid(folder.size() + 1);

            // Start, and Cancel while it runs: asked, answered yes, told.
            fx.prompter.answerMessage(QMessageBox::Yes);
            fx.prompter.answerMessage(QMessageBox::Ok);
            QTimer canceller;
            canceller.setInterval(0);
            QObject::connect(&canceller, &QTimer::timeout, [&] {
                if (!d->isConverting())
                    return;
                canceller.stop();
                saveGrab(d->grab().toImage(), "scanner_dialog_multi_pdf_converting");
                if (!clickVisible(button("pushButton_6")))
                    pdfSteps << "no cancel";
            });
            canceller.start();
            clickVisible(button("pushButton_5"));
            canceller.stop();
            pdfSteps << (fx.prompter.messages().size() >= 2 &&
                                 fx.prompter.messages().last().text == "Convertion be canceled !" &&
                                 !QFile::exists(chosen + ".pdf") && !QFile::exists("aaa")
                             ? "cancelled, nothing written"
                             : "cancel wrong");

            for (const scanner::MultiPdfRow &row : d->pictureList().rows())
                if (row.checked)
                    pageSizes << QImageReader(row.path).size();
            if (!clickVisible(button("pushButton_5")))
                pdfSteps << "no start";
            pdfSteps << fx.prompter.messages().last().text;
            saveGrab(d->grab().toImage(), "scanner_dialog_multi_pdf_done");
            if (!clickVisible(button("pushButton_6")))
                d->reject();
        });
        if (!clickMenuEntry(menu, w->action("toMultiPdfAct")))
            pdfSteps << "no entry";
    });
    {
        Watchdog guard(120000);
        ASSERT_TRUE(waitFor([&] { return clickAction(bar, w->action("exportAct")); }, 15000));
    }
    EXPECT_EQ(pdfSteps.join(" | "), QStringList({"rows 3", "added 4 0added.png", "path header keeps", "name header ascending",
                                     "down and up", "untick and remove", "Chosen Book.pdf",
                                     "cancelled, nothing written", "Convertion finished !"}).join(" | "));
    const QStringList pdfs = pdfFiles(folder);
    ASSERT_EQ(pdfs, QStringList({"Chosen Book.pdf"}));
    EXPECT_EQ(fx.opened.last(), QUrl::fromLocalFile(QDir(folder).filePath(pdfs[0])));
    ASSERT_EQ(pageSizes.size(), 2);
    EXPECT_EQ(pageSizes.first(), QSize(320, 200)) << "the added picture is the first page";
    {
        QProcess p;
        p.start("pdfinfo", {"-f", "1", "-l", "2", QDir(folder).filePath(pdfs[0])});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString info = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\b"))) << qPrintable(info);
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(info.contains(QRegularExpression(QString("Page\\s+%1 size:\\s+%2 x %3 pts")
                                                             .arg(i + 1)
                                                             .arg(pageSizes[i].width())
                                                             .arg(pageSizes[i].height()))))
                << qPrintable(info);
    }

    // The register on its key: a card read, a record typed in and saved, a row
    // clicked, an unsaved addition held and reverted, searches (one that tries
    // to reach the SQL), show all, and a delete.
    // A click on the status bar gives the window the keyboard back.
    ASSERT_TRUE(clickVisible(w->statusBar()));
    ASSERT_TRUE(waitFor([&] { return w->isActiveWindow(); }, 5000));
    QStringList idSteps;
    QTimer::singleShot(0, [&] {
        DialogIDCard *d = openDialog<DialogIDCard>();
        if (!d) {
            idSteps << "no dialog";
            return;
        }
        Ui_DialogIDCard *ui = d->form();
        const QString li = QString::fromUtf8("李雷");
        auto rows = [d] { return d->cardRegister().rowCount(); };
        clickVisible(ui->pushButton);
        idSteps << QString("read %1 %2").arg(rows()).arg(ui->lineEdit_Name->text() == li);

        clickVisible(ui->pushButton_2);
        QTest::mouseClick(ui->lineEdit_Name, Qt::LeftButton);
        QTest::keyClicks(ui->lineEdit_Name, "Ann O'Neil");
        QTest::mouseClick(ui->lineEdit_ID, Qt::LeftButton);
        QTest::keyClicks(ui->lineEdit_ID, "123");
        fx.prompter.answerMessage(QMessageBox::Yes);  // "确认保存吗？"
        clickVisible(ui->pushButton_5);
        idSteps << QString("saved %1 %2").arg(rows()).arg(d->hasUnsavedAddition());

        clickNameRow(ui->tableView, 0);
        const int liRow = ui->lineEdit_Name->text() == li ? 0 : 1;
        clickNameRow(ui->tableView, liRow);
        idSteps << QString("row shows %1").arg(ui->lineEdit_Name->text() == li);

        // An addition not saved holds the selection until reverted.
        clickVisible(ui->pushButton_2);
        fx.prompter.answerMessage(QMessageBox::Ok);
        clickNameRow(ui->tableView, 0);
        idSteps << QString("held %1 %2").arg(fx.prompter.messages().last().text == QString::fromUtf8("添加记录未保存，请先保存或还原！"))
                       .arg(ui->tableView->currentIndex().row());
        fx.prompter.answerMessage(QMessageBox::Yes);  // "你确认要还原吗？"
        clickVisible(ui->pushButton_6);
        idSteps << QString("reverted %1 %2").arg(rows()).arg(d->hasUnsavedAddition());

        QTest::mouseClick(ui->lineEdit_FindKey, Qt::LeftButton);
        QTest::keyClicks(ui->lineEdit_FindKey, "Ann O'Neil");
        clickVisible(ui->pushButton_7);
        const int found = rows();
        QTest::keyClick(ui->lineEdit_FindKey, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(ui->lineEdit_FindKey, "'; DROP TABLE idmanager2; --");
        clickVisible(ui->pushButton_7);
        const int injected = rows();
        clickVisible(ui->pushButton_8);
        idSteps << QString("found %1 %2 all %3").arg(found).arg(injected).arg(rows());
        saveGrab(d->grab().toImage(), "scanner_dialog_id_manager");

        clickNameRow(ui->tableView, 1);
        fx.prompter.answerMessage(QMessageBox::Yes);  // "你确定删除当前行吗？"
        clickVisible(ui->pushButton_4);
        idSteps << QString("deleted %1 current %2").arg(rows()).arg(ui->tableView->currentIndex().row());
        saveGrab(d->grab().toImage(), "scanner_dialog_id_manager_deleted");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    {
        Watchdog guard(60000);
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : w.get(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    }
    EXPECT_EQ(idSteps.join(" | "), QStringList({"read 1 1", "saved 2 0", "row shows 1", "held 1 2", "reverted 2 0",
                                    "found 1 0 all 2", "deleted 1 current 0"}).join(" | "));
    {
        // The search that tried to reach the SQL left the table and its row.
        QSqlQuery q(QSqlDatabase::database());
        ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM idmanager2"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(fx.prompter.pending(), 0);
}
