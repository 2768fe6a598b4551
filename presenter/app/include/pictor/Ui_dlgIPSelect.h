#pragma once
// The form of the video-source dialog: it only styles the dialog it is given.

class QDialog;

class Ui_dlgIPSelect {
public:
    void setupUi(QDialog *dlgIPSelect);
    void retranslateUi(QDialog *dlgIPSelect);
};

namespace Ui {
class dlgIPSelect : public Ui_dlgIPSelect {};
}  // namespace Ui
