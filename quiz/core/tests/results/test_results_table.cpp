// The results table, its results.xls (read back by our reader and by xlrd)
// and the chart's rules.
#include "quiz/AnswersList.h"
#include "quiz/CardCheck.h"
#include "quiz/ChartRules.h"
#include "quiz/ResultsTable.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace quiz;

namespace {

// Builds a checked card without the recognizer: rightCount is summed from the flags, while value
// is passed in and not derived, so a test has to hand over a total that fits.
CheckedCard card(const char *id, const char *name, std::vector<std::pair<const char *, bool>> answers, int value)
{
    CheckedCard c;
    c.reading.studentId = QString::fromLatin1(id);
    c.score.studentName = QString::fromUtf8(name);
    c.score.questionCount = int(answers.size());
    for (size_t i = 0; i < answers.size(); ++i) {
        c.reading.questions[i].answer = QString::fromLatin1(answers[i].first);
        c.reading.questions[i].correct = answers[i].second;
        c.score.rightCount += answers[i].second ? 1 : 0;
    }
    c.score.totalValue = value;
    return c;
}

// Every sheet cell as xlrd reads it: [[row texts]...].
QJsonArray readWithXlrd(const QString &path)
{
    // xlrd is an independent reader, so an error shared by our writer and reader still shows.
    // Needs python3 with xlrd at this path.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json,sys,xlrd\n"
                                 "s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                 "print(json.dumps([[str(s.cell_value(r,c)) for c in range(s.ncols)] "
                                 "for r in range(s.nrows)]))"),
                  path});
    // EXPECT and not ASSERT, since ASSERT cannot return from a function with a result. Without
    // usable output the array comes back empty, so callers check its size before indexing.
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

}  // namespace

// addOrUpdate returns true for a new student and false when it replaces a row; the row index tells
// where. Ann's second card goes back to row 0, with mistakes 3 - 2 = 1: the unanswered question
// counts as one.
TEST(ResultsTable, OneRowPerStudentTheNewerResultsWin)
{
    ResultsTable table(3);
    int row = -1;
    EXPECT_TRUE(table.addOrUpdate(card("001", "Ann", {{"A", true}, {"B", false}, {"", false}}, 1), &row));
    EXPECT_EQ(row, 0);
    EXPECT_TRUE(table.addOrUpdate(card("002", "Bob", {{"A", true}, {"C", true}, {"D", true}}, 3), &row));
    EXPECT_EQ(row, 1);
    EXPECT_FALSE(table.addOrUpdate(card("001", "Ann", {{"A", true}, {"C", true}, {"", false}}, 2), &row));
    EXPECT_EQ(row, 0);
    ASSERT_EQ(table.rows().size(), 2);
    EXPECT_EQ(table.rows()[0].score, QStringLiteral("2"));
    EXPECT_EQ(table.rows()[0].mistakes, QStringLiteral("1"));
    EXPECT_EQ(table.rows()[0].answers[1].text, QStringLiteral("C"));
    EXPECT_TRUE(table.rows()[0].answers[1].right);
    EXPECT_FALSE(table.rows()[0].answers[2].right);
    EXPECT_EQ(table.cellTexts()[0], (QStringList{"001", "Ann", "2", "1", "A", "C", ""}));
    // reset both drops the rows and sets the question count for the next table.
    table.reset(10);
    EXPECT_TRUE(table.rows().isEmpty());
    EXPECT_EQ(table.questionCount(), 10);
}

TEST(ResultsTable, HeaderOfTenQuestions)
{
    const QStringList header = resultsFileHeader(10);
    // Four fixed columns and one per question: 4 + 10 = 14.
    ASSERT_EQ(header.size(), 14);
    EXPECT_EQ(header.mid(0, 4), (QStringList{"Student ID", "Student name", "Score", "Mistakes"}));
    EXPECT_EQ(header.last(), QStringLiteral("question 10"));
}

TEST(ResultsTable, WorkbookReadBackByOurReaderAndByXlrd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.xls"));
    ResultsTable table(3);
    table.addOrUpdate(card("001", "Ann", {{"A", true}, {"", false}, {"BD", true}}, 2));
    table.addOrUpdate(card("002", "Zoë 张", {{"C", false}, {"B", true}, {"D", false}}, 1));
    QString error;
    ASSERT_TRUE(writeResultsWorkbook(path, resultsFileHeader(3), table.cellTexts(), &error)) << error.toStdString();

    const LoadedResults loaded = loadResultsWorkbook(path);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.columns, 7);
    ASSERT_EQ(loaded.rows.size(), 2);
    EXPECT_EQ(loaded.rows[0], (QStringList{"001", "Ann", "2", "1", "A", " ", "BD"}));  // " ": the empty cell
    EXPECT_EQ(loaded.rows[1][1], QStringLiteral("Zoë 张"));

    const QJsonArray cells = readWithXlrd(path);
    // The header is row 0, so two students make three rows.
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[0].toArray().last().toString(), QStringLiteral("question 3"));
    EXPECT_EQ(cells[1].toArray()[0].toString(), QStringLiteral("001"));
    // Column 5 is question 2, after the four fixed columns. The cell our reader gives as " " holds
    // no text for xlrd.
    EXPECT_EQ(cells[1].toArray()[5].toString(), QString());
    EXPECT_EQ(cells[2].toArray()[1].toString(), QStringLiteral("Zoë 张"));
    EXPECT_EQ(cells[2].toArray()[2].toString(), QStringLiteral("1"));
}

