#pragma once
// Setting up a test: subject, date, name, the students list and the answer
// key, then checking starts.

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TestSetupHost;

class DoTestDialog : public QDialog {
    Q_OBJECT
public:
    explicit DoTestDialog(TestSetupHost &main);
    ~DoTestDialog() override;
    void presetForRedo();

    QLabel *label, *label_2, *label_3;
    QComboBox *testSubject;
    QDateEdit *testDate;
    QLineEdit *testName;
    QPushButton *pushButton, *pushButton_2, *pushButton_3, *pushButton_4, *pushButton_5;

    // The test was made and checking should start.
    bool started() const { return started_; }

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();
    void on_pushButton_4_clicked();
    void on_pushButton_5_clicked();

private:
    bool makeTest();
    void fillSubjects();
    QString listFolder() const;

    TestSetupHost &main_;
    QString studentsPath_, answersPath_;
    bool started_ = false;
};
