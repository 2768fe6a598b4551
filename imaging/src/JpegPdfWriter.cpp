/*
 * Builds a PDF in memory, one JPEG to a page, and writes it out in a single pass. Adding a picture
 * prepares the text that goes before and after its bytes and records where each of its objects
 * will start, so the cross-reference table can be made without seeking in the output. The catalog,
 * page tree and table depend on the final page count and are generated anew at each write. Saving
 * goes through a temporary file that replaces the target once it is complete.
 */
#include <imaging/JpegPdfWriter.h>
#include <imaging/FileReplacement.h>
#include <imaging/SystemWriteDevice.h>

#include <QIODevice>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

// Formats twice: the first call has no buffer and returns the length, the second fills a string of
// that size. A failed measurement gives an empty string.
template <typename... Args>
std::string format(const char* fmt, Args... args)
{
    const int n = std::snprintf(nullptr, 0, fmt, args...);
    std::string s(size_t(n > 0 ? n : 0), '\0');
    std::snprintf(&s[0], s.size() + 1, fmt, args...);
    return s;
}

// Locale-independent "%.2f" of hundredths.
std::string hundredths(int64_t v)
{
    // v must not be negative. 61205 becomes 612.05: the two-digit remainder keeps its leading
    // zero.
    return format("%" PRId64 ".%02d", v / 100, int(v % 100));
}

std::string xrefEntry(int64_t offset, char kind, int generation)
{
    // An entry must be exactly 20 bytes, because PDF readers find entry i by multiplication: 10
    // digits, a space, 5 digits, a space, the kind letter and CR LF.
    return format("%010" PRId64 " %05d %c\r\n", offset, generation, kind);
}

} // namespace

// Inches become PDF units of 1/72 inch, cut to whole numbers: 8.5 x 11 gives 612 x 792.
JpegPdfWriter::JpegPdfWriter(float widthInches, float heightInches, int64_t maxFileBytes)
    : pageWidth_(int(widthInches * 72.0f)), pageHeight_(int(heightInches * 72.0f)), maxFileBytes_(maxFileBytes)
{
    header_ = "%PDF-1.3\r\n%\xFF" "imaging\xFF\r\n";
    // offsets_ is indexed by object number. Slot 0 is the table's free entry and slot 1 the page
    // tree, whose place is not known until tail() runs.
    offsets_.assign(2, 0);
    totalSize_ = int64_t(header_.size());
}

// Works on locals until every check has passed, so a refused picture leaves the document as it
// was. The JPEG bytes are embedded unchanged, which is why only grey and three-component pictures
// are accepted, matching the two colour spaces written below.
JpegPdfWriter::AddResult JpegPdfWriter::addJpeg(const QByteArray& jpeg, JpegFrameInfo* frameOut)
{
    JpegFrameInfo frame;
    if (!readJfifFrameInfo(reinterpret_cast<const uint8_t*>(jpeg.constData()), size_t(jpeg.size()), frame)
        || (frame.components != 1 && frame.components != 3))
        return AddResult::NotBaselineJfif;
    // Filled before the page and size limits are tested, so the caller gets the dimensions with
    // PageLimit and TooLarge as well.
    if (frameOut)
        *frameOut = frame;
    if (pages_.size() >= kMaxPages)
        return AddResult::PageLimit;

    // Each page takes five consecutive objects: n the image, n + 1 the page, n + 2 its content
    // stream, n + 3 that stream's length and n + 4 the resources.
    const uint32_t n = nextObjectId_;
    const char* colourSpace = frame.components == 1 ? "DeviceGray" : "DeviceRGB";
    const char* procSet = frame.components == 1 ? "ImageB" : "ImageC";
    Page page;
    page.jpeg = jpeg;
    page.width = frame.width;
    page.height = frame.height;
    page.pageObjectId = n + 1;

    // t is the file position at which the next byte will land. It has to grow by exactly what
    // writeTo() will put out, in the same order, or the recorded offsets point to the wrong
    // places.
    int64_t t = totalSize_;
    std::vector<int64_t> objectOffsets(5);
    objectOffsets[0] = t;
    page.imageText = format("\r\n%u 0 obj\r\n<</Type/XObject/Subtype/Image/Filter/DCTDecode/BitsPerComponent 8"
                            "/ColorSpace/%s/Width %d/Height %d/Length %d>>\r\nstream\r\n",
                            n, colourSpace, frame.width, frame.height, int(jpeg.size()));
    t += int64_t(page.imageText.size()) + jpeg.size();
    page.pageText = "\r\nendstream\r\nendobj\r\n";
    t += int64_t(page.pageText.size());

    // One pixel, one unit; a picture larger than viewers accept is scaled down
    // to fit, keeping its pixels and its aspect ratio.
    const int longest = std::max(frame.width, frame.height);
    int64_t pageWidth = int64_t(frame.width) * 100, pageHeight = int64_t(frame.height) * 100;
    if (longest > kMaxPageUnits) {
        // Adding longest / 2 rounds to the nearest hundredth. The longer side comes out as exactly
        // kMaxPageUnits * 100, and the shorter one is kept at 1 or more so that a very thin
        // picture never gets a side of zero.
        pageWidth = std::max<int64_t>(1, (int64_t(frame.width) * kMaxPageUnits * 100 + longest / 2) / longest);
        pageHeight = std::max<int64_t>(1, (int64_t(frame.height) * kMaxPageUnits * 100 + longest / 2) / longest);
    }
    const std::string width = hundredths(pageWidth), height = hundredths(pageHeight);
    const bool scaled = longest > kMaxPageUnits;

    auto append = [&](int k, const std::string& text) {
        // k is the object's distance from n, so the slot matches the number n + k written in the
        // text.
        objectOffsets[size_t(k)] = t;
        page.pageText += text;
        t += int64_t(text.size());
    };
    const std::string mediaBox = scaled ? width + " " + height
                                        : std::to_string(frame.width) + " " + std::to_string(frame.height);
    append(1, format("%u 0 obj\r\n<</Type/Page/Parent 1 0 R/MediaBox[0 0 %s]/Contents %u 0 R/Resources %u 0 R>>"
                     "\r\nendobj\r\n",
                     n + 1, mediaBox.c_str(), n + 2, n + 4));
    // The second cm stretches the image's unit square over the whole page, so its numbers must
    // describe the same size as the MediaBox.
    const std::string content = "q\r\n1 0 0 1 0.00 0.00 cm\r\n" + width + " 0 0 " + height
        + " 0 0 cm\r\n/I" + std::to_string(imageCounter_) + " Do\r\nQ\r\n";
    append(2, format("%u 0 obj\r\n<</Length %u 0 R>>stream\r\n%sendstream\r\nendobj\r\n", n + 2, n + 3,
                     content.c_str()));
    append(3, format("%u 0 obj\r\n%d\r\nendobj\r\n", n + 3, int(content.size())));
    append(4, format("%u 0 obj\r\n<</ProcSet[/PDF/%s]/XObject<</I%d %u 0 R>>>>\r\nendobj\r\n", n + 4, procSet,
                     imageCounter_, n));

    // totalSize_ leaves out the catalog, page tree and table, so kTailReserve is added for them
    // before the limit is tested.
    if (t + kTailReserve > maxFileBytes_)
        return AddResult::TooLarge;

    // The members change together from here on. offsets_ and nextObjectId_ both grow by five a
    // page, which keeps slot and object number in step.
    totalSize_ = t;
    offsets_.insert(offsets_.end(), objectOffsets.begin(), objectOffsets.end());
    nextObjectId_ = n + 5;
    ++imageCounter_;
    pages_.push_back(std::move(page));
    return AddResult::Added;
}

