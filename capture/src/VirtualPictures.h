#pragma once
// The pictures a virtual camera shows in turn instead of its synthetic page.
// Files are checked (present, readable, a picture) without decoding them; each
// picture is decoded when first shown, at a reduced size where the decoder
// allows, and kept only fitted to the frame.

#include <opencv2/core.hpp>

#include <functional>
#include <string>
#include <vector>

namespace capture {

class VirtualPictures {
public:
    using Log = std::function<void(const std::string&)>;

    VirtualPictures(std::vector<std::string> files, Log log);

    // Checks every file once, naming each bad one on the log. Returns how many
    // may be shown.
    int check();
    int usable() const { return int(usable_.size()); }

    // Picture `number` (in turn over those that load) fitted into a frame of
    // this size keeping its aspect ratio, centred on `desk` (BGR). Empty when
    // no picture loads. `shown` receives the index into the file list. Drawn
    // into `into` when given, which keeps its memory when the size stays.
    cv::Mat frame(long number, int width, int height, const cv::Scalar& desk, int* shown = nullptr,
                  cv::Mat* into = nullptr);

    // True: a picture that fits the frame is shown at its own size, not
    // enlarged; a larger one is still reduced to fit.
    void setOwnSize(bool own) { ownSize_ = own; }

    int decodes() const { return decodes_; }
    // Sizes of the pictures held (fitted to the frame).
    std::vector<cv::Size> heldSizes() const;

    // The size of a `picture` fitted into `frame` keeping its aspect ratio.
    static cv::Size fitted(cv::Size picture, cv::Size frame);
    // The size a picture is shown at: fitted, or its own when that fits and
    // `own` is set.
    static cv::Size shownSize(cv::Size picture, cv::Size frame, bool own);

private:
    struct Entry {
        std::string file;
        cv::Size header;  // from the file's header; 0x0 when unknown
        cv::Mat held;     // fitted to heldFor_
        bool bad = false;
    };
    bool load(Entry& e, cv::Size frame);
    void reject(Entry& e, const std::string& why);

    std::vector<Entry> entries_;
    std::vector<size_t> usable_;
    Log log_;
    bool checked_ = false;
    cv::Size heldFor_;
    int decodes_ = 0;
    bool ownSize_ = false;
};

}  // namespace capture
