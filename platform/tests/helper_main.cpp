// Child program for the platform tests. Commands:
//   args                      print working folder, nice value and arguments
//   stdin-quit                wait for a line "q" on stdin, print "bye", exit 3
//   sleep <ms>                sleep, exit 0
//   streams <out> <err>       print <out> on stdout and <err> on stderr, exit 0
//   stubborn                  ignore SIGTERM, print "ready", sleep until killed
//   launch                    start "sleep 60000" of its own through the launcher,
//                             print "child=<pid>", wait until killed
//   reg-write <ini> <value>   store SCRIVO_lang in the user store at <ini>
//   reg-read <ini>            print SCRIVO_lang from the user store at <ini>
//   claim <key> <size> <payload>  claim a segment, print "claimed"/"refused", then hold it until killed
//   present <key>             print "present"/"absent"
//   payload <key>             print the payload (UTF-8)
//   fm-service <marker>       serve org.freedesktop.FileManager1 on the session bus,
//                             appending each ShowItems URI list to <marker>
//   window <title> <refusals> <marker> [hide]  show a window (and hide it soon when
//                             asked); its close handler refuses <refusals> times,
//                             appending "refused"/"accepted" to <marker>
//   backdrop <colour> <marker>  a frameless full-screen window kept below the others,
//                             as a desktop, with a button at (900, 300, 160 x 60);
//                             appends "shown" and each "clicked" to <marker>; a line
//                             with a colour name on stdin repaints it
#include "platform/ProcessLauncher.h"
#include "platform/RegistryStore.h"
#include "platform/SuiteInstance.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QCloseEvent>

#include <sys/resource.h>

#include <csignal>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void out(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void appendMarker(const QString &path, const char *text)
{
    QFile file(path);
    if (file.open(QIODevice::Append)) {
        file.write(text);
        file.write("\n");
    }
}

class RefusingWindow : public QWidget {
public:
    RefusingWindow(int refusals, QString marker) : refusals_(refusals), marker_(std::move(marker)) {}

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (refusals_ > 0) {
            --refusals_;
            appendMarker(marker_, "refused");
            event->ignore();
            return;
        }
        appendMarker(marker_, "accepted");
        event->accept();
    }

private:
    int refusals_;
    QString marker_;
};

// Stand-in file manager: records what it was asked to show.
class FileManagerService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    explicit FileManagerService(QString marker) : marker_(std::move(marker)) {}
public slots:
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        Q_UNUSED(startupId);
        appendMarker(marker_, uris.join(QLatin1Char(' ')).toUtf8().constData());
    }

private:
    QString marker_;
};

}  // namespace

