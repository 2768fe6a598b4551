// MainDialog: making a test and checking its cards.
#include "quizapp/MainDialog.h"

#include "quizapp/CaptureAnswerCardDialog.h"
#include "quizapp/LoadingDialog.h"
#include "quizapp/MyGraphicsScene.h"

#include "platform/Prompter.h"

#include <QApplication>

// The folder is made first, and date_, subject_ and testName_ change only once that worked, so a
// refused test leaves the earlier selection in place. testName_ keeps the folder form of the name,
// which need not equal the text passed in.
bool MainDialog::addTest(const QString &date, const QString &subject, const QString &name)
{
    const quiz::FolderResult result = folders_.addTest(date, subject, name, studentsSource_, answersSource_);
    if (!result.ok()) {
        warnFolder(result, tr("This name already exists!"));
        return false;
    }
    date_ = date;
    subject_ = subject;
    testName_ = quiz::folderNameOf(name);
    updateSubjectButtons(subject);
    return true;
}

void MainDialog::startChecking()
{
    CaptureAnswerCardDialog &dialog = *checkingDialog_;
    // Opening comes before the results table is reset and the check started, so a camera that
    // fails to open leaves both untouched.
    cameraScene_->openMainCamera(this);
    if (!cameraScene_->isOpened())
        return;
    dialog.setScene(cameraScene_.get());
    dialog.resetResultsTable(answers_.count);
    cardCheck_->start(answers_, students_, testFolder(), testName_);
    if (dialog.parentWidget() != this)
        dialog.setParent(this, dialog.windowFlags() | Qt::Dialog);
    dialog.fitView();
    // exec() runs its own event loop until the dialog closes. Capture stops only after that, and
    // saving waits for the handed-over work, or the last card would be absent from the file.
    dialog.exec();
    cameraScene_->stopCapture();
    // Work the test thread handed over before it ended (the last card) runs now.
    QApplication::processEvents();

    loading_->show();
    QApplication::processEvents();
    QApplication::processEvents();
    QString error;
    // Nothing is put between folder and file name, so testFolder() has to end with a separator.
    const QString path = testFolder() + QStringLiteral("results.xls");
    lastSaveOk_ = dialog.saveResults(path, &error);
    if (!lastSaveOk_)
        platform::prompter().warning(this, tr("Warning"),
                                     tr("The results could not be saved to '") + path + QStringLiteral("': ") + error);
    fillTestTree();
    loading_->hide();
}

void MainDialog::checkAnswerCard(const QImage &frame)
{
    cardCheck_->checkAnswerCard(frame);
}
