/*
 * Carries out recognition for the window along three roads: a worker thread that writes a
 * document, a chosen engine, and the naming of a picture. The constructor makes one of two
 * dialogs, and that choice decides which road StartOCR_Thread takes. Thread and engine runs report
 * back through signals: ocr_end, engineFinished and namingEngineFinished collect the results.
 * Errors go through OCR_Error to the window's message hook, and OCR_Finish puts an open dialog
 * back to idle and closes it. The roads share the temp folder, and each asynchronous one remembers
 * its picture or output path at the start, so the page shown later does not matter.
 */
#include "ocr/OcrHandOff.h"

#include "presenter/BarcodeImage.h"
#include "presenter/OcrTextName.h"
#include "scanner/OcrDlg.h"
#include "scanner_ocrdoc/OcrHandOffRules.h"
#include "scanner_ocrdoc/qdocxproc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace scanner {

namespace {
// Pairs each language code with its translated name. A free function has no tr() of its own, so
// the dialog's context is named explicitly.
QList<QPair<QString, QString>> handOffLanguageRows()
{
    QList<QPair<QString, QString>> rows;
    for (int r = 0; r < scannerOcrLanguageCount(); ++r)
        rows.append({scannerOcrLanguageCode(r), QCoreApplication::translate("scanner::OcrDlg",
                                                                          scannerOcrLanguageName(r).toLatin1().constData())});
    return rows;
}
}  // namespace

OcrHandOff::OcrHandOff(QWidget *window, OcrWindowHooks hooks, bool engineChoice)
    : QObject(window), window_(window), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("ocrHandOff"));
    if (engineChoice)
        engineDlg = new presenter::OcrDlg(*this, handOffLanguageRows(), window, true);
    else
        ocrDlg = new OcrDlg(*this, window);
    // Sender and receiver are the same object, so an emission from its own thread runs the slot at
    // once: a message emitted before OCR_Finish is handled before the dialog closes.
    connect(this, &OcrHandOff::OCR_Error, this, &OcrHandOff::OCR_Errored);
    connect(this, &OcrHandOff::OCR_Finish, this, &OcrHandOff::OCR_Finished);
    connect(&namingWait_, &TextFileWait::ready, this, &OcrHandOff::namingTextReady);
    connect(&namingWait_, &TextFileWait::gaveUp, this, &OcrHandOff::namingGaveUp);
    namingDeadline_.setSingleShot(true);
    connect(&namingDeadline_, &QTimer::timeout, this, &OcrHandOff::namingEngineTooSlow);
}

OcrHandOff::~OcrHandOff()
{
    // A QThread must not be destroyed while it runs, so the run is asked to stop and waited for
    // before it is deleted.
    if (ocrThread) {
        ocrThread->stop();
        ocrThread->wait();
        delete ocrThread;
    }
    namingWait_.cancel();
    if (namingRunner_) namingRunner_->stop();
    if (engineRunner_) engineRunner_->stop();
    // Last, after the thread has ended and the wait and the runners have been told to stop.
    removeOcrWorkFiles(hooks_.tempFolder);
}

presenter::OcrRunner *OcrHandOff::runnerFor(std::unique_ptr<presenter::OcrRunner> &runner, QString &runnerProgram,
                                            const QString &program, void (OcrHandOff::*done)())
{
    // A running runner is returned even if the configured program has changed, since replacing it
    // would destroy it in mid-run. After that run, the next call with the new program builds a new
    // one.
    if (runner && (runner->isRunning() || runnerProgram == program))
        return runner.get();
    runner = std::make_unique<presenter::OcrRunner>(nullptr, program);
    runnerProgram = program;
    // Connected only on creation, so a reused runner does not call its slot twice.
    connect(runner.get(), &presenter::OcrRunner::finished, this, done);
    return runner.get();
}

int OcrHandOff::ocrLanguageRow() const { return hooks_.languageRow(); }

void OcrHandOff::setOcrLanguageRow(int row)
{
    hooks_.storeLanguageRow(row);
}

void OcrHandOff::setLanguageRow(int row)
{
    if (ocrDlg) ocrDlg->setLanguageRow(row);
}

void OcrHandOff::act_Ocr()
{
    if (ocrDlg) ocrDlg->exec();
    else if (engineDlg) engineDlg->exec();
}

