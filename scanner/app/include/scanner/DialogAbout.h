#pragma once
// The scanner's about box: the logo, the program title and its version.

#include <QDialog>

class QDialogButtonBox;
class QLabel;

namespace scanner {

class DialogAbout : public QDialog {
    Q_OBJECT
public:
    // `programTitle` is the translated program title (g_appTitle).
    DialogAbout(QWidget *parent, const QString &programTitle);

    QLabel *iconLabel() const { return icon_; }
    QLabel *textLabel() const { return text_; }
    QDialogButtonBox *buttonBox() const { return buttons_; }

private:
    QLabel *icon_ = nullptr;
    QLabel *text_ = nullptr;
    QDialogButtonBox *buttons_ = nullptr;
};

}  // namespace scanner
