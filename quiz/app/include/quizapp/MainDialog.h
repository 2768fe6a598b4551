#pragma once
// Quizmark's main window: subject buttons, the tree of dates, tests and
// cards of the chosen subject, the test's score table, a card's answers and
// picture; new tests, checking, analysis.

#include "quiz/AnswersList.h"
#include "quiz/CardCheck.h"
#include "quiz/QuizFolders.h"
#include "quiz/StudentsList.h"

#include "quizapp/QuizServices.h"
#include "quizapp/TestSetupHost.h"

#include <QDialog>
#include <QImage>
#include <QVector>

#include <memory>

class CaptureAnswerCardDialog;
class LoadingDialog;
class MyGraphicsScene;
class QImageView;
class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QMutilPdfImageScene;

class MainDialog : public QDialog, public TestSetupHost {
    Q_OBJECT
public:
    explicit MainDialog(const quiz::QuizServices &services, QWidget *parent = nullptr);
    ~MainDialog() override;

    static QString programTitle();
    QWidget *dialogParent() override { return this; }
    // The subject column's width and the score table's column widths, each
    // widened when its texts need more.
    static constexpr int kSubjectColumnWidth = 120;
    static constexpr int kInfoColumnWidth = 90;
    static constexpr int kQuestionColumnWidth = 45;

    // Subjects, in button order (built-in, then own ones shown).
    QStringList subjects() const;
    int subjectButtonCount() const { return subjectButtonCount_; }
    QString currentSubject() const { return subject_; }
    QString currentDate() const { return date_; }
    QString currentTestName() const { return testName_; }
    QString dataRoot() const { return folders_.root(); }
    QString testFolder() const { return folders_.testFolder(subject_, date_, testName_); }
    QString programDir() const;

    StudentsList &studentsList() { return students_; }
    AnswersList &answersList() { return answers_; }
    void setStudentsSource(const QString &path) { studentsSource_ = path; }
    void setAnswersSource(const QString &path) { answersSource_ = path; }

    MyGraphicsScene *cameraScene() const { return cameraScene_.get(); }
    CaptureAnswerCardDialog *checkingDialog() const { return checkingDialog_.get(); }
    quiz::CardCheck &cardCheck() { return *cardCheck_; }
    QImage cardPicture() const;

    bool addSubject(const QString &name);
    bool deleteSubject(const QString &name);
    bool addTest(const QString &date, const QString &subject, const QString &name);
    // Opens the camera, runs the checking dialog modally, then saves results.xls.
    void startChecking();
    // Test thread: one frame through the card check.
    void checkAnswerCard(const QImage &frame);
    // The path of the last results.xls written, and whether it was.
    bool lastSaveOk() const { return lastSaveOk_; }

    // Form.
    QPushButton *newTest, *redoTest, *printAnswerCards, *resultsAnalysis, *pushButton_7;
    QPushButton *btnChinese, *btnMathematics, *btnEnglish, *btnPhysics, *btnChemistry, *btnHistory,
        *btnGeography, *btnBiology, *btnPolitics;
    QPushButton *pushButton, *pushButton_2, *pushButton_3, *pushButton_4, *pushButton_5, *pushButton_6;
    QWidget *widget;
    QTreeWidget *treeWidget;
    QLabel *loadingIcon, *testInfo, *tableRightAnwsersTitle, *tableFilledAnswersTitile, *tableScoreTitle;
    QTableWidget *tableRightAnwsers, *tableFilledAnswers, *tableScore;
    QImageView *imageView() const { return imageView_; }

signals:
    void playSound();
    void SaveResults();

public slots:
    void playsound();
    void saveResults() {}

private slots:
    void on_newTest_clicked();
    void on_redoTest_clicked();
    void on_printAnswerCards_clicked();
    void on_resultsAnalysis_clicked();
    void on_pushButton_7_clicked();
    void on_treeWidget_itemClicked(QTreeWidgetItem *item, int column);
    void subjectClicked();

private:
    void setupUi();
    void retranslateUi();
    void loadCustomSubjects();
    void updateSubjectButtons(const QString &subject);
    void fillTestTree();
    void openTest();
    void loadResults(bool forced);
    void showNoData();
    void refreshTestInfo();
    void showStudentAnswers();
    void fitCardView();
    void fitSubjectColumn();
    void fitScoreColumns();
    void runTestDialog(bool redo);
    void warnFolder(const quiz::FolderResult &result, const QString &existsText);

    quiz::QuizServices services_;
    quiz::QuizFolders folders_;
    std::unique_ptr<CaptureAnswerCardDialog> checkingDialog_;
    std::unique_ptr<MyGraphicsScene> cameraScene_;
    std::unique_ptr<quiz::CardCheck> cardCheck_;
    QString studentsSource_, answersSource_;
    StudentsList students_;
    AnswersList answers_;
    QString selectedCard_ = QStringLiteral("Unknow");
    QString testName_ = QStringLiteral("Unknow");
    QString date_ = QStringLiteral("2000-01-01");
    QString subject_ = QStringLiteral("Chinese");
    QString lastResultsPath_;
    int resultsRowCount_ = 0;
    QVector<QPushButton *> subjectButtons_;
    int subjectButtonCount_ = 9;
    QMutilPdfImageScene *imageScene_ = nullptr;
    QImageView *imageView_ = nullptr;
    LoadingDialog *loading_ = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    bool lastSaveOk_ = false;
};

// The one main dialog while Quizmark runs (null before and after).
MainDialog *getMainDialog();
void setMainDialog(MainDialog *dialog);
