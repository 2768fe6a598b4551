// The image list and the folder dock reach the main window through these.
#include "WindowAdapters.h"

#include "scanner/DiagramScene.h"
#include "scanner/MainWindow.h"
#include "scanner/Variant.h"

#include "processing/PageAutoProcess.h"

#include "presenter/ImageListWin.h"

#include "platform/Prompter.h"
#include "platform/RegistryStore.h"

#include <QAction>
#include <QPixmap>
#include <QPushButton>

namespace scanner {

// The interface's destructor is defined here, out of line. The program may hold just one such
// definition, so a second one in another source file would break the link.
ScanSettingsHost::~ScanSettingsHost() = default;

QString WindowAdapters::workFolder() const
{
    return w_.currentFolder;
}

int WindowAdapters::workMode() const
{
    return w_.workMode;
}

QString WindowAdapters::currentFilePath() const
{
    return w_.currentImagePath;
}

// Records the path and the name together and does nothing else. The picture is not loaded or shown
// until DisplayImage is called separately.
void WindowAdapters::setCurrentPicture(const QString &path, const QString &name)
{
    w_.currentImagePath = path;
    w_.currentImageName = name;
}

void WindowAdapters::DisplayImage(const QString &path)
{
    w_.DisplayImage(path);
}

void WindowAdapters::UpdateStatusbar()
{
    w_.UpdateStatusbar();
}

void WindowAdapters::enableEditMode()
{
    w_.editModeButton->setEnabled(true);
}

QDockWidget *WindowAdapters::sideBarDock()
{
    return &w_.sideDock;
}

// Goes to the window's askToLeavePicture, and the bool is that call's answer. Read it as leave to
// move on from the picture, not as proof that a file was written.
bool WindowAdapters::act_Save()
{
    return w_.askToLeavePicture();
}

void WindowAdapters::act_ToPDF()
{
    w_.act_ToPDF();
}

void WindowAdapters::act_SelectedToPDF()
{
    w_.act_SelectedToPDF();
}

void WindowAdapters::EnterEditMode()
{
    w_.EnterEditMode();
}

bool WindowAdapters::twoSidedChecked() const
{
    // The action is looked up by its name on each call and dereferenced directly, so the window
    // must already hold an action under exactly this name. Renaming it there means changing both
    // uses here.
    return w_.action(QStringLiteral("twoSidedAct"))->isChecked();
}

void WindowAdapters::leaveTwoSided()
{
    // setChecked emits toggled only when the state really changes, and it does not emit triggered.
    // A slot connected to triggered therefore does not run from here.
    w_.action(QStringLiteral("twoSidedAct"))->setChecked(false);
}

AfterCaptureSettings WindowAdapters::afterCaptureSettings() const
{
    // The result comes back by value, unlike settings(), which hands out the window's own record
    // by reference.
    return w_.config.afterCaptureSnapshot();
}

void WindowAdapters::act_Deskew(QPixmap *picture)
{
    // A null picture is skipped without a word. The method returns nothing, so the caller cannot
    // tell a skipped call from a finished one.
    if (picture)
        w_.act_Deskew(picture);
}

void WindowAdapters::act_Remove_BK2(QPixmap *picture)
{
    if (picture)
        w_.act_Remove_BK2(picture);
}

void WindowAdapters::act_Remove_box(QPixmap *picture)
{
    if (picture)
        w_.act_Remove_box(picture);
}

namespace {

// A pixmap holds colour pixels: a grey page is written as grey again.
QImage pageOf(const QPixmap &picture)
{
    QImage image = picture.toImage();
    // A null pixmap gives a null image, which is passed on unconverted. Otherwise each pixel must
    // have equal red, green and blue: a page of (90,90,90) becomes 8-bit grey, while a single
    // (90,90,91) keeps the whole page in colour.
    if (!image.isNull() && image.allGray())
        image = image.convertToFormat(QImage::Format_Grayscale8);
    return image;
}

}  // namespace

bool WindowAdapters::SaveImage(const QString &path, QPixmap *picture)
{
    // The null test comes first, so pageOf never dereferences a missing picture; the caller then
    // gets false, the same answer as for a failed write.
    return picture && w_.SaveImage(path, pageOf(*picture));
}

bool WindowAdapters::SaveImageToPDF(QPixmap *picture, const QString &pdfPath)
{
    // The image goes on just as the pixmap gives it, without the grey conversion that SaveImage
    // applies through pageOf.
    return picture && w_.SaveImageToPDF(picture->toImage(), pdfPath);
}

::AutoProcessThread *WindowAdapters::createAutoProcessThread(ImageThumbnail *thumbnail)
{
    // Translates the variant's layout into the job's own enum. Anything other than SideBySide
    // becomes Stacked, so a new layout value needs a branch here.
    const TwoSidedPairing layout = w_.variant_.twoSidedLayout() == TwoSidedLayout::SideBySide
                                       ? TwoSidedPairing::SideBySide
                                       : TwoSidedPairing::Stacked;
    auto *job = new scanner::AutoProcessThread(thumbnail, this, w_.config.Info38, w_.config.Info37, layout);
    // The page is on disk as captured: a failed rewrite says so.
    MainWindow *window = &w_;
    // The writer keeps a plain pointer to the window, so the window must outlive the last call to
    // it. A null picture counts as a failed write.
    job->setResultWriter([window](const QString &path, QPixmap *picture) {
        return picture && window->saveProcessedPage(path, pageOf(*picture));
    });
    // The caller receives a raw pointer; the adapter neither keeps nor deletes the job.
    return job;
}

void WindowAdapters::imageListChanged()
{
    w_.updateImageListTitle(false);
}

platform::Prompter &WindowAdapters::prompter()
{
    // The services must carry a prompter: it is dereferenced directly, with no stand-by object of
    // the kind registry() has.
    return *w_.services_.prompter;
}

void WindowAdapters::setWorkFolder(const QString &folder)
{
    w_.currentFolder = folder;
}

void WindowAdapters::reloadImageList()
{
    w_.reloadImageList();
}

SettingsPanelRecord WindowAdapters::config()
{
    // The panel's record is built afresh from the window's settings on each call.
    return settingsPanelRecord(w_.config);
}

platform::RegistryStore &WindowAdapters::registry()
{
    // The per-user store; main() and the tests always hand one.
    static platform::RegistryStore fallback;
    // The static store is constructed on the first call even when the services bring their own,
    // but is returned only when they have none. Being static, it keeps the returned reference
    // valid after the call.
    return w_.services_.registry ? *w_.services_.registry : fallback;
}

void WindowAdapters::createSaveDir()
{
    w_.CreateSaveDir();
}

void WindowAdapters::changeVideoSize(int index)
{
    // This goes to the scene directly and not through a window method, so the scene must exist
    // before the settings panel can change the size.
    w_.scene->ChangeVideoSize(index);
}

void WindowAdapters::changeVideoArea()
{
    w_.scene->ChangeVideoArea();
}

void WindowAdapters::redefinePageArea()
{
    w_.redefinePageArea();
}

void WindowAdapters::setOcrLanguageRow(int row)
{
    w_.setOcrLanguageRow(row);
}

void WindowAdapters::startOutlineThread()
{
    w_.startOutlineThread();
}

void WindowAdapters::closeMainWindow()
{
    // QWidget::close sends a close event that the window may refuse. Its result is dropped here,
    // so the caller does not learn whether the window stayed open.
    w_.close();
}

void WindowAdapters::about()
{
    w_.about();
}

AppConfig &WindowAdapters::settings()
{
    // Hands out the live settings for writing: a change made through this reference is what the
    // window reads next.
    return w_.config;
}

QVector<QSize> WindowAdapters::cameraResolutions() const
{
    return w_.cameraResolutions();
}

void WindowAdapters::changeUiLanguage(int language)
{
    w_.changeUiLanguage(language);
}

}  // namespace scanner
