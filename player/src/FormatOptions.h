#pragma once

#include <QStringList>
#include <QVariantHash>

#include <string>
#include <utility>
#include <vector>

struct AVDictionary;

namespace liveplay::detail {

// Options for avformat_open_input, made from the player's option hash.
// "framerate" of 0 is left out (FFmpeg rejects it and picks a rate itself);
// "low_delay" in "flags" is a decoder flag, taken out and reported apart.
struct FormatOptions
{
    std::vector<std::pair<std::string, std::string>> entries;  // sorted by key
    bool lowDelay = false;
    QStringList leftOut;   // keys not passed, with the reason

    static FormatOptions fromHash(const QVariantHash& options);

    // A new dictionary holding the entries; the caller frees it.
    AVDictionary* toDictionary() const;
};

// Keys FFmpeg did not consume, in order.
QStringList unconsumedKeys(const AVDictionary* dict);

// Logs each unconsumed key once per process; returns the keys logged now.
QStringList logUnconsumedOnce(const QString& inputFormat, const AVDictionary* dict);

} // namespace liveplay::detail
