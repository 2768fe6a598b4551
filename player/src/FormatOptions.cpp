/*
 * Turns the player's option hash into the dictionary libavformat takes, and reports what was not
 * used. fromHash() filters and sorts the entries and toDictionary() copies them into an
 * AVDictionary. avformat_open_input() leaves the options it did not recognise in that dictionary,
 * and logUnconsumedOnce() logs those.
 */
#include "FormatOptions.h"

#include "PlayerLog.h"

#include <algorithm>

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/parseutils.h>
#include <libavutil/rational.h>
}

namespace liveplay::detail {

namespace {

bool isZeroRate(const QString& value)
{
    const QByteArray text = value.trimmed().toUtf8();
    if (text.isEmpty())
        return true;
    AVRational rate{0, 1};
    if (av_parse_video_rate(&rate, text.constData()) >= 0)
        return rate.num == 0;
    // FFmpeg refuses a zero rate, so "0" and "0/1" land here.
    bool ok = false;
    const double numerator = value.section(QLatin1Char('/'), 0, 0).trimmed().toDouble(&ok);
    return ok && numerator == 0.0;
}

} // namespace

FormatOptions FormatOptions::fromHash(const QVariantHash& options)
{
    FormatOptions result;
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        const QString key = it.key().trimmed();
        QString value = it.value().toString();
        if (key.isEmpty())
            continue;
        if (key == QLatin1String("framerate") && isZeroRate(value)) {
            result.leftOut << QStringLiteral("framerate=%1 (no rate: the device chooses)").arg(value);
            continue;
        }
        // "low_delay+bitexact" goes on as "bitexact" with lowDelay set; "low_delay" alone leaves
        // nothing, so the whole entry is dropped.
        if (key == QLatin1String("flags")) {
            QStringList kept;
            for (const QString& flag : value.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
                if (flag == QLatin1String("low_delay"))
                    result.lowDelay = true;
                else
                    kept << flag;
            }
            if (result.lowDelay)
                result.leftOut << QStringLiteral("flags=low_delay (set on the decoder)");
            if (kept.isEmpty())
                continue;
            value = kept.join(QLatin1Char('+'));
        }
        result.entries.emplace_back(key.toStdString(), value.toStdString());
    }
    // A QVariantHash iterates in no fixed order, so equal options would otherwise give differently
    // ordered entries.
    std::sort(result.entries.begin(), result.entries.end());
    return result;
}

AVDictionary* FormatOptions::toDictionary() const
{
    AVDictionary* dict = nullptr;
    // With flags 0 av_dict_set() copies both strings, so the dictionary does not depend on the
    // entries afterwards. Without entries it stays null.
    for (const auto& [key, value] : entries)
        av_dict_set(&dict, key.c_str(), value.c_str(), 0);
    return dict;
}

QStringList unconsumedKeys(const AVDictionary* dict)
{
    QStringList keys;
    const AVDictionaryEntry* e = nullptr;
    while ((e = av_dict_get(dict, "", e, AV_DICT_IGNORE_SUFFIX)))
        keys << QString::fromUtf8(e->key);
    return keys;
}

QStringList logUnconsumedOnce(const QString& inputFormat, const AVDictionary* dict)
{
    QStringList logged;
    for (const QString& key : unconsumedKeys(dict)) {
        // The input format is part of the mark, so the same option is reported again for another
        // format.
        if (!firstTimeSeen(QStringLiteral("option:") + inputFormat + QLatin1Char(':') + key))
            continue;
        qCInfo(lcPlayer, "option \"%s\" is not used by input \"%s\"; ignored",
               qUtf8Printable(key), qUtf8Printable(inputFormat));
        logged << key;
    }
    return logged;
}

} // namespace liveplay::detail
