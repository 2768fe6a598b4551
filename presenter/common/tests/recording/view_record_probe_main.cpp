// A program that records a view into a folder until it is killed, for tests
// that kill a recording: view_record_probe <folder>. Prints "recording" once
// frames have gone into the file.
#include "presenter/ViewRecorder.h"
#include "suite_testsupport/RecordingTestSupport.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (app.arguments().size() != 2)
        return 2;
    QGraphicsScene scene(0, 0, 160, 120);
    scene.addPixmap(QPixmap::fromImage(rectest::testPicture(160, 120, 0)));
    QGraphicsView view(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(160, 120);
    rectest::TestHost host;
    host.view = &view;
    host.folder = app.arguments()[1];
    host.sound = false;
    recording::ViewRecorder recorder(&host, nullptr);
    if (!recorder.startRecord())
        return 3;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (recorder.counters().written >= 5) {
            std::puts("recording");
            std::fflush(stdout);
            poll.stop();
        }
    });
    poll.start(20);
    return app.exec();
}
