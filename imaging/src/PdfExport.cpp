// PDF documents: one per caller, and the process-wide one behind the exported functions.
#include <imaging/PdfExport.h>

#include <imaging/JpegPdfWriter.h>
#include <imaging/ZVJPegEnc.h>

#include <QFile>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void say(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Flushes after every message, so progress shows at once even when stdout is a pipe or a file.
void say(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::vprintf(fmt, args);
    va_end(args);
    std::fflush(stdout);
}

// Reads up to `size` bytes of the regular file named by `path`'s bytes;
// false for a name that cannot be opened or that is not a regular file.
bool readRegularFile(const char* path, int size, QByteArray* data)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // The check is made on the open descriptor, so it concerns the very file that is read, even if
    // the name is changed meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // Never trust the caller's size beyond the file's real one.
    const qint64 toRead = qMax<qint64>(0, qMin<qint64>(size, st.st_size));
    // With size 5000 and a file of 3000 bytes, 3000 are read; a negative size reads none. The
    // count never exceeds size, so it fits an int.
    data->resize(int(toRead));
    qint64 done = 0;
    // One read may deliver less than asked for, and a signal may interrupt it. An error or an
    // early end stops the loop and keeps what has arrived; the function still returns true, and
    // the caller compares the sizes.
    while (done < toRead) {
        const ssize_t n = ::read(fd, data->data() + done, size_t(toRead - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
    data->resize(int(done));
    return true;
}

pdfexport::AddOutcome fromWriter(JpegPdfWriter::AddResult r)
{
    // There is no default, so a compiler that checks enum switches can point out a new result that
    // is not handled here.
    switch (r) {
    case JpegPdfWriter::AddResult::Added:
        return pdfexport::AddOutcome::Added;
    case JpegPdfWriter::AddResult::PageLimit:
        return pdfexport::AddOutcome::PageLimit;
    case JpegPdfWriter::AddResult::TooLarge:
        return pdfexport::AddOutcome::TooLarge;
    case JpegPdfWriter::AddResult::NotBaselineJfif:
        break;
    }
    return pdfexport::AddOutcome::NotBaselineJfif;
}

// Prints nothing for outcomes other than the two limits, as the callers word those themselves.
void reportLimits(pdfexport::AddOutcome outcome)
{
    if (outcome == pdfexport::AddOutcome::PageLimit)
        say("Add JPEG into PDF Skipped. Reason: Reached Max Page Number (%d) in single PDF.\n",
            int(JpegPdfWriter::kMaxPages));
    else if (outcome == pdfexport::AddOutcome::TooLarge)
        say("Add JPEG into PDF Skipped. Reason: PDF file would exceed 2 GiB.\n");
}

} // namespace

namespace pdfexport {

namespace {

// Prints one line for the outcome, preceded by a size warning when fewer bytes arrived than size
// promised. Such a short file is still offered to the document, and its header decides whether it
// becomes a page. A missing document or path is returned without printing.
AddOutcome addJpegFileTo(JpegPdfWriter* doc, const char* path, int size)
{
    if (!doc || !path)
        return AddOutcome::NoDocument;
    // Opened by the name's own bytes: a name that is not valid in the
    // locale's encoding still opens.
    QByteArray data;
    if (!readRegularFile(path, size, &data)) {
        say("Warning: Can't obtain image dimension from %s. Skipped.\n", path);
        return AddOutcome::Unreadable;
    }
    if (data.size() < qint64(size))
        say("Warning: File %s should be %d Bytes. But only read in %d Bytes.\n", path, size, int(data.size()));

    JpegFrameInfo frame;
    const AddOutcome outcome = fromWriter(doc->addJpeg(data, &frame));
    if (outcome == AddOutcome::NotBaselineJfif)
        say("Warning: Can't obtain image dimension from %s. Skipped.\n", path);
    else if (outcome == AddOutcome::Added)
        say("Adding %s (%dx%d) into PDF\n", path, frame.width, frame.height);
    else
        reportLimits(outcome);
    return outcome;
}

// Compresses the pixels to a JPEG and then takes the same way into the document as a file would.
// There is no name to print, so the messages leave its place empty.
AddOutcome addBitmapTo(JpegPdfWriter* doc, const unsigned char* data, int width, int height)
{
    if (!doc || !data)
        return AddOutcome::NoDocument;
    if (width > kMaxBitmapSide || height > kMaxBitmapSide) {
        say("Warning: Can't obtain image dimension from Skipped.\n");
        return AddOutcome::PictureTooLarge;
    }
    ZVJPegEnc encoder;
    QByteArray jpeg;
    // The bytes are copied out of the encoder's buffer, since the page keeps them long after the
    // encoder is gone. A failed encode and an empty result both end as EncodeFailed.
    if (encoder.encode(width, height, data))
        jpeg = QByteArray(reinterpret_cast<const char*>(encoder.outputBuffer()), encoder.outputLength());
    if (jpeg.isEmpty()) {
        say("Warning: Can't obtain image dimension from Skipped.\n");
        return AddOutcome::EncodeFailed;
    }
    JpegFrameInfo frame;
    const AddOutcome outcome = fromWriter(doc->addJpeg(jpeg, &frame));
    if (outcome == AddOutcome::NotBaselineJfif)
        say("Warning: Can't obtain image dimension from Skipped.\n");
    else if (outcome == AddOutcome::Added)
        say("Adding  (%dx%d) into PDF\n", frame.width, frame.height);
    else
        reportLimits(outcome);
    return outcome;
}

// Created at first use and kept until the process ends. The free functions and the exported ones
// all work on this one document, so callers must take turns with it.
PdfDocument& processDocument()
{
    static PdfDocument doc;
    return doc;
}

} // namespace

PdfDocument::PdfDocument() = default;

// Defined here because destroying the held writer needs the complete JpegPdfWriter type.
PdfDocument::~PdfDocument() = default;

// An earlier document is dropped first, with its unsaved pages, even if making the new one then
// fails.
bool PdfDocument::create(float widthInches, float heightInches)
{
    doc_.reset();
    try {
        doc_.reset(new JpegPdfWriter(widthInches, heightInches));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool PdfDocument::isOpen() const
{
    return doc_ != nullptr;
}

void PdfDocument::discard()
{
    doc_.reset();
}

uint32_t PdfDocument::pageCount() const
{
    return doc_ ? doc_->pageCount() : 0;
}

// Turns an allocation failure into an outcome, so std::bad_alloc does not reach the caller; the
// document stays open.
AddOutcome PdfDocument::addJpegFile(const char* path, int size)
{
    try {
        return addJpegFileTo(doc_.get(), path, size);
    } catch (const std::bad_alloc&) {
        return AddOutcome::OutOfMemory;
    }
}

AddOutcome PdfDocument::addBitmap(const unsigned char* data, int width, int height)
{
    try {
        return addBitmapTo(doc_.get(), data, width, height);
    } catch (const std::bad_alloc&) {
        return AddOutcome::OutOfMemory;
    }
}

// Takes the writer out of the object before writing, so the document is closed whether or not the
// save succeeds. Another attempt has to start with create() and add the pages again; a second
// save() reports "no document".
bool PdfDocument::save(const QString& path, QString* error)
{
    std::unique_ptr<JpegPdfWriter> doc = std::move(doc_);
    if (!doc) {
        if (error)
            *error = QStringLiteral("no document");
        return false;
    }
    try {
        return doc->save(path, error);
    } catch (const std::bad_alloc&) {
        if (error)
            *error = QStringLiteral("out of memory");
        return false;
    }
}

bool createDocument(float widthInches, float heightInches)
{
    return processDocument().create(widthInches, heightInches);
}

bool hasDocument()
{
    return processDocument().isOpen();
}

void discardDocument()
{
    processDocument().discard();
}

uint32_t documentPageCount()
{
    return processDocument().pageCount();
}

AddOutcome addJpegFile(const char* path, int size)
{
    return processDocument().addJpegFile(path, size);
}

AddOutcome addBitmap(const unsigned char* data, int width, int height)
{
    return processDocument().addBitmap(data, width, height);
}

// Passes no error string, so the caller learns of a failure but not its reason.
bool saveDocument(const QString& path)
{
    return processDocument().save(path);
}

} // namespace pdfexport

// The result is dropped. After a failure no document is open, and the calls that add pages do
// nothing.
void CreatePDF(float widthInches, float heightInches)
{
    pdfexport::createDocument(widthInches, heightInches);
}

void AddPage_JpegFile(char* path, int size)
{
    pdfexport::addJpegFile(path, size);
}

void AddPage_Bmpdata(unsigned char* data, int width, int height)
{
    pdfexport::addBitmap(data, width, height);
}

// The path is UTF-16 text ending in a zero unit. With no document open the call is silent. A null
// path becomes an empty name, which the writer refuses: the warning is printed and the document is
// gone all the same.
void SaveToPdfFile(void* path)
{
    const QString name = path ? QString::fromUtf16(static_cast<const char16_t*>(path)) : QString();
    if (pdfexport::hasDocument() && !pdfexport::saveDocument(name))
        say("Warning: Can't write PDF file %s.\n", QFile::encodeName(name).constData());
}
