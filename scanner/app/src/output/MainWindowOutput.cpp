// The window's picture writers, used by the page jobs and the output commands.
#include "scanner/MainWindow.h"

#include "scanner/CaptureControls.h"

#include "scanner_core/PageWriter.h"

#include "platform/Prompter.h"

#include <QDir>
#include <QFileInfo>

bool MainWindow::SaveImage(const QString &path, const QImage &picture)
{
    QString error;
    if (picture.isNull())
        error = tr("There is no picture.");
    else if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        error = tr("The folder cannot be made.");
    else if (scanner::savePagePicture(path, picture, config.Info4, &error))
        return true;
    services_.prompter->warning(this, tr("Warning"), scanner::pageNotSavedText(path, error));
    return false;
}

bool MainWindow::SaveImageToPDF(const QImage &picture, const QString &pdfPath)
{
    QString error;
    const QString scratch = tempFolder.isEmpty() ? QDir::tempPath() : tempFolder;
    if (picture.isNull())
        error = tr("There is no picture.");
    else if (scanner::SaveImageToPDF(picture, pdfPath, scratch, config.Info4, &error))
        return true;
    services_.prompter->warning(this, tr("Warning"), scanner::pageNotSavedText(pdfPath, error));
    return false;
}
