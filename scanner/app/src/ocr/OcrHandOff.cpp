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
#include <QProcess>
#include <QPushButton>

namespace scanner {

namespace {
// The page tool built beside the program, when it is there.
QString besideProgram(const QString &name)
{
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    return QFileInfo(path).isExecutable() ? path : QString();
}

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
    tools_.pageTool = besideProgram(QStringLiteral("scrivo-pagetool"));
    if (engineChoice) {
        engineDlg = new presenter::OcrDlg(*this, handOffLanguageRows(), window);
        connect(&engineRunner_, &presenter::OcrRunner::finished, this, [this] {
            // The default engine's text becomes a real RTF document beside the picture.
            const QString txt = enginePicture_ + QStringLiteral(".txt");
            const QString rtf = enginePicture_ + QStringLiteral(".rtf");
            if (engineRunner_.lastResult() == presenter::OcrEngine::Result::Done) {
                QFile f(txt);
                const QString text = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
                f.close();
                if (presenter::writeRtfText(text, rtf)) {
                    QFile::remove(txt);
                    hooks_.openDocument(rtf);
                } else {
                    emit OCR_Error(tr("%1 cannot be written.").arg(rtf));
                }
            } else if (engineRunner_.lastResult() != presenter::OcrEngine::Result::Stopped) {
                emit OCR_Error(engineRunner_.lastError());
            }
            emit OCR_Finish();
        });
    } else {
        ocrDlg = new OcrDlg(*this, window);
    }
    connect(this, &OcrHandOff::OCR_Error, this, &OcrHandOff::OCR_Errored);
    connect(this, &OcrHandOff::OCR_Finish, this, &OcrHandOff::OCR_Finished);
    connect(&namingRunner_, &presenter::OcrRunner::finished, this, &OcrHandOff::namingEngineFinished);
}

OcrHandOff::~OcrHandOff()
{
    if (ocrThread) {
        ocrThread->stop();
        ocrThread->wait();
        delete ocrThread;
    }
    namingRunner_.stop();
    engineRunner_.stop();
    removeOcrWorkFiles(hooks_.tempFolder);
}

void OcrHandOff::setOutsidePrograms(const QString &fineReader, const QString &omniPage)
{
    fineReader_ = fineReader;
    omniPage_ = omniPage;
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
    if (ocrThread) {
        ocrThread->stop();
        ocrThread->wait();
        delete ocrThread;
    }
    const QString image = hooks_.tempFolder + QStringLiteral("/tmp132fwet3.jpg");
    ocrOutputPath = hooks_.currentImagePath();
    if (ocrOutputPath.isEmpty() || !presenter::saveOcrPicture(hooks_.picture(), hooks_.cropArea(), image)) {
        emit OCR_Error(tr("There is no page to recognise."));
        emit OCR_Finish();
        return;
    }
    const int type = ocrDlg->outputType();
    ocrOutputPath = scanner::ocrOutputPath(ocrOutputPath, type);
    auto *run = new qdocxproc(image, QCoreApplication::applicationDirPath(), ocrOutputPath, tools_, hooks_.tempFolder);
    run->setOcrLanguage(0, ocrDlg->languageCode);
    run->setOutputType(type);
    connect(run, &qdocxproc::freeself, this, &OcrHandOff::ocr_end, Qt::QueuedConnection);
    connect(
        run, &qdocxproc::warning, this,
        [this](const QString &title, const QString &text) { hooks_.message(title, text); },
        Qt::BlockingQueuedConnection);
    ocrThread = run;
    run->start(QThread::InheritPriority);
}

void OcrHandOff::Stop_OCR()
{
    if (ocrThread) ocrThread->stop();
    if (engineDlg) engineRunner_.stop();
}

void OcrHandOff::ocr_end(qdocxproc *run)
{
    if (!run || run != ocrThread) return;
    run->wait();
    const bool written = run->written() && QFileInfo::exists(ocrOutputPath);
    if (!run->stopped()) {
        if (written)
            hooks_.openDocument(ocrOutputPath);
        else
            emit OCR_Error(tr("The document was not written: %1").arg(run->errorText()));
    }
    removeOcrWorkFiles(hooks_.tempFolder);
    if (ocrDlg && !ocrDlg->isHidden()) {
        ocrDlg->closeButton->setEnabled(true);
        ocrDlg->FinishOCR(0);
        ocrDlg->close();
    }
    emit runEnded(written);
}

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
    if (!ocrToFileName && !barcodeToFileName) {
        startEngineChoice();
        return;
    }
    if (!presenter::saveOcrPicture(hooks_.picture(), hooks_.cropArea(), image)) {
        ocrToFileName = barcodeToFileName = false;
        emit OCR_Error(tr("There is no page to recognise."));
        return;
    }
    if (ocrToFileName) {
        const QString base = hooks_.tempFolder + QStringLiteral("/temp");
        QFile::remove(base + QStringLiteral(".txt"));
        if (!namingRunner_.start(scannerOcrLanguageCode(hooks_.languageRow()), image, base))
            ocrToFileName = barcodeToFileName = false;
        return;  // namingEngineFinished goes on
    }
    const QString code = presenter::GetQR(QImage(image));
    ocrToFileName = barcodeToFileName = false;
    hooks_.renameCurrent(safeNameFromText(code));
}

void OcrHandOff::namingEngineFinished()
{
    ocrToFileName = barcodeToFileName = false;
    if (namingRunner_.lastResult() != presenter::OcrEngine::Result::Done) {
        if (namingRunner_.lastResult() != presenter::OcrEngine::Result::Stopped)
            emit OCR_Error(namingRunner_.lastError());
        return;
    }
    const QString line = presenter::readFirstTextLine(hooks_.tempFolder + QStringLiteral("/temp.txt"));
    hooks_.renameCurrent(safeNameFromText(line));
}

void OcrHandOff::startEngineChoice()
{
    if (!engineDlg) return;
    const QString picture = hooks_.currentImagePath();
    const QString image = hooks_.tempFolder + QStringLiteral("/tmp.tif");
    switch (engineDlg->checkedEngine()) {
    case presenter::OcrDlg::Engine::Office:
        emit OCR_Error(tr("Please install 'Microsoft Office 2003' fully first!"));
        return;
    case presenter::OcrDlg::Engine::Abbyy:
    case presenter::OcrDlg::Engine::OmniPage: {
        const bool abbyy = engineDlg->checkedEngine() == presenter::OcrDlg::Engine::Abbyy;
        const QString program = abbyy ? fineReader_ : omniPage_;
        if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
            emit OCR_Error(abbyy ? tr("Please install 'ABBYY FineReader' first!")
                                 : tr("Please install 'Nuaunce OmniPage 18' first!"));
            return;
        }
        if (abbyy && !presenter::saveOcrPicture(hooks_.picture(), hooks_.cropArea(), image)) {
            emit OCR_Error(tr("There is no page to recognise."));
            return;
        }
        QProcess::startDetached(program, {abbyy ? QDir::toNativeSeparators(image) : picture});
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
    enginePicture_ = picture;
    if (!engineRunner_.start(engineDlg->languageCode.isEmpty() ? scannerOcrLanguageCode(hooks_.languageRow())
                                                                : engineDlg->languageCode,
                             image, picture))
        emit OCR_Finish();
}

void OcrHandOff::OCR_Finished()
{
    if (ocrDlg && !ocrDlg->isHidden()) {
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