void OcrHandOff::StartOCR_Thread()
{
    if (engineDlg) {
        startEngineChoice();
        return;
    }
    // The previous run's object is kept after its end and is released here, or in the destructor.
    if (ocrThread) {
        ocrThread->stop();
        ocrThread->wait();
        delete ocrThread;
    }
    const QString image = hooks_.tempFolder + QStringLiteral("/tmp132fwet3.jpg");
    // Holds the picture's path at first; below it becomes the document's path, derived from the
    // picture and the output type.
    ocrOutputPath = hooks_.currentImagePath();
    if (ocrOutputPath.isEmpty() || !presenter::saveOcrPicture(hooks_.picture(), hooks_.cropArea(), image)) {
        emit OCR_Error(tr("There is no page to recognise."));
        // The dialog is already in its busy layout when this is called, so a failed start must
        // also emit OCR_Finish to release it.
        emit OCR_Finish();
        return;
    }
    const int type = ocrDlg->outputType();
    ocrOutputPath = scanner::ocrOutputPath(ocrOutputPath, type);
    auto *run = new qdocxproc(image, QCoreApplication::applicationDirPath(), ocrOutputPath, hooks_.programs().tools,
                              hooks_.tempFolder);
    run->setOcrLanguage(0, ocrDlg->languageCode);
    run->setOutputType(type);
    // Queued, so that ocr_end runs in this object's thread and not in the worker.
    connect(run, &qdocxproc::freeself, this, &OcrHandOff::ocr_end, Qt::QueuedConnection);
    // The worker waits until the message hook has returned. This connection type needs the signal
    // to come from another thread; emitted from this one it would deadlock.
    connect(
        run, &qdocxproc::warning, this,
        [this](const QString &title, const QString &text) { hooks_.message(title, text); },
        Qt::BlockingQueuedConnection);
    // Set before the start, so that Stop_OCR and the check in ocr_end already know the run.
    ocrThread = run;
    run->start(QThread::InheritPriority);
}

// Only asks for a stop and does not wait; the end is handled when the run or the runner reports
// back.
void OcrHandOff::Stop_OCR()
{
    if (ocrThread) ocrThread->stop();
    if (engineDlg && engineRunner_) engineRunner_->stop();
}

void OcrHandOff::ocr_end(qdocxproc *run)
{
    // A queued signal can arrive from a run that has since been replaced. Only the pointers are
    // compared, so a deleted run is not touched.
    if (!run || run != ocrThread) return;
    // The thread may still be returning when its signal is handled; its results are read after it
    // has ended.
    run->wait();
    // Both are required: the run's own report and the file on disk.
    const bool written = run->written() && QFileInfo::exists(ocrOutputPath);
    if (!run->stopped()) {
        if (written)
            hooks_.openDocument(ocrOutputPath);
        else
            emit OCR_Error(tr("The document was not written: %1").arg(run->errorText()));
    }
    removeOcrWorkFiles(hooks_.tempFolder);
    // A stopped run's dialog went back to its idle layout at "Stop" and stays open.
    if (ocrDlg && !ocrDlg->isHidden() && !run->stopped()) {
        // Ends the dialog's running state first, so that FinishOCR does not call Stop_OCR for a
        // run that is already over.
        ocrDlg->closeButton->setEnabled(true);
        ocrDlg->FinishOCR(0);
        ocrDlg->close();
    }
    emit runEnded(written);
}

// The flag tells DoOCR which kind of naming is wanted; BCR_to_filename uses the other flag in the
// same way.
void OcrHandOff::OCR_to_filename()
{
    ocrToFileName = true;
    DoOCR();
}

void OcrHandOff::BCR_to_filename()
{
    barcodeToFileName = true;
    DoOCR();
}

