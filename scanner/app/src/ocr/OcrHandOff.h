#pragma once
// The main window's side of text recognition: the OCR dialog and its run
// (page -> document beside the picture), the result opened when written,
// and naming the picture after its recognised text or its bar code. The
// window hands in what it owns through OcrWindowHooks.

#include "ocr/OcrPrograms.h"
#include "presenter/OcrDlg.h"
#include "presenter/OcrHandOff.h"
#include "presenter/PictureNaming.h"
#include "scanner_ocrdoc/OcrPipeline.h"
#include "scanner_ocrdoc/TextFileWait.h"
#include "scanner_ocrdoc/qdocxproc.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QTimer>

#include <functional>
#include <memory>

namespace scanner {

class OcrDlg;

struct OcrWindowHooks {
    std::function<QImage()> picture;          // the page the scene shows
    std::function<QRectF()> cropArea;         // the crop rectangle; empty when there is none
    std::function<QString()> currentImagePath;
    QString tempFolder;                       // the window's private work folder
    std::function<int()> languageRow;         // "/Config/Info21"
    std::function<void(int)> storeLanguageRow;  // the record and the settings panel's box
    // The rename box for that picture file, prefilled with the stem; false
    // when the list no longer has the file.
    std::function<bool(const QString &, const QString &)> renamePicture;
    std::function<bool(const QString &)> openDocument;
    std::function<void(const QString &, const QString &)> message;  // title, text
    std::function<OcrPrograms()> programs;    // read at each run
    std::function<bool(const QString &, const QStringList &)> startDetached;
};

class OcrHandOff : public QObject, public presenter::OcrDlgHost {
    Q_OBJECT
public:
    OcrHandOff(QWidget *window, OcrWindowHooks hooks, bool engineChoice);
    ~OcrHandOff() override;

    // The language list follows the settings panel.
    void setLanguageRow(int row);

    OcrDlg *dialog() const { return ocrDlg; }
    presenter::OcrDlg *engineDialog() const { return engineDlg; }
    qdocxproc *thread() const { return ocrThread; }
    QString outputPath() const { return ocrOutputPath; }
    // The wait of "OCR as filename" for the engine's text, started when the
    // engine has returned (tests drive its clock).
    TextFileWait &namingWait() { return namingWait_; }
    // How long "OCR as filename" lets the engine run before it is ended.
    void setNamingEngineLimit(int ms) { namingLimitMs_ = ms; }
    // The picture the running "OCR as filename" names; empty when none runs.
    QString namingPicture() const { return naming_.picture(); }

    // presenter::OcrDlgHost
    int ocrLanguageRow() const override;
    void setOcrLanguageRow(int row) override;

signals:
    void OCR_Finish();
    void OCR_Error(const QString &text);
    // A run ended (written or not) and its files are cleaned up.
    void runEnded(bool written);

public slots:
    void act_Ocr();
    void StartOCR_Thread() override;
    void Stop_OCR() override;
    void ocr_end(scanner::qdocxproc *run);
    void DoOCR();
    void OCR_to_filename();
    void BCR_to_filename();
    void OCR_Finished();
    void OCR_Errored(const QString &text);

private:
    void namingEngineFinished();
    void namingTextReady(const QString &path);
    void namingGaveUp();
    void namingEngineTooSlow();
    void noNameProposed();
    // Offers the name for the picture it was asked for, or says that the
    // picture is gone.
    void proposeName(const QString &picture, const QString &name);
    bool namingBusy() const;
    void engineFinished();
    void startEngineChoice();
    // The runner of `program`, made anew when the configured program changed.
    presenter::OcrRunner *runnerFor(std::unique_ptr<presenter::OcrRunner> &runner, QString &runnerProgram,
                                    const QString &program, void (OcrHandOff::*done)());

    QWidget *window_;
    OcrWindowHooks hooks_;
    OcrDlg *ocrDlg = nullptr;
    presenter::OcrDlg *engineDlg = nullptr;
    QPointer<qdocxproc> ocrThread;
    QString ocrOutputPath;
    bool ocrToFileName = false;
    bool barcodeToFileName = false;
    std::unique_ptr<presenter::OcrRunner> namingRunner_;
    std::unique_ptr<presenter::OcrRunner> engineRunner_;
    QString namingProgram_, engineProgram_;
    TextFileWait namingWait_;
    QTimer namingDeadline_;
    int namingLimitMs_ = 300000;
    QString enginePicture_;
    presenter::PictureNaming naming_;  // the file the running naming request belongs to
};

}  // namespace scanner
