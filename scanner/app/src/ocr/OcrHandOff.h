#pragma once
// The main window's side of text recognition: the OCR dialog and its run
// (page -> document beside the picture), the result opened when written,
// and naming the picture after its recognised text or its bar code. The
// window hands in what it owns through OcrWindowHooks.

#include "presenter/OcrDlg.h"
#include "presenter/OcrHandOff.h"
#include "scanner_ocrdoc/OcrPipeline.h"
#include "scanner_ocrdoc/qdocxproc.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>

namespace scanner {

class OcrDlg;

struct OcrWindowHooks {
    std::function<QImage()> picture;          // the page the scene shows
    std::function<QRectF()> cropArea;         // the crop rectangle; empty when there is none
    std::function<QString()> currentImagePath;
    QString tempFolder;                       // the window's private work folder
    std::function<int()> languageRow;         // "/Config/Info21"
    std::function<void(int)> storeLanguageRow;  // the record and the settings panel's box
    std::function<void(const QString &)> renameCurrent;  // the rename dialog, prefilled
    std::function<bool(const QString &)> openDocument;
    std::function<void(const QString &, const QString &)> message;  // title, text
};

class OcrHandOff : public QObject, public presenter::OcrDlgHost {
    Q_OBJECT
public:
    OcrHandOff(QWidget *window, OcrWindowHooks hooks, bool engineChoice);
    ~OcrHandOff() override;

    void setTools(const OcrToolConfig &tools) { tools_ = tools; }
    const OcrToolConfig &tools() const { return tools_; }
    // The outside OCR programs of the engine choice (empty: not installed).
    void setOutsidePrograms(const QString &fineReader, const QString &omniPage);
    // The language list follows the settings panel.
    void setLanguageRow(int row);

    OcrDlg *dialog() const { return ocrDlg; }
    presenter::OcrDlg *engineDialog() const { return engineDlg; }
    qdocxproc *thread() const { return ocrThread; }
    QString outputPath() const { return ocrOutputPath; }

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
    void startEngineChoice();

    QWidget *window_;
    OcrWindowHooks hooks_;
    OcrToolConfig tools_;
    QString fineReader_, omniPage_;
    OcrDlg *ocrDlg = nullptr;
    presenter::OcrDlg *engineDlg = nullptr;
    QPointer<qdocxproc> ocrThread;
    QString ocrOutputPath;
    bool ocrToFileName = false;
    bool barcodeToFileName = false;
    presenter::OcrRunner namingRunner_;
    presenter::OcrRunner engineRunner_;
    QString enginePicture_;
};

}  // namespace scanner
