#include "quiz/CardCheck.h"

#include "quiz/AnswersList.h"
#include "quiz/CardFiles.h"
#include "quiz/ResultsTable.h"
#include "quiz/StudentsList.h"

#include "platform/SoundPlayer.h"

#include <QDir>
#include <QSemaphore>
#include <QThread>

#include <exception>

namespace quiz {

CardCheckView::~CardCheckView() = default;

void CardCheckView::showCheckedFrame(const QImage &) {}

namespace {
const QColor kRed(Qt::red);
const QColor kBlack(Qt::black);
const QColor kGreen(Qt::green);
}  // namespace

// The lists and folder of the running test.
struct CardCheck::Test {
    const AnswersList *answers = nullptr;
    const StudentsList *students = nullptr;
    QString folder;
};

CardCheck::CardCheck(CardCheckView &view, Recognizer recognizer, platform::SoundPlayer *sound)
    : view_(view), recognizer_(std::move(recognizer)), sound_(sound), context_(std::make_unique<QObject>())
{
    if (!recognizer_)
        recognizer_ = [](const QImage &) {
            CardReading unread;
            unread.failure = CardFailure::ImageError;
            return unread;
        };
}

CardCheck::~CardCheck() = default;

QString CardCheck::countText(int students, int checked)
{
    return QObject::tr("Students total : ") + QString::number(students) + QStringLiteral(",  ") +
           QObject::tr("Checked count : ") + QString::number(checked);
}

QString CardCheck::cardSummary(const CheckedCard &card)
{
    return QObject::tr("Student ID : ") + card.reading.studentId + QLatin1Char('\n') + QObject::tr("Student Name : ") +
           card.score.studentName + QLatin1Char('\n') + QObject::tr("Total Value : ") +
           QString::number(card.score.totalValue) + QLatin1Char('\n') + QObject::tr("Right Count : ") +
           QString::number(card.score.rightCount);
}

QString CardCheck::resultsPath(const QString &testFolder)
{
    return QDir(testFolder).filePath(QStringLiteral("results.xls"));
}

void CardCheck::start(const AnswersList &answers, const StudentsList &students, const QString &testFolder,
                      const QString &testName)
{
    auto test = std::make_shared<Test>();
    test->answers = &answers;
    test->students = &students;
    test->folder = testFolder;
    {
        std::lock_guard<std::mutex> lock(testMutex_);
        test_ = std::move(test);
    }
    stop_ = false;
    checked_ = 0;
    listedChecked_ = 0;
    cards_.clear();
    cardPicture_ = QImage();
    resultsSaved_ = true;
    lastVerdict_.clear();
    line_.reset();
    view_.showInformation(QObject::tr("Please put in the answer card!"), kRed);
    view_.setCountText(QObject::tr("Students total : ") + QString::number(students.count) + QStringLiteral(",  ") +
                       QObject::tr("Checked count : 0"));
    view_.setTitleText(QObject::tr("Test Name : ") + testName);
}

void CardCheck::requestStop()
{
    stop_ = true;
}

std::vector<std::shared_ptr<const CheckedCard>> CardCheck::checkedCards() const
{
    return cards_;
}

QImage CardCheck::cardPicture() const
{
    return cardPicture_;
}

void CardCheck::post(std::function<void()> work, bool wait, bool *shown)
{
    if (QThread::currentThread() == context_->thread()) {
        work();
        return;
    }
    auto done = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(
        context_.get(),
        [work = std::move(work), done] {
            work();
            done->release();
        },
        Qt::QueuedConnection);
    if (!wait)
        return;
    // The owning thread may itself be waiting for the test thread to end: a
    // stop request ends the wait, and the work runs when its events are handled.
    while (!done->tryAcquire(1, 50)) {
        if (stop_) {
            *shown = false;
            return;
        }
    }
}

void CardCheck::pause()
{
    if (pauseMs_ > 0)
        QThread::msleep(ulong(pauseMs_));
}

void CardCheck::blankForNewVerdict(const QString &verdict, bool *shown)
{
    if (verdict == lastVerdict_)
        return;
    lastVerdict_ = verdict;
    post([this] { view_.showInformation(QObject::tr(" "), kBlack); }, false, shown);
    pause();
}

namespace {
// What a read card says: the same card read again says the same.
QString readVerdict(const CheckedCard &card)
{
    QString verdict = QStringLiteral("read ") + card.reading.studentId;
    for (int i = 0; i < kCardQuestions; ++i)
        verdict += QLatin1Char(' ') + card.reading.questions[size_t(i)].answer;
    return verdict;
}
}  // namespace

std::shared_ptr<const CardCheck::Test> CardCheck::currentTest() const
{
    std::lock_guard<std::mutex> lock(testMutex_);
    return test_;
}

CheckOutcome CardCheck::checkAnswerCard(const QImage &frame)
{
    const std::shared_ptr<const Test> test = currentTest();
    CheckOutcome outcome;
    if (!test) {  // no test started
        outcome.shown = false;
        return outcome;
    }
    // Every student of the list counted; a stranger's card never takes a
    // student's place.
    if (listedChecked_ >= test->students->count) {
        outcome.result = CheckResult::Enough;
        lastVerdict_ = QStringLiteral("enough");
        if (!line_.mayShow(CardSighting::Enough))
            return outcome;  // the last card's warning stays
        post([this] { view_.showInformation(QObject::tr("Checked count is enough!"), kRed); }, true,
             &outcome.shown);
        return outcome;
    }

    auto card = std::make_shared<CheckedCard>();
    try {
        card->reading = recognizer_(frame);
    } catch (const std::exception &e) {
        card->reading = CardReading{};
        card->reading.failure = CardFailure::ImageError;
        card->reading.detail = QString::fromLocal8Bit(e.what());
    }
    card->score = scoreCard(card->reading, *test->answers, *test->students);
    outcome.failure = card->reading.failure;
    outcome.status = cardFailureCode(outcome.failure);
    outcome.studentId = card->reading.studentId;

    if (!card->reading.read()) {
        outcome.result = CheckResult::Failed;
        const QString failed = QObject::tr("Check failed! Please put this answer card again!") +
                               QStringLiteral(" (") + cardFailureReason(card->reading) + QLatin1Char(')');
        if (failed == lastVerdict_)
            return outcome;  // the same card still fails: the line already says so
        if (!line_.mayShow(sightingOf(outcome.failure))) {
            lastVerdict_ = failed;  // a warned card not read this time: its warning stays
            return outcome;
        }
        blankForNewVerdict(failed, &outcome.shown);
        post([this, failed] { view_.showInformation(failed, kRed); }, true, &outcome.shown);
        return outcome;
    }
    // A student number outside the list counts under "Unknow Name" (its card
    // file carries the number, so such cards do not replace each other).
    const QString verdict = readVerdict(*card);
    if (verdict == lastVerdict_) {
        outcome.result = CheckResult::Unchanged;
        return outcome;
    }

    outcome.result = CheckResult::Read;
    // The card warned about, read again: its warning stays.
    const bool showOk = line_.mayShow(CardSighting::Read, card->reading.studentId);
    if (showOk)
        blankForNewVerdict(verdict, &outcome.shown);
    else
        lastVerdict_ = verdict;
    struct Shown {
        bool appended = false;
        bool warned = false;
    };
    auto shown = std::make_shared<Shown>();
    std::shared_ptr<const CheckedCard> read = std::move(card);
    post(
        [this, read, frame, test, shown, showOk] {
            if (currentTest() != test)  // a card left over from an earlier test
                return;
            shown->appended = showRead(read, frame, *test, showOk, &shown->warned);
            // The shutter sound once the row and the picture are stored: a
            // card beeped as taken is on disk.
            if (sound_)
                sound_->play();
        },
        true, &outcome.shown);
    if (outcome.shown) {
        outcome.result = shown->appended ? CheckResult::Counted : CheckResult::Updated;
        if (shown->warned)
            line_.holdWarning(outcome.studentId);
    }
    return outcome;
}

bool CardCheck::showRead(const std::shared_ptr<const CheckedCard> &card, const QImage &frame, const Test &test,
                         bool showOk, bool *warned)
{
    *warned = false;
    view_.showCheckedFrame(frame);
    if (showOk)
        view_.showInformation(QObject::tr("Check OK! Please put in the next answer card!"), kGreen);
    if (!view_.addResultRow(*card)) {
        bool changed = false;
        for (auto &kept : cards_)
            if (kept->reading.studentId == card->reading.studentId) {
                changed = changed || readVerdict(*kept) != readVerdict(*card);
                kept = card;
            }
        // A card read again as before leaves the file as it is.
        if (changed && !saveResults(test)) {
            view_.showInformation(QObject::tr("Check OK! But the results could not be saved!"), kRed);
            *warned = true;
        }
        return false;
    }
    cards_.push_back(card);
    cardPicture_ = card->reading.cardPicture;
    const QString path =
        QDir(test.folder).filePath(cardFileName(*test.students, card->reading.studentId, card->score.studentName));
    ++checked_;
    if (test.students->contains(card->reading.studentId))
        ++listedChecked_;
    // The picture is written hidden, the row is stored, and only then the
    // picture is put in place: whenever the program ends, a card in the
    // test's tree has its row (the next start finishes or removes a hidden
    // picture, QuizFolders::finishInterruptedWrites).
    PendingCardPicture picture;
    QString pictureReason;
    bool pictureSaved = picture.write(cardPicture_, path, &pictureReason);
    const bool resultsSaved = saveResults(test);
    if (!resultsSaved)
        picture.discard();
    else if (pictureSaved)
        pictureSaved = picture.commit(&pictureReason);
    if (!resultsSaved)
        view_.showInformation(QObject::tr("Check OK! But the results could not be saved!"), kRed);
    else if (!pictureSaved)
        view_.showInformation(QObject::tr("Check OK! But the answer card picture could not be saved!") +
                                  QStringLiteral(" (") + pictureReason + QLatin1Char(')'),
                              kRed);
    *warned = !resultsSaved || !pictureSaved;
    view_.setCountText(countText(test.students->count, checked_));
    return true;
}

// results.xls after every card, so a crash keeps the cards checked so far.
bool CardCheck::saveResults(const Test &test)
{
    ResultsTable table(test.answers->count);
    for (const auto &card : cards_)
        table.addOrUpdate(*card);
    resultsSaved_ = writeResultsWorkbook(resultsPath(test.folder), resultsFileHeader(table.questionCount()),
                                         table.cellTexts());
    return resultsSaved_;
}

}  // namespace quiz