TEST(ResultsTable, NoRowsGiveTheHeaderOnlyAndASaveReplacesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.xls"));
    ResultsTable table(2);
    table.addOrUpdate(card("001", "Ann", {{"A", true}, {"B", true}}, 2));
    ASSERT_TRUE(writeResultsWorkbook(path, resultsFileHeader(2), table.cellTexts()));
    // The second save has no students; a row left over from the first would make the count 2. The
    // header keeps 4 + 2 = 6 columns.
    table.reset(2);
    ASSERT_TRUE(writeResultsWorkbook(path, resultsFileHeader(2), table.cellTexts()));
    const QJsonArray cells = readWithXlrd(path);
    ASSERT_EQ(cells.size(), 1);
    EXPECT_EQ(cells[0].toArray().size(), 6);
}

TEST(ResultsTable, AFailedSaveKeepsTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.xls"));
    ResultsTable table(1);
    table.addOrUpdate(card("001", "Ann", {{"A", true}}, 1));
    ASSERT_TRUE(writeResultsWorkbook(path, resultsFileHeader(1), table.cellTexts()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The whole old file is kept in memory and compared byte for byte after the failed save.
    const QByteArray before = file.readAll();
    file.close();
    // A cell too long for the format fails the save before anything is replaced.
    QVector<QStringList> rows = table.cellTexts();
    // Column 1 is the name; 70000 characters are past the 32767 an .xls cell can hold.
    rows[0][1] = QString(70000, QLatin1Char('x'));
    QString error;
    EXPECT_FALSE(writeResultsWorkbook(path, resultsFileHeader(1), rows, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // A folder that does not exist.
    EXPECT_FALSE(writeResultsWorkbook(dir.filePath(QStringLiteral("gone/results.xls")), resultsFileHeader(1), rows,
                                      &error));
}

TEST(ResultsTable, LoadedCellsAgainstTheKey)
{
    AnswersList key;
    key.answers[0] = QStringLiteral("A");
    key.answers[1] = QStringLiteral("BD");
    key.count = 2;
    EXPECT_TRUE(matchesKey(QStringLiteral("A"), key, 0));
    EXPECT_FALSE(matchesKey(QStringLiteral("B"), key, 0));
    EXPECT_TRUE(matchesKey(QStringLiteral("BD"), key, 1));
    // A single space is what loadResultsWorkbook gives for an unanswered question.
    EXPECT_FALSE(matchesKey(QStringLiteral(" "), key, 1));
    // Questions count from 0 to kMaxQuestions - 1; outside that range the answer is false rather
    // than a read past the array.
    EXPECT_FALSE(matchesKey(QStringLiteral("A"), key, -1));
    EXPECT_FALSE(matchesKey(QStringLiteral("A"), key, AnswersList::kMaxQuestions));
    EXPECT_FALSE(loadResultsWorkbook(QStringLiteral("/nonexistent/results.xls")).ok);
}

TEST(ChartRules, SamplesFromTheMistakesColumn)
{
    // columns is the width of a results row, so questions = columns - 4 and right = questions -
    // errors: "3" with 14 columns gives 10 - 3 = 7. Text that is not a whole number, "3.5"
    // included, counts as no mistakes.
    const struct {
        const char *mistakes;
        int columns, errors, right;
    } cases[] = {
        {"3", 14, 3, 7}, {" 3 ", 14, 3, 7}, {"x", 14, 0, 10}, {"", 14, 0, 10}, {"0", 8, 0, 4}, {"4", 8, 4, 0},
        {"3.5", 14, 0, 10},
    };
    for (const auto &c : cases) {
        const ChartSample s = chartSample(QString::fromLatin1(c.mistakes), c.columns);
        EXPECT_EQ(s.errors, c.errors) << c.mistakes;
        EXPECT_EQ(s.right, c.right) << c.mistakes;
    }
}

TEST(ChartRules, LabelsOnlyForRowsThatExist)
{
    const QStringList ids{"001", "002"};
    const QStringList names{"Alice", "Bob"};
    EXPECT_EQ(chartLabel(ids, names, 0), QStringLiteral("001Alice"));
    // The axis value is cut to a row index: 1.7 gives row 1. -0.5 must be refused before the cut,
    // which would turn it into row 0; NaN and 1e9 have no row at all.
    EXPECT_EQ(chartLabel(ids, names, 1.7), QStringLiteral("002Bob"));
    for (double v : {2.0, -1.0, -0.5, 1e9, std::nan("")})
        EXPECT_TRUE(chartLabel(ids, names, v).isEmpty()) << v;
    EXPECT_TRUE(chartLabel({}, {}, 0).isEmpty());
}

TEST(ResultsTable, FittedWidthKeepsTheMinimumAndTheCap)
{
    struct Case {
        int minimum, needed, maximum, width;
    };
    // All cases fit max(minimum, min(needed, maximum)): {120, 500, 60} gives 60 from the inner
    // min, then 120, so the minimum wins over a smaller cap.
    const Case cases[] = {
        {90, 40, 360, 90},    // short texts keep the column's own width
        {90, 90, 360, 90},    {90, 131, 360, 131},  // a longer name widens it
        {90, 900, 360, 360},  // up to the cap
        {120, 500, 60, 120},  // a cap below the minimum gives the minimum
        {45, -5, 180, 45},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fittedWidth(c.minimum, c.needed, c.maximum), c.width)
            << c.minimum << " " << c.needed << " " << c.maximum;
}
