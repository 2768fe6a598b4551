#pragma once
// The start-up tips dialog. "I Know" is the inverse of the setting that shows
// the tips (Info5): the main window sets it from the record at construction and
// writes it back at destruction. Its width is fixed; it is 200 high, or taller
// when its tip needs more room.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class HelpTipDlg : public QDialog {
    Q_OBJECT
public:
    explicit HelpTipDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // Info5 in, Info5 out.
    void setTipsShown(bool shown);
    bool tipsShown() const;

    QCheckBox *knowCheck = nullptr;
    QLabel *textLabel = nullptr;
    QLabel *pictureLabel = nullptr;
    QPushButton *closeButton = nullptr;

protected:
    void changeEvent(QEvent *event) override;
    void retranslateUi();
    // A fixed size of this width, tall enough for the whole tip.
    void fitToWidth(int width);

private:
    int fixedWidth_ = 250;
};

namespace scanner {

// The scanner's tips: wider, with the picture of its interface language.
class HelpTipDlg : public ::HelpTipDlg {
public:
    explicit HelpTipDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    // ":/images/tip1.jpg" for Simplified Chinese, ":/images/tip1.png" otherwise.
    static QString pictureFor(int language);
};

}  // namespace scanner
