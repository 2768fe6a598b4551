#pragma once
// One OCR run on its own thread: the page tool cleans the page, the engine
// prints its layout, and the page is written as a word-processing document,
// a workbook or a text file. stop() ends the children and the thread soon
// after; freeself is emitted at the end of every run, stopped or not.

#include "scanner_ocrdoc/OcrDocumentWriter.h"
#include "scanner_ocrdoc/OcrPipeline.h"

#include <QString>
#include <QThread>

#include <atomic>

namespace scanner {

class qdocxproc : public QThread {
    Q_OBJECT
public:
    // image: the saved page; workFolder: the run's private folder for the
    // cleaned page and cut pictures; output: the document to write.
    qdocxproc(const QString &image, const QString &applicationFolder, const QString &output,
              const OcrToolConfig &tools, const QString &workFolder, QObject *parent = nullptr);

    void setOcrLanguage(int mode, const QString &language);
    void setOutputType(int type);
    int outputType() const { return outputType_; }
    int languageFlag() const { return languageFlag_; }

    // Cooperative stop from any thread: the running child is killed and
    // nothing more is written.
    void stop();
    bool stopped() const { return pipeline_.cancelled(); }

    // After the run: whether the output file was written, and why not.
    bool written() const { return written_; }
    QString errorText() const { return error_; }
    QString outputPath() const { return output_; }

signals:
    void freeself(scanner::qdocxproc *self);
    // A message for the user; connect it blocking-queued from the GUI thread.
    void warning(const QString &title, const QString &text);

public slots:
    void slots_exception() {}
    void ocrstart();

protected:
    void run() override;

private:
    QString image_;
    QString applicationFolder_;
    QString output_;
    QString workFolder_;
    OcrPipeline pipeline_;
    int mode_ = 0;
    int languageFlag_ = 0;
    QString language_ = QStringLiteral("chi_sim");
    int outputType_ = OcrWordOutput;
    std::atomic<bool> written_{false};
    QString error_;
};

}  // namespace scanner
