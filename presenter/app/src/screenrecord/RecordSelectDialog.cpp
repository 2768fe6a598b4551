/*
 * Lets the user frame the part of the screen to record with a see-through window. Preset buttons
 * and mouse drags change the window's geometry; Record turns that geometry into an area with
 * recordAreaFor, closes the window and calls start_Record on the main window. A resize rebuilds
 * the window mask from the size and the button height, which also place the grips that are painted
 * and hit-tested. Button clicks reach their slots through object names, so object names and slot
 * names must change together.
 */
#include "pictor/RecordSelectDialog.h"

#include "pictor/MainWindow.h"
#include "pictor/RecordAreaRules.h"
#include "pictor/Startup.h"
#include "shell/SlotCalls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

void Ui_RecordSelectDialog::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("RecordSelectDialog"));
    dialog->resize(635, 282);
    dialog->setWindowOpacity(1.0);
    dialog->setModal(false);

    widget = new QWidget(dialog);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setGeometry(QRect(20, 20, 601, 241));
    verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout->addItem(verticalSpacer);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSizeConstraint(QLayout::SetMinimumSize);
    // Adds to the row in call order, so the calls below set the left-to-right order;
    // horizontalLayout must exist before the first one.
    auto button = [&](const char *name, int minimumWidth) {
        auto *b = new QPushButton(widget);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(minimumWidth);
        horizontalLayout->addWidget(b);
        return b;
    };
    pushButton_6 = button("pushButton_6", 30);
    pushButton_5 = button("pushButton_5", 65);
    pushButton_4 = button("pushButton_4", 60);
    pushButton_3 = button("pushButton_3", 60);
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    checkBoxRecAudio = new QCheckBox(widget);
    checkBoxRecAudio->setObjectName(QStringLiteral("checkBoxRecAudio"));
    horizontalLayout->addWidget(checkBoxRecAudio);
    pushButton = button("pushButton", 30);
    pushButton_2 = button("pushButton_2", 30);
    verticalLayout->addLayout(horizontalLayout);

    retranslateUi(dialog);
}

void Ui_RecordSelectDialog::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("RecordSelectDialog", "Dialog"));
    pushButton_6->setText(QCoreApplication::translate("RecordSelectDialog", "Full Screen"));
    pushButton_5->setText(QCoreApplication::translate("RecordSelectDialog", "1024 x 768"));
    pushButton_4->setText(QCoreApplication::translate("RecordSelectDialog", "800 x 600"));
    pushButton_3->setText(QCoreApplication::translate("RecordSelectDialog", "640 x 480"));
    checkBoxRecAudio->setText(QCoreApplication::translate("RecordSelectDialog", "Rec Audio"));
    pushButton->setText(QCoreApplication::translate("RecordSelectDialog", "Record"));
    pushButton_2->setText(QCoreApplication::translate("RecordSelectDialog", "Close"));
}

RecordSelectDialog::RecordSelectDialog(QWidget *parent) : QDialog(parent), ui(new Ui_RecordSelectDialog)
{
    ui->setupUi(this);
    applyWindowFlags();
    setAttribute(Qt::WA_TranslucentBackground);
    ui->widget->setAttribute(Qt::WA_TranslucentBackground);
    // Light text on the dark fill: the program's style sheet gives every
    // widget dark text, which this one overrides.
    setStyleSheet(QStringLiteral("QLabel{margin: 0px; border: 0px; background:rgba(0, 66, 0, 0);}"
                                 "QCheckBox#checkBoxRecAudio{color: white;}"));
    dragMode = pictor::DragNone;
    // Finds children by object name, so it must come after setupUi(); pushButton_5 is tied to
    // on_pushButton_5_clicked this way.
    QMetaObject::connectSlotsByName(this);
    // The first geometry is the 1024 x 768 preset, which replaces the size set in setupUi().
    on_pushButton_5_clicked();
}

RecordSelectDialog::~RecordSelectDialog()
{
    delete ui;
}

void RecordSelectDialog::applyWindowFlags()
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

QWidget *RecordSelectDialog::mainWindow() const
{
    if (QWidget *parent = parentWidget())
        return parent;
    return GetMainWindow();
}

// Tries screenSource, then the main window's screen service, then the primary screen, and with
// none of them takes 1920 x 1080.
QRect RecordSelectDialog::screenGeometry() const
{
    if (screenSource)
        return screenSource();
    if (auto *window = qobject_cast<MainWindow *>(mainWindow()); window && window->services.screen)
        return window->services.screen->geometry();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
}

// One button's height stands for the whole row in the grip positions and the mask.
int RecordSelectDialog::buttonHeight() const
{
    return ui->pushButton->height();
}

void RecordSelectDialog::setRecAudio(bool on)
{
    ui->checkBoxRecAudio->setChecked(on);
}

void RecordSelectDialog::applyPreset(int width, int height)
{
    setGeometry(pictor::recordPresetArea(screenGeometry(), QSize(width, height)));
    applyWindowFlags();
}

void RecordSelectDialog::on_pushButton_6_clicked()
{
    // Covers the whole screen; recordAreaFor takes the margin off when Record is pressed.
    setGeometry(screenGeometry());
    applyWindowFlags();
}

