#pragma once
// The window a test is checked in: the camera view, the information line,
// title and count, and the results table with one row per student.

#include "quiz/CardCheck.h"
#include "quiz/ResultsTable.h"

#include <QDialog>

class QGraphicsScene;
class QGraphicsView;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QVBoxLayout;

class CaptureAnswerCardDialog : public QDialog, public quiz::CardCheckView {
    Q_OBJECT
public:
    explicit CaptureAnswerCardDialog(QWidget *parent = nullptr);
    ~CaptureAnswerCardDialog() override;

    void setScene(QGraphicsScene *scene);
    void fitView();
    // Empties the table for a test of `questions` questions.
    void resetResultsTable(int questions);
    bool isBlackPlatform() const;
    void statusSink(const QString &) {}
    // Writes results.xls; false (table kept, so it can be saved again) with the reason.
    bool saveResults(const QString &path, QString *error = nullptr);
    const quiz::ResultsTable &results() const { return results_; }

    // CardCheckView
    void showInformation(const QString &text, const QColor &colour) override;
    void setCountText(const QString &text) override;
    void setTitleText(const QString &text) override;
    bool addResultRow(const quiz::CheckedCard &card) override;
    // The camera scene shows the checked frame, painted before anything else changes.
    void showCheckedFrame(const QImage &frame) override;

    // What closing the window does besides closing (the main dialog stops the camera).
    void setOnFinished(std::function<void()> finished) { onFinished_ = std::move(finished); }

    QLabel *TestTitle;
    QLabel *TestCount;
    QLabel *label_2;
    QRadioButton *rBlack;
    QRadioButton *rWhite;
    QPushButton *btnFinish;
    QLineEdit *Information;
    QGraphicsView *graphicsView;
    QLabel *label;
    QTableWidget *tableWidget;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void on_btnFinish_clicked();
    void on_CaptureAnswerCardDialog_finished(int result);
    void on_rBlack_clicked();
    void on_rWhite_clicked();

private:
    void showRow(int row);

    quiz::ResultsTable results_;
    std::function<void()> onFinished_;
};
