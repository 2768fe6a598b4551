#pragma once
// Exported JPEG-to-PDF and mail functions (C++ linkage, stable decorated names)
// and the internal API behind them, which reports what happened.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

#include <imaging/Export.h>

class JpegPdfWriter;

// The exported functions share one document of the process: a caller that may
// run beside another one owns a pdfexport::PdfDocument instead.
// Starts a new document (page size in inches, used by no page); drops an open one.
IMAGING_EXPORT void CreatePDF(float widthInches, float heightInches);
// Adds the JPEG file at `path` (the name's bytes) of `size` bytes as a page.
IMAGING_EXPORT void AddPage_JpegFile(char* path, int size);
// Encodes a 24-bit bottom-up BGR bitmap after a 54-byte header and adds it as a page.
IMAGING_EXPORT void AddPage_Bmpdata(unsigned char* data, int width, int height);
// Writes the document to the UTF-16 path and closes it; prints a line when the
// document could not be written.
IMAGING_EXPORT void SaveToPdfFile(void* path);
// Hands a mail to the desktop's mail client; UTF-16 recipients and attachments,
// local 8-bit subject and text.
IMAGING_EXPORT void SendEmail(void** recipients, int recipientCount, char* subject, char* text,
                              void** attachments, int attachmentCount);

namespace pdfexport {

enum class AddOutcome {
    Added,
    NoDocument,
    Unreadable,  // file cannot be opened
    NotBaselineJfif,
    PageLimit,
    TooLarge,
    EncodeFailed,
    OutOfMemory,
    PictureTooLarge,  // a bitmap side beyond kMaxBitmapSide
};

// Longest bitmap side: libjpeg decodes no JPEG with a side beyond 65,500.
constexpr int kMaxBitmapSide = 65500;

// One document being built: each caller owns its own, so that two writers
// (a dialog that lets events through between pages and a page job landing
// meanwhile) never touch each other's pages.
class IMAGING_EXPORT PdfDocument {
public:
    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Starts a new document; drops an open one. False when out of memory.
    bool create(float widthInches, float heightInches);
    bool isOpen() const;
    // Drops the open document, if any, without writing it.
    void discard();
    uint32_t pageCount() const;
    // Adds the JPEG file named by `path`'s bytes, at most `size` bytes of it.
    AddOutcome addJpegFile(const char* path, int size);
    // Encodes a 24-bit bottom-up BGR bitmap after a 54-byte header and adds it.
    AddOutcome addBitmap(const unsigned char* data, int width, int height);
    // Writes and closes the document; false when there is none or the file
    // could not be written completely (an existing file is then left as it
    // was), with the system's reason in `error`.
    bool save(const QString& path, QString* error = nullptr);

private:
    std::unique_ptr<JpegPdfWriter> doc_;
};

// The process's document behind the exported functions.
IMAGING_EXPORT bool createDocument(float widthInches, float heightInches);
IMAGING_EXPORT bool hasDocument();
// Drops the open document, if any, without writing it.
IMAGING_EXPORT void discardDocument();
IMAGING_EXPORT uint32_t documentPageCount();
IMAGING_EXPORT AddOutcome addJpegFile(const char* path, int size);
IMAGING_EXPORT AddOutcome addBitmap(const unsigned char* data, int width, int height);
// Writes and closes the document; false when there is none or the file could not
// be written completely (an existing file is then left as it was).
IMAGING_EXPORT bool saveDocument(const QString& path);

} // namespace pdfexport

namespace mail {

// xdg-email arguments: [--subject S] [--body B] [--attach PATH]... [RECIPIENT]...
IMAGING_EXPORT QStringList xdgEmailArguments(const QString& subject, const QString& body,
                                             const QStringList& attachments, const QStringList& recipients);
// Starts xdg-email detached; false when it is not on PATH or did not start.
IMAGING_EXPORT bool sendMail(const QString& subject, const QString& body, const QStringList& attachments,
                             const QStringList& recipients);
// Starts xdg-email and reports its end on this thread's event loop:
// `finished(true, ...)` when a mail program took the mail, `finished(false,
// what it printed)` when it found none (or did not start). The hand-off is
// not ended when the caller goes: the user's mail program keeps running.
IMAGING_EXPORT void handOffMail(const QString& subject, const QString& body, const QStringList& attachments,
                                const QStringList& recipients,
                                std::function<void(bool handedOver, const QString& output)> finished);

} // namespace mail
