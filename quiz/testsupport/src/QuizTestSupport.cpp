#include "quiz_testsupport/QuizTestSupport.h"

#include "cardgen/CardGenerator.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QWidget>

namespace quiz_test {

ScopedEnv::ScopedEnv(const char *name, const QByteArray &value)
    : name_(name), had_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name))
{
    qputenv(name_, value);
}

ScopedEnv::~ScopedEnv()
{
    if (had_)
        qputenv(name_, saved_);
    else
        qunsetenv(name_);
}

TempQuizFolders::TempQuizFolders()
{
    for (const char *sub : {"home", "config", "data"})
        QDir().mkpath(dir_.filePath(QLatin1String(sub)));
    env_.push_back(std::make_unique<ScopedEnv>("HOME", QFile::encodeName(dir_.filePath(QStringLiteral("home")))));
    env_.push_back(
        std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("config")))));
    env_.push_back(
        std::make_unique<ScopedEnv>("XDG_DATA_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("data")))));
    env_.push_back(std::make_unique<ScopedEnv>("SUITE_QUIZ_ROOT", QFile::encodeName(dataRoot())));
}

TempQuizFolders::~TempQuizFolders()
{
    env_.clear();
}

bool makeCardSet(const QString &folder, int students, CardSet *set, QString *why)
{
    if (!QDir().mkpath(folder)) {
        *why = QStringLiteral("cannot make ") + folder;
        return false;
    }
    set->folder = folder;
    set->studentsXls = QDir(folder).filePath(QStringLiteral("students.xls"));
    set->answersXls = QDir(folder).filePath(QStringLiteral("answers.xls"));
    std::vector<std::string> key;
    for (int i = 0; i < CardSet::kQuestions; ++i)
        key.push_back(std::string(1, char('A' + (i * 3) % 4)));
    if (!cardgen::writeSampleAnswers(set->answersXls, key, why) ||
        !cardgen::writeSampleStudents(set->studentsXls, students, why))
        return false;
    for (int n = 1; n <= students; ++n) {
        cardgen::CardContent content;
        content.rows = 15;
        const QString id = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        content.studentId = id.toStdString();
        content.seed = uint32_t(100 + n);
        const int wrong = n % 6;
        for (int i = 0; i < CardSet::kQuestions; ++i) {
            std::string answer = key[size_t(i)];
            if (i < wrong)
                answer = std::string(1, char('A' + (((i * 3) % 4) + 1) % 4));
            content.answers.push_back(answer);
        }
        cardgen::CameraShot shot;
        shot.frameWidth = 1600;
        shot.frameHeight = 1200;
        shot.quarterTurns = n % 4;
        shot.tilt = (n % 5) - 2.0;
        shot.seed = content.seed;
        const QImage picture = cardgen::toQImage(cardgen::photographCard(content, shot));
        const QString path = QDir(folder).filePath(QStringLiteral("card%1.png").arg(id));
        if (!picture.save(path)) {
            *why = QStringLiteral("cannot write ") + path;
            return false;
        }
        set->pictures << path;
        set->ids << id;
        set->scores.insert(id, CardSet::kQuestions - wrong);
    }
    return true;
}

quiz::QuizServices FakeQuizServices::services()
{
    quiz::QuizServices s;
    s.sound = &sound;
    s.openUrl = [this](const QUrl &url) {
        openedUrls << url.toString();
        return true;
    };
    s.programDir = programDir;
    return s;
}

WindowManager::~WindowManager()
{
    stop();
}

bool WindowManager::start()
{
    process_ = std::make_unique<QProcess>();
    process_->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!process_->waitForStarted(10000))
        return false;
    // openbox owns the screen once it set _NET_SUPPORTING_WM_CHECK; a short
    // settle is enough in practice, checked by the windows' frames later.
    QTest::qWait(500);
    return process_->state() == QProcess::Running;
}

void WindowManager::stop()
{
    if (!process_ || process_->state() == QProcess::NotRunning)
        return;
    process_->terminate();
    process_->waitForFinished(5000);
}

bool clickOnScreen(QWidget *widget, QPoint at)
{
    if (!widget || !widget->isVisible())
        return false;
    if (at.x() < 0)
        at = widget->rect().center();
    const QPoint global = widget->mapToGlobal(at);
    QWidget *under = QApplication::widgetAt(global);
    if (!under || (under != widget && !widget->isAncestorOf(under)))
        return false;
    const QPoint local = under->mapFromGlobal(global);
    QTest::mouseMove(under, local);
    QTest::mousePress(under, Qt::LeftButton, Qt::NoModifier, local);
    QTest::mouseRelease(under, Qt::LeftButton, Qt::NoModifier, local);
    return true;
}

void typeText(const QString &text)
{
    QWidget *focus = QApplication::focusWidget();
    if (focus)
        QTest::keyClicks(focus, text);
}

void pressKey(Qt::Key key)
{
    QWidget *focus = QApplication::focusWidget();
    if (focus)
        QTest::keyClick(focus, key);
}

bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

QWidget *activeModal(const char *className)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && className && !modal->inherits(className))
        return nullptr;
    return modal;
}

QImage grab(QWidget *widget)
{
    return widget ? widget->grab().toImage() : QImage();
}

QString saveGrab(const QImage &image, const QString &name)
{
    const QString dir = QStringLiteral(SUITE_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    return image.save(path) ? path : QString();
}

}  // namespace quiz_test
