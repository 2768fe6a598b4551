// The window's picture writers, used by the page jobs, and the output
// commands: save, save as and convert, PDF, print, mail, fax, export, and the
// screen saved as a picture.
#include "scanner/MainWindow.h"

#include "scanner/CaptureControls.h"
#include "scanner/DiagramScene.h"
#include "scanner/ModeTables.h"
#include "scanner/OutputCommandRules.h"

#include "scanner_core/PageNaming.h"
#include "scanner_core/PageWriter.h"

#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"
#include "presenter/ThumbnailLanding.h"
#include "presenter/OutputPrompts.h"
#include "presenter/QShutterWin.h"
#include "presenter/OutputRules.h"
#include "presenter/PrintPainting.h"
#include "presenter/SelectedPdf.h"

#include "platform/Prompter.h"

#include <imaging/PdfExport.h>

#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QStandardPaths>
#include <QTime>
#include <QToolBar>
#include <QUrl>

// Checks run in order and the first that fails sets the text: no picture, then no folder, then
// whatever savePagePicture reports. The text is written through `error` without a null check, so
// callers must pass a real string. mkpath also succeeds when the folder already exists.
bool MainWindow::writePage(const QString &path, const QImage &picture, QString *error)
{
    if (picture.isNull())
        *error = tr("There is no picture.");
    else if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        *error = tr("The folder cannot be made.");
    else
        return scanner::savePagePicture(path, picture, config.Info4, error);
    return false;
}

// Tells the user about a failed write itself, so callers such as act_Save, saveAsCommand and
// saveToPicture just stop on false and show no second message.
bool MainWindow::SaveImage(const QString &path, const QImage &picture)
{
    QString error;
    if (writePage(path, picture, &error))
        return true;
    services_.prompter->warning(this, tr("Warnning"), scanner::pageNotSavedText(path, error));
    return false;
}

// Writes like SaveImage but also keeps the window in step when the written file is the current
// page. A failed write changes neither the scene nor the status bar.
bool MainWindow::saveProcessedPage(const QString &path, const QImage &picture)
{
    QString error;
    if (writePage(path, picture, &error)) {
        // The page the status bar tells of was cut or cleaned: its new size.
        if (!currentImagePath.isEmpty() && QFileInfo(path) == QFileInfo(currentImagePath)) {
            // Only the scan mode takes the processed pixels over. In the edit mode the scene's
            // picture may carry unsaved edits, which a write from elsewhere must not replace.
            if (scene && workMode == scanner::ScanMode)
                scene->picture = QPixmap::fromImage(picture);
            UpdateStatusbar();
        }
        return true;
    }
    services_.prompter->warning(this, tr("Warnning"), scanner::processedPageNotSavedText(path, error));
    return false;
}

// The null check comes first, so the PDF writer never gets an empty picture. Both kinds of failure
// meet in the single warning at the end.
bool MainWindow::SaveImageToPDF(const QImage &picture, const QString &pdfPath)
{
    QString error;
    // The system's temporary folder stands in when the program has no folder of its own set.
    const QString scratch = tempFolder.isEmpty() ? QDir::tempPath() : tempFolder;
    if (picture.isNull())
        error = tr("There is no picture.");
    else if (scanner::SaveImageToPDF(picture, pdfPath, scratch, config.Info4, &error))
        return true;
    services_.prompter->warning(this, tr("Warnning"), scanner::pageNotSavedText(pdfPath, error));
    return false;
}

// --- output commands -------------------------------------------------------

