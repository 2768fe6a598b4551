#pragma once
// Checking the answer cards of a test: the test thread hands each camera
// frame to checkAnswerCard(), which reads and scores the card there and hands
// everything the teacher sees (messages, the results row, the card picture
// and the checked count) to the thread that made the CardCheck.

#include "quiz/CardReading.h"
#include "quiz/CardScoring.h"
#include "quiz/InformationLine.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class AnswersList;
class StudentsList;

namespace platform {
class SoundPlayer;
}

namespace quiz {

// A card that was read and scored.
struct CheckedCard {
    CardReading reading;
    CardScore score;
};

// What the checking window shows; called on the CardCheck's own thread only.
class CardCheckView {
public:
    virtual ~CardCheckView();
    virtual void showInformation(const QString &text, const QColor &colour) = 0;
    virtual void setCountText(const QString &text) = 0;
    virtual void setTitleText(const QString &text) = 0;
    // Adds the card's row, or updates the row of the same student number;
    // true when a row was added.
    virtual bool addResultRow(const CheckedCard &card) = 0;
    // The frame a read card was taken from, shown before its row.
    virtual void showCheckedFrame(const QImage &frame);
};

// How one frame's check ended.
enum class CheckResult {
    Enough,          // every student of the list counted; nothing was read
    Read,            // read; a stop came before the window took it (it will)
    Counted,         // read; a new row, the card picture and one more counted
    Updated,         // read again for a student already counted; the row took the new answers
    Failed,          // not read (failure() tells why)
    Unchanged,       // the card still under the camera, read as before: nothing new to show
};

struct CheckOutcome {
    CheckResult result = CheckResult::Failed;
    CardFailure failure = CardFailure::None;
    // The failure's status code ("error1" ... "error6", "error11", "Can't find
    // right slide"); empty for a read card and for failures without a code.
    QString status;
    QString studentId;
    // False when a stop was requested before the window's work had run; that
    // work still runs when the owning thread next handles its events.
    bool shown = true;
};

class CardCheck {
public:
    using Recognizer = std::function<CardReading(const QImage &frame)>;

    // Lives on (and shows through the view on) the calling thread.
    CardCheck(CardCheckView &view, Recognizer recognizer, platform::SoundPlayer *sound = nullptr);
    ~CardCheck();
    CardCheck(const CardCheck &) = delete;
    CardCheck &operator=(const CardCheck &) = delete;

    // Owning thread, before the test thread starts: a new test against these
    // lists (kept by the caller until the next start), storing card pictures
    // and, after every card that changed the table, results.xls in
    // testFolder. Clears the count and the cards, and shows the first
    // information, count and title lines.
    void start(const AnswersList &answers, const StudentsList &students, const QString &testFolder,
               const QString &testName);
    // Any thread: a check waiting for the owning thread returns at once.
    void requestStop();
    bool stopRequested() const { return stop_; }
    // The pause between the blank line and the outcome (200 ms). The line is
    // blanked only for a verdict that differs from the one shown: the verdict
    // of a card lying under the camera stays readable.
    void setPauseMilliseconds(int ms) { pauseMs_ = ms; }

    // Test thread: checks one frame and returns when the window's work for it
    // has run (or a stop was requested).
    CheckOutcome checkAnswerCard(const QImage &frame);

    int checkedCount() const { return checked_; }
    // Owning thread: the counted cards in the order they were counted (a card
    // read again replaces its student's record), and the last counted picture.
    std::vector<std::shared_ptr<const CheckedCard>> checkedCards() const;
    QImage cardPicture() const;

    // "Students total : 3,  Checked count : 1"
    static QString countText(int students, int checked);
    // The results file of a test folder.
    static QString resultsPath(const QString &testFolder);
    // Owning thread: whether the last write of results.xls succeeded.
    bool resultsSaved() const { return resultsSaved_; }
    // The four-line summary of a read card (number, name, total value, right count).
    static QString cardSummary(const CheckedCard &card);

private:
    struct Test;
    std::shared_ptr<const Test> currentTest() const;
    void post(std::function<void()> work, bool wait, bool *shown);
    // Shows, keeps and stores a read card; true when its row was added.
    // `showOk`: the line may take "Check OK!"; `warned` tells whether it
    // now warns that the card was not wholly stored.
    bool showRead(const std::shared_ptr<const CheckedCard> &card, const QImage &frame, const Test &test,
                  bool showOk, bool *warned);
    bool saveResults(const Test &test);
    void pause();
    // Blanks the line and pauses unless `verdict` is the one last shown.
    void blankForNewVerdict(const QString &verdict, bool *shown);

    CardCheckView &view_;
    Recognizer recognizer_;
    platform::SoundPlayer *sound_;
    std::unique_ptr<QObject> context_;
    std::shared_ptr<const Test> test_;
    mutable std::mutex testMutex_;
    std::atomic<bool> stop_{false};
    std::atomic<int> checked_{0};
    std::atomic<int> listedChecked_{0};  // of those, students of the list
    int pauseMs_ = 200;
    std::vector<std::shared_ptr<const CheckedCard>> cards_;
    QImage cardPicture_;
    bool resultsSaved_ = true;
    // Test thread: the verdict last shown ("read <id> <answers>" or the
    // failure text); empty after start.
    QString lastVerdict_;
    // Test thread: a warning about a stored card stays on the line until
    // the card is taken away or another one is read.
    InformationLine line_;
};

}  // namespace quiz
