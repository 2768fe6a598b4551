#pragma once
// Whether a video file is whole: it opens, announces its length, every packet
// reads back undamaged up to the count its header promises, and (when asked)
// every picture decodes without an error. A recorder stopped by a full disk
// or killed leaves a file that has a name and a size but no index, no length,
// or a last picture cut short.

#include <QString>

#include <atomic>

namespace recording {

struct VideoCheck {
    bool whole = false;
    QString problem;        // why not, in a few words (empty when whole)
    qint64 durationMs = 0;  // as the file announces it
    qint64 pictures = 0;    // video packets read (decoded pictures when decoding)
};

enum class VideoCheckDepth {
    Packets,  // the container and its packets only (a stream copied from a checked file)
    Decode    // and every video picture decoded with error detection on
};

// `cancel`, when given and set, ends the check early (not whole).
VideoCheck checkVideoFile(const QString &path, VideoCheckDepth depth = VideoCheckDepth::Decode,
                          const std::atomic<bool> *cancel = nullptr);

}  // namespace recording
