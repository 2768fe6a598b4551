// The main window's document dialogs: the colour adjustment, the identity-card
// register, the "Export" menu and the multi-page PDF of the listed pictures;
// the hidden invoice form.
#include "scanner/MainWindow.h"

#include "scanner/ColorDialog.h"
#include "scanner/DiagramScene.h"
#include "scanner/DialogFaPiao.h"
#include "scanner/DialogIDCard.h"
#include "scanner/OutputCommandRules.h"
#include "scanner/QMultiPDF_Dialog.h"

#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"

#include "platform/Prompter.h"

#include <QAction>
#include <QDateTime>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

void MainWindow::buildDocumentDialogs()
{
    invoiceDlg = std::make_unique<DialogFaPiao>();
    // The register stands on no bar: its key (from the action table) works
    // with the action on the window itself.
    if (QAction *a = action(QStringLiteral("idManagerAct"))) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
}

void MainWindow::ColorSetting()
{
    // The dialog works on the window's picture and gives the edit step to the window.
    class Host : public ColorDialogHost {
    public:
        explicit Host(MainWindow &w) : w_(w) {}
        QPixmap shownPicture() const override { return w_.scene ? w_.scene->picture : QPixmap(); }
        void showPicture(const QPixmap &picture) override
        {
            if (!w_.scene)
                return;
            w_.scene->picture = picture;
            w_.scene->update();
        }
        void addEditStep() override { w_.addEditStep(); }

    private:
        MainWindow &w_;
    } host(*this);
    if (!ColorDialog::canAdjust(host) || currentImagePath.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        services_.prompter->information(this, tr("Color Setting"), tr("There is no picture to adjust."));
        return;
    }
    ColorDialog dialog(host, this);
    dialog.exec();
}

void MainWindow::ID_Manager()
{
    DialogIDCard dialog;
    dialog.exec();
}

void MainWindow::act_SelectedToPDF()
{
    QVector<scanner::ListedFile> listed;
    if (imageList)
        for (ImageThumbnail *t : qAsConst(imageList->thumbnails))
            listed.append({t->path, t->IsSelected()});
    const QDateTime now = services_.clock ? services_.clock->now() : QDateTime::currentDateTime();
    const QString proposed = scanner::proposedMultiPdfName(currentFolder, now);
    const QStringList files = scanner::multiPdfPictures(listed);
    MultiPdfContext context;
    context.currentFolder = currentFolder;
    context.tempFolder = tempFolder;
    context.opener = services_.opener;
    QMultiPDF_Dialog dialog(proposed, files, this, context);
    dialog.setWindowTitle(tr("Convert to Multil pages PDF"));
    dialog.exec();
}
