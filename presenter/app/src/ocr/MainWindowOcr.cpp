// The main window's OCR command: the dialog, the engine roads (the default
// engine runs on a worker, the outside programs are started detached) and the
// names proposed from recognised text or a barcode.
#include "pictor/MainWindow.h"

#include "pictor/DiagramScene.h"
#include "presenter/BarcodeImage.h"
#include "presenter/ImageListWin.h"
#include "presenter/OcrDlg.h"
#include "presenter/OcrEngine.h"
#include "presenter/OcrHandOff.h"
#include "presenter/OcrLanguages.h"
#include "presenter/OcrTextName.h"
#include "presenter/PictureNaming.h"

#include <platform/ProcessLauncher.h>
#include <platform/Prompter.h>
#include <platform/RegistryStore.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QPushButton>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUrl>

// What the OCR dialog asks of the window, and the state of its runs.
class MainWindowOcr : public QObject, public presenter::OcrDlgHost {
public:
    explicit MainWindowOcr(MainWindow &window) : QObject(&window), w(window), runner(this) {}

    int ocrLanguageRow() const override { return w.config.Info21; }
    void setOcrLanguageRow(int row) override { w.config.Info21 = row; }
    void StartOCR_Thread() override { w.StartOCR_Thread(); }
    void Stop_OCR() override { w.Stop_OCR(); }

    platform::Prompter &prompter() { return presenter::prompterOf(w.services); }
    void warn(const QString &text)
    {
        prompter().warning(&w, QCoreApplication::translate("MainWindow", "Warnning"), text);
    }

    // Offers `name` for `picture` in the edit list's rename box, or says
    // that the picture is gone.
    void proposeName(const QString &picture, const QString &name)
    {
        const QString notRenamed = presenter::PictureNaming::propose(
            picture, name, [this](const QString &path, const QString &stem) {
                return w.imageListDock && w.imageListDock->RenameImage(path, stem);
            });
        if (!notRenamed.isEmpty())
            warn(notRenamed);
    }

    MainWindow &w;
    presenter::OcrRunner runner;
    enum class Road { Document, FileName } road = Road::Document;
    QString outBase;
    presenter::PictureNaming naming;  // the file the running "OCR as filename" names
};

void MainWindow::buildOcr()
{
    ocr = new MainWindowOcr(*this);
    ocrDialog = new presenter::OcrDlg(*ocr, presenter::OcrDlg::pictorLanguages(), this);
    ocrDialog->setObjectName(QStringLiteral("ocrDialog"));
    connect(this, &MainWindow::OCR_Finish, this, &MainWindow::OCR_Finished, Qt::QueuedConnection);
    connect(&ocr->runner, &presenter::OcrRunner::finished, this, [this] {
        const presenter::OcrEngine::Result result = ocr->runner.lastResult();
        if (ocr->road == MainWindowOcr::Road::FileName) {
            const QString textFile = QDir::toNativeSeparators(tempFolder + QStringLiteral("/temp.txt"));
            if (result != presenter::OcrEngine::Result::Done && result != presenter::OcrEngine::Result::Stopped)
                ocr->warn(ocr->runner.lastError());
            const bool ready = result == presenter::OcrEngine::Result::Done &&
                               presenter::waitForTextFile(textFile, 30, [] {
                                   QEventLoop loop;
                                   QTimer::singleShot(100, &loop, &QEventLoop::quit);
                                   loop.exec();
                               });
            const QString text = ready ? presenter::readFirstTextLine(textFile) : QString();
            ocrAsFileName = barcodeAsFileName = false;
            const QString picture = ocr->naming.end();
            if (ready)
                ocr->proposeName(picture, presenter::cleanFileNameText(text));
            return;
        }
        if (result == presenter::OcrEngine::Result::Stopped)
            return;
        if (result == presenter::OcrEngine::Result::Done) {
            // The result document: the text as RTF beside the picture.
            const QString txt = ocr->outBase + QStringLiteral(".txt");
            QFile f(txt);
            const QString text = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
            f.close();
            const QString rtf = ocr->outBase + QStringLiteral(".rtf");
            if (presenter::writeRtfText(text, rtf)) {
                QFile::remove(txt);
                QDesktopServices::openUrl(QUrl::fromLocalFile(rtf));
            }
        } else {
            ocr->warn(ocr->runner.lastError());
        }
        emit OCR_Finish();
    });
}

void MainWindow::act_Ocr()
{
    if (ocrDialog)
        ocrDialog->exec();
}

void MainWindow::renameAfterPicture(bool barcode)
{
    (barcode ? barcodeAsFileName : ocrAsFileName) = true;
    DoOCR();
}

