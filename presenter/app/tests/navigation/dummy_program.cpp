// Stand-in for the scanner and the answer-card program: one window, titled
// "Scanner" when started as scrvhost.dll; start, argument and end go to the
// file named by NAVIGATION_DUMMY_LOG.
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTextStream>

namespace {

void note(const QString &line)
{
    QFile file(QString::fromLocal8Bit(qgetenv("NAVIGATION_DUMMY_LOG")));
    if (file.fileName().isEmpty() || !file.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream(&file) << line << '\n';
}

class Window : public QLabel {
public:
    explicit Window(const QString &name) : name_(name) {}

protected:
    void closeEvent(QCloseEvent *event) override
    {
        note(QStringLiteral("end ") + name_);
        event->accept();
    }

private:
    QString name_;
};

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString name = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    const QStringList arguments = app.arguments().mid(1);
    note(QStringLiteral("start %1 [%2]").arg(name, arguments.join(QLatin1Char('|'))));
    Window window(name);
    window.setWindowTitle(name == QLatin1String("scrvhost.dll") ? QStringLiteral("Scanner")
                                                                : QStringLiteral("Answer cards"));
    window.setText(name);
    window.resize(320, 200);
    window.show();
    return app.exec();
}
