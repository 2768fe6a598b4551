#pragma once
// The main window's screen recording: the recorder run, the blinking frame
// around the area, the controls locked while recording, and the report at the
// end. start_Record(QRect) toggles it; the stop runs on the event loop.

#include "presenter/ScreenRecording.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

#include <memory>

class MainWindow;
class NavigationDialog;
class RecordAreaBox;
class QAbstractButton;

namespace platform {
class ProcessLauncher;
}

class MainWindowScreenRecord : public QObject {
    Q_OBJECT

public:
    explicit MainWindowScreenRecord(MainWindow &window);
    ~MainWindowScreenRecord() override;

    recording::ScreenRecording &session() { return *session_; }
    RecordAreaBox &areaBox() { return *box_; }
    // Extension of the last recording (".avi" until the first one).
    QString extension() const { return extension_; }
    // Name of the default sound input (empty: no microphone). A recorder
    // setting given in the environment wins.
    QString soundInputName() const;

    // The last recording's area and files: the recording, the video before
    // the sound is joined to it, the sound.
    QRect area() const { return area_; }
    QString filePath() const { return filePath_; }
    QString videoTempPath() const { return videoTempPath_; }
    QString wavPath() const { return wavPath_; }

    void start(const QRect &area);
    void stop();

private:
    void setControlsEnabled(bool enabled);
    void finishStop(const recording::ScreenRecordResult &result);
    void restoreAfterFailedStart(const QString &reason);
    void reportResult(const recording::ScreenRecordResult &result);
    NavigationDialog *navigationPanel() const;
    QAbstractButton *panelRecordButton() const;

    MainWindow &w;
    std::unique_ptr<platform::ProcessLauncher> ownLauncher_;
    std::unique_ptr<recording::ScreenRecording> session_;
    std::unique_ptr<RecordAreaBox> box_;
    // Blinks the navigation panel's record button while recording.
    QTimer panelTimer_;
    QString extension_ = QStringLiteral(".avi");
    QRect area_;
    QString filePath_, videoTempPath_, wavPath_;
    bool soundWarningShown_ = false;
};
