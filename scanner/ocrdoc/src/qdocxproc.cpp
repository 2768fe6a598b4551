/*
 * Runs the conversion of one page image into a document on a thread of its own: clean the image,
 * recognise it, parse the layout, write the output. Each step needs the result of the one before,
 * so the first failure ends the run with its message in error_.
 */
#include "scanner_ocrdoc/qdocxproc.h"

#include "scanner_ocrdoc/OcrLayout.h"
#include "scanner_ocrdoc/RtfWordSink.h"
#include "scanner_ocrdoc/XlsSheetSink.h"

namespace scanner {

qdocxproc::qdocxproc(const QString &image, const QString &applicationFolder, const QString &output,
                     const OcrToolConfig &tools, const QString &workFolder, QObject *parent)
    : QThread(parent),
      image_(image),
      applicationFolder_(applicationFolder),
      output_(output),
      workFolder_(workFolder),
      pipeline_(tools)
{
}

void qdocxproc::setOcrLanguage(int mode, const QString &language)
{
    mode_ = mode;
    // An empty language leaves the former name in place.
    languageFlag_ = OcrPipeline::languageFlag(language, languageFlag_);
    if (!language.isEmpty()) language_ = language;
}

void qdocxproc::setOutputType(int type) { outputType_ = type; }

// Only asks the pipeline to stop; run() still comes to its own end.
void qdocxproc::stop() { pipeline_.cancel(); }

void qdocxproc::run()
{
    ocrstart();
    // Sent on success and failure alike, while run() is still executing, so the thread must finish
    // before the object is deleted.
    emit freeself(this);
}

void qdocxproc::ocrstart()
{
    written_ = false;
    QString cleaned;
    if (pipeline_.cleanPage(image_, workFolder_, &cleaned) != OcrPipeline::Ok) {
        error_ = pipeline_.errorText();
        return;
    }
    QByteArray json;
    if (pipeline_.recognise(cleaned, language_, mode_, &json) != OcrPipeline::Ok) {
        error_ = pipeline_.errorText();
        return;
    }
    OcrLayout layout;
    if (!layout.parseJson(json)) {
        error_ = tr("The page layout could not be read.");
        return;
    }
    // Last check for a stop before writing begins.
    if (pipeline_.cancelled()) {
        error_ = QStringLiteral("stopped");
        return;
    }
    RtfWordSink word;
    XlsSheetSink sheet(output_);
    const OcrWriteResult r =
        writeOcrDocument(layout, outputType_, output_, cleaned, workFolder_, &word, &sheet);
    if (r.officeMissing) emit warning(tr("Warning"), tr("Please install Office or WPS first!"));
    written_ = r.written;
    error_ = r.error;
}

}  // namespace scanner
