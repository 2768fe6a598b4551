#include "resources/Scramble.h"

#include <cstdint>

namespace resources {

namespace {

constexpr char kMagic[4] = {'P', 'T', 'R', 'Q'};
constexpr int kMagicSize = 4;
constexpr std::uint32_t kSeed = 0x6D2B79F5u;

// XORs data in place with the key stream for a payload of this length; the
// same call scrambles and descrambles.
void applyKeyStream(char *data, int size)
{
    std::uint32_t state = kSeed ^ (static_cast<std::uint32_t>(size) * 0x9E3779B9u);
    if (state == 0)
        state = kSeed;
    for (int i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        data[i] = static_cast<char>(static_cast<std::uint8_t>(data[i]) ^ (state >> 24));
    }
}

} // namespace

QByteArray scrambleTranslation(const QByteArray &plain)
{
    QByteArray out(kMagic, kMagicSize);
    QByteArray body = plain;
    applyKeyStream(body.data(), body.size());
    out.append(body);
    return out;
}

QByteArray descrambleTranslation(const QByteArray &scrambled)
{
    if (scrambled.size() < kMagicSize || !scrambled.startsWith(QByteArray(kMagic, kMagicSize)))
        return {};
    QByteArray body = scrambled.mid(kMagicSize);
    applyKeyStream(body.data(), body.size());
    return body;
}

} // namespace resources
