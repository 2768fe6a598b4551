/*
 * Declares a dialog that keeps its widget pointers in a separate plain struct and its preview
 * scene beside it, and hands both out through const accessors.
 */
#pragma once
// The invoice form: a picture preview above the invoice's code, number and two
// totals. The main window builds one and never shows it.

#include <QDialog>

class QGraphicsView;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMutilPdfImageScene;
class QPushButton;
class QVBoxLayout;

// Every pointer starts null, and the struct has no destructor, so destroying it frees none of the
// widgets.
struct Ui_DialogFaPiao {
    QVBoxLayout *verticalLayout_4 = nullptr;
    QGraphicsView *graphicsView = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QHBoxLayout *horizontalLayout_5 = nullptr;
    QLabel *label = nullptr;
    QLineEdit *lineEdit_Code = nullptr;
    QHBoxLayout *horizontalLayout_4 = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *lineEdit_Num = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *lineEdit_Total1 = nullptr;
    QPushButton *pushButton = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QLabel *label_4 = nullptr;
    QLineEdit *lineEdit__Total2 = nullptr;
    QPushButton *pushButton_2 = nullptr;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

class DialogFaPiao : public QDialog {
    Q_OBJECT
public:
    // A parent would delete the dialog with its children; the main window's unique_ptr, being a
    // member, is destroyed before that happens, so the dialog is freed once.
    explicit DialogFaPiao(QWidget *parent = nullptr);
    ~DialogFaPiao() override;

    // Const covers only the pointer: callers can still change the widgets through a const dialog.
    Ui_DialogFaPiao *form() const { return ui; }
    QMutilPdfImageScene *previewScene() const { return scene_; }

private:
    QMutilPdfImageScene *scene_ = nullptr;
    Ui_DialogFaPiao *ui = nullptr;
};
