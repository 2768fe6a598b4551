/*
 * Declares a dialog that reaches the subjects only through the SubjectsHost held by reference in
 * main_, so that host must outlive the dialog.
 */
#pragma once
// Adding and deleting the teacher's own subjects.

#include <QDialog>

class QListWidget;
class QPushButton;
class SubjectsHost;

class EditSubjectDialog : public QDialog {
    Q_OBJECT
public:
    EditSubjectDialog(SubjectsHost &main, QWidget *parent = nullptr);
    ~EditSubjectDialog() override;

    QListWidget *listWidget;
    QPushButton *pushButton, *pushButton_2;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    SubjectsHost &main_;
};
