/*
 * Checks the lookup rules of StudentsList and AnswersList: student numbers match exactly and the
 * first entry wins, just the entries below count are looked at, and clear() empties a list but
 * keeps its path. The student lists are built in memory by listOf, so no workbook is needed. Two
 * value tables drive the number lookup and the reading of a typed answer key, one row per input.
 */
#include "quiz/AnswersList.h"
#include "quiz/StudentsList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Entry {
    const char *number;
    const char *name;
};

StudentsList listOf(const std::vector<Entry> &entries)
{
    // Fills the two parallel arrays from slot 0 on; count is both the next free slot and the
    // number of entries. There is no bound check, so the entries must fit the arrays.
    StudentsList list;
    for (const Entry &e : entries) {
        list.numbers[list.count] = QString::fromUtf8(e.number);
        list.names[list.count] = QString::fromUtf8(e.name);
        ++list.count;
    }
    list.loaded = true;
    return list;
}

struct NameCase {
    std::vector<Entry> entries;
    const char *number;
    const char *expected;
};

class NameOfTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameOfTest, GivesTheFirstExactMatch)
{
    const NameCase &c = GetParam();
    const StudentsList list = listOf(c.entries);
    EXPECT_EQ(list.nameOf(QString::fromUtf8(c.number)), QString::fromUtf8(c.expected));
}

// A number is compared as text, without padding or trimming: "7", "007" and "007 " are three
// different numbers. An empty number finds nobody, although unused slots hold empty numbers too.
INSTANTIATE_TEST_SUITE_P(
    Table, NameOfTest,
    ::testing::Values(NameCase{{}, "001", "Unknow Name"},
                      NameCase{{}, "", "Unknow Name"},
                      NameCase{{{"001", "Ann"}, {"002", "Bob"}}, "002", "Bob"},
                      NameCase{{{"001", "Ann"}, {"002", "Bob"}}, "003", "Unknow Name"},
                      NameCase{{{"005", "First"}, {"005", "Second"}}, "005", "First"},
                      NameCase{{{"7", "Seven"}}, "007", "Unknow Name"},
                      NameCase{{{"007", "Seven"}}, "7", "Unknow Name"},
                      NameCase{{{"007", "Seven"}}, "007 ", "Unknow Name"},
                      NameCase{{{"001", "Ann"}}, "", "Unknow Name"},
                      NameCase{{{"012", "Müller"}}, "012", "Müller"}));

TEST(StudentsListTest, LooksOnlyAtLoadedEntries)
{
    StudentsList list = listOf({{"001", "Ann"}, {"002", "Bob"}});
    // Bob stays in slot 1, but with count = 1 no lookup may reach it.
    list.count = 1;  // a load that stopped after the first row
    EXPECT_EQ(list.nameOf(QStringLiteral("002")), QStringLiteral("Unknow Name"));
    EXPECT_FALSE(list.contains(QStringLiteral("002")));
    EXPECT_TRUE(list.contains(QStringLiteral("001")));
}

TEST(StudentsListTest, CountsSharedNames)
{
    const StudentsList list = listOf({{"001", "Ann"}, {"002", "Bob"}, {"003", "Ann"}});
    EXPECT_EQ(list.nameCount(QStringLiteral("Ann")), 2);
    EXPECT_EQ(list.nameCount(QStringLiteral("Bob")), 1);
    EXPECT_EQ(list.nameCount(QStringLiteral("ann")), 0);
}

TEST(StudentsListTest, ClearEmptiesEverythingButThePath)
{
    StudentsList list = listOf({{"001", "Ann"}});
    list.path = QStringLiteral("/data/students.xls");
    list.clear();
    EXPECT_EQ(list.count, 0);
    EXPECT_FALSE(list.loaded);
    EXPECT_TRUE(list.numbers[0].isEmpty());
    EXPECT_TRUE(list.names[0].isEmpty());
    EXPECT_EQ(list.path, QStringLiteral("/data/students.xls"));
}

TEST(AnswersListTest, StartsEmptyAndClearsBackToEmpty)
{
    AnswersList list;
    EXPECT_EQ(list.count, 0);
    EXPECT_FALSE(list.loaded);
    // Slot 199 is the last one that a list of 200 questions uses, so clear() has to go through all
    // of them.
    EXPECT_EQ(list.values[199], 0);
    list.answers[199] = QStringLiteral("A");
    list.values[199] = 5;
    list.count = 200;
    list.loaded = true;
    list.path = QStringLiteral("answers.xls");
    list.clear();
    EXPECT_TRUE(list.answers[199].isEmpty());
    EXPECT_EQ(list.values[199], 0);
    EXPECT_EQ(list.count, 0);
    EXPECT_FALSE(list.loaded);
    EXPECT_EQ(list.path, QStringLiteral("answers.xls"));
}

struct KeyCase {
    const char *typed;
    const char *expected;
};

class AnswerKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(AnswerKeyTest, ReadsLikeACard)
{
    EXPECT_EQ(normalizedAnswerKey(QString::fromUtf8(GetParam().typed)), QString::fromUtf8(GetParam().expected));
}

// Letters come out in capitals, sorted, once each and without separators: "d; b ;a" gives "ABD". A
// text with other characters, such as "A?" or a full-width letter, comes back as typed.
INSTANTIATE_TEST_SUITE_P(Table, AnswerKeyTest,
                         ::testing::Values(KeyCase{"A", "A"}, KeyCase{"a", "A"}, KeyCase{" b ", "B"},
                                           KeyCase{"CA", "AC"}, KeyCase{"C,A", "AC"}, KeyCase{"d; b ;a", "ABD"},
                                           KeyCase{"A/B-C|D", "ABCD"}, KeyCase{"AA", "A"}, KeyCase{"", ""},
                                           KeyCase{" , ", ""}, KeyCase{"E", "E"}, KeyCase{"ae", "AE"},
                                           KeyCase{"A?", "A?"}, KeyCase{"ＡB", "ＡB"}));

}  // namespace
