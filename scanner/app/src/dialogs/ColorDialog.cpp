/*
 * Builds a fixed-size dialog that tries colour effects on the host's picture while it is open.
 * Each effect goes from a slider or button slot through the adjuster to showResult(), which puts
 * the outcome straight into the host's view. The host keeps the picture: OK only records an edit
 * step, and every way of rejecting puts back the picture saved at construction. Slots are
 * connected by object name, so widget names and slot names must match.
 */
#include "scanner/ColorDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

ColorDialogHost::~ColorDialogHost() = default;

void Ui_ColorDialog::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("ColorDialog"));
    dialog->resize(574, 231);
    dialog->setSizeGripEnabled(false);
    // The lambdas parent each widget to the dialog, which therefore owns it and deletes it.
    auto picture = [dialog](const char *name, QRect r, const char *resource) {
        auto *l = new QLabel(dialog);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(r);
        l->setPixmap(QPixmap(QString::fromLatin1(resource)));
        l->setScaledContents(true);
        return l;
    };
    auto slider = [dialog](const char *name, QRect r) {
        auto *s = new QSlider(Qt::Horizontal, dialog);
        s->setObjectName(QString::fromLatin1(name));
        s->setGeometry(r);
        s->setSingleStep(1);
        s->setPageStep(1);
        return s;
    };
    auto value = [dialog](const char *name, QRect r) {
        auto *l = new QLabel(dialog);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(r);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    auto button = [dialog](const char *name, QRect r) {
        auto *b = new QPushButton(dialog);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(r);
        // Push buttons in a QDialog are auto-default otherwise, and Enter would then click one of
        // the effects.
        b->setAutoDefault(false);
        return b;
    };
    label = picture("label", QRect(30, 30, 21, 21), ":/images/brightness.png");
    SliderLight = slider("SliderLight", QRect(60, 30, 181, 20));
    label_Light = value("label_Light", QRect(113, 10, 71, 20));
    label_2 = picture("label_2", QRect(30, 90, 21, 21), ":/images/contrast.png");
    SliderContrast = slider("SliderContrast", QRect(60, 90, 181, 20));
    label_Con = value("label_Con", QRect(113, 70, 71, 20));
    label_3 = picture("label_3", QRect(30, 150, 21, 21), ":/images/saturation.png");
    SliderSaturatio = slider("SliderSaturatio", QRect(60, 150, 181, 20));
    label_Sat = value("label_Sat", QRect(113, 130, 71, 20));
    pushButtonGray = button("pushButtonGray", QRect(284, 30, 101, 41));
    pushButtonBW = button("pushButtonBW", QRect(420, 30, 101, 41));
    pushButtonReverse = button("pushButtonReverse", QRect(250, 100, 101, 41));
    pushButtonRilievo = button("pushButtonRilievo", QRect(360, 100, 91, 41));
    pushButtonSharpening = button("pushButtonSharpening", QRect(460, 100, 101, 41));
    pushButton = button("pushButton", QRect(130, 180, 121, 41));
    pushButton_Cancel = button("pushButton_Cancel", QRect(330, 180, 121, 41));
    // Needs every widget to exist already, since it sets their texts through the stored pointers.
    retranslateUi(dialog);
    // Runs last because it matches on_<name>_<signal> slots only against children that already
    // exist and carry their names.
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_ColorDialog::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(ColorDialog::tr("Dialog"));
    label_Light->setText(ColorDialog::tr("100"));
    label_Con->setText(ColorDialog::tr("100"));
    label_Sat->setText(ColorDialog::tr("100"));
    pushButtonGray->setText(ColorDialog::tr("Gray"));
    pushButtonBW->setText(ColorDialog::tr("B/W"));
    pushButtonReverse->setText(ColorDialog::tr("Reverse"));
    pushButtonRilievo->setText(ColorDialog::tr("Rilievo"));
    pushButtonSharpening->setText(ColorDialog::tr("Sharpening"));
    pushButton->setText(ColorDialog::tr("OK"));
    pushButton_Cancel->setText(ColorDialog::tr("Cancel"));
}

