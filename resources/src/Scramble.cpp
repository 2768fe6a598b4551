#include "resources/Scramble.h"

#include <cstdint>

namespace resources {

namespace {

constexpr char kMagic[4] = {'P', 'T', 'R', 'Q'};
constexpr int kMagicSize = 4;
constexpr int kChecksumSize = 4;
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

// FNV-1a over the plain bytes: a damaged or cut file does not descramble.
std::uint32_t checksum(const QByteArray &data)
{
    std::uint32_t hash = 0x811C9DC5u;
    for (const char c : data) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 0x01000193u;
    }
    return hash;
}

QByteArray checksumBytes(const QByteArray &plain)
{
    const std::uint32_t sum = checksum(plain);
    QByteArray out(kChecksumSize, '\0');
    for (int i = 0; i < kChecksumSize; ++i)
        out[i] = static_cast<char>((sum >> (8 * i)) & 0xFFu);
    return out;
}

} // namespace

QByteArray scrambleTranslation(const QByteArray &plain)
{
    QByteArray out(kMagic, kMagicSize);
    QByteArray body = plain;
    applyKeyStream(body.data(), body.size());
    out.append(body);
    out.append(checksumBytes(plain));
    return out;
}

QByteArray descrambleTranslation(const QByteArray &scrambled)
{
    if (scrambled.size() < kMagicSize + kChecksumSize || !scrambled.startsWith(QByteArray(kMagic, kMagicSize)))
        return {};
    QByteArray body = scrambled.mid(kMagicSize, scrambled.size() - kMagicSize - kChecksumSize);
    applyKeyStream(body.data(), body.size());
    if (scrambled.right(kChecksumSize) != checksumBytes(body))
        return {};
    return body;
}

} // namespace resources