// Makes everything after the last page. It changes no member, so a document can be written more
// than once and can take further pages in between.
std::string JpegPdfWriter::tail() const
{
    const uint32_t k = nextObjectId_;
    std::vector<int64_t> offsets = offsets_;
    // The catalog takes the next free number, k. The table therefore has k + 1 entries, counting
    // the free entry 0.
    offsets.resize(size_t(k) + 1, 0);
    int64_t t = totalSize_;

    std::string out;
    offsets[k] = t;
    std::string catalog = format("%u 0 obj\r\n<</Type/Catalog/Pages 1 0 R>>\r\nendobj\r\n", k);
    t += int64_t(catalog.size());
    out += catalog;

    std::string kids;
    for (const Page& p : pages_)
        kids += format("%u 0 R ", p.pageObjectId);
    if (kids.size() > 1 && kids.back() == ' ')
        kids.pop_back();
    // Object 1 is written after the pages although they name it as their parent; the table lets
    // objects stand in any order.
    offsets[1] = t;
    std::string tree = format("1 0 obj\r\n<</Type /Pages /Kids [%s] /Count %d>>\r\nendobj\r\n", kids.c_str(),
                              int(pages_.size()));
    t += int64_t(tree.size());
    out += tree;

    const int64_t xrefStart = t;
    out += format("xref\r\n0 %u\r\n", k + 1);
    out += xrefEntry(0, 'f', 65535);
    for (uint32_t i = 1; i <= k; ++i)
        out += xrefEntry(offsets[i], 'n', 0);
    out += format("trailer\r\n<</Root %u 0 R /Size %u>>\r\n", k, k + 1);
    out += format("startxref\r\n%" PRId64 "\r\n%%%%EOF\r\n", xrefStart);
    return out;
}

// A short write counts as a failure. The order of the pieces is the one addJpeg() used for its
// offsets.
bool JpegPdfWriter::writeTo(QIODevice& device) const
{
    auto put = [&device](const char* data, int64_t size) { return device.write(data, size) == size; };
    if (!put(header_.data(), int64_t(header_.size())))
        return false;
    for (const Page& p : pages_) {
        if (!put(p.imageText.data(), int64_t(p.imageText.size())) || !put(p.jpeg.constData(), p.jpeg.size())
            || !put(p.pageText.data(), int64_t(p.pageText.size())))
            return false;
    }
    const std::string t = tail();
    return put(t.data(), int64_t(t.size()));
}

bool JpegPdfWriter::save(const QString& path, QString* error) const
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));
    // A hidden file beside the target, renamed over it only when complete.
    const QFileInfo target(path);
    // The temporary file sits in the target's own folder because a rename cannot cross file
    // systems. Each early return below leaves its removal to the destructor.
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return fail(file.errorString());
    // Straight onto the descriptor: a failed write keeps the system's reason.
    picturefile::SystemWriteDevice out(file.handle());
    if (!writeTo(out))
        return fail(out.failed() ? out.failure() : QStringLiteral("the document could not be written"));
    const QFile::Permissions fresh = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                                     QFile::ReadGroup | QFile::ReadOther;
    // QTemporaryFile creates files for the owner alone. A replaced file passes on its permissions,
    // and a new one becomes readable by everybody.
    file.setPermissions(target.exists() ? QFile::permissions(path) : fresh);
    file.close();
    // A file the user made read-only is kept (the rename alone would replace it).
    const QString refused = picturefile::replacementRefusal(path);
    if (!refused.isEmpty())
        return fail(refused);
    // std::rename replaces an existing target in one step, whereas QFile::rename refuses when the
    // target exists.
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // The file now bears its final name, so the destructor has nothing left to remove.
    file.setAutoRemove(false);
    return true;
}