QImage MainWindow::renderedPicture()
{
    if (!scene || scene->picture.isNull())
        return QImage();
    // One scene unit becomes one pixel, whatever the view's zoom: a scene rectangle of 1600 by
    // 1200 gives a 1600 by 1200 picture.
    const QRectF area = scene->sceneRect();
    QImage picture(area.size().toSize(), QImage::Format_RGB32);
    // QImage is null when the area is empty or its memory cannot be had. Painting on it would give
    // nothing, so the null picture goes back and the writers report it.
    if (picture.isNull())
        return picture;
    // A new QImage holds undefined pixels; the fill gives white where no item or background is
    // painted.
    picture.fill(Qt::white);
    // The crop rectangle and the selection frames are not part of the page.
    DiagramItem *crop = scene->cropRectItem();
    // The earlier state is kept so that a rectangle that was hidden already does not appear after
    // the rendering.
    const bool cropShown = crop && crop->isVisible();
    if (cropShown)
        crop->hide();
    // The list must be taken before clearSelection, which would leave nothing to select again
    // afterwards.
    const QList<QGraphicsItem *> selected = scene->selectedItems();
    scene->clearSelection();
    {
        // The inner block ends the painter before the picture is used further; a QImage should not
        // be handed on while a painter is still active on it.
        QPainter painter(&picture);
        scene->render(&painter, QRectF(QPointF(0, 0), area.size()), area, Qt::IgnoreAspectRatio);
    }
    for (QGraphicsItem *item : selected)
        item->setSelected(true);
    if (cropShown)
        crop->show();
    return picture;
}

