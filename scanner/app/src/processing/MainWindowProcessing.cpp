// Auto-processing commands on the shown picture: deskew, cut to the page,
// the background removals and "Auto Process".
#include "scanner/MainWindow.h"

#include "scanner/DiagramScene.h"
#include "scanner/ModeTables.h"

#include "scanner_core/AutoProcessing.h"
#include "scanner_core/PageFinishing.h"

#include "platform/Prompter.h"

#include <QAction>
#include <QPixmap>
#include <QTransform>

// Works on the given pixmap in place, or on the scene's picture when none is given. Only the
// second case refreshes the scene and marks the page as modified.
void MainWindow::AutoProcess(int mode, QPixmap *pixmap)
{
    QImage picture;
    if (pixmap)
        picture = pixmap->toImage();
    else if (scene)
        picture = scene->picture.toImage();
    // This also guards the scene: without a pixmap, a picture that is not null can only have come
    // from an existing scene, so the code below uses it unchecked.
    if (picture.isNull())
        return;
    const scanner::StageOutcome outcome = scanner::autoProcessPicture(mode, picture, false);
    if (outcome == scanner::StageOutcome::Failed) {
        services_.prompter->warning(this, tr("Warnning"),
                                    tr("The picture could not be processed (not enough memory). It is unchanged."));
        return;
    }
    if (pixmap) {
        *pixmap = QPixmap::fromImage(picture);
        return;
    }
    // The new picture may have another size after a cut, so the scene rectangle has to be set
    // again by refreshPicture.
    scene->picture = QPixmap::fromImage(picture);
    scene->refreshPicture();
    for (const char *name : {"saveAct", "restoreAct"})
        if (QAction *a = action(QLatin1String(name)))
            a->setEnabled(true);
    // The shown picture's pixels changed (a cut, a turn).
    UpdateStatusbar();
}

void MainWindow::act_Deskew(QPixmap *pixmap)
{
    AutoProcess(scanner::ProcessDeskew, pixmap);
}

void MainWindow::act_Remove_box(QPixmap *pixmap)
{
    AutoProcess(scanner::ProcessAutoCut, pixmap);
}

void MainWindow::act_Remove_BK2(QPixmap *pixmap)
{
    AutoProcess(scanner::ProcessColour, pixmap);
}

void MainWindow::act_Remove_BK1()
{
    AutoProcess(scanner::ProcessGrey);
}

void MainWindow::act_Remove_BK3()
{
    AutoProcess(scanner::ProcessBlackWhite);
}

void MainWindow::act_Auto_proc()
{
    if (!scene || scene->picture.isNull())
        return;
    // The fixed turn comes first, so that the processing already sees the turned page.
    if (config.Info16) {
        scene->picture = scene->picture.transformed(QTransform().rotate(config.Info20), Qt::FastTransformation);
        scene->refreshPicture();
    }
    AutoProcess(scanner::ProcessAll);
    // The watermark is added last; earlier, the cut and the background removal would work on it
    // too.
    if (config.Info38)
        AddWatermark();
}
