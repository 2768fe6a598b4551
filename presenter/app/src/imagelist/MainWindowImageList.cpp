// MainWindow: the docked image list.
#include "pictor/MainWindow.h"

#include "pictor/PictorImageListHost.h"

#include "presenter/ImageListWin.h"

// The host is made first because the list is handed its bare pointer; the window owns it. The
// manage mode fixes the same height of 136.
void MainWindow::buildImageList()
{
    imageListHost = std::make_unique<pictor::PictorImageListHost>(this);
    imageListDock = new ImageListWin(imageListHost.get(), imagelist::Variant::Pictor, this);
    imageListDock->setObjectName(QStringLiteral("imageListDock"));
    imageListDock->setAllowedAreas(Qt::BottomDockWidgetArea);
    addDockWidget(Qt::BottomDockWidgetArea, imageListDock);
    imageListDock->setMinimumHeight(136);
}
