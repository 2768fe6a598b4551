#pragma once
// The recording-area chooser: a dark frame over the desktop that the screen
// shows through, dragged by its edges and resized by its four corner grips,
// with presets, the
// "Rec Audio" switch and the "Record" and "Close" buttons along its bottom.
// "Record" hands its geometry (kept inside the screen, even-sized) to the main
// window's start_Record(QRect).

#include <QDialog>
#include <QPoint>
#include <QRect>

#include <functional>

class QCheckBox;
class QHBoxLayout;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

// The dialog's form: the widgets by the names the slots rely on.
struct Ui_RecordSelectDialog {
    QWidget *widget = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QSpacerItem *verticalSpacer = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QPushButton *pushButton_6 = nullptr;  // "Full Screen"
    QPushButton *pushButton_5 = nullptr;  // "1024 x 768"
    QPushButton *pushButton_4 = nullptr;  // "800 x 600"
    QPushButton *pushButton_3 = nullptr;  // "640 x 480"
    QSpacerItem *horizontalSpacer = nullptr;
    QCheckBox *checkBoxRecAudio = nullptr;
    QPushButton *pushButton = nullptr;    // "Record"
    QPushButton *pushButton_2 = nullptr;  // "Close"

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

class RecordSelectDialog : public QDialog {
    Q_OBJECT

public:
    // `parent` is the main window; "Record", "Close" and "Rec Audio" act on it.
    explicit RecordSelectDialog(QWidget *parent = nullptr);
    ~RecordSelectDialog() override;

    // Checks or unchecks "Rec Audio".
    void setRecAudio(bool on);
    // Sets the whole screen, then records at once.
    void recordFullScreen();

    // The screen the dialog lies on (the primary screen unless a source is set:
    // the main window's screen service, or a test's).
    QRect screenGeometry() const;
    void setScreenSource(std::function<QRect()> source) { screenSource = std::move(source); }

    Ui_RecordSelectDialog *form() const { return ui; }
    int currentDragMode() const { return dragMode; }

public slots:
    void on_pushButton_6_clicked();
    void on_pushButton_5_clicked();
    void on_pushButton_4_clicked();
    void on_pushButton_3_clicked();
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_checkBoxRecAudio_toggled(bool checked);
    void on_RecordSelectDialog_finished(int result);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Cuts the window to its edges and button row.
    void applyShape();
    void applyPreset(int width, int height);
    void applyWindowFlags();
    QWidget *mainWindow() const;
    int buttonHeight() const;

    Ui_RecordSelectDialog *ui;
    QPoint lastPoint;
    int dragMode = -1;
    std::function<QRect()> screenSource;
};
