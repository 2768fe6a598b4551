// The information line's rule: a warning about a stored card stays until the
// card is taken away or another card is read.
#include "quiz/InformationLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quiz;

namespace {

// One move in a scripted sequence. A Warn step uses the id alone, so its sighting and shows are
// filler; a Frame step uses the other three fields, with an empty id when no number was read.
struct LineStep {
    enum { Warn, Frame } kind;
    CardSighting sighting;
    const char *id;  // the student number of a read card, or of a warning
    bool shows;      // for a frame: whether the line may take what it says
};

// The false here is not an expectation: the test loop moves on from a warning before it compares
// anything.
LineStep warnFor(const char *id) { return {LineStep::Warn, CardSighting::Read, id, false}; }
LineStep cardRead(const char *id, bool shows) { return {LineStep::Frame, CardSighting::Read, id, shows}; }
LineStep cardUnread(bool shows) { return {LineStep::Frame, CardSighting::Unread, "", shows}; }
LineStep cardGone(bool shows) { return {LineStep::Frame, CardSighting::Gone, "", shows}; }
LineStep allCounted(bool shows) { return {LineStep::Frame, CardSighting::Enough, "", shows}; }

// The order of the steps matters, since what a frame may show depends on the warnings and frames
// before it.
struct LineCase {
    const char *name;
    std::vector<LineStep> steps;
};

class InformationLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(InformationLineTest, KeepsAWarningUntilTheCardIsGoneOrAnotherIsRead)
{
    // One line object lives through the whole sequence, so state carries from step to step, while
    // each case starts with nothing held.
    InformationLine line;
    int n = 0;
    for (const LineStep &step : GetParam().steps) {
        // Counts from 1 and includes warnings, so "step 2" in a failure of
        // same_card_read_again_keeps is the first card read after the warning.
        ++n;
        if (step.kind == LineStep::Warn) {
            line.holdWarning(QString::fromLatin1(step.id));
            continue;
        }
        // A mismatch does not stop the loop, so later failures in the same case may follow from
        // the first one.
        EXPECT_EQ(line.mayShow(step.sighting, QString::fromLatin1(step.id)), step.shows) << "step " << n;
    }
}

// In a_new_warning_holds_its_own_card, reading 002 releases the warning for 001, the second
// warning then blocks 002, and reading 001 releases that one. In another_card_releases the last
// step shows 001 again because a released warning does not come back. The names become part of the
// test names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, InformationLineTest,
    ::testing::Values(
        LineCase{"nothing_held_shows_all",
                 {cardRead("001", true), cardUnread(true), cardGone(true), cardRead("001", true), allCounted(true)}},
        LineCase{"same_card_read_again_keeps", {warnFor("001"), cardRead("001", false), cardRead("001", false)}},
        LineCase{"unreadable_frames_of_it_keep", {warnFor("001"), cardUnread(false), cardRead("001", false), cardUnread(false)}},
        LineCase{"taken_away_releases", {warnFor("001"), cardUnread(false), cardGone(true), cardRead("001", true)}},
        LineCase{"another_card_releases", {warnFor("001"), cardRead("002", true), cardRead("001", true)}},
        LineCase{"enough_keeps", {warnFor("003"), allCounted(false), allCounted(false)}},
        LineCase{"a_new_warning_holds_its_own_card",
                 {warnFor("001"), cardRead("002", true), warnFor("002"), cardRead("002", false), cardRead("001", true)}},
        LineCase{"released_once", {warnFor("001"), cardGone(true), cardGone(true), cardUnread(true)}}),
    [](const auto &info) { return std::string(info.param.name); });

// The final check reads the same number the warning was for: a different number would release the
// warning by itself and prove nothing about reset().
TEST(InformationLine, ResetForgetsTheWarning)
{
    InformationLine line;
    line.holdWarning(QStringLiteral("001"));
    EXPECT_TRUE(line.holding());
    EXPECT_EQ(line.heldFor(), QStringLiteral("001"));
    line.reset();
    EXPECT_FALSE(line.holding());
    EXPECT_TRUE(line.mayShow(CardSighting::Read, QStringLiteral("001")));
}

// Pairs a reading failure with the sighting the information line should be given for it.
struct SightingCase {
    CardFailure failure;
    CardSighting sighting;
};

class SightingTest : public ::testing::TestWithParam<SightingCase> {};

// No card, or none whole in view, is a card taken away (or on its way);
// a whole card that could not be read is still there.
TEST_P(SightingTest, OfEachFailure)
{
    EXPECT_EQ(sightingOf(GetParam().failure), GetParam().sighting);
}

// The rows are written by hand, so a new CardFailure value is not tested until it gets a row here.
INSTANTIATE_TEST_SUITE_P(Failures, SightingTest,
                         ::testing::Values(SightingCase{CardFailure::None, CardSighting::Read},
                                           SightingCase{CardFailure::NoFrame, CardSighting::Gone},
                                           SightingCase{CardFailure::NoOutline, CardSighting::Gone},
                                           SightingCase{CardFailure::NoBox, CardSighting::Gone},
                                           SightingCase{CardFailure::CardTooSmall, CardSighting::Gone},
                                           SightingCase{CardFailure::BoxTooSmall, CardSighting::Gone},
                                           SightingCase{CardFailure::NothingLeft, CardSighting::Gone},
                                           SightingCase{CardFailure::NothingInBox, CardSighting::Gone},
                                           SightingCase{CardFailure::NoMarkEdge, CardSighting::Gone},
                                           SightingCase{CardFailure::RightMarks, CardSighting::Gone},
                                           SightingCase{CardFailure::BottomMarks, CardSighting::Gone},
                                           SightingCase{CardFailure::StudentNumber, CardSighting::Unread},
                                           SightingCase{CardFailure::UnclearMarks, CardSighting::Unread},
                                           SightingCase{CardFailure::ImageError, CardSighting::Unread}));

}  // namespace