void OcrHandOff::DoOCR()
{
    const QString image = hooks_.tempFolder + QStringLiteral("/tmp.tif");
    // Without a naming request this is the start of the engine choice.
    if (!ocrToFileName && !barcodeToFileName) {
        startEngineChoice();
        return;
    }
    // Both flags are cleared before any early return, so a refused request does not carry over to
    // the next call. If both were set, text recognition would win.
    const bool recognise = ocrToFileName;
    ocrToFileName = barcodeToFileName = false;
    // One naming at a time; a request while one runs is told so (the page
    // file it would read is in use).
    if (namingBusy()) {
        emit OCR_Error(presenter::PictureNaming::busyText(naming_.picture()));
        return;
    }
    // The request belongs to the picture shown now, whatever is shown later.
    const QString picture = hooks_.currentImagePath();
    if (picture.isEmpty() || !presenter::saveOcrPicture(hooks_.picture(), hooks_.cropArea(), image)) {
        emit OCR_Error(tr("There is no page to recognise."));
        return;
    }
    if (recognise) {
        const QString base = hooks_.tempFolder + QStringLiteral("/temp");
        // Removes the text of an earlier request, which the wait could otherwise take for the new
        // result.
        QFile::remove(base + QStringLiteral(".txt"));
        presenter::OcrRunner *runner =
            runnerFor(namingRunner_, namingProgram_, hooks_.programs().tools.tesseract, &OcrHandOff::namingEngineFinished);
        // The engine runs as a child, for a bounded time; once it has
        // returned its text is awaited for at most 30 rounds of 100 ms.
        if (runner->start(scannerOcrLanguageCode(hooks_.languageRow()), image, base)) {
            // Only a started engine makes the request current; namingTextReady gets the picture
            // back from naming_.
            naming_.begin(picture);
            // The default limit of 300000 ms is five minutes.
            namingDeadline_.start(namingLimitMs_);
        }
        return;
    }
    // The bar code is read within this call, so neither the runner nor naming_ is involved.
    proposeName(picture, safeNameFromText(presenter::GetQR(QImage(image))));
}

bool OcrHandOff::namingBusy() const
{
    // A request has two phases, the engine's run and then the wait for its text file; either one
    // blocks a new request.
    return namingWait_.isWaiting() || (namingRunner_ && namingRunner_->isRunning());
}

void OcrHandOff::proposeName(const QString &picture, const QString &name)
{
    // An empty result means that there is nothing to report; otherwise it is the text for the
    // user.
    const QString notRenamed = presenter::PictureNaming::propose(picture, name, hooks_.renamePicture);
    if (!notRenamed.isEmpty())
        emit OCR_Error(notRenamed);
}

void OcrHandOff::namingEngineFinished()
{
    // Ignores a signal from a runner that has since been replaced.
    if (sender() != namingRunner_.get()) return;
    // Must be read before stop(), which makes the timer inactive. A single-shot timer that has
    // fired is inactive too, so false means that namingEngineTooSlow has already reported the
    // failure.
    const bool inTime = namingDeadline_.isActive();
    namingDeadline_.stop();
    const presenter::OcrEngine::Result result = namingRunner_->lastResult();
    if (result == presenter::OcrEngine::Result::Done) {
        // 30 rounds of 100 ms give the file about 3 seconds to become ready.
        namingWait_.start(hooks_.tempFolder + QStringLiteral("/temp.txt"), 30, 100);
        return;
    }
    naming_.end();
    // A run ended by its time limit has been reported already.
    if (result != presenter::OcrEngine::Result::Stopped && inTime)
        emit OCR_Error(namingRunner_->lastError());
}

void OcrHandOff::namingEngineTooSlow()
{
    // The engine may have ended just before the timeout was handled; then there is nothing to stop
    // or report.
    if (!namingRunner_ || !namingRunner_->isRunning()) return;
    namingRunner_->stop();
    emit OCR_Error(tr("Recognising the text took too long and was ended, so no file name is proposed."));
}

void OcrHandOff::namingTextReady(const QString &path)
{
    const QString line = presenter::readFirstTextLine(path);
    QFile::remove(path);
    // end() closes the request and returns the picture it was made for, which may no longer be the
    // one shown.
    const QString picture = naming_.end();
    const QString name = safeNameFromText(line);
    // A name of blanks only counts as no recognised text.
    if (name.trimmed().isEmpty()) {
        noNameProposed();
        return;
    }
    proposeName(picture, name);
}

void OcrHandOff::namingGaveUp()
{
    // Removes whatever the engine may have left, so no later request finds it.
    QFile::remove(namingWait_.path());
    naming_.end();
    noNameProposed();
}

void OcrHandOff::noNameProposed()
{
    emit OCR_Error(tr("No text was recognised on the page, so no file name is proposed."));
}

