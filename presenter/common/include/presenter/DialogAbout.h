#pragma once
// The about dialog: the logo, the program title with its version, the legal
// notice and a link to the maker's web site.

#include <QDialog>

#include <memory>

namespace Ui {
class DialogAbout;
}

class DialogAbout : public QDialog {
    Q_OBJECT
public:
    // `programTitle` is the translated title of the running program.
    DialogAbout(QWidget *parent, const QString &programTitle);
    ~DialogAbout() override;

    static const char kWebAddress[];

    Ui::DialogAbout *form() const { return ui; }

private slots:
    void on_buttonBox_accepted();

private:
    Ui::DialogAbout *ui;
};
