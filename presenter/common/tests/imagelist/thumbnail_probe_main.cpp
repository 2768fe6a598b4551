// Makes the thumbnail of each file given, as the image list's thread does, on
// a thread of its own, and prints "WxH" per file ("0x0" for none). The first
// argument is how many megabytes of address space the process may take on
// beyond what it holds once started (not applied under the address
// sanitizer, which reserves terabytes).
#include "presenter/ImageThumbnail.h"

#include <QCoreApplication>
#include <QFile>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>

namespace {
std::atomic<char *> poolTouch{nullptr};
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    QStringList lines;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        for (int i = 2; i < args.size(); ++i) {
            const QImage image = ImageThumbnail::loadThumbnailImage(args.at(i));
            lines << QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
        }
    }));
    // Qt scales large pictures on its global pool and waits for the pieces;
    // a pool thread that cannot start under the limit leaves it waiting
    // forever. Start the pool's threads first and keep them, as in a program
    // that has run a while: their stacks count as held.
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    const int poolThreads = pool->maxThreadCount();
    QSemaphore started;
    QSemaphore go;
    for (int i = 0; i < poolThreads; ++i)
        pool->start([&] {
            // The thread's own malloc arena, reserved now as well.
            std::unique_ptr<char[]> touch(new char[256]);
            poolTouch = touch.get();
            started.release();
            go.acquire();
        });
    started.acquire(poolThreads);
    go.release(poolThreads);
    while (pool->activeThreadCount() > 0)
        QThread::yieldCurrentThread();
// The sanitizers reserve their shadow memory as address space: no limit then.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 2;
    const rlim_t held = rlim_t(statm.readAll().split(' ').value(0).toLongLong()) * rlim_t(::sysconf(_SC_PAGESIZE));
    // The thread's own stack is reserved when it starts: counted in the allowance.
    const rlim_t limit = held + (rlim_t(args.at(1).toLongLong()) << 20);
    const rlimit l{limit, limit};
    if (::setrlimit(RLIMIT_AS, &l) != 0)
        return 2;
#endif
    thread->start();
    thread->wait();
    for (const QString &line : lines)
        std::printf("%s\n", qPrintable(line));
    return 0;
}