void RecordSelectDialog::on_pushButton_5_clicked()
{
    applyPreset(1024, 768);
}

void RecordSelectDialog::on_pushButton_4_clicked()
{
    applyPreset(800, 600);
}

void RecordSelectDialog::on_pushButton_3_clicked()
{
    applyPreset(640, 480);
}

// A hidden main window is shown for the length of the call and hidden again afterwards.
void RecordSelectDialog::on_pushButton_clicked()
{
    QWidget *window = mainWindow();
    const bool wasHidden = window && window->isHidden();
    if (wasHidden)
        window->show();
    const QRect area = pictor::recordAreaFor(geometry(), screenGeometry());
    // Closed before start_Record is called, so the chooser is not left standing over the area to
    // record.
    close();
    // The slot is found by this signature text at run time, so a change to start_Record's
    // parameters must be made here too; the compiler will not notice.
    pictor::invokeIfAvailable(window, "start_Record(QRect)", Q_ARG(QRect, area));
    if (wasHidden)
        window->hide();
}

void RecordSelectDialog::recordFullScreen()
{
    on_pushButton_6_clicked();
    on_pushButton_clicked();
}

// Closes without recording and releases the panel's record button, which would otherwise stay down
// if it was checked.
void RecordSelectDialog::on_pushButton_2_clicked()
{
    QWidget *window = mainWindow();
    const bool wasHidden = window && window->isHidden();
    if (wasHidden)
        window->show();
    if (window) {
        if (QWidget *panel = window->findChild<QWidget *>(QStringLiteral("navigationPanel")))
            if (auto *button = panel->findChild<QAbstractButton *>(QStringLiteral("btnRecordVideo")))
                button->setChecked(false);
    }
    close();
    if (wasHidden)
        window->hide();
}

// MainWindowScreenRecord::start() reads this setting when it decides on sound. setRecAudio() gets
// here too, as setChecked() emits toggled when the state changes.
void RecordSelectDialog::on_checkBoxRecAudio_toggled(bool checked)
{
    if (auto *window = qobject_cast<MainWindow *>(mainWindow()))
        window->config.Info37 = checked;
}

void RecordSelectDialog::on_RecordSelectDialog_finished(int) {}

void RecordSelectDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const int g = pictor::kRecordGripSize;
    const int b = buttonHeight();
    // Fills the middle as well; the mask from applyShape() cuts it out.
    painter.fillRect(QRect(0, 0, w, h), QColor(0, 0, 0, 155));
    painter.setPen(QPen(Qt::blue, 1));
    // One less in each direction, as a 1-pixel outline reaches x + width: at 640 wide the lines
    // fall on columns 0 and 639.
    painter.drawRect(QRect(0, 0, w - 1, h - 1));
    painter.drawPixmap(QRect(1, 1, g, g), QPixmap(QStringLiteral(":/images/size1.png")));
    painter.drawPixmap(QRect(1, h - b - g - 1, g, g), QPixmap(QStringLiteral(":/images/size4.png")));
    painter.drawPixmap(QRect(w - g - 1, 1, g, g), QPixmap(QStringLiteral(":/images/size2.png")));
    painter.drawPixmap(QRect(w - g - 1, h - b - g - 1, g, g), QPixmap(QStringLiteral(":/images/size3.png")));
}

void RecordSelectDialog::mousePressEvent(QMouseEvent *event)
{
    dragMode = pictor::recordDragModeAt(event->pos(), size(), buttonHeight());
    lastPoint = event->globalPos();
}

void RecordSelectDialog::mouseMoveEvent(QMouseEvent *event)
{
    // Global positions are used because the window moves under the pointer, which would shift
    // local ones.
    const QPoint delta = event->globalPos() - lastPoint;
    if (dragMode == pictor::DragMove)
        move(pictor::recordMoveDrag(pos(), size(), delta, screenGeometry()));
    else if (dragMode != pictor::DragNone)
        setGeometry(pictor::recordGripDrag(geometry(), dragMode, delta));
    // Each delta counts from the last event and is applied to the current geometry, so the start
    // point must move on every time.
    lastPoint = event->globalPos();
}

void RecordSelectDialog::mouseReleaseEvent(QMouseEvent *)
{
    dragMode = pictor::DragNone;
}

// The inner widget starts at row 20 and is height - 22 tall, so at 300 it ends on row 297 and the
// spacer pushes the buttons to its foot. Below 22 its height is held at 0.
void RecordSelectDialog::resizeEvent(QResizeEvent *event)
{
    // The button row stays along the bottom edge, just below the lower grips.
    ui->widget->setGeometry(QRect(20, 20, std::max(0, width() - 34), std::max(0, height() - 22)));
    QDialog::resizeEvent(event);
    applyShape();
}

// The button height can change before the first show without a resize, so the shape is worked out
// again.
void RecordSelectDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    applyShape();
}

void RecordSelectDialog::applyShape()
{
    // A bounding shape (XShape on X11): the middle neither shows nor takes
    // clicks, so the screen shows through it without a compositor, as the
    // recording frame does. The button row's height is known once laid out.
    if (QLayout *layout = ui->widget->layout())
        layout->activate();
    // Read after activate(), so the button height belongs to the present size.
    setMask(pictor::recordChooserShape(size(), buttonHeight()));
}
