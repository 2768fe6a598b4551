/*
 * Checks the sound players and the search for a sound server without needing real audio hardware.
 * A small WAV file is generated on the spot, environment variables are swapped by scoped objects,
 * and local sockets stand in for a server. Players load their sound while the event loop runs, so
 * tests that depend on loading process events before calling play(). Console output is gathered
 * through a Qt message handler, to show that a missing server causes no messages.
 */
#include "platform/SoundPlayer.h"

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A short mono 8-bit PCM WAV file.
void writeWav(const QString &path)
{
    // At 8000 samples a second this is a tenth of a second of sound.
    const int samples = 800;
    QByteArray data;
    // Both helpers append the lowest byte first, as WAV requires, whatever the host's byte order:
    // 8000 is 0x1F40 and becomes 40 1F 00 00.
    auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) data.append(char((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&](quint16 v) { data.append(char(v & 0xFF)); data.append(char(v >> 8)); };
    data += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus 800 samples gives 836.
    u32(36 + samples);
    data += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    data += "data";
    u32(samples);
    // Unsigned 8-bit samples rest at 128. Eight samples at 88 followed by eight at 168 make a
    // 16-sample period, a 500 Hz square wave.
    for (int i = 0; i < samples; ++i)
        data.append(char(128 + ((i / 8) % 2 ? 40 : -40)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// An environment variable set or removed for the life of the object.
class EnvValue {
public:
    // A null value removes the variable. The old state is read in the initialisers, before the
    // body changes anything, and had_ keeps a variable that was set but empty apart from one that
    // was not set.
    EnvValue(const char *name, const QByteArray *value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvValue()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char *name_;
    bool had_;
    QByteArray old_;
};

// A local server socket at `path`, listening (or only bound) while it lives.
class LocalServer {
public:
    LocalServer(const QString &path, bool listening)
    {
        // Drops the last part of the path to get the folder, which must exist before bind() can
        // create the socket file.
        QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        // With listening false the socket file exists but connections to it are refused, which is
        // how a server that has gone away looks to a client.
        ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0
              && (!listening || ::listen(fd_, 4) == 0);
    }
    ~LocalServer()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return ok_; }

private:
    int fd_ = -1;
    bool ok_ = false;
};

// The console lines of this process while it lives.
QMutex g_linesLock;
// A Qt message handler is a plain function with no object attached, so the lines are kept
// globally. The lock is needed because messages can come from any thread.
QStringList g_lines;
void noteLine(QtMsgType, const QMessageLogContext &, const QString &message)
{
    QMutexLocker lock(&g_linesLock);
    g_lines << message;
}

class ConsoleLines {
public:
    // All instances share one list, and a new one empties it. The previous handler is kept for the
    // destructor to put back.
    ConsoleLines() : old_(qInstallMessageHandler(noteLine)) { g_lines.clear(); }
    ~ConsoleLines() { qInstallMessageHandler(old_); }
    QStringList lines() const
    {
        QMutexLocker lock(&g_linesLock);
        return g_lines;
    }

private:
    QtMessageHandler old_;
};

}  // namespace

TEST(SoundPlayer, CountingPlayerCountsPlays)
{
    CountingSoundPlayer shutter;
    SoundPlayer &sound = shutter;
    EXPECT_EQ(shutter.plays(), 0);
    EXPECT_TRUE(sound.play());
    EXPECT_TRUE(sound.play());
    EXPECT_EQ(shutter.plays(), 2);
}

TEST(SoundPlayer, MissingSoundIsSkippedQuietly)
{
    EffectSoundPlayer missing(QStringLiteral("/nonexistent/shutter.wav"));
    // The failure is known right after construction, with no event processing in between.
    EXPECT_TRUE(missing.hasFailed());
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_FALSE(missing.play());
    EffectSoundPlayer empty{QString()};
    EXPECT_FALSE(empty.play());
}

TEST(SoundPlayer, WavFileLoadsOrFailsWithoutBlocking)
{
    TestEnvironment env;
    writeWav(env.path("shutter.wav"));
    EffectSoundPlayer shutter(env.path("shutter.wav"));
    QElapsedTimer timer;
    timer.start();
    // Loading finishes through the event loop, so events are processed until it succeeds, fails or
    // 5 seconds have passed.
    while (!shutter.isLoaded() && !shutter.hasFailed() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Without an audio device the effect may fail to load; play() then reports it.
    EXPECT_EQ(shutter.play(), shutter.isLoaded());
}

// Where a sound client looks for its server: the named server, or a socket
// that answers in the runtime folder.
TEST(SoundPlayer, SoundServerIsFoundWhereAClientLooks)
{
    TestEnvironment env;
    if (QFileInfo::exists(QStringLiteral("/var/run/pulse/native")))
        GTEST_SKIP() << "a system-wide sound server runs here";
    const QByteArray runtime = QFile::encodeName(env.path("runtime"));
    const QByteArray own = QFile::encodeName(env.path("own"));
    const QByteArray server = "tcp:localhost";
    struct Case {
        const char *what;
        const QByteArray *pulseServer;
        const QByteArray *runtimePath;
        QString socket;  // where a server listens, if anywhere
        bool listening;
        bool found;
    };
    // A null pointer means the variable is unset. The second and third cases differ only in
    // whether the socket listens, so finding the file is not enough. The last case starts no
    // server: a name in PULSE_SERVER is sufficient.
    const Case cases[] = {
        {"nothing", nullptr, nullptr, QString(), false, false},
        {"the runtime folder's socket", nullptr, nullptr, env.path("runtime/pulse/native"), true, true},
        {"a socket nobody listens on", nullptr, nullptr, env.path("runtime/pulse/native"), false, false},
        {"PULSE_RUNTIME_PATH's socket", nullptr, &own, env.path("own/native"), true, true},
        {"a named server", &server, nullptr, QString(), false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Closing a socket leaves its file behind, and bind() fails on an existing path, so files
        // from earlier cases are removed first.
        QFile::remove(env.path("runtime/pulse/native"));
        QFile::remove(env.path("own/native"));
        EnvValue xdg("XDG_RUNTIME_DIR", &runtime);
        EnvValue named("PULSE_SERVER", c.pulseServer);
        EnvValue path("PULSE_RUNTIME_PATH", c.runtimePath);
        // Declared outside the if so that the server lives until after the check; it is then
        // closed at the end of each round.
        std::unique_ptr<LocalServer> listener;
        if (!c.socket.isEmpty()) {
            listener = std::make_unique<LocalServer>(c.socket, c.listening);
            ASSERT_TRUE(listener->ok());
        }
        EXPECT_EQ(soundServerAnswers(), c.found);
    }
}

// No sound server: the shutter sound is skipped without a word on the
// console, however often it is asked for.
TEST(SoundPlayer, WithoutASoundServerNothingIsSaid)
{
    TestEnvironment env;
    if (QFileInfo::exists(QStringLiteral("/var/run/pulse/native")))
        GTEST_SKIP() << "a system-wide sound server runs here";
    EnvValue named("PULSE_SERVER", nullptr);
    EnvValue path("PULSE_RUNTIME_PATH", nullptr);
    writeWav(env.path("shutter.wav"));
    // Created before the players and destroyed after them, so messages from their construction and
    // destruction are caught too.
    ConsoleLines console;
    {
        EffectSoundPlayer shutter(env.path("shutter.wav"));
        QElapsedTimer timer;
        timer.start();
        // Waits the full half second, without stopping early on failure, so that late messages are
        // also collected.
        while (timer.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(shutter.play());
        EXPECT_TRUE(shutter.hasFailed());
        EffectSoundPlayer second(env.path("shutter.wav"));
        EXPECT_FALSE(second.play());
    }
    EXPECT_TRUE(console.lines().isEmpty()) << console.lines().join('\n').toStdString();
}
