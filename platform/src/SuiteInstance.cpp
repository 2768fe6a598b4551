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

bool validKey(const QString &key)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_.-]{1,100}$"));
    return re.match(key).hasMatch() && key != QLatin1String(".") && key != QLatin1String("..");
}

void fillPayload(QSharedMemory &segment, const QByteArray &payload)
{
    const int size = segment.size();
    const QByteArray text = truncateUtf8(payload, size);
    char *data = static_cast<char *>(segment.data());
    std::memset(data, 0, static_cast<size_t>(size));
    std::memcpy(data, text.constData(), static_cast<size_t>(text.size()));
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
    if (auto it = claims_.find(key); it != claims_.end()) {
        if ((*it)->segment->size() >= size) {
            fillPayload(*(*it)->segment, payload);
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

    // Any segment found now is left by a dead owner: reuse it when it is big
    // enough, else let it go and make a new one.
    claim->segment = std::make_unique<QSharedMemory>();
    claim->segment->setNativeKey(native);
    if (claim->segment->attach(QSharedMemory::ReadWrite) && claim->segment->size() < size)
        claim->segment->detach();
    if (!claim->segment->isAttached() && !claim->segment->create(size, QSharedMemory::ReadWrite))
        return false;
    fillPayload(*claim->segment, payload);
    claims_.insert(key, claim);
    return true;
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

QByteArray SuiteInstance::payload(const QString &key)
{
    if (!isPresent(key))
        return QByteArray();
    QSharedMemory segment;
    segment.setNativeKey(nativeKey(key));
    if (!segment.attach(QSharedMemory::ReadOnly))
        return QByteArray();
    const char *data = static_cast<const char *>(segment.constData());
    const int size = segment.size();
    const void *zero = std::memchr(data, 0, static_cast<size_t>(size));
    const int length = zero ? static_cast<int>(static_cast<const char *>(zero) - data) : size;
    QByteArray text(data, length);
    segment.detach();
    return text;
}

}  // namespace platform
