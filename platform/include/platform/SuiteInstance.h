#pragma once
// Named shared-memory segments that tell which programs of the suite run.
//
// Each key is per user: the segment's native key and its owner lock live in the
// user's work-temp folder. The owner holds an exclusive flock() on "<key>.lock"
// for as long as it owns the segment; the kernel drops that lock when the owner
// dies, so a segment left by a killed process never blocks the next claim and
// presence always means a live owner.
//
// A segment holds a 32-byte header (magic, uid, owner pid, key hash, payload
// size) before the payload. System V keys come from ftok() and can collide
// with a stranger's segment; such a segment is never read or written: the
// owner moves on to the next native key ("<native>.1" ... "<native>.7") and
// readers look for the live owner's header.

#include <QByteArray>
#include <QMap>
#include <QString>

#include <memory>

class QSharedMemory;

namespace platform {

// Pictor's segment: 128 bytes holding its window title as UTF-8 text.
extern const char kPictorSegmentKey[];  // "ftcnsnvmaegrkphtlbmb_d"
constexpr int kPictorSegmentSize = 128;
// Single-instance segment of the scanner and the answer-card program.
extern const char kSingleInstanceKey[];  // "orktyxphubwwubysgvto"
constexpr int kSingleInstanceSize = 1;

class SuiteInstance {
public:
    SuiteInstance();
    ~SuiteInstance();  // releases every claimed segment
    SuiteInstance(const SuiteInstance &) = delete;
    SuiteInstance &operator=(const SuiteInstance &) = delete;

    // Becomes the owner of the segment `key` of `size` bytes and fills it with
    // `payload` (cut to fit at a UTF-8 character boundary, zero-filled behind).
    // False when another live process owns it, when size < 1 or the key is
    // invalid, or when the segment cannot be made. Claiming a key this object
    // already owns rewrites the payload.
    bool claim(const QString &key, int size, const QByteArray &payload = QByteArray());
    // Gives up ownership (the segment goes when nobody is attached).
    void release(const QString &key);
    bool owns(const QString &key) const;

    // True while some live process (this one included) owns the key.
    static bool isPresent(const QString &key);
    // The owner's payload up to the first zero byte; empty when not present.
    static QByteArray payload(const QString &key);
    // Process id of the live owner; 0 when nobody owns the key.
    static qint64 ownerPid(const QString &key);

    // First native key (System V key file) and owner-lock path for a key; empty when
    // the key holds anything but letters, digits, '_', '-' and '.'.
    static QString nativeKey(const QString &key);
    static QString lockPath(const QString &key);

private:
    struct Claim;
    QMap<QString, std::shared_ptr<Claim>> claims_;
};

// Cuts UTF-8 text to at most `maxBytes` bytes without splitting a character.
QByteArray truncateUtf8(const QByteArray &text, int maxBytes);

}  // namespace platform
