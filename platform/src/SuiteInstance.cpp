#include "platform/SuiteInstance.h"

#include "platform/UserFolders.h"

#include <QFile>
#include <QRegularExpression>
#include <QSharedMemory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

const char kPictorSegmentKey[] = "ftcnsnvmaegrkphtlbmb_d";
const char kSingleInstanceKey[] = "orktyxphubwwubysgvto";

struct SuiteInstance::Claim {
    int lockFd = -1;
    std::unique_ptr<QSharedMemory> segment;
    ~Claim()
    {
        if (segment)
            segment->detach();
        if (lockFd >= 0)
            ::close(lockFd);  // drops the flock
    }
};

namespace {

// Every segment starts with this header, so a segment that only shares our
// System V key (ftok() keys collide) is never read or overwritten.
struct SegmentHeader {
    char magic[8];
    quint32 uid;
    quint32 ownerPid;
    quint64 keyHash;
    quint32 payloadSize;
    quint32 reserved;
};
static_assert(sizeof(SegmentHeader) == 32, "fixed header size");

const char kMagic[8] = {'D', 'C', 'S', 'U', 'I', 'T', 'E', '1'};
constexpr int kAlternateKeys = 8;  // native keys tried when one is taken by a stranger

quint64 keyHash(const QString &key)
{
    quint64 hash = 1469598103934665603ULL;  // FNV-1a
    for (const char c : key.toUtf8()) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// True when the attached segment is one of ours for `key` (any owner).
bool isOurs(const QSharedMemory &segment, const QString &key)
{
    if (segment.size() < static_cast<int>(sizeof(SegmentHeader)))
        return false;
    SegmentHeader header;
    std::memcpy(&header, segment.constData(), sizeof header);
    return std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.uid == ::getuid()
           && header.keyHash == keyHash(key);
}

QString nativeKeyAt(const QString &key, int index)
{
    const QString base = SuiteInstance::nativeKey(key);
    if (base.isEmpty() || index == 0)
        return base;
    return base + QLatin1Char('.') + QString::number(index);
}

// The pid the live owner wrote into the lock file; 0 when unknown.
qint64 lockOwnerPid(const QString &key)
{
    QFile lock(SuiteInstance::lockPath(key));
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    return lock.readAll().trimmed().toLongLong();
}

bool validKey(const QString &key)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_.-]{1,100}$"));
    return re.match(key).hasMatch() && key != QLatin1String(".") && key != QLatin1String("..");
}

// Writes the header and the payload, cut to `size` bytes and zero-filled behind.
void fillPayload(QSharedMemory &segment, const QString &key, int size, const QByteArray &payload)
{
    const QByteArray text = truncateUtf8(payload, size);
    char *data = static_cast<char *>(segment.data());
    std::memset(data, 0, static_cast<size_t>(segment.size()));
    SegmentHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.uid = ::getuid();
    header.ownerPid = static_cast<quint32>(::getpid());
    header.keyHash = keyHash(key);
    header.payloadSize = static_cast<quint32>(size);
    std::memcpy(data, &header, sizeof header);
    std::memcpy(data + sizeof header, text.constData(), static_cast<size_t>(text.size()));
}

}  // namespace

QByteArray truncateUtf8(const QByteArray &text, int maxBytes)
{
    if (maxBytes <= 0)
        return QByteArray();
    if (text.size() <= maxBytes)
        return text;
    int cut = maxBytes;
    // text[cut] is the first byte left out; back off while it continues a character.
    while (cut > 0 && (static_cast<unsigned char>(text.at(cut)) & 0xC0) == 0x80)
        --cut;
    return text.left(cut);
}

QString SuiteInstance::nativeKey(const QString &key)
{
    if (!validKey(key))
        return QString();
    const QString dir = workTempDir();
    if (dir.isEmpty())
        return QString();
    return dir + QStringLiteral("/shm-%1-%2").arg(key).arg(::getuid());
}

