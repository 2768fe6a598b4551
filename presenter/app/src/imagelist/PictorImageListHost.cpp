#include "pictor/PictorImageListHost.h"

#include "pictor/MainWindow.h"

#include "presenter/PictureFile.h"

#include "platform/Prompter.h"

#include <QAction>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>

namespace pictor {

PictorImageListHost::PictorImageListHost(MainWindow *w) : window(w) {}

bool PictorImageListHost::has(const char *signature) const
{
    const QByteArray normalized = QMetaObject::normalizedSignature(signature);
    return window->metaObject()->indexOfMethod(normalized.constData()) >= 0;
}

QString PictorImageListHost::workFolder() const
{
    return window->workFolder;
}

int PictorImageListHost::workMode() const
{
    return window->workMode;
}

QString PictorImageListHost::currentFilePath() const
{
    return window->currentFilePath;
}

void PictorImageListHost::setCurrentPicture(const QString &path, const QString &name)
{
    window->currentFilePath = path;
    window->currentFileName = name;
}

void PictorImageListHost::DisplayImage(const QString &path)
{
    if (has("DisplayImage(QString)"))
        QMetaObject::invokeMethod(window, "DisplayImage", Qt::DirectConnection, Q_ARG(QString, path));
}

void PictorImageListHost::UpdateStatusbar()
{
    if (has("UpdateStatusbar()"))
        QMetaObject::invokeMethod(window, "UpdateStatusbar", Qt::DirectConnection);
}

void PictorImageListHost::enableEditMode()
{
    if (window->editModeBtn)
        window->editModeBtn->setEnabled(true);
}

QDockWidget *PictorImageListHost::sideBarDock()
{
    return &window->sideBarDock;
}

bool PictorImageListHost::act_Save()
{
    bool mayLeave = true;
    if (has("act_Save()"))
        QMetaObject::invokeMethod(window, "act_Save", Qt::DirectConnection, Q_RETURN_ARG(bool, mayLeave));
    return mayLeave;
}

void PictorImageListHost::act_ToPDF()
{
    if (has("act_ToPDF()"))
        QMetaObject::invokeMethod(window, "act_ToPDF", Qt::DirectConnection);
}

void PictorImageListHost::act_SelectedToPDF()
{
    if (has("act_SelectedToPDF()"))
        QMetaObject::invokeMethod(window, "act_SelectedToPDF", Qt::DirectConnection);
}

bool PictorImageListHost::captureBusy() const
{
    // The capture commands publish their busy flag as a property.
    return window->property("captureBusy").toBool();
}

bool PictorImageListHost::recording() const
{
    return window->property("recording").toBool();
}

void PictorImageListHost::EnterEditMode()
{
    if (has("EnterEditMode()"))
        QMetaObject::invokeMethod(window, "EnterEditMode", Qt::DirectConnection);
}

bool PictorImageListHost::twoSidedChecked() const
{
    return window->twoSidedAct && window->twoSidedAct->isChecked();
}

void PictorImageListHost::leaveTwoSided()
{
    if (window->twoSidedAct)
        window->twoSidedAct->setChecked(false);
    if (has("twoSidedMode()"))
        QMetaObject::invokeMethod(window, "twoSidedMode", Qt::DirectConnection);
}

AfterCaptureSettings PictorImageListHost::afterCaptureSettings() const
{
    return window->config.afterCaptureSnapshot();
}

void PictorImageListHost::act_Deskew(QPixmap *picture)
{
    if (has("act_Deskew(QPixmap*)"))
        QMetaObject::invokeMethod(window, "act_Deskew", Qt::DirectConnection, Q_ARG(QPixmap *, picture));
}

void PictorImageListHost::act_Remove_BK2(QPixmap *picture)
{
    if (has("act_Remove_BK2(QPixmap*)"))
        QMetaObject::invokeMethod(window, "act_Remove_BK2", Qt::DirectConnection, Q_ARG(QPixmap *, picture));
}

void PictorImageListHost::act_Remove_box(QPixmap *picture)
{
    if (has("act_Remove_box(QPixmap*)"))
        QMetaObject::invokeMethod(window, "act_Remove_box", Qt::DirectConnection, Q_ARG(QPixmap *, picture));
}

bool PictorImageListHost::SaveImage(const QString &path, QPixmap *picture)
{
    if (has("SaveImage(QString,QPixmap*)")) {
        // The window's writer shows its own failure.
        bool saved = false;
        QMetaObject::invokeMethod(window, "SaveImage", Qt::DirectConnection, Q_RETURN_ARG(bool, saved),
                                  Q_ARG(QString, path), Q_ARG(QPixmap *, picture));
        return saved;
    }
    if (picture && writePictureFile(path, picture->toImage(), window->config.Info4))
        return true;
    prompter().warning(window, QCoreApplication::translate("MainWindow", "Warning"),
                       QCoreApplication::translate("MainWindow", "Can't save the file '%1'.").arg(path));
    return false;
}

bool PictorImageListHost::SaveImageToPDF(QPixmap *picture, const QString &pdfPath)
{
    if (!has("SaveImageToPDF(QPixmap*,QString)"))
        return false;
    QMetaObject::invokeMethod(window, "SaveImageToPDF", Qt::DirectConnection, Q_ARG(QPixmap *, picture),
                              Q_ARG(QString, pdfPath));
    return true;
}

platform::Prompter &PictorImageListHost::prompter()
{
    return window->services.prompter ? *window->services.prompter : platform::prompter();
}

}  // namespace pictor
