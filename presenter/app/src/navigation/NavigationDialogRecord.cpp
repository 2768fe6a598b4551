// NavigationDialog: the record button with its watch, and the second camera
// over the desktop.
#include "pictor/NavigationDialog.h"

#include "platform/DesktopWindows.h"
#include "platform/Prompter.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>

// Keeps the paths for RefreshRecordBtn, which waits for the file at filePath and then removes the
// other two. An empty partPath or soundPath means that there is nothing to remove.
void NavigationDialog::watchRecording(const QString &filePath, const QString &partPath, const QString &soundPath)
{
    recordFilePath = filePath;
    recordPartPath = partPath;
    recordSoundPath = soundPath;
    ui->btnRecordVideo->setChecked(true);
    recordTimer.start(1000);
}

void NavigationDialog::on_btnRecordVideo_clicked()
{
    QDialog *dialog = recordDialog();
    if (dialog)
        host_->setRecordAreaAudio(dialog, host_->recordAudio());
    if (host_->isRecording()) {
        QWidget *window = host_->mainWindow();
        const bool hidden = window && window->isHidden();
        // A hidden main window is shown just for the startRecord call and hidden again afterwards.
        if (hidden)
            window->show();
        host_->startRecord(QRect(0, 0, -1, -1));
        if (hidden && window)
            window->hide();
        return;
    }
    if (!dialog) {
        // No area chooser in this build: nothing is recorded.
        ui->btnRecordVideo->setChecked(false);
        return;
    }
    ui->btnRecordVideo->setChecked(true);
    dialog->exec();
}

// Alternates the text between empty and "Recording" at each call, which makes the button blink,
// and then checks whether the finished file can be offered.
void NavigationDialog::RefreshRecordBtn()
{
    QPushButton *button = ui->btnRecordVideo;
    if (!button->text().isEmpty())
        button->setText(QString());
    else
        button->setText(tr("Recording"));

    if (host_->isRecording() || recordFilePath.isEmpty() || !QFileInfo(recordFilePath).isFile())
        return;
    // A window with one of these titles means that the file is still being written, so the part
    // and sound files must stay. Without a desktop to ask, this check is skipped.
    if (platform::DesktopWindows *desktop = host_->desktop()) {
        for (platform::WindowId id : desktop->topLevelWindows()) {
            const QString title = desktop->title(id);
            if (title.contains(QStringLiteral("Vidrun"), Qt::CaseInsensitive)
                || title.contains(QStringLiteral("命令行"), Qt::CaseInsensitive)) {
                button->setText(tr("Saving file..."));
                return;
            }
        }
    }
    if (!recordPartPath.isEmpty())
        QFile::remove(recordPartPath);
    if (!recordSoundPath.isEmpty())
        QFile::remove(recordSoundPath);
    // Stopped before the question: the prompt waits for an answer, and a tick during that time
    // could ask a second time.
    recordTimer.stop();
    button->setText(tr("Record"));
    const QMessageBox::StandardButton answer = host_->prompter().information(
        host_->mainWindow(), tr("Record finished!"), tr("Record finished, Open the file now? file saved at ") + recordFilePath,
        QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        tools_.openUrl(QUrl::fromLocalFile(recordFilePath));
}

void NavigationDialog::on_btnCapturePicture_clicked()
{
    // Over the desktop the main window hides and leaves its mode.
    if (!mayLeave(ui->btnCapturePicture))
        return;
    host_->showViewForDrawing(false);
    host_->checkPointerTool();

    QWidget *second = host_->secondCameraWindow();
    // Tests the window fetched above, not a newer one; the pointer is captured by value.
    auto shown = [second] { return second && !second->isHidden(); };

    enum class Next { Desktop, FromPip, Done };
    Next next = Next::Desktop;
    if (shown()) {
        // Each pass closes a camera; a window that stays up after two passes
        // goes on over the desktop instead of looping here.
        for (int pass = 0; pass < 2; ++pass) {
            if (host_->pipButtonChecked()) {
                next = Next::FromPip;
                break;
            }
            ui->btnCapturePicture->setChecked(false);
            host_->closeCurrentCamera();
            // Both roads below set state 2. When a state other than 0 or 1 is read here, the click
            // ends with the camera closed and the button unchecked, so the button works as a
            // toggle.
            const int state = host_->secondCameraWindowState();
            if (state != 0 && state != 1) {
                next = Next::Done;
                break;
            }
            ui->btnCapturePicture->setChecked(true);
            ui->btnPIP->setChecked(false);
            host_->showViewForDrawing(false);
            host_->checkPointerTool();
            if (!shown())
                break;
        }
    }
    if (next == Next::Done)
        return;
    if (next == Next::Desktop) {
        leaveCurrentMode();
        host_->enterDesktopMode();
        repaint();
        host_->setSecondCameraWindowState(2);
        host_->switchToOtherCamera();
    } else {
        host_->uncheckPipButton();
        host_->disableCameraSwitch();
        host_->closeSecondCamera();
        host_->setSecondCameraWindowState(2);
        host_->switchToOtherCamera();
    }
    ui->btnCapturePicture->setChecked(true);
    // Fetched again, because the switch may have changed which window is the second one. Its
    // bottom right corner goes to the button's top left: with the button at (1800, 900) and a size
    // of 320 x 240 it moves to (1480, 660).
    second = host_->secondCameraWindow();
    if (second) {
        const QSize size = host_->currentSecondCameraWindowSize();
        const QPoint corner = ui->btnCapturePicture->mapToGlobal(QPoint(0, 0));
        second->move(corner.x() - size.width(), corner.y() - size.height());
    }
}