// The result says whether the caller may leave the page: true after a save, a discard or when
// there is nothing to save, false after a cancel or a failed write.
bool MainWindow::act_Save()
{
    QAction *save = action(QStringLiteral("saveAct"));
    // The enabled state of the save action serves as the "modified" mark; AutoProcess sets it
    // after changing the shown picture. Outside the edit mode no question is asked.
    if (currentImagePath.isEmpty() || workMode != scanner::EditMode || !save || !save->isEnabled())
        return true;
    const QMessageBox::StandardButton answer = services_.prompter->question(
        this, tr("Warnning"),
        tr("Image was modified! Save the image? ") + QStringLiteral(" \n' ") + currentImageName + QStringLiteral(" '"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Discard)
        return true;
    // Whatever is neither Save nor Discard counts as Cancel, so an unexpected answer keeps the
    // edits.
    if (answer != QMessageBox::Save)
        return false;
    // A failed write is shown; the edits stay for another try.
    if (!SaveImage(currentImagePath, renderedPicture()))
        return false;
    // The thumbnail and the shown page are refreshed only after the write succeeded, as they now
    // have to match the file with the annotations drawn into it.
    if (imageList)
        imageList->ReloadCurrentThumbnail();
    DisplayImage(currentImagePath);
    UpdateStatusbar();
    return true;
}

// Shared by "Save As" and "Convert to other format", which differ only in the dialog's caption.
// The file type comes from the filter the user picked, and the current page's own file is left
// alone unless that name is chosen.
void MainWindow::saveAsCommand(const QString &caption)
{
    const QStringList filters = presenter::saveAsFilters();
    // The current name's type, in lower case, picks the first filter.
    QString selected = filters.value(presenter::preselectedFilterIndex(currentImageName.toLower()));
    // `selected` goes in as the preselected filter and comes back as the one the user chose.
    const QString chosen = services_.prompter->getSaveFileName(this, caption, currentFolder,
                                                               presenter::saveAsFilterText(), &selected);
    if (chosen.isEmpty())
        return;
    // The dialog hands back the filter as it showed it, blanks simplified.
    const int index = presenter::chosenFilterIndex(filters, selected);
    // A negative index means that the returned text matched no filter; the first one then decides
    // the extension.
    const QString filter = index >= 0 ? filters[index] : filters.first();
    // The completed name is used both for the write and for opening the result, so the two cannot
    // point at different files.
    const QString name = presenter::withExtension(chosen, presenter::filterExtension(filter));
    if (!SaveImage(name, renderedPicture()))
        return;
    if (services_.opener)
        services_.opener->openUrl(QUrl::fromLocalFile(name));
}

void MainWindow::act_SaveAs()
{
    saveAsCommand(tr("Save As"));
}

void MainWindow::act_ConvertTo()
{
    saveAsCommand(tr("Convert to other format"));
}

void MainWindow::act_ToPDF()
{
    const QString chosen =
        services_.prompter->getSaveFileName(this, tr("Convert to PDF"), currentFolder, tr("PDF files (*.pdf)"));
    if (chosen.isEmpty())
        return;
    // ".pdf" in any case counts, as for the multi-page PDF.
    const QString name = presenter::selectedPdfName(chosen);
    if (currentImagePath.isEmpty())
        return;
    // SaveImageToPDF has already warned when it returns false, so nothing is opened and nothing
    // more is said.
    if (!SaveImageToPDF(renderedPicture(), name))
        return;
    if (services_.opener)
        services_.opener->openUrl(QUrl::fromLocalFile(name));
}

// The orientation follows the scene's picture alone, annotations aside. Without a scene an invalid
// size is passed and printsPortrait decides.
void MainWindow::preparePrinter(QPrinter *target)
{
    const QSize size = scene ? scene->picture.size() : QSize();
    target->setPageOrientation(presenter::printsPortrait(size) ? QPageLayout::Portrait : QPageLayout::Landscape);
}

void MainWindow::act_Print()
{
    // The printer is made once and kept, so settings chosen in one print are still there for the
    // next. The orientation is set anew each time, because the page may have changed.
    if (!printer)
        printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    preparePrinter(printer.get());
    QPrintPreviewDialog dialog(printer.get(), this);
    dialog.setObjectName(QStringLiteral("printPreviewDialog"));
    dialog.setWindowTitle(tr("Print preview") + QStringLiteral(": ") + currentImageName);
    // The dialog asks for the page again whenever its layout changes and once more for the real
    // print, so PrintPreview must be able to run repeatedly. It renders the scene afresh each
    // time.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, &MainWindow::PrintPreview);
    dialog.exec();
}

void MainWindow::PrintPreview(QPrinter *target)
{
    if (!target)
        return;
    presenter::paintCentredOnPage(target, renderedPicture());
}

void MainWindow::act_Sendmail()
{
    QAction *save = action(QStringLiteral("saveAct"));
    const bool modified = save && save->isEnabled();
    // The same `modified` flag picks the path here and decides below whether a file has to be
    // written to it. An unmodified page is attached without writing anything.
    const QString attachment =
        presenter::mailAttachmentPath(modified, tempFolder, currentImageName, currentImagePath);
    if (modified && !attachment.isEmpty()) {
        // The edited page as it is, without its annotations.
        QString error;
        const QImage page = scene ? scene->picture.toImage() : QImage();
        // The folder is made first; when that fails the write is not tried and both cases give the
        // same warning.
        if (!QDir().mkpath(tempFolder) || !scanner::savePagePicture(attachment, page, config.Info4, &error)) {
            services_.prompter->warning(this, tr("Warnning"), presenter::fileNotWrittenText(attachment));
            return;
        }
    }
    // Looked for beforehand so that a missing tool gets its own message, apart from the one for a
    // mail program that is not set up.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty()) {
        services_.prompter->warning(this, tr("Warnning"),
                                    tr("The mail could not be handed to a mail program: xdg-email was not found."));
        return;
    }
    // xdg-email without a mail program set up only complains on the console,
    // and one that cannot start says nothing: the user is told either way.
    const QStringList files = attachment.isEmpty() ? QStringList() : QStringList{attachment};
    // The answer can arrive after the window was closed. The QPointer turns null then, and the
    // callback leaves before it touches the prompter.
    QPointer<MainWindow> self(this);
    mail::handOffMail(QString(), QString(), files, {}, [self](bool handedOver, const QString &output) {
        if (handedOver || !self)
            return;
        qWarning().noquote() << "act_Sendmail:" << output;
        self->services_.prompter->warning(self, tr("Warnning"),
                                          tr("No mail program took the picture. Set up a mail program on this "
                                             "computer, then try E-Mail again."));
    });
}

