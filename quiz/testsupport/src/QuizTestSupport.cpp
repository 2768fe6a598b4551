#include "quiz_testsupport/QuizTestSupport.h"

#include "cardgen/CardGenerator.h"

#include "quiz/ResultsTable.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QWidget>

namespace quiz_test {

// dataRoot() reads user_, so user_ must stay declared before dataRootEnv_: members are built in
// declaration order.
TempQuizFolders::TempQuizFolders() : dataRootEnv_("SUITE_QUIZ_ROOT", QFile::encodeName(dataRoot())) {}

QString TempQuizFolders::testFolder(const QString &subject, const QString &unit, const QDate &since) const
{
    auto folderOf = [&](const QDate &day) {
        return dataRoot() + subject + QLatin1Char('/') + day.toString(Qt::ISODate) + QLatin1Char('/') + unit +
               QLatin1Char('/');
    };
    // Today's date is asked for again on each pass, so midnight passing during the search is
    // covered. The earliest existing folder wins.
    for (QDate day = since; day.isValid() && day <= QDate::currentDate(); day = day.addDays(1)) {
        if (QFileInfo(folderOf(day)).isDir())
            return folderOf(day);
    }
    // Nothing was found, or `since` is invalid; the caller gets a path that need not exist.
    return folderOf(since);
}

namespace {

// The letters repeat as A, D, C, B, since (i * 3) % 4 runs 0, 3, 2, 1.
std::vector<std::string> cardSetKey()
{
    std::vector<std::string> key;
    for (int i = 0; i < CardSet::kQuestions; ++i)
        key.push_back(std::string(1, char('A' + (i * 3) % 4)));
    return key;
}

// The n-th card of a set: the first (n % 6) questions wrong.
bool addCard(const QString &folder, const QString &id, int n, CardSet *set, QString *why)
{
    const std::vector<std::string> key = cardSetKey();
    cardgen::CardContent content;
    content.rows = 15;
    content.studentId = id.toStdString();
    // A seed per card varies the marks between students but gives the same picture on every run.
    content.seed = uint32_t(100 + n);
    const int wrong = n % 6;
    for (int i = 0; i < CardSet::kQuestions; ++i) {
        std::string answer = key[size_t(i)];
        // A wrong answer is the next letter after the key's, with D wrapping to A, so it cannot
        // equal the key. For n = 7 one question is wrong and the score is 19.
        if (i < wrong)
            answer = std::string(1, char('A' + (((i * 3) % 4) + 1) % 4));
        content.answers.push_back(answer);
    }
    cardgen::CameraShot shot;
    shot.frameWidth = 1600;
    shot.frameHeight = 1200;
    // Turn and tilt cycle with n: card 7 is turned three quarters with no tilt, card 5 one quarter
    // with a tilt of -2.
    shot.quarterTurns = n % 4;
    shot.tilt = (n % 5) - 2.0;
    shot.seed = content.seed;
    const QImage picture = cardgen::toQImage(cardgen::photographCard(content, shot));
    // The id names the file and is the key in scores, so ids must differ within a set or a later
    // card replaces an earlier one.
    const QString path = QDir(folder).filePath(QStringLiteral("card%1.png").arg(id));
    if (!picture.save(path)) {
        *why = QStringLiteral("cannot write ") + path;
        return false;
    }
    set->pictures << path;
    set->ids << id;
    set->scores.insert(id, CardSet::kQuestions - wrong);
    return true;
}

// Does not empty the lists in `set`, to which addCard appends, so callers pass a fresh CardSet.
bool startSet(const QString &folder, CardSet *set, QString *why)
{
    if (!QDir().mkpath(folder)) {
        *why = QStringLiteral("cannot make ") + folder;
        return false;
    }
    set->folder = folder;
    set->studentsXls = QDir(folder).filePath(QStringLiteral("students.xls"));
    set->answersXls = QDir(folder).filePath(QStringLiteral("answers.xls"));
    return cardgen::writeSampleAnswers(set->answersXls, cardSetKey(), why);
}

}  // namespace

bool makeCardSet(const QString &folder, int students, CardSet *set, QString *why)
{
    if (!startSet(folder, set, why) || !cardgen::writeSampleStudents(set->studentsXls, students, why))
        return false;
    // Pads to three digits, 7 becoming "007", to match the ids writeSampleStudents puts in the
    // list.
    for (int n = 1; n <= students; ++n)
        if (!addCard(folder, QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')), n, set, why))
            return false;
    return true;
}

bool makeClassCardSet(const QString &folder, const QVector<CardStudent> &students, CardSet *set, QString *why)
{
    if (!startSet(folder, set, why))
        return false;
    QVector<QStringList> rows;
    for (const CardStudent &s : students)
        if (s.listed)
            rows << QStringList{s.id, s.name};
    QString error;
    if (!quiz::writeResultsWorkbook(set->studentsXls, {QStringLiteral("Student ID"), QStringLiteral("Name")}, rows,
                                    &error)) {
        *why = error;
        return false;
    }
    // Counts unlisted students too, so leaving someone off the list does not shift the wrong
    // answers of those after them.
    for (int n = 1; n <= students.size(); ++n)
        if (!addCard(folder, students[n - 1].id, n, set, why))
            return false;
    return true;
}

// The result points to this object's sound and its callback captures `this`, so the fake must
// outlive it and stay in place. programDir is copied now and must be set beforehand; the desktop
// flags are read at each opening.
quiz::QuizServices FakeQuizServices::services()
{
    quiz::QuizServices s;
    s.sound = &sound;
    s.openUrl = [this](const QUrl &url, std::function<void(bool)> done) {
        openedUrls << url.toString();
        if (desktopAnswersLater)
            pendingOpens.push_back(std::move(done));
        else
            done(desktopOpens);
    };
    s.programDir = programDir;
    return s;
}

bool clickOnScreen(QWidget *widget, QPoint at)
{
    if (!widget || !widget->isVisible())
        return false;
    // A negative x alone selects the centre, whatever y is.
    if (at.x() < 0)
        at = widget->rect().center();
    const QPoint global = widget->mapToGlobal(at);
    // A child of the widget counts as a hit and receives the events itself, in its own
    // coordinates.
    QWidget *under = QApplication::widgetAt(global);
    if (!under || (under != widget && !widget->isAncestorOf(under)))
        return false;
    const QPoint local = under->mapFromGlobal(global);
    QTest::mouseMove(under, local);
    QTest::mousePress(under, Qt::LeftButton, Qt::NoModifier, local);
    QTest::mouseRelease(under, Qt::LeftButton, Qt::NoModifier, local);
    return true;
}

// Without a focused widget nothing is typed and nothing is reported.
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

QWidget *activeModal(const char *className)
{
    QWidget *modal = QApplication::activeModalWidget();
    // inherits() also accepts subclasses of the named class.
    if (modal && className && !modal->inherits(className))
        return nullptr;
    return modal;
}

QJsonArray readSheetWithXlrd(const QString &path, QString *why)
{
    QProcess python;
    // The path travels as an argument, so it needs no quoting inside the script. Numeric cells
    // come back as floats, so a 1 reads as "1.0".
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json,sys,xlrd\n"
                                 "s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                 "print(json.dumps([[str(s.cell_value(r,c)) for c in range(s.ncols)] "
                                 "for r in range(s.nrows)]))"),
                  path});
    // Also false when Python could not be started, which then gives the same "did not end" reason
    // as a timeout.
    const bool ended = python.waitForFinished(60000);
    if (!ended || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        if (why)
            *why = ended ? QString::fromLocal8Bit(python.readAllStandardError()) : QStringLiteral("xlrd did not end");
        return QJsonArray();
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

}  // namespace quiz_test
