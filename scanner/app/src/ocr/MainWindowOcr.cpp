// The window's OCR commands: the OCR dialog and its run, and the naming of
// a picture after its text or bar code.
#include "ocr/OcrHandOff.h"
#include "ocr/OcrPrograms.h"
#include "scanner/DiagramScene.h"
#include "scanner/MainWindow.h"
#include "scanner/Variant.h"
#include "presenter/DiagramItem.h"
#include "presenter/ImageListWin.h"
#include "platform/Prompter.h"
#include "platform/RegistryStore.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QSignalBlocker>
#include <QUrl>

// Most hooks are lambdas that read the window's members when called, so they follow a changed
// scene or picture. renameMenu must already hold its actions here, because they are connected at
// the end. Each call creates another OcrHandOff and connects the actions again, so one call per
// window is meant.
void MainWindow::buildOcrHandOff()
{
    scanner::OcrWindowHooks hooks;
    hooks.picture = [this] { return scene ? scene->picture.toImage() : QImage(); };
    hooks.cropArea = [this] {
        // A hidden crop rectangle counts as none and gives an empty area.
        DiagramItem *crop = scene ? scene->cropRectItem() : nullptr;
        return crop && crop->isVisible() ? crop->sceneBoundingRect() : QRectF();
    };
    hooks.currentImagePath = [this] { return currentImagePath; };
    // Copied as a value, unlike the lambdas: the folder must be set before this call, and a later
    // change does not reach the hand-off.
    hooks.tempFolder = tempFolder;
    hooks.languageRow = [this] { return config.Info21; };
    hooks.storeLanguageRow = [this](int row) {
        config.Info21 = row;
        if (auto *combo = findChild<QComboBox *>(QStringLiteral("ocrLanguageCombo"))) {
            // Keeps the combo box from signalling a change for a row that has just been stored.
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(row);
        }
    };
    hooks.renamePicture = [this](const QString &path, const QString &stem) {
        return imageList && imageList->RenameImage(path, stem);
    };
    hooks.openDocument = [this](const QString &path) {
        return services_.opener && services_.opener->openUrl(QUrl::fromLocalFile(path));
    };
    hooks.message = [this](const QString &title, const QString &text) {
        platform::MessageRequest r;
        r.icon = platform::MessageIcon::Warning;
        r.parent = this;
        r.title = title;
        r.text = text;
        services_.prompter->ask(r);
    };
    hooks.programs = [this] {
        // The local store stands in when the window was given no registry service.
        platform::RegistryStore ownStore;
        const platform::RegistryStore &store = services_.registry ? *services_.registry : ownStore;
        return scanner::readOcrPrograms(store, QCoreApplication::applicationDirPath());
    };
    hooks.startDetached = [this](const QString &program, const QStringList &arguments) {
        return services_.opener && services_.opener->startDetached(program, arguments);
    };
    // The last argument picks the dialog: true for the engine choice, false for the document run.
    ocrHandOff_ = new scanner::OcrHandOff(this, std::move(hooks),
                                          variant_.ocrRoad() == scanner::OcrRoad::EngineThread);
    for (QAction *a : renameMenu->actions()) {
        if (a->objectName() == QLatin1String("ocrFileNameAct"))
            connect(a, &QAction::triggered, ocrHandOff_, &scanner::OcrHandOff::OCR_to_filename);
        else if (a->objectName() == QLatin1String("bcrFileNameAct"))
            connect(a, &QAction::triggered, ocrHandOff_, &scanner::OcrHandOff::BCR_to_filename);
    }
}

void MainWindow::act_Ocr()
{
    if (ocrHandOff_)
        ocrHandOff_->act_Ocr();
}