void MainWindow::act_NexFax()
{
    const QString address = config.Info11.trimmed();
    // Only a web page: the settings file is plain text anyone may have edited.
    if (!presenter::isFaxAddress(address)) {
        services_.prompter->warning(this, tr("Warnning"), tr("The fax address is not a web address: ") + address);
        return;
    }
    // Strict parsing makes a malformed address an invalid URL instead of having Qt repair it into
    // another one. A missing opener counts as a failure to open and gives the same warning.
    if (!services_.opener || !services_.opener->openUrl(QUrl(address, QUrl::StrictMode)))
        services_.prompter->warning(this, tr("Warnning"), tr("The fax page could not be opened: ") + address);
}

// The menu shows the window's own actions, so their enabled state and handlers are shared with the
// other places they appear in. It does not own them: deleting the menu leaves them alive. Names
// without an action are skipped, and the caller disposes of the menu.
QMenu *MainWindow::exportMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("exportMenu"));
    for (const char *name : {"toPdfAct", "toMultiPdfAct", "ocrAct", "formatConvertAct", "faxToAct", "emailAct"})
        if (QAction *a = action(QLatin1String(name)))
            menu->addAction(a);
    return menu;
}

void MainWindow::act_Export()
{
    QMenu *menu = exportMenu();
    // widgetForAction gives null when the action is not on the toolbar; the menu then opens at the
    // mouse pointer instead of below the button.
    QWidget *button = mainToolBar ? mainToolBar->widgetForAction(action(QStringLiteral("exportAct"))) : nullptr;
    const QPoint at = button ? button->mapToGlobal(button->rect().bottomLeft()) : QCursor::pos();
    menu->exec(at);
    // The window is the menu's parent, so without this each export would leave another menu behind
    // until the window closes.
    menu->deleteLater();
}

// --- the screen as a picture ---------------------------------------------

void MainWindow::saveScreenToPicture()
{
    saveToPicture(scanner::sceneCapturePath(currentFolder, QTime::currentTime()));
}

void MainWindow::saveToPicture(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    QScreen *screen = QGuiApplication::primaryScreen();
    // Window 0 stands for the whole screen. Having no screen and a failed grab both end as a null
    // picture and share one warning.
    const QImage picture = screen ? screen->grabWindow(0).toImage() : QImage();
    if (picture.isNull()) {
        services_.prompter->warning(this, tr("Warnning"), tr("The screen could not be read."));
        return;
    }
    // The file first (complete or not at all): the list shows only what
    // was written.
    if (!SaveImage(fileName, picture))
        return;
    // The list gets a changeable copy, while the animation below still needs the grabbed picture
    // as it was.
    QImage listed = picture;
    ImageThumbnail *thumbnail = imageList ? imageList->ScanedImageRefreshToList(fileName, &listed) : nullptr;
    if (!thumbnail)
        return;
    // `land` finishes the thumbnail's arrival. It runs at once when the list is not visible, as
    // there is no place to fly to; otherwise it is handed to the animation.
    const std::function<void()> land = presenter::thumbnailLanding(thumbnail);
    QGraphicsView *listView = imageList->view;
    if (!listView || !listView->isVisible()) {
        land();
        return;
    }
    // From the whole screen to the thumbnail, 10 pixels right and down.
    const QRect end = listView->mapFromScene(thumbnail->sceneBoundingRect())
                          .boundingRect()
                          .translated(listView->mapToGlobal(QPoint(0, 0)) + QPoint(10, 10));
    // Made at the first visible capture and then reused, so the capture actions are looked up just
    // once. Names without an action are left out.
    if (!shutterWin) {
        shutterWin = new presenter::QShutterWin(this);
        shutterWin->setObjectName(QStringLiteral("shutterWin"));
        QList<QAction *> busy;
        for (const char *name : {"colorScanAct", "grayScanAct", "bwScanAct", "negatScanAct", "startRecordAct",
                                 "twoSidedAct", "camera2Act"})
            if (QAction *a = action(QLatin1String(name)))
                busy << a;
        shutterWin->setCaptureActions(busy);
    }
    // `screen` cannot be null here: without a screen the picture would be null and the method
    // would have returned above.
    shutterWin->startAnimation(land, picture, screen->geometry(), end, 200, 50);
}
