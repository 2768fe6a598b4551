#pragma once
// The busy indicator: a small frameless window with a turning picture.

#include <QDialog>

class QLabel;
class QMovie;

class LoadingDialog : public QDialog {
    Q_OBJECT
public:
    explicit LoadingDialog(QWidget *parent = nullptr);
    ~LoadingDialog() override;
    QMovie *movie() const { return movie_; }

private:
    QLabel *label_;
    QMovie *movie_;
};