// Takes the host's picture twice: as an image for the adjuster to compute from, and as the pixmap
// reject() restores.
ColorDialog::ColorDialog(ColorDialogHost &host, QWidget *parent)
    : QDialog(parent), host_(host), adjuster_(host.shownPicture().toImage()), startPicture_(host.shownPicture()),
      ui(new Ui_ColorDialog)
{
    ui->setupUi(this);
    ui->SliderLight->setRange(-50, 50);
    // The slider already stands at 0, and setting 0 again would emit nothing. Going to -1 and back
    // fires valueChanged, so the label changes from its initial "100" to "0".
    ui->SliderLight->setValue(-1);
    ui->SliderLight->setValue(0);
    ui->SliderContrast->setRange(0, 20);
    // One call is enough here: moving from 0 to 10 is a real change, so the label becomes "10".
    ui->SliderContrast->setValue(10);
    ui->SliderSaturatio->setRange(-50, 50);
    ui->SliderSaturatio->setValue(-1);
    ui->SliderSaturatio->setValue(0);
    // The widgets have fixed coordinates and no layout, so they would not follow a resize.
    setFixedSize(size());
    setWindowTitle(tr("Color Setting"));
}

ColorDialog::~ColorDialog()
{
    delete ui;
}

// Works only from the host passed in, so it needs no state of an open dialog.
bool ColorDialog::canAdjust(const ColorDialogHost &host)
{
    const QPixmap p = host.shownPicture();
    return !p.isNull() && p.width() > 0 && p.height() > 0;
}

// Replaces the host's picture without recording an edit step; that waits for OK.
void ColorDialog::showResult(const QImage &picture)
{
    host_.showPicture(QPixmap::fromImage(picture));
}

// Only the number follows the slider. The picture is recomputed on release, not at every step of a
// drag.
void ColorDialog::on_SliderLight_valueChanged(int value)
{
    ui->label_Light->setText(QString::number(value));
}

void ColorDialog::on_SliderLight_sliderMoved(int) {}

void ColorDialog::on_SliderContrast_valueChanged(int value)
{
    ui->label_Con->setText(QString::number(value));
}

void ColorDialog::on_SliderSaturatio_valueChanged(int value)
{
    ui->label_Sat->setText(QString::number(value));
}

void ColorDialog::on_SliderLight_sliderReleased()
{
    // An empty result leaves the shown picture as it is.
    if (const auto shown = adjuster_.brightness(ui->SliderLight->value()))
        showResult(*shown);
}

void ColorDialog::on_SliderContrast_sliderReleased()
{
    if (const auto shown = adjuster_.contrast(ui->SliderContrast->value()))
        showResult(*shown);
}

void ColorDialog::on_SliderSaturatio_sliderReleased()
{
    if (const auto shown = adjuster_.saturation(ui->SliderSaturatio->value()))
        showResult(*shown);
}

void ColorDialog::on_pushButtonGray_clicked()
{
    if (adjuster_.isValid())
        showResult(adjuster_.grey());
}

void ColorDialog::on_pushButtonBW_clicked()
{
    if (adjuster_.isValid())
        showResult(adjuster_.blackWhite());
}

void ColorDialog::on_pushButtonReverse_clicked()
{
    // Starts from what the host shows now rather than from the adjuster, so it builds on the
    // effects already shown.
    const QImage shown = host_.shownPicture().toImage();
    if (!shown.isNull())
        showResult(scanner::ColourAdjuster::reversed(shown));
}

void ColorDialog::on_pushButtonRilievo_clicked()
{
    if (adjuster_.isValid())
        showResult(adjuster_.relief());
}

void ColorDialog::on_pushButtonSharpening_clicked()
{
    if (adjuster_.isValid())
        showResult(adjuster_.sharpen());
}

void ColorDialog::on_pushButton_clicked()
{
    // The chosen picture is already in the host, so only the edit step has to be recorded before
    // closing.
    host_.addEditStep();
    accept();
}

void ColorDialog::on_pushButton_Cancel_clicked()
{
    reject();
}

// Overridden because Escape and the window's close button also end here, not just Cancel. The
// picture goes back before the base class closes the dialog.
void ColorDialog::reject()
{
    host_.showPicture(startPicture_);
    QDialog::reject();
}
