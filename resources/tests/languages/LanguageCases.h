#pragma once
// The languages every program is started with, and damaged copies of a
// program translation for the fall-back tests.

#include "resources/Scramble.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <vector>

namespace language_test {

struct Language {
    int index;
    const char *name;
};
inline const std::vector<Language> kChinese = {{1, "zh_CN"}, {2, "zh_TW"}};

inline QByteArray readResource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Damage {
    const char *name;
    QByteArray bytes;
};

// The stored translation broken in the ways a file can break: empty, cut
// short, a flipped byte in the middle, not scrambled, another file.
inline std::vector<Damage> damagedCopies(const QByteArray &stored)
{
    QByteArray flipped = stored;
    if (!flipped.isEmpty())
        flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5A);
    return {
        {"empty", QByteArray()},
        {"cut short", stored.left(stored.size() / 2)},
        {"one byte changed", flipped},
        {"plain .qm", resources::descrambleTranslation(stored)},
        {"garbage", QByteArray("PTRQ") + QByteArray(4096, '\x7f')},
    };
}

}  // namespace language_test
