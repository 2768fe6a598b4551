// The main window's commands that hand pictures to other media: a PDF of the
// current picture, one PDF of the selected thumbnails, printing with a
// preview, mail through the mail client, and the fax web page.
#include "pictor/MainWindow.h"

#include "presenter/OutputPrompts.h"
#include "presenter/PictorLog.h"
#include "pictor/DiagramScene.h"
#include "presenter/OutputRules.h"
#include "presenter/PrintPainting.h"
#include "presenter/SelectedPdf.h"
#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"
#include "imaging/PictureWriter.h"

#include <imaging/PdfExport.h>

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

#include <sys/stat.h>

namespace {

class PrinterHolder : public QObject {
public:
    explicit PrinterHolder(QObject *parent) : QObject(parent), printer(QPrinter::HighResolution)
    {
        setObjectName(QStringLiteral("outputPrinter"));
    }
    QPrinter printer;
};

// Identity of a file: a complete write (temporary file renamed over the
// target) always gives a new one.
struct FileStamp {
    bool exists = false;
    ino_t inode = 0;
    timespec modified{};

    static FileStamp of(const QString &path)
    {
        FileStamp stamp;
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
            stamp.exists = true;
            stamp.inode = st.st_ino;
            stamp.modified = st.st_mtim;
        }
        return stamp;
    }
    bool rewrittenSince(const FileStamp &before) const
    {
        if (!exists)
            return false;
        return !before.exists || inode != before.inode || modified.tv_sec != before.modified.tv_sec ||
               modified.tv_nsec != before.modified.tv_nsec;
    }
};

QPixmap currentPicture(const MainWindow &w)
{
    return w.commandPicture();
}

QString askPdfName(MainWindow &w)
{
    return presenter::outputPrompter(w).getSaveFileName(&w, QCoreApplication::translate("MainWindow", "Convert to PDF"),
                                                     w.workFolder,
                                                     QCoreApplication::translate("MainWindow", "PDF files (*.pdf)"));
}

}  // namespace

QPrinter *MainWindow::printer()
{
    auto *holder = static_cast<PrinterHolder *>(
        findChild<QObject *>(QStringLiteral("outputPrinter"), Qt::FindDirectChildrenOnly));
    if (!holder)
        holder = new PrinterHolder(this);
    return &holder->printer;
}

void MainWindow::act_ToPDF()
{
    const QString answer = askPdfName(*this);
    if (answer.isEmpty())
        return;
    const QString name = presenter::toPdfName(answer);
    if (currentFilePath.isEmpty())
        return;
    QPixmap picture = currentPicture(*this);
    const FileStamp before = FileStamp::of(name);
    SaveImageToPDF(&picture, name);
    // The PDF writer shows its own failures; only a new file is opened.
    if (FileStamp::of(name).rewrittenSince(before))
        QDesktopServices::openUrl(QUrl::fromLocalFile(name));
}

void MainWindow::act_SelectedToPDF()
{
    if (!imageListDock || imageListDock->SelectedCount() == 0)
        return;
    const QString answer = askPdfName(*this);
    if (answer.isEmpty())
        return;
    QStringList paths;
    for (ImageThumbnail *t : imageListDock->thumbnails) {
        if (t && t->IsSelected())
            paths << t->GetFilePath();
    }
    QDir().mkpath(tempFolder);
    const QString name = presenter::selectedPdfName(answer);
    const presenter::SelectedPdfResult result = presenter::writeSelectedPdf(paths, name, tempFolder.isEmpty() ? QDir::tempPath() : tempFolder);
    if (!result.skipped.isEmpty()) {
        QStringList names;
        for (int i = 0; i < result.skipped.size(); ++i)
            names << QDir::toNativeSeparators(result.skipped.at(i)) + QStringLiteral(": ") + result.reasons.value(i);
        presenter::outputWarning(*this, tr("These pictures could not be added to the PDF file:") +
                                         QStringLiteral("\n") + names.join(QLatin1Char('\n')));
    }
    if (result.pages == 0)
        return;
    if (!result.written) {
        presenter::outputWarning(*this, presenter::fileNotWrittenText(name));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(name));
}

void MainWindow::act_Print()
{
    const QPixmap picture = currentPicture(*this);
    QPrinter *device = printer();
    device->setPageOrientation(presenter::printsPortrait(picture.size()) ? QPageLayout::Portrait
                                                                      : QPageLayout::Landscape);
    QPrintPreviewDialog dialog(device, this);
    dialog.setObjectName(QStringLiteral("printPreviewDialog"));
    dialog.setWindowTitle(tr("Print preview") + QStringLiteral(": ") + currentFileName);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, &MainWindow::PrintPreview);
    // Wide enough for its whole bar: at its own size the bar hides "Print"
    // behind an overflow arrow on a small screen.
    int barWidth = 0;
    for (const QToolBar *bar : dialog.findChildren<QToolBar *>())
        barWidth = std::max(barWidth, bar->sizeHint().width());
    const QRect room = availableScreenGeometry();
    const QSize wanted(std::max(dialog.sizeHint().width(), barWidth + 40), std::max(dialog.sizeHint().height(), 600));
    dialog.resize(wanted.boundedTo(room.size() * 9 / 10));
    dialog.exec();
}

void MainWindow::PrintPreview(QPrinter *target)
{
    if (!target)
        return;
    presenter::paintCentredOnPage(target, currentPicture(*this).toImage());
}

void MainWindow::act_Sendmail()
{
    const bool modified = saveAct && saveAct->isEnabled();
    const QString attachment = presenter::mailAttachmentPath(modified, tempFolder, currentFileName, currentFilePath);
    if (modified && !attachment.isEmpty()) {
        // The edited picture, not the file on disk.
        QDir().mkpath(tempFolder);
        if (!picturefile::writePicture(attachment, currentPicture(*this).toImage())) {
            presenter::outputWarning(*this, presenter::fileNotWrittenText(attachment));
            return;
        }
    }
    // The hand-off starts the desktop's mail tool: without it nothing would happen.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty()) {
        presenter::outputWarning(*this, tr("The mail could not be handed to a mail program: xdg-email was not found."));
        return;
    }
    // xdg-email without a mail program set up only complains on the console:
    // the user is told.
    QPointer<MainWindow> self(this);
    mail::handOffMail(QStringLiteral(" "), QStringLiteral(" "),
                      attachment.isEmpty() ? QStringList() : QStringList{attachment}, QStringList(),
                      [self](bool handedOver, const QString &output) {
                          if (handedOver || !self)
                              return;
                          qCDebug(lcPictor) << "act_Sendmail:" << output;
                          presenter::outputWarning(
                              *self, tr("No mail program took the picture. Set up a mail program on this "
                                        "computer, then try E-Mail again."));
                      });
}

void MainWindow::act_NexFax()
{
    const QString address = config.Info11.trimmed();
    // Only a web page: the settings file is plain text anyone may have edited.
    if (!presenter::isFaxAddress(address)) {
        presenter::outputWarning(*this, tr("The fax address is not a web address: ") + address);
        return;
    }
    QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

void MainWindow::QtSendEmail(void **, int, char *, char *, void **, int) {}
