#pragma once
// Adding and deleting the teacher's own subjects.

#include <QDialog>

class MainDialog;
class QListWidget;
class QPushButton;

class EditSubjectDialog : public QDialog {
    Q_OBJECT
public:
    EditSubjectDialog(MainDialog &main, QWidget *parent = nullptr);
    ~EditSubjectDialog() override;

    QListWidget *listWidget;
    QPushButton *pushButton, *pushButton_2;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    MainDialog &main_;
};
