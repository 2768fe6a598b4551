/*
 * Shows a list of picture files as camera frames, one after another, each centred on a desk
 * colour. check looks at the files once and collects the indexes of those that seem usable; frame
 * picks one by frame number and has load decode and scale it when it is not held yet. Scaled
 * pictures are kept for a single frame size. A file that fails to decode is logged and dropped
 * from the rotation, so playing goes on with the others.
 */
#include "VirtualPictures.h"

#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <sys/stat.h>

namespace capture {

namespace {

// Pictures larger than this are refused from their header: a few bytes of
// header can claim billions of pixels, and a picture is decoded whole.
constexpr int64_t kMaxPicturePixels = 50LL * 1000 * 1000;

// Why a file cannot be shown, or empty; `size` receives its header size.
std::string inspect(const std::string& file, cv::Size& size)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::strerror(errno);
    // Tested before the file is opened, because opening a named pipe would wait for a writer.
    if (!S_ISREG(st.st_mode)) return "not a file";
    // stat succeeds on files without read permission, so a trial open finds those.
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return std::strerror(errno);
    std::fclose(f);
    QImageReader reader(QFile::decodeName(file.c_str()));
    const QSize qs = reader.canRead() ? reader.size() : QSize();
    if (qs.isValid()) {
        // Qt sets this bit for turns by 90 and 270 degrees but not 180, the cases where width and
        // height swap. OpenCV applies the stored orientation when decoding, so the swapped size is
        // the one load will meet.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        // Multiplied in 64 bits: 50000 x 50000 would overflow an int.
        if (int64_t(qs.width()) * qs.height() > kMaxPicturePixels)
            return std::to_string(qs.width()) + "x" + std::to_string(qs.height()) +
                   " pixels is more than a camera picture can have";
        size = turned ? cv::Size(qs.height(), qs.width()) : cv::Size(qs.width(), qs.height());
        return {};
    }
    // `size` stays empty here, so load decodes such a file without reduction.
    if (cv::haveImageReader(file)) return {};  // a format only OpenCV reads
    return "not a picture";
}

int reducedFlag(int factor)
{
    switch (factor) {
    case 8: return cv::IMREAD_REDUCED_COLOR_8;
    case 4: return cv::IMREAD_REDUCED_COLOR_4;
    case 2: return cv::IMREAD_REDUCED_COLOR_2;
    default: return cv::IMREAD_COLOR;
    }
}

}  // namespace

VirtualPictures::VirtualPictures(std::vector<std::string> files, Log log) : log_(std::move(log))
{
    for (auto& f : files) entries_.push_back({std::move(f), {}, {}, false});
}

cv::Size VirtualPictures::fitted(cv::Size picture, cv::Size frame)
{
    if (picture.width <= 0 || picture.height <= 0 || frame.width <= 0 || frame.height <= 0) return {};
    // Compare picture.w / picture.h with frame.w / frame.h without rounding.
    if (int64_t(picture.width) * frame.height >= int64_t(frame.width) * picture.height) {
        // Adding half the divisor rounds to nearest: 1000x333 in a 640x480 frame gives a height of
        // 213. The clamp keeps a very flat picture, such as 10000x1, at least one row high.
        const int h = int((int64_t(frame.width) * picture.height * 2 + picture.width) / (2 * int64_t(picture.width)));
        return {frame.width, std::clamp(h, 1, frame.height)};
    }
    const int w = int((int64_t(frame.height) * picture.width * 2 + picture.height) / (2 * int64_t(picture.height)));
    return {std::clamp(w, 1, frame.width), frame.height};
}

// With `own`, a picture that fits the frame keeps its size, so it is not enlarged; a larger one is
// still scaled down.
cv::Size VirtualPictures::shownSize(cv::Size picture, cv::Size frame, bool own)
{
    if (own && picture.width > 0 && picture.height > 0 && picture.width <= frame.width &&
        picture.height <= frame.height)
        return picture;
    return fitted(picture, frame);
}

// Leaves usable_ alone: check does not add a rejected entry, and frame erases it after a failed
// load.
void VirtualPictures::reject(Entry& e, const std::string& why)
{
    e.bad = true;
    e.held.release();
    if (log_) log_("virtual camera: picture \"" + e.file + "\" skipped: " + why);
}