int main(int argc, char **argv)
{
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    auto arg = [&](int i) { return i < argc ? QString::fromLocal8Bit(argv[i]) : QString(); };

    if (command == QLatin1String("backdrop")) {
        QApplication app(argc, argv);
        QWidget window;
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
        window.setAutoFillBackground(true);
        const auto paint = [&window](const QString &name) {
            QPalette palette = window.palette();
            palette.setColor(QPalette::Window, QColor(name));
            window.setPalette(palette);
            window.update();
        };
        paint(arg(2));
        QPushButton button(QStringLiteral("beneath"), &window);
        button.setGeometry(900, 300, 160, 60);
        const QString marker = arg(3);
        QObject::connect(&button, &QPushButton::clicked, [marker] { appendMarker(marker, "clicked"); });
        QSocketNotifier input(0, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, [&] {
            char line[64] = {};
            if (!std::fgets(line, sizeof line, stdin)) {
                input.setEnabled(false);
                return;
            }
            paint(QString::fromLatin1(line).trimmed());
        });
        window.setGeometry(QGuiApplication::primaryScreen()->geometry());
        window.show();
        appendMarker(marker, "shown");
        return app.exec();
    }

    if (command == QLatin1String("window")) {
        QApplication app(argc, argv);
        RefusingWindow window(arg(3).toInt(), arg(4));
        window.setWindowTitle(arg(2));
        window.resize(320, 200);
        window.show();
        appendMarker(arg(4), "shown");
        if (arg(5) == QLatin1String("hide")) {
            // Hidden as a program hides its main window while another one runs.
            QTimer::singleShot(300, &window, [&window, marker = arg(4)]() {
                window.hide();
                appendMarker(marker, "hidden");
            });
        }
        return app.exec();
    }

    QCoreApplication app(argc, argv);
    if (command == QLatin1String("fm-service")) {
        FileManagerService service(arg(2));
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &service,
                                QDBusConnection::ExportAllSlots)
            || !bus.registerService(QStringLiteral("org.freedesktop.FileManager1"))) {
            out(QStringLiteral("failed"));
            return 1;
        }
        out(QStringLiteral("registered"));
        return app.exec();
    }
    if (command == QLatin1String("args")) {
        out(QStringLiteral("cwd=") + QDir::currentPath());
        out(QStringLiteral("nice=%1").arg(::getpriority(PRIO_PROCESS, 0)));
        for (int i = 2; i < argc; ++i)
            out(QStringLiteral("arg=") + arg(i));
        return 0;
    }
    if (command == QLatin1String("stdin-quit")) {
        out(QStringLiteral("ready"));
        std::string line;
        while (std::getline(std::cin, line))
            if (line == "q") {
                out(QStringLiteral("bye"));
                return 3;
            }
        return 1;
    }
    if (command == QLatin1String("streams")) {
        out(arg(2));
        std::fputs((arg(3) + QLatin1Char('\n')).toUtf8().constData(), stderr);
        return 0;
    }
    if (command == QLatin1String("launch")) {
        platform::ProcessLauncher launcher;
        const auto child = launcher.start(QCoreApplication::applicationFilePath(),
                                          {QStringLiteral("sleep"), QStringLiteral("60000")});
        out(child ? QStringLiteral("child=%1").arg(child->pid()) : QStringLiteral("failed"));
        for (;;)
            QThread::sleep(1);
    }
    if (command == QLatin1String("stubborn")) {
        ::signal(SIGTERM, SIG_IGN);
        out(QStringLiteral("ready"));
        for (;;)
            QThread::sleep(1);
    }
    if (command == QLatin1String("sleep")) {
        QThread::msleep(static_cast<unsigned long>(arg(2).toInt()));
        return 0;
    }
    if (command == QLatin1String("reg-write")) {
        platform::RegistryStore store(arg(2), QString());
        return store.setValue(platform::Hive::CurrentUser, QStringLiteral("Software"), QStringLiteral("SCRIVO_lang"),
                              arg(3))
                   ? 0
                   : 1;
    }
    if (command == QLatin1String("reg-read")) {
        platform::RegistryStore store(arg(2), QString());
        out(store.value(platform::Hive::CurrentUser, QStringLiteral("Software"), QStringLiteral("SCRIVO_lang"),
                        QStringLiteral("missing"))
                .toString());
        return 0;
    }
    if (command == QLatin1String("claim")) {
        platform::SuiteInstance instance;
        if (!instance.claim(arg(2), arg(3).toInt(), arg(4).toUtf8())) {
            out(QStringLiteral("refused"));
            return 2;
        }
        out(QStringLiteral("claimed"));
        for (;;)
            QThread::sleep(60);
    }
    if (command == QLatin1String("present")) {
        out(platform::SuiteInstance::isPresent(arg(2)) ? QStringLiteral("present") : QStringLiteral("absent"));
        return 0;
    }
    if (command == QLatin1String("payload")) {
        out(QString::fromUtf8(platform::SuiteInstance::payload(arg(2))));
        return 0;
    }
    std::fprintf(stderr, "unknown command\n");
    return 64;
}

#include "helper_main.moc"
