#pragma once
// The colour adjustment dialog ("Color Setting"): brightness, contrast and
// saturation sliders applied when the mouse releases them, and grey, black and
// white, reverse, relief and sharpening. Every result is shown at once in the
// window's picture; OK keeps it and records an edit step, Cancel, the close
// button and Escape put the starting picture back. The pixel work is
// scanner_core's ColourAdjuster.

#include "scanner_core/ColourAdjust.h"

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;
class QSlider;

// What the dialog needs of the window: the picture shown, and the edit step.
class ColorDialogHost {
public:
    virtual ~ColorDialogHost();
    virtual QPixmap shownPicture() const = 0;
    virtual void showPicture(const QPixmap &picture) = 0;
    virtual void addEditStep() = 0;
};

struct Ui_ColorDialog {
    QLabel *label = nullptr;
    QSlider *SliderLight = nullptr;
    QLabel *label_Light = nullptr;
    QLabel *label_2 = nullptr;
    QSlider *SliderContrast = nullptr;
    QLabel *label_Con = nullptr;
    QLabel *label_3 = nullptr;
    QSlider *SliderSaturatio = nullptr;
    QLabel *label_Sat = nullptr;
    QPushButton *pushButtonGray = nullptr;
    QPushButton *pushButtonBW = nullptr;
    QPushButton *pushButtonReverse = nullptr;
    QPushButton *pushButtonRilievo = nullptr;
    QPushButton *pushButtonSharpening = nullptr;
    QPushButton *pushButton = nullptr;         // OK
    QPushButton *pushButton_Cancel = nullptr;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

class ColorDialog : public QDialog {
    Q_OBJECT
public:
    // The host must show a picture (see canAdjust).
    ColorDialog(ColorDialogHost &host, QWidget *parent = nullptr);
    ~ColorDialog() override;

    // False when the window shows no picture: the dialog is not opened then.
    static bool canAdjust(const ColorDialogHost &host);
    Ui_ColorDialog *form() const { return ui; }

public slots:
    void on_SliderLight_valueChanged(int value);
    void on_SliderLight_sliderMoved(int value);
    void on_SliderContrast_valueChanged(int value);
    void on_SliderSaturatio_valueChanged(int value);
    void on_pushButton_clicked();
    void on_pushButtonGray_clicked();
    void on_pushButtonBW_clicked();
    void on_pushButtonReverse_clicked();
    void on_pushButtonRilievo_clicked();
    void on_pushButtonSharpening_clicked();
    void on_pushButton_Cancel_clicked();
    void on_SliderLight_sliderReleased();
    void on_SliderContrast_sliderReleased();
    void on_SliderSaturatio_sliderReleased();

    // Closing without OK (close button, Escape, Cancel) shows the starting picture.
    void reject() override;

private:
    void showResult(const QImage &picture);

    ColorDialogHost &host_;
    scanner::ColourAdjuster adjuster_;
    QPixmap startPicture_;
    Ui_ColorDialog *ui = nullptr;
};
