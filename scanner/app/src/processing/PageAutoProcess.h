#pragma once
// The scanner's auto-process job of a fresh page and the small queue that
// runs at most a couple of them at once.

#include "scanner_core/AutoProcessing.h"
#include "scanner_core/TwoSidedScan.h"

#include "presenter/AutoProcessThread.h"

#include <QDateTime>
#include <functional>
#include <QList>
#include <QObject>
#include <QPointer>

namespace scanner {

// The job on its worker: loads the page file, splits a two-sided page, turns,
// deskews, cleans and cuts each part, composes them, draws the watermark;
// only the save, the PDF and the thumbnail's reload are handed to the GUI
// thread. The job works on the file it was given, never on what the scene
// shows; a page saved in grey, black and white or negative is given to it as
// captured too, so that the outline is found on the camera's colours and the
// mode comes after the cut. A stage that fails (out of memory) leaves the page
// file as it was.
class AutoProcessThread : public ::AutoProcessThread {
    Q_OBJECT
public:
    AutoProcessThread(ImageThumbnail *thumbnail, ImageListHost *host, bool watermark, const QString &watermarkText,
                      TwoSidedPairing layout);

    // GUI thread: takes the thumbnail's two-sided mark, then starts.
    void startJob();
    // GUI thread, before the job starts: the page before its colour mode
    // (ScanColourMode) was applied for the file just written, and the
    // outline the user saw on it (in its coordinates; not found: none). The
    // job uses them only while that file is unchanged.
    void setCapturedPage(const QImage &page, int colourMode, const QString &writtenPath,
                         const PageFound &shown = PageFound());
    // GUI thread, before the job starts: what writes the result over the page
    // (on the GUI thread); unset, the host's SaveImage.
    using PageWrite = std::function<bool(const QString &path, QPixmap *picture)>;
    void setResultWriter(PageWrite write) { writeResult_ = std::move(write); }

protected:
    void runJob() override;

private:
    bool watermark_ = false;
    QString watermarkText_;
    TwoSidedPairing layout_ = TwoSidedPairing::Stacked;
    bool twoSidedPage_ = false;
    QImage captured_;
    int colourMode_ = 0;
    QString capturedFile_;
    QDateTime capturedStamp_;
    qint64 capturedBytes_ = -1;
    PageFound shown_;
    PageWrite writeResult_;
};

// Starts queued jobs while fewer than `limit` run; a job whose thumbnail went
// before its turn is dropped.
class AutoProcessQueue : public QObject {
    Q_OBJECT
public:
    explicit AutoProcessQueue(int limit, QObject *parent = nullptr);
    ~AutoProcessQueue() override;

    void enqueue(AutoProcessThread *job);
    // Waiting jobs are dropped and running ones told to stop. The destructor
    // also waits for the running ones and deletes them.
    void cancelAll();
    int runningCount() const;
    int waitingCount() const;
    // The most jobs that ever ran at once.
    int peakRunning() const { return peak_; }

private:
    void startNext();

    int limit_;
    int peak_ = 0;
    QList<QPointer<AutoProcessThread>> waiting_;
    QList<QPointer<AutoProcessThread>> running_;
};

}  // namespace scanner