QString MainWindow::namingPicture() const
{
    return ocr ? ocr->naming.picture() : QString();
}

void MainWindow::StartOCR_Thread()
{
    // The engine itself runs on the runner's worker; a run in progress is
    // never replaced.
    DoOCR();
}

void MainWindow::Stop_OCR()
{
    if (ocr)
        ocr->runner.stop();
}

void MainWindow::OCR_Finished()
{
    if (!ocrDialog || ocrDialog->isHidden())
        return;
    ocrDialog->closeButton->setEnabled(true);
    ocrDialog->FinishOCR(0);
    ocrDialog->close();
}

QString MainWindow::GetQR(QImage picture)
{
    return presenter::GetQR(picture);
}

void MainWindow::DoOCR()
{
    if (!ocr || !ocrDialog)
        return;
    const bool naming = ocrAsFileName || barcodeAsFileName;
    if (naming && ocr->naming.busy()) {
        // One naming at a time: the page file it reads is in use. The
        // running one goes on.
        ocrAsFileName = true;
        barcodeAsFileName = false;
        ocr->warn(presenter::PictureNaming::busyText(ocr->naming.picture()));
        return;
    }
    if (ocr->runner.isRunning()) {
        ocrAsFileName = barcodeAsFileName = false;
        return;
    }
    QDir().mkpath(tempFolder);
    const QString imagePath = QDir::toNativeSeparators(tempFolder + QStringLiteral("/tmp.tif"));
    // A camera picture has no resolution of its own; the engine reads it as
    // a page scanned at 300 dpi (at the screen's 72 or 96 a page of large
    // print reads as empty).
    QImage picture = commandPicture().toImage();
    constexpr int kDotsPerMeter300Dpi = 11811;
    picture.setDotsPerMeterX(kDotsPerMeter300Dpi);
    picture.setDotsPerMeterY(kDotsPerMeter300Dpi);
    presenter::saveOcrPicture(picture, QRectF(), imagePath);
    const QString outBase = QDir::toNativeSeparators(currentFilePath);

    if (naming) {
        // The request belongs to the picture shown now, whatever is shown
        // when its name arrives.
        const QString picture = currentFilePath;
        const QString code = presenter::ocrLanguageCode(config.Info21);
        const QString textBase = QDir::toNativeSeparators(tempFolder + QStringLiteral("/temp"));
        QFile::remove(textBase + QStringLiteral(".txt"));
        if (ocrAsFileName) {
            ocr->road = MainWindowOcr::Road::FileName;
            if (!ocr->naming.begin(picture) || !ocr->runner.start(code, imagePath, textBase)) {
                ocr->naming.end();
                ocrAsFileName = barcodeAsFileName = false;
            }
            return;
        }
        const QString text = presenter::cleanFileNameText(GetQR(QImage(imagePath)).trimmed());
        ocrAsFileName = barcodeAsFileName = false;
        ocr->proposeName(picture, text);
        return;
    }

    platform::RegistryStore ownStore;
    const platform::RegistryStore &registry = services.registry ? *services.registry : ownStore;
    switch (ocrDialog->checkedEngine()) {
    case presenter::OcrDlg::Engine::Office: {
        presenter::OcrEngine none;
        if (presenter::Do_OCR(ocrDialog->languageCode, imagePath, outBase, 0, none) == 1)
            ocr->warn(QStringLiteral("Please install 'Microsoft Office 2003' fully first!"));
        break;
    }
    case presenter::OcrDlg::Engine::Abbyy: {
        const QString program = presenter::outsideOcrProgram(registry, QStringLiteral("FineReader.exe"));
        if (program.isEmpty())
            ocr->warn(QStringLiteral("Please install 'ABBYY FineReader' first!"));
        else
            platform::ProcessLauncher::startDetached(program, {imagePath});
        break;
    }
    case presenter::OcrDlg::Engine::OmniPage: {
        const QString program = presenter::outsideOcrProgram(registry, QStringLiteral("OmniPage18.exe"));
        if (program.isEmpty())
            ocr->warn(QStringLiteral("Please install 'Nuaunce OmniPage 18' first!"));
        else
            platform::ProcessLauncher::startDetached(program, {outBase});
        break;
    }
    case presenter::OcrDlg::Engine::Default:
        ocr->road = MainWindowOcr::Road::Document;
        ocr->outBase = outBase;
        if (!ocr->runner.start(ocrDialog->languageCode, imagePath, outBase))
            emit OCR_Finish();
        break;
    case presenter::OcrDlg::Engine::None:
        break;
    }
}