void OcrHandOff::engineFinished()
{
    if (sender() != engineRunner_.get()) return;
    // The default engine's text becomes a real RTF document beside the picture.
    const QString txt = enginePicture_ + QStringLiteral(".txt");
    // The suffix is added to the whole file name: page.jpg gives page.jpg.txt and page.jpg.rtf.
    const QString rtf = enginePicture_ + QStringLiteral(".rtf");
    const presenter::OcrEngine::Result result = engineRunner_->lastResult();
    if (result == presenter::OcrEngine::Result::Done) {
        QFile f(txt);
        const QString text = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        f.close();
        if (presenter::writeRtfText(text, rtf)) {
            // The text file goes only once the RTF is written, so a failed write leaves the
            // recognised text on disk.
            QFile::remove(txt);
            hooks_.openDocument(rtf);
        } else {
            emit OCR_Error(tr("%1 cannot be written.").arg(rtf));
        }
    } else if (result == presenter::OcrEngine::Result::Stopped) {
        return;  // "Stop" brought the dialog back to its choices; it stays open
    } else {
        emit OCR_Error(engineRunner_->lastError());
    }
    emit OCR_Finish();
}

void OcrHandOff::startEngineChoice()
{
    // DoOCR can also lead here when the object was built with the other dialog; then there is no
    // engine to choose.
    if (!engineDlg) return;
    const QString picture = hooks_.currentImagePath();
    const QString image = hooks_.tempFolder + QStringLiteral("/tmp.tif");
    const OcrPrograms programs = hooks_.programs();
    switch (engineDlg->checkedEngine()) {
    case presenter::OcrDlg::Engine::Office:
        emit OCR_Error(tr("Please install 'Microsoft Office 2003' fully first!"));
        return;
    case presenter::OcrDlg::Engine::Abbyy:
    case presenter::OcrDlg::Engine::OmniPage: {
        const bool abbyy = engineDlg->checkedEngine() == presenter::OcrDlg::Engine::Abbyy;
        const QString program = abbyy ? programs.fineReader : programs.omniPage;
        if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
            emit OCR_Error(abbyy ? tr("Please install 'ABBYY FineReader' first!")
                                 : tr("Please install 'Nuaunce OmniPage 18' first!"));
            return;
        }
        // FineReader gets the saved page image, which takes the crop area into account, while
        // OmniPage gets the picture file itself. Each therefore has its own test for a missing
        // page.
        if (abbyy && !presenter::saveOcrPicture(hooks_.picture(), hooks_.cropArea(), image)) {
            emit OCR_Error(tr("There is no page to recognise."));
            return;
        }
        if (!abbyy && picture.isEmpty()) {
            emit OCR_Error(tr("There is no page to recognise."));
            return;
        }
        if (!hooks_.startDetached(program, {QDir::toNativeSeparators(abbyy ? image : picture)}))
            emit OCR_Error(tr("%1 could not be started.").arg(program));
        return;
    }
    default:
        break;
    }
    if (picture.isEmpty() || !presenter::saveOcrPicture(hooks_.picture(), hooks_.cropArea(), image)) {
        emit OCR_Error(tr("There is no page to recognise."));
        emit OCR_Finish();
        return;
    }
    // Remembered for engineFinished, because another picture may be shown by the time the engine
    // ends.
    enginePicture_ = picture;
    presenter::OcrRunner *runner =
        runnerFor(engineRunner_, engineProgram_, programs.tools.tesseract, &OcrHandOff::engineFinished);
    // The dialog's language code comes first, and the stored row serves when it is empty. If the
    // runner does not start, OCR_Finish is emitted here to release the dialog.
    if (!runner->start(engineDlg->languageCode.isEmpty() ? scannerOcrLanguageCode(hooks_.languageRow())
                                                         : engineDlg->languageCode,
                       image, picture))
        emit OCR_Finish();
}

void OcrHandOff::OCR_Finished()
{
    if (ocrDlg && !ocrDlg->isHidden()) {
        // As in ocr_end, the button is enabled first so that FinishOCR does not ask for another
        // stop. A hidden dialog is left alone.
        ocrDlg->closeButton->setEnabled(true);
        ocrDlg->FinishOCR(0);
        ocrDlg->close();
    }
    if (engineDlg && !engineDlg->isHidden()) {
        engineDlg->closeButton->setEnabled(true);
        engineDlg->FinishOCR(0);
        engineDlg->close();
    }
}

void OcrHandOff::OCR_Errored(const QString &text)
{
    hooks_.message(tr("Warnning"), text);
}

}  // namespace scanner
