#pragma once
// One PDF 1.3 document built from JPEG pictures, one picture a page, each JPEG
// embedded byte for byte (DCTDecode). The page is the picture's size in points,
// scaled down to fit kMaxPageUnits when larger.
#include <imaging/JpegFrameInfo.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QIODevice;

class IMAGING_EXPORT JpegPdfWriter {
public:
    static constexpr uint32_t kMaxPages = 256;
    // Largest file written; a page that would push the document past it is refused.
    static constexpr int64_t kMaxFileBytes = 0x7FFFFFFF;
    // Room kept for catalog, page tree, cross-reference table and trailer.
    static constexpr int64_t kTailReserve = 28476;
    // Largest page side common viewers accept, in points.
    static constexpr int kMaxPageUnits = 14400;

    enum class AddResult { Added, PageLimit, NotBaselineJfif, TooLarge };

    JpegPdfWriter(float widthInches, float heightInches, int64_t maxFileBytes = kMaxFileBytes);

    // Adds a page; `jpeg` is kept (implicitly shared, not copied).
    AddResult addJpeg(const QByteArray& jpeg, JpegFrameInfo* frame = nullptr);

    uint32_t pageCount() const { return uint32_t(pages_.size()); }
    int pageWidthPoints() const { return pageWidth_; }
    int pageHeightPoints() const { return pageHeight_; }

    // Catalog, page tree, cross-reference table and trailer for the pages so far.
    std::string tail() const;
    // Writes the whole document; false on a short write.
    bool writeTo(QIODevice& device) const;
    // Writes through a temporary file that replaces `path` only when complete;
    // false with the system's reason in `error` when it cannot, and with "the
    // file is read-only" when the user made `path` read-only (kept as it is).
    bool save(const QString& path, QString* error = nullptr) const;

private:
    struct Page {
        QByteArray jpeg;
        int width;
        int height;
        uint32_t pageObjectId;
        std::string imageText;
        std::string pageText;
    };

    std::string header_;
    std::vector<Page> pages_;
    std::vector<int64_t> offsets_;  // byte offset of each object, index = object id
    int pageWidth_;
    int pageHeight_;
    uint32_t nextObjectId_ = 2;
    int64_t totalSize_ = 0;
    int32_t imageCounter_ = 0;
    int64_t maxFileBytes_;
};