// Runs once; later calls give the present count, which falls when frame drops a picture.
int VirtualPictures::check()
{
    if (checked_) return usable();
    checked_ = true;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        const std::string why = inspect(e.file, e.header);
        if (!why.empty())
            reject(e, why);
        else
            usable_.push_back(i);
    }
    return usable();
}

bool VirtualPictures::load(Entry& e, cv::Size frame)
{
    // The largest decoder reduction that still leaves at least the fitted size.
    int factor = 1;
    if (e.header.width > 0) {
        const cv::Size want = shownSize(e.header, frame, ownSize_);
        // Decoding small saves time and memory. A 4000x3000 picture for a 640x480 frame would be
        // 500x375 at 8, which is too small, so 4 is used, giving 1000x750 to scale down from.
        for (int f : {8, 4, 2})
            if (e.header.width / f >= want.width && e.header.height / f >= want.height) {
                factor = f;
                break;
            }
    }
    // Counts attempts, so failed decodes are included.
    ++decodes_;
    // OpenCV throws on what it refuses (a header beyond its own pixel limit,
    // memory): the picture is skipped, never the end of the program.
    try {
        cv::Mat decoded = cv::imread(e.file, reducedFlag(factor));
        if (decoded.empty()) {
            reject(e, "cannot be decoded");
            return false;
        }
        // A reduced decode is smaller than the picture's own size.
        const cv::Size size =
            shownSize(ownSize_ && factor > 1 ? e.header : decoded.size(), frame, ownSize_);
        if (size == decoded.size())
            e.held = decoded;
        else
            cv::resize(decoded, e.held, size, 0, 0, size.width < decoded.cols ? cv::INTER_AREA : cv::INTER_LINEAR);
    } catch (const cv::Exception& x) {
        reject(e, std::string("cannot be decoded: ") + x.what());
        return false;
    } catch (const std::bad_alloc&) {
        reject(e, "cannot be decoded: not enough memory");
        return false;
    }
    return true;
}

cv::Mat VirtualPictures::frame(long number, int width, int height, const cv::Scalar& desk, int* shown, cv::Mat* into)
{
    check();
    if (width <= 0 || height <= 0) return {};
    const cv::Size frameSize(width, height);
    // Held pictures are scaled for one frame size, so a change of size drops them all; streams of
    // different sizes taking turns decode again at each switch.
    if (frameSize != heldFor_) {
        for (auto& e : entries_) e.held.release();
        heldFor_ = frameSize;
    }
    // A failed picture is erased and the same number is tried on the shorter list, so the loop
    // ends. With pictures 0, 1, 2 and number 4, slot 1 is chosen; if it fails, 4 % 2 picks picture
    // 0.
    while (!usable_.empty()) {
        const size_t slot = size_t(std::max(0L, number)) % usable_.size();
        Entry& e = entries_[usable_[slot]];
        if (e.held.empty() && !load(e, frameSize)) {
            usable_.erase(usable_.begin() + long(slot));
            continue;
        }
        cv::Mat out;
        if (into) {
            // Keeps the existing memory when size and type already match. The old frame is then
            // painted over, as the next picture may cover less of it.
            into->create(frameSize, CV_8UC3);
            into->setTo(desk);
            out = *into;
        } else {
            out = cv::Mat(frameSize, CV_8UC3, desk);
        }
        // The held picture is no larger than the frame, so the rectangle lies inside it. An odd
        // remainder goes to the right or bottom: 635 columns in 640 leave 2 on the left and 3 on
        // the right.
        const cv::Rect where((width - e.held.cols) / 2, (height - e.held.rows) / 2, e.held.cols, e.held.rows);
        e.held.copyTo(out(where));
        // Reports the position in the file list as given, not the slot, which shifts when pictures
        // are dropped.
        if (shown) *shown = int(usable_[slot]);
        return out;
    }
    return {};
}

std::vector<cv::Size> VirtualPictures::heldSizes() const
{
    std::vector<cv::Size> out;
    for (const auto& e : entries_)
        if (!e.held.empty()) out.push_back(e.held.size());
    return out;
}

}  // namespace capture
