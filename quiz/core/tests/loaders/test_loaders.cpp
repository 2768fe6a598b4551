/*
 * Checks that loadAnswersList and loadStudentsList accept good workbooks and refuse bad ones with
 * the exact message, flag and count. A table of cases is written to disk once per writer on first
 * use, and each case then loads its own file by a path made from its name and the writer. Further
 * tests write small workbooks of their own into the same folder to look at stored content,
 * reloading and clearing. The last tests stand apart from that folder and cover unreadable files,
 * an oversized file and the message box.
 */
#include "SheetFixtures.h"

#include "quiz/AnswersList.h"
#include "quiz/ListLoaders.h"
#include "quiz/StudentsList.h"

#include "platform/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <numeric>

using namespace quiztest;

namespace {

const char kAnswerError[] = "Answer sheet error";
// Expected when a workbook can be read but its rows are refused. A file that cannot be read as a
// workbook has the title "Students sheet error" instead, which UnreadableTest expects.
const char kStudentError[] = "Student sheet error";
// Expected for lists over the limit: 201 questions or 501 students, whose last entry stands in
// sheet row 202 or 502 because of the heading. The count is then expected to be 0.
const char kWarning[] = "Warning";

Rows answersHeader()
{
    return {{S("No."), S("Answer"), S("Value")}};
}

// Questions with the given numbers, answer "A" and value 2 each.
Rows questions(std::vector<int> ids)
{
    Rows rows = answersHeader();
    // The ids are taken as given, neither sorted nor checked, so a case can ask for a duplicate
    // ({1, 2, 3, 4, 4, 5}), a gap or a reversed order.
    for (int id : ids)
        rows.push_back({I(id), S("A"), I(2)});
    return rows;
}

// Both ends are included: range(1, 9) gives nine ids, one short of the smallest key that loads.
// With from above to the result is empty.
std::vector<int> range(int from, int to)
{
    std::vector<int> ids;
    for (int i = from; i <= to; ++i)
        ids.push_back(i);
    return ids;
}

// A key of 40 questions, answer "A": `first` as the value of questions 1 to
// 20, `second` of 21 to 40.
Rows fortyQuestions(Cell first, Cell second)
{
    Rows rows = answersHeader();
    // Question 21 is the first to get `second`, so a bad second value must be reported for ID 21
    // with 20 questions counted before it.
    for (int id = 1; id <= 40; ++id)
        rows.push_back({I(id), S("A"), id <= 20 ? first : second});
    return rows;
}

// Appends rows below a base sheet. The base comes by value, so the caller's own rows are not
// changed, and it brings its heading along; `more` should hold data rows only.
Rows with(Rows rows, std::vector<std::vector<Cell>> more)
{
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

Rows studentsHeader()
{
    return {{S("ID"), S("Name")}};
}

// A list of n students under a heading; students(0) is the heading alone, which lets a case supply
// all its own rows.
Rows students(int n)
{
    Rows rows = studentsHeader();
    // Numbers are written as text padded with zeros to three digits, so 7 becomes "007". As an
    // integer cell the zeros would be lost and the loader would refuse the number, as the case
    // id_integer_7 shows.
    for (int i = 1; i <= n; ++i)
        rows.push_back({S(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'))), S(QStringLiteral("Student %1").arg(i))});
    return rows;
}

enum class Kind { Answers, Students };

// One row of the load table: the sheet to write and what loading it must give. The name becomes
// part of both the file name and the test name, so it must be unique and hold only letters, digits
// and underscores.
struct LoadCase {
    const char *name;
    Kind kind;
    Rows rows;
    const char *title;  // "" when the load tells nothing
    QString text;
    bool loaded;
    // What the list holds when the loader stops. For a refusal at a certain row this is the number
    // of entries taken before it: ids {1, 201} give 1.
    int count;
    // A negative sum means that the test leaves the values alone. A sum catches a value that was
    // read wrongly although the key loaded: twenty questions worth 1 and twenty worth 2 give 20 +
    // 40 = 60.
    int valueSum = -1;  // of the key's values, when checked
};

// Builds the whole table anew on each call. It is called when the test suite is set up and again
// when the workbooks are written; the two copies meet only through the case name, so the table
// must come out the same each time.
std::vector<LoadCase> loadCases()
{
    // Expected for 0, -1 and 201, and also for an id that is no whole number, such as 3.5 or
    // "three". A whole number in another form passes: 3.0 and " 3 " both count as question 3.
    const QString rangeText = QStringLiteral("Question ID must be greater than 0 and less than 200 !");
    // Expected for anything but three ASCII digits after trimming: 7, 1234, 7.5, "12a", the
    // full-width "１２３" and an empty row. An integer 123, a double 123.0 and the text " 042 " pass.
    const QString idDigits = QStringLiteral("Load failed! Student ID must be 3 digits!");
    // Expected when the rows as a whole do not look like a key, with a count of 0. A single bad
    // answer among good questions gets a message naming its question instead, as in answer_e.
    const QString notAnswerKey = QStringLiteral(
        "Load failed! This workbook is not an answer key: its rows must hold a question number, the right answer "
        "(letters A to D) and a value.");
    // Three-digit ids alone do not make a students list: the key with questions 90 to 120 has ids
    // that would pass as student numbers from 100 on, and must still be refused with this text.
    const QString notStudents = QStringLiteral(
        "Load failed! This workbook is not a students list: its rows must hold a 3-digit student number and a name.");
    // The text must show the value in full. Six significant digits, as cellText gives for doubles,
    // would turn 2.0000001 into a harmless looking 2 and 1e10 into 1e+10, so the cases ask for
    // "2.0000001" and "10000000000".
    auto valueText = [](int id, const char *written) {
        return QStringLiteral("Load failed! The value of question ID(%1) must be a whole number: %2")
            .arg(id)
            .arg(QString::fromUtf8(written));
    };
    // Shared by the sheet with no rows at all and the one with only a heading: the loader is
    // expected to give the same reason for both.
    const QString noRows = QStringLiteral(
        "Load failed! Please confirm format of the answers sheet !\n(the first worksheet has no rows below its "
        "heading)");
    // Columns are name, kind, rows, title, text, loaded, count and, for some keys, the sum of
    // values. Checks on a row stop the load there, so their count is what came before: a second ID
    // 4 after 1, 2, 3, 4 gives 4. Checks on the whole list come after all rows are in, so a gap at
    // 6 still counts 10 and a key of nine counts 9. Rows without an id are skipped in a key, but
    // an empty row in a students list is refused.
    std::vector<LoadCase> cases = {
        {"ten_questions", Kind::Answers, questions(range(1, 10)), "", {}, true, 10},
        {"nine_questions", Kind::Answers, questions(range(1, 9)), kAnswerError,
         QStringLiteral("Load failed! Question number can't be less than 10!"), false, 9},
        {"two_hundred_questions", Kind::Answers, questions(range(1, 200)), "", {}, true, 200},
        {"row_202", Kind::Answers, questions(range(1, 201)), kWarning,
         QStringLiteral("Questions count must be less than 200!"), false, 0},
        // An empty sheet is no answer key: it says so, not that it holds too few questions.
        {"no_rows", Kind::Answers, {}, kAnswerError, noRows, false, 0},
        {"no_answer_column", Kind::Answers, with(answersHeader(), {{I(1)}, {I(2)}, {I(3)}, {I(4)}, {I(5)}, {I(6)},
                                                                   {I(7)}, {I(8)}, {I(9)}, {I(10)}}),
         kAnswerError,
         QStringLiteral("Load failed! Please confirm format of the answers sheet !\n(no question has an answer)"),
         false, 10},
        {"header_only", Kind::Answers, answersHeader(), kAnswerError, noRows, false, 0},
        {"reverse_order", Kind::Answers, questions({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}), "", {}, true, 10},
        {"id_double_3", Kind::Answers,
         with(questions({1, 2}), {{D(3.0), S("B"), I(1)}, {I(4)}, {I(5)}, {I(6)}, {I(7)}, {I(8)}, {I(9)}, {I(10)}}),
         "", {}, true, 10},
        {"id_double_3_5", Kind::Answers, with(questions({1, 2}), {{D(3.5), S("B"), I(1)}}), kAnswerError, rangeText,
         false, 2},
        {"id_text_3_5", Kind::Answers, with(questions({1, 2}), {{S("3.5"), S("B"), I(1)}}), kAnswerError, rangeText,
         false, 2},
        {"id_text_three", Kind::Answers, with(questions({1}), {{S("three"), S("B"), I(1)}}), kAnswerError, rangeText,
         false, 1},
        {"id_text_3", Kind::Answers, with(questions({1, 2}), {{S(" 3 "), S("B"), I(1)}, {I(4)}, {I(5)}, {I(6)},
                                                               {I(7)}, {I(8)}, {I(9)}, {I(10)}}),
         "", {}, true, 10},
        {"id_zero", Kind::Answers, questions({0}), kAnswerError, rangeText, false, 0},
        {"id_201", Kind::Answers, questions({1, 201}), kAnswerError, rangeText, false, 1},
        {"id_negative", Kind::Answers, questions({-1}), kAnswerError, rangeText, false, 0},
        {"duplicate_4", Kind::Answers, questions({1, 2, 3, 4, 4, 5}), kAnswerError,
         QStringLiteral("There is a duplicate question ID(4) !"), false, 4},
        {"duplicate_after_empty_answer", Kind::Answers,
         with(questions({1, 2}), {{I(3), None(), I(1)}, {I(3), S("C"), I(1)}}), kAnswerError,
         QStringLiteral("There is a duplicate question ID(3) !"), false, 3},
        {"gap_at_6", Kind::Answers, questions({1, 2, 3, 4, 5, 7, 8, 9, 10, 11}), kAnswerError,
         QStringLiteral("There is a missing question ID(6) !"), false, 10},
        {"gap_at_1", Kind::Answers, questions(range(2, 12)), kAnswerError,
         QStringLiteral("There is a missing question ID(1) !"), false, 11},
        {"empty_id_rows_skipped", Kind::Answers,
         with(questions(range(1, 5)), {{None(), S("X"), I(9)}, {S("  "), S("Y")}, {I(6)}, {I(7)}, {I(8)}, {I(9)},
                                       {I(10)}}),
         "", {}, true, 10},

        // The wrong kind of workbook, or answers no card can give.
        {"students_as_answers", Kind::Answers, students(30), kAnswerError, notAnswerKey, false, 0},
        // The kind first: a long list of the wrong kind is not "too many questions" or students.
        {"four_hundred_students_as_answers", Kind::Answers, students(400), kAnswerError, notAnswerKey, false, 0},
        {"long_key_as_six_hundred_students", Kind::Students, questions(range(1, 600)), kStudentError, notStudents,
         false, 0},
        {"unrelated_as_answers", Kind::Answers,
         Rows{{S("Name"), S("Town")}, {S("Ann"), S("Paris")}, {S("Bob"), S("Oslo")}, {I(3), S("Rome")}}, kAnswerError,
         notAnswerKey, false, 0},
        {"answer_e", Kind::Answers, with(questions(range(1, 9)), {{I(10), S("E"), I(2)}}), kAnswerError,
         QStringLiteral("Load failed! The answer of question ID(10) must be letters A to D: E"), false, 9},
        {"answer_word", Kind::Answers, with(questions(range(1, 10)), {{I(11), S("yes"), I(2)}}), kAnswerError,
         QStringLiteral("Load failed! The answer of question ID(11) must be letters A to D: yes"), false, 10},
        // Scores are whole numbers: a value that is not one refuses the key
        // and names its question; one that reads exactly (2.0, " 3 ") loads.
        {"value_half_points_from_21", Kind::Answers, fortyQuestions(I(1), D(2.5)), kAnswerError,
         valueText(21, "2.5"), false, 20},
        {"value_half_points_as_text", Kind::Answers, fortyQuestions(S("1"), S("2.5")), kAnswerError,
         valueText(21, "2.5"), false, 20},
        {"value_half_points_throughout", Kind::Answers, fortyQuestions(D(2.5), D(2.5)), kAnswerError,
         valueText(1, "2.5"), false, 0},
        {"value_nearly_whole", Kind::Answers, fortyQuestions(I(1), D(2.0000001)), kAnswerError,
         valueText(21, "2.0000001"), false, 20},
        {"value_beyond_whole_numbers", Kind::Answers, fortyQuestions(I(1), D(1e10)), kAnswerError,
         valueText(21, "10000000000"), false, 20},
        {"value_text_decimal_comma", Kind::Answers, fortyQuestions(I(1), S("2,5")), kAnswerError,
         valueText(21, "2,5"), false, 20},
        {"value_text_word", Kind::Answers, fortyQuestions(I(1), S("two")), kAnswerError, valueText(21, "two"),
         false, 20},
        {"value_text_too_long", Kind::Answers, fortyQuestions(I(1), S("99999999999")), kAnswerError,
         valueText(21, "99999999999"), false, 20},
        {"value_double_2_0", Kind::Answers, fortyQuestions(I(1), D(2.0)), "", {}, true, 40, 20 + 40},
        {"value_text_2_0", Kind::Answers, fortyQuestions(S("1"), S(" 2.0 ")), "", {}, true, 40, 20 + 40},
        {"value_text_numbers", Kind::Answers, fortyQuestions(S("1"), S(" 3 ")), "", {}, true, 40, 20 + 60},
        {"value_double_3_0_throughout", Kind::Answers, fortyQuestions(D(3.0), D(3.0)), "", {}, true, 40, 120},
        {"value_empty_is_none", Kind::Answers, fortyQuestions(I(1), None()), "", {}, true, 40, 20},

        {"answers_as_students", Kind::Students, questions(range(1, 20)), kStudentError, notStudents, false, 0},
        {"long_key_as_students", Kind::Students, questions(range(90, 120)), kStudentError, notStudents, false, 0},
        {"unrelated_as_students", Kind::Students, Rows{{S("Name"), S("Town")}, {S("Ann"), S("Paris")}},
         kStudentError, notStudents, false, 0},

        {"three_students", Kind::Students, students(3), "", {}, true, 3},
        {"five_hundred_students", Kind::Students, students(500), "", {}, true, 500},
        {"row_502", Kind::Students, students(501), kWarning, QStringLiteral("Students count must be less than 500!"),
         false, 0},
        {"students_no_rows", Kind::Students, {}, kStudentError,
         QStringLiteral("Load failed! Students count must be greater than 0!"), false, 0},
        {"students_header_only", Kind::Students, studentsHeader(), kStudentError,
         QStringLiteral("Load failed! Students count must be greater than 0!"), false, 0},
        {"id_integer_7", Kind::Students, with(students(1), {{I(7), S("Seven")}}), kStudentError, idDigits, false, 1},
        {"id_text_007", Kind::Students, with(students(1), {{S("007"), S("Seven")}}), "", {}, true, 2},
        {"id_integer_123", Kind::Students, with(students(1), {{I(123), S("Ann")}}), "", {}, true, 2},
        {"id_double_123", Kind::Students, with(students(1), {{D(123.0), S("Ann")}}), "", {}, true, 2},
        {"id_double_7_5", Kind::Students, with(students(1), {{D(7.5), S("Half")}}), kStudentError, idDigits, false, 1},
        {"id_text_7_5", Kind::Students, with(students(1), {{S("7.5"), S("Half")}}), kStudentError, idDigits, false,
         1},
        {"id_padded", Kind::Students, with(students(1), {{S(" 042 "), S("Ann")}}), "", {}, true, 2},
        {"id_four_digits", Kind::Students, with(students(1), {{I(1234), S("Ann")}}), kStudentError, idDigits, false,
         1},
        {"id_letters", Kind::Students, with(students(1), {{S("12a"), S("Ann")}}), kStudentError, idDigits, false, 1},
        {"id_wide_digits", Kind::Students, with(students(1), {{S("１２３"), S("Ann")}}), kStudentError, idDigits,
         false, 1},
        {"empty_row", Kind::Students, with(students(2), {{None(), None()}, {S("004"), S("Dan")}}), kStudentError,
         idDigits, false, 2},
        {"duplicate_student", Kind::Students, with(students(2), {{S("002"), S("Again")}}), kStudentError,
         QStringLiteral("There is a duplicate student ID(002) !"), false, 2},
        {"duplicate_as_integer", Kind::Students, with(students(0), {{I(100), S("A")}, {S("100"), S("B")}}),
         kStudentError, QStringLiteral("There is a duplicate student ID(100) !"), false, 1},
        {"student_without_name", Kind::Students, with(students(0), {{S("001")}}), "", {}, true, 1},
    };
    return cases;
}

// The name ends up in file names and in test names. It must differ between writers, or the second
// one would overwrite the files of the first.
QString writerName(Writer w)
{
    return w == Writer::Ours ? QStringLiteral("ours") : QStringLiteral("xlwt");
}

// All workbooks of the tables, written once per writer.
class Fixtures {
public:
    static Fixtures &instance()
    {
        // Built on the first call, so the workbooks are written when a test first needs them and
        // not while the tests are being listed. It lives until the program ends, which keeps the
        // folder in place for all tests.
        static Fixtures fixtures;
        return fixtures;
    }

    QString pathOf(const char *name, Writer w) const
    {
        // The case ten_questions gives ten_questions_ours.xls and ten_questions_xlwt.xls. The
        // method write builds its names the same way in the same folder, so an extra workbook must
        // not reuse the name of a table case.
        return dir_.filePath(QString::fromUtf8(name) + QLatin1Char('_') + writerName(w) + QStringLiteral(".xls"));
    }

    // The reason of a failed write, empty as long as all went well. The constructor cannot return
    // a failure, so each table test looks here before it loads. A failed extra write lands here
    // too, and nothing clears it.
    QString error;

    // Writes extra workbooks for one writer (both writers share the description).
    bool write(Writer w, const std::vector<std::pair<QString, Rows>> &named, std::vector<QString> *paths)
    {
        std::vector<Workbook> books;
        for (const auto &[name, rows] : named) {
            books.push_back({dir_.filePath(name + QLatin1Char('_') + writerName(w) + QStringLiteral(".xls")), rows});
            // Paths are handed out before anything is written, so the caller has them even when
            // the write fails.
            paths->push_back(books.back().path);
        }
        return writeWorkbooks(w, books, &error);
    }

private:
    Fixtures()
    {
        // Each writer gets the whole table in one call, so the Python script runs once and not
        // once per case. The first failure ends the work with `error` set.
        for (Writer w : {Writer::Ours, Writer::Xlwt}) {
            std::vector<Workbook> books;
            for (const LoadCase &c : loadCases())
                books.push_back({pathOf(c.name, w), c.rows});
            if (!writeWorkbooks(w, books, &error))
                return;
        }
    }

    // The folder and all workbooks in it are removed when this object is destroyed.
    QTemporaryDir dir_;
};

class LoadTableTest : public ::testing::TestWithParam<std::tuple<LoadCase, Writer>> {};

TEST_P(LoadTableTest, GivesTheMessageFlagAndCount)
{
    const auto &[c, writer] = GetParam();
    // The first test to get here pays for writing the table with both writers; later ones find the
    // files ready.
    Fixtures &fixtures = Fixtures::instance();
    ASSERT_TRUE(fixtures.error.isEmpty()) << fixtures.error.toStdString();
    const QString path = fixtures.pathOf(c.name, writer);

    ListLoadMessage message;
    bool loaded = false;
    // A count that no list can have, so a branch that forgot to set it would fail the comparison
    // below.
    int count = -1;
    if (c.kind == Kind::Answers) {
        AnswersList list;
        message = loadAnswersList(list, path);
        loaded = list.loaded;
        count = list.count;
        // The path is expected in the list after a refusal as well as after a load.
        EXPECT_EQ(list.path, path);
        if (c.valueSum >= 0) {
            EXPECT_EQ(std::accumulate(list.values.begin(), list.values.end(), 0), c.valueSum);
        }
    } else {
        StudentsList list;
        message = loadStudentsList(list, path);
        loaded = list.loaded;
        count = list.count;
        EXPECT_EQ(list.path, path);
    }
    // A successful load gives an empty message. Both sides are compared as std::string, so a null
    // and an empty QString count as the same "".
    EXPECT_EQ(message.title.toStdString(), std::string(c.title));
    EXPECT_EQ(message.text.toStdString(), c.text.toStdString());
    EXPECT_EQ(loaded, c.loaded);
    EXPECT_EQ(count, c.count);
}

// Combine pairs each case with each writer, so the two files made from one description must give
// the same result.
INSTANTIATE_TEST_SUITE_P(Table, LoadTableTest,
                         ::testing::Combine(::testing::ValuesIn(loadCases()),
                                            ::testing::Values(Writer::Ours, Writer::Xlwt)),
                         [](const auto &info) {
                             // Gives names such as gap_at_6_xlwt. GoogleTest needs them to be
                             // unique within the suite.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    writerName(std::get<1>(info.param)).toStdString();
                         });

class ContentTest : public ::testing::TestWithParam<Writer> {
protected:
    // Writes one workbook with the writer under test and returns its path. The same name gives the
    // same path again, so a second call replaces the file, which the reload test relies on.
    QString write(const QString &name, const Rows &rows)
    {
        std::vector<QString> paths;
        Fixtures &f = Fixtures::instance();
        EXPECT_TRUE(f.write(GetParam(), {{name, rows}}, &paths)) << f.error.toStdString();
        // There is a path here even after a failed write; the expectation above does not stop the
        // test, and the load that follows then fails too.
        return paths.front();
    }
};

TEST_P(ContentTest, AnswersKeepKeyAndValueByQuestionNumber)
{
    Rows rows = answersHeader();
    // The rows start with question 3 to show that entries are stored by question number minus one
    // and not by row: this one goes to index 2. Its answer " c, a " must come out as "AC", in
    // capitals, sorted and without comma or blanks.
    rows.push_back({I(3), S(" c, a "), I(5)});
    rows.push_back({I(1), S("b"), S("6.0")});
    // A question may lack an answer as long as others have one; it keeps its value of 3.
    rows.push_back({I(2), None(), D(3.0)});
    rows.push_back({I(4), S("D"), D(4.0)});
    rows.push_back({I(5), S("A"), S(" 7 ")});
    for (int id = 6; id <= 10; ++id)
        rows.push_back({I(id), S("B"), I(id)});
    AnswersList list;
    EXPECT_TRUE(loadAnswersList(list, write(QStringLiteral("content_answers"), rows)).isEmpty());
    ASSERT_TRUE(list.loaded);
    EXPECT_EQ(list.answers[0], QStringLiteral("B"));
    EXPECT_EQ(list.values[0], 6);  // "6.0"
    EXPECT_EQ(list.answers[1], QString());
    EXPECT_EQ(list.values[1], 3);  // 3.0
    EXPECT_EQ(list.answers[2], QStringLiteral("AC"));
    EXPECT_EQ(list.values[2], 5);
    EXPECT_EQ(list.values[3], 4);
    EXPECT_EQ(list.values[4], 7);
    EXPECT_EQ(list.values[9], 10);
    // Question 11 is not in the sheet, yet its place exists and is empty: the arrays reach beyond
    // count.
    EXPECT_TRUE(list.answers[10].isEmpty());
}

// A NUL inside a text is a character like another: the name is not cut there.
TEST_P(ContentTest, NamesKeepTextAfterANul)
{
    Rows rows = studentsHeader();
    // The length is given because fromUtf16 would otherwise stop at the NUL: 3 + 1 + 3 = 7
    // characters here, 2 + 1 + 1 = 4 in the next row.
    rows.push_back({S("001"), S(QString::fromUtf16(u"Ann\0Lee", 7))});
    rows.push_back({S("002"), S(QString::fromUtf16(u"Bo\0\u00e9", 4))});
    StudentsList list;
    EXPECT_TRUE(loadStudentsList(list, write(QStringLiteral("nul_students"), rows)).isEmpty());
    ASSERT_TRUE(list.loaded);
    EXPECT_EQ(list.names[0], QString::fromUtf16(u"Ann\0Lee", 7));
    EXPECT_EQ(list.names[1], QString::fromUtf16(u"Bo\0\u00e9", 4));
}

TEST_P(ContentTest, StudentsKeepNumberAndNameInRowOrder)
{
    Rows rows = studentsHeader();
    // Blanks around a name are expected to go, although cellText keeps them, so the trimming
    // belongs to the loader.
    rows.push_back({S("007"), S(" Müller ")});
    rows.push_back({I(123), S("王小明")});
    rows.push_back({S("042"), S("Zoë O'Brien")});
    // A number in the name column is taken as its text, "12".
    rows.push_back({S("043"), I(12)});
    StudentsList list;
    EXPECT_TRUE(loadStudentsList(list, write(QStringLiteral("content_students"), rows)).isEmpty());
    ASSERT_TRUE(list.loaded);
    ASSERT_EQ(list.count, 4);
    EXPECT_EQ(list.numbers[0], QStringLiteral("007"));
    EXPECT_EQ(list.names[0], QString::fromUtf8("Müller"));
    EXPECT_EQ(list.numbers[1], QStringLiteral("123"));
    EXPECT_EQ(list.names[1], QString::fromUtf8("王小明"));
    EXPECT_EQ(list.names[2], QString::fromUtf8("Zoë O'Brien"));
    EXPECT_EQ(list.names[3], QStringLiteral("12"));
    EXPECT_EQ(list.nameOf(QStringLiteral("123")), QString::fromUtf8("王小明"));
}

// A teacher picks a wrong file, mends it and picks the same path again.
TEST_P(ContentTest, AFailedPathIsLoadedAgainAndALoadedOneIsNot)
{
    const QString bad = write(QStringLiteral("retry_answers"), questions(range(1, 9)));
    AnswersList answers;
    EXPECT_FALSE(loadAnswersList(answers, bad).isEmpty());
    EXPECT_FALSE(answers.loaded);
    const QString good = write(QStringLiteral("retry_answers"), questions(range(1, 12)));
    // The retry proves something only if both workbooks share one path.
    ASSERT_EQ(good, bad);
    EXPECT_TRUE(loadAnswersList(answers, good).isEmpty());
    EXPECT_TRUE(answers.loaded);
    EXPECT_EQ(answers.count, 12);
    // Loaded: the same path is not read again, even when the file changed.
    write(QStringLiteral("retry_answers"), questions(range(1, 9)));
    EXPECT_TRUE(loadAnswersList(answers, good).isEmpty());
    EXPECT_TRUE(answers.loaded);
    // The file now holds nine questions and would be refused if it were read, so 12 shows that the
    // loaded key was kept.
    EXPECT_EQ(answers.count, 12);

    const QString students = write(QStringLiteral("retry_students"), studentsHeader());
    StudentsList list;
    EXPECT_FALSE(loadStudentsList(list, students).isEmpty());
    write(QStringLiteral("retry_students"), with(studentsHeader(), {{S("001"), S("Ann")}}));
    EXPECT_TRUE(loadStudentsList(list, students).isEmpty());
    EXPECT_TRUE(list.loaded);
    // The new name tells whether the file was read again: the list must still say Ann.
    write(QStringLiteral("retry_students"), with(studentsHeader(), {{S("001"), S("Bob")}}));
    EXPECT_TRUE(loadStudentsList(list, students).isEmpty());
    EXPECT_EQ(list.names[0], QStringLiteral("Ann"));
}

TEST_P(ContentTest, ANewLoadClearsTheOldList)
{
    AnswersList answers;
    ASSERT_TRUE(loadAnswersList(answers, write(QStringLiteral("first_key"), questions(range(1, 20)))).isEmpty());
    // Another path is needed here, since a path that has loaded is not read again. The third row
    // repeats ID 2, so the load fails with two questions taken.
    EXPECT_FALSE(loadAnswersList(answers, write(QStringLiteral("second_key"), questions({1, 2, 2}))).isEmpty());
    EXPECT_FALSE(answers.loaded);
    EXPECT_EQ(answers.count, 2);
    // Question 3 had the answer "A" and question 20 the value 2 in the first key. Both must be
    // gone, so the old key cannot show through behind a failed load.
    EXPECT_TRUE(answers.answers[2].isEmpty());
    EXPECT_EQ(answers.values[19], 0);
}

INSTANTIATE_TEST_SUITE_P(Writers, ContentTest, ::testing::Values(Writer::Ours, Writer::Xlwt),
                         [](const auto &info) { return writerName(info.param).toStdString(); });

// A path that does not lead to a readable workbook, with the part of the message that tells why.
struct UnreadableCase {
    const char *name;
    QByteArray bytes;  // null: no file
    const char *reason;  // what the library said, after the message
};

class UnreadableTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableTest, TellsTheSheetFormat)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xls"));
    // The folder case has null bytes like the missing one and is known only by its name, so
    // renaming it would turn it into a second missing file.
    if (QByteArray(GetParam().name) == "folder") {
        ASSERT_TRUE(QDir().mkpath(path));
    } else if (!GetParam().bytes.isNull()) {
        // The test above is isNull and not isEmpty: the case "empty" has bytes that are empty but
        // not null and must produce a file of length 0.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is flushed and closed when f goes out of scope with this block, before the
        // loaders open the path.
        f.write(GetParam().bytes);
    }
    const QString reason = QString::fromUtf8(GetParam().reason);
    AnswersList answers;
    ListLoadMessage m = loadAnswersList(answers, path);
    EXPECT_EQ(m.title, QStringLiteral("Answer sheet error"));
    // The fixed sentence is followed by the reason in brackets. Only a part of the reason is
    // compared, so its exact wording may vary around that part.
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Load failed! Please confirm format of the answers sheet !\n(")))
        << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(reason)) << m.text.toStdString();
    EXPECT_TRUE(m.text.endsWith(QLatin1Char(')'))) << m.text.toStdString();
    EXPECT_FALSE(answers.loaded);
    EXPECT_EQ(answers.path, path);

    StudentsList students;
    m = loadStudentsList(students, path);
    EXPECT_EQ(m.title, QStringLiteral("Students sheet error"));
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Load failed! Please confirm format of the students sheet!\n(")))
        << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(reason)) << m.text.toStdString();
    EXPECT_FALSE(students.loaded);
}

// The cases fail at different depths: no file, a folder, too few bytes, a wrong signature, and at
// last a right signature followed by zeros, 8 + 504 = 512 bytes, which gets as far as the byte
// order.
INSTANTIATE_TEST_SUITE_P(Files, UnreadableTest,
                         ::testing::Values(UnreadableCase{"missing", QByteArray(), "No such file"},
                                           UnreadableCase{"folder", QByteArray(), "folder"},
                                           UnreadableCase{"empty", QByteArray(""), "too short"},
                                           UnreadableCase{"text", QByteArray("ID,Name\n001,Ann\n"),
                                                          "not a compound document"},
                                           UnreadableCase{"ole_header_only",
                                                          QByteArray::fromHex("d0cf11e0a1b11ae1") +
                                                              QByteArray(504, '\0'),
                                                          "unsupported byte order"}),
                         [](const auto &info) { return std::string(info.param.name); });

// A file far larger than any class list is refused at once with the reason,
// before it is read: a real list padded with zeros to 64 MiB (sparse, so it
// takes no disk), which the reader would otherwise take whole into memory.
TEST(OversizedListTest, IsRefusedAtOnceWithTheReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("padded.xls"));
    QString why;
    ASSERT_TRUE(writeWorkbooks(Writer::Ours, {{path, students(40)}}, &why)) << why.toStdString();
    {
        QFile f(path);
        // ReadWrite keeps the content, whereas WriteOnly alone would empty the file and leave
        // nothing but zeros after the resize.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(qint64(64) << 20));
    }
    // Both loaders must give the same reason, each after its own opening sentence, so the limit
    // holds for keys and students lists alike.
    const QString reason = QStringLiteral("(the file holds 64 MB, more than any class list (at most 16 MB))");
    StudentsList students;
    ListLoadMessage m = loadStudentsList(students, path);
    EXPECT_EQ(m.text, QStringLiteral("Load failed! Please confirm format of the students sheet!\n") + reason);
    EXPECT_FALSE(students.loaded);
    AnswersList answers;
    m = loadAnswersList(answers, path);
    EXPECT_EQ(m.text, QStringLiteral("Load failed! Please confirm format of the answers sheet !\n") + reason);
    EXPECT_FALSE(answers.loaded);

    // The same list at its own size loads.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Cuts the padded file to 16 MiB, exactly the limit in the message, so the limit itself
        // must still be accepted. The list stands at the front of the file and is not touched by
        // the cut.
        ASSERT_TRUE(f.resize(16 << 20));
    }
    // The same StudentsList and path serve again; this works because the refused load left loaded
    // false.
    EXPECT_TRUE(loadStudentsList(students, path).isEmpty());
    EXPECT_EQ(students.count, 40);
}

TEST(ShowListLoadMessageTest, ShowsAWarningOnlyWhenThereIsSomethingToTell)
{
    // The prompter is declared before the scope that refers to it, so it is destroyed after it.
    // While the scope lives, showListLoadMessage is expected to reach this prompter, which records
    // the request.
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scope(prompter);
    showListLoadMessage({});
    EXPECT_TRUE(prompter.messages().isEmpty());
    showListLoadMessage({QStringLiteral("Student sheet error"), QStringLiteral("Load failed! Student ID must be 3 digits!")});
    // One message in all, so the call with an empty message above added nothing here either.
    ASSERT_EQ(prompter.messages().size(), 1);
    const platform::MessageRequest r = prompter.messages().front();
    EXPECT_EQ(r.icon, platform::MessageIcon::Warning);
    EXPECT_EQ(r.title, QStringLiteral("Student sheet error"));
    EXPECT_EQ(r.text, QStringLiteral("Load failed! Student ID must be 3 digits!"));
    // The box only informs: an OK button, no choice to make and no parent window.
    EXPECT_EQ(r.buttons, QMessageBox::Ok);
    EXPECT_EQ(r.parent, nullptr);
}

}  // namespace
