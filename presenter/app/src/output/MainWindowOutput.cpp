// The main window's file commands: save as, convert, the export menu, the
// folder of the current picture, restore, and the three empty commands.
#include "pictor/MainWindow.h"

#include "presenter/OutputPrompts.h"
#include "pictor/DiagramScene.h"
#include "pictor/DiagramScene2.h"
#include "presenter/OutputRules.h"
#include "presenter/ImageListWin.h"
#include "imaging/PictureWriter.h"
#include "presenter/WorkModes.h"

#include <platform/FileManager.h>

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QToolBar>
#include <QUrl>

namespace {

// Writes the current picture under a name the user picks; the written file
// opens with the desktop. The current picture, list and status stay as they are.
void saveCopy(MainWindow &w, const QString &caption, bool clearSelection)
{
    const QStringList filters = presenter::saveAsFilters();
    const QString preselected = filters.value(presenter::preselectedFilterIndex(w.currentFileName));
    if (clearSelection && w.currentWorkMode() == presenter::EditMode && w.editModeScene())
        w.editModeScene()->clearSelection();
    else if (clearSelection && w.activeScene())
        w.activeScene()->clearSelection();
    QString selected = preselected;
    const QString name = presenter::outputPrompter(w).getSaveFileName(&w, caption, w.workFolder,
                                                                   presenter::saveAsFilterText(), &selected);
    if (name.isEmpty())
        return;
    // The dialog hands back the filter as it showed it, blanks simplified.
    const int index = presenter::chosenFilterIndex(filters, selected);
    selected = index >= 0 ? filters[index] : preselected;
    // A typed suffix that one of the filters offers chooses the format;
    // otherwise the chosen filter's extension is added.
    QString extension = presenter::filterExtension(selected);
    for (const QString &filter : filters) {
        const QString offered = presenter::filterExtension(filter);
        if (name.endsWith(offered, Qt::CaseInsensitive))
            extension = offered;
    }
    const QString target = presenter::withExtension(name, extension);
    const QImage picture = w.commandPicture().toImage();
    if (!picturefile::writePicture(target, picture, w.config.Info4)) {
        presenter::outputWarning(w, presenter::fileNotWrittenText(target));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}

}  // namespace

QPixmap MainWindow::commandPicture() const
{
    // In the edit mode what the pane shows: the picture with its drawing.
    if (workMode == presenter::EditMode)
        return editScene ? editScene->pictureAsShown() : QPixmap();
    return currentScene ? currentScene->storedPicture() : QPixmap();
}

void MainWindow::replaceCommandPicture(const QPixmap &picture)
{
    if (workMode == presenter::EditMode) {
        if (!editScene)
            return;
        // The drawing went into the picture the command changed.
        editScene->setBackgroundPixmap(picture);
        editScene->fitSceneToPicture();
        deleteAllItem();
    } else {
        if (!currentScene)
            return;
        currentScene->ShowImage(picture.toImage());
        currentScene->fitSceneToPicture();
    }
    if (saveAct)
        saveAct->setEnabled(true);
    if (restoreAct)
        restoreAct->setEnabled(true);
}

void MainWindow::act_SaveAs()
{
    saveCopy(*this, tr("Save As"), true);
}

void MainWindow::act_ConvertTo()
{
    saveCopy(*this, tr("Convert to other format"), false);
}

void MainWindow::act_Export()
{
    QMenu menu;
    menu.setObjectName(QStringLiteral("exportMenu"));
    for (QAction *a : {toPdfAct, ocrAct, formatConvertAct, faxToAct, emailAct}) {
        if (a)
            menu.addAction(a);
    }
    QPoint at;
    if (topBar) {
        const QRect button = exportAct ? topBar->actionGeometry(exportAct) : QRect();
        at = topBar->mapToGlobal(QPoint(button.left(), button.bottom()));
    }
    menu.exec(at);
}

void MainWindow::Explorer()
{
    // The file selected in its folder when the file manager can; else the
    // folder of the pictures.
    if (!currentFilePath.isEmpty() && platform::revealInFileManager(currentFilePath))
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(workFolder));
}

void MainWindow::act_Reset()
{
    if (imageListDock)
        imageListDock->ReselectCurrentImage();
    deleteAllItem();
}

void MainWindow::act_Printsetup() {}

void MainWindow::act_Redo() {}

void MainWindow::act_Undo() {}