QString SuiteInstance::lockPath(const QString &key)
{
    if (!validKey(key))
        return QString();
    const QString dir = workTempDir();
    if (dir.isEmpty())
        return QString();
    return dir + QLatin1Char('/') + key + QLatin1String(".lock");
}

SuiteInstance::SuiteInstance() = default;

SuiteInstance::~SuiteInstance() = default;

bool SuiteInstance::claim(const QString &key, int size, const QByteArray &payload)
{
    if (size < 1 || !validKey(key))
        return false;
    const int total = static_cast<int>(sizeof(SegmentHeader)) + size;
    if (auto it = claims_.find(key); it != claims_.end()) {
        if ((*it)->segment->size() >= total) {
            fillPayload(*(*it)->segment, key, size, payload);
            return true;
        }
        claims_.erase(it);
    }
    const QString lock = lockPath(key);
    const QString native = nativeKey(key);
    if (lock.isEmpty() || native.isEmpty())
        return false;

    auto claim = std::make_shared<Claim>();
    claim->lockFd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (claim->lockFd < 0)
        return false;
    if (::flock(claim->lockFd, LOCK_EX | LOCK_NB) != 0)
        return false;  // a live owner holds it
    // The owner's pid, for people looking at the folder.
    const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
    if (::ftruncate(claim->lockFd, 0) == 0)
        (void)!::write(claim->lockFd, pid.constData(), static_cast<size_t>(pid.size()));

    // One of our segments found now was left by a dead owner: reuse it when it
    // is big enough, else let it go and make a new one. A stranger's segment
    // under the same System V key is left alone: try the next native key.
    for (int index = 0; index < kAlternateKeys; ++index) {
        auto segment = std::make_unique<QSharedMemory>();
        segment->setNativeKey(nativeKeyAt(key, index));
        if (segment->attach(QSharedMemory::ReadWrite)) {
            if (!isOurs(*segment, key)) {
                segment->detach();
                continue;
            }
            if (segment->size() < total)
                segment->detach();
        }
        if (!segment->isAttached() && !segment->create(total, QSharedMemory::ReadWrite))
            continue;
        fillPayload(*segment, key, size, payload);
        claim->segment = std::move(segment);
        claims_.insert(key, claim);
        return true;
    }
    return false;
}

void SuiteInstance::release(const QString &key)
{
    claims_.remove(key);
}

bool SuiteInstance::owns(const QString &key) const
{
    return claims_.contains(key);
}

bool SuiteInstance::isPresent(const QString &key)
{
    const QString lock = lockPath(key);
    if (lock.isEmpty())
        return false;
    const int fd = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool held = false;
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
        ::flock(fd, LOCK_UN);
    else
        held = (errno == EWOULDBLOCK);
    ::close(fd);
    return held;
}

qint64 SuiteInstance::ownerPid(const QString &key)
{
    if (!isPresent(key))
        return 0;
    return lockOwnerPid(key);
}

QByteArray SuiteInstance::payload(const QString &key)
{
    if (!isPresent(key))
        return QByteArray();
    const qint64 owner = lockOwnerPid(key);
    for (int index = 0; index < kAlternateKeys; ++index) {
        QSharedMemory segment;
        segment.setNativeKey(nativeKeyAt(key, index));
        if (!segment.attach(QSharedMemory::ReadOnly))
            continue;
        SegmentHeader header{};
        const bool ours = isOurs(segment, key);
        if (ours)
            std::memcpy(&header, segment.constData(), sizeof header);
        // Only the live owner's segment counts, not one a dead owner left.
        if (!ours || static_cast<qint64>(header.ownerPid) != owner
            || header.payloadSize > static_cast<quint32>(segment.size()) - sizeof header) {
            segment.detach();
            continue;
        }
        const char *data = static_cast<const char *>(segment.constData()) + sizeof header;
        const size_t size = header.payloadSize;
        const void *zero = std::memchr(data, 0, size);
        const size_t length = zero ? static_cast<size_t>(static_cast<const char *>(zero) - data) : size;
        QByteArray text(data, static_cast<int>(length));
        segment.detach();
        return text;
    }
    return QByteArray();
}

}  // namespace platform
