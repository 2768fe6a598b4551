// DiagramScene: construction and teardown.
#include "pictor/DiagramScene.h"
#include "presenter/PictorLog.h"

#include "pictor/LiveSceneHost.h"

#include "presenter/AppConfig.h"

#include "player/AVPlayer.h"
#include "player/GraphicsItemRenderer.h"

#include <QDebug>
#include <QDockWidget>
#include <QEvent>
#include <QFileDialog>
#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

int g_iWifiMode = 1;

namespace {

// The desktop size, set by every scene's construction.
int g_desktopWidth = 0;
int g_desktopHeight = 0;

}  // namespace

namespace pictor {
LiveSceneHost::~LiveSceneHost() = default;
}

DiagramScene::DiagramScene(QMenu *itemMenu, QObject *parent, pictor::LiveSceneHost *host,
                           const presenter::CameraInventory &inventory)
    : PageAreaScene(itemMenu, host, parent, QSize(2592, 1944)), m_host(host), m_itemMenu(itemMenu)
{
    // Without a primary screen the size stored by an earlier scene stays as it was.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        g_desktopWidth = screen->geometry().width();
        g_desktopHeight = screen->geometry().height();
    }

    m_renderer = new liveplay::GraphicsItemRenderer();
    m_renderer->setOutAspectRatioMode(liveplay::VideoRenderer::VideoAspectRatio);
    m_renderer->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable
                         | QGraphicsItem::ItemSendsGeometryChanges);
    m_renderer->hide();
    // The scene owns the renderer from here on, so the destructor does not delete it; the players
    // are not scene items and are released there.
    addItem(m_renderer);
    m_player = new liveplay::AVPlayer();
    m_player2 = new liveplay::AVPlayer();

    // The chosen indices point into inventory.devices, and a negative one means no such camera.
    // Each lookup by index below is therefore guarded.
    const presenter::CameraChoice choice = presenter::chooseCameras(inventory.devices);
    m_cameraNames = choice.cameraNames;
    for (int n = 0; n < inventory.devices.size(); ++n)
        qCDebug(lcPictor) << "cameraName=" << inventory.devices[n].name << " i=" << n;
    m_mainIndex = choice.mainIndex;
    m_secondIndex = choice.secondIndex;
    m_mainVendorId = choice.mainVendorId;
    m_mainProductId = choice.mainProductId;
    m_secondVendorId = choice.secondVendorId;
    m_secondProductId = choice.secondProductId;
    m_mainDeviceName = choice.mainDeviceName;
    m_secondDeviceName = choice.secondDeviceName;
    m_mainUrl = choice.mainUrl;
    if (m_mainIndex >= 0) {
        m_mainNode = inventory.devices[m_mainIndex].node;
        m_mainName = inventory.devices[m_mainIndex].name;
    }
    m_secondUrl = choice.secondUrl;
    // Info30 remembers the product id of the main camera. A different camera stores its id and
    // asks for a settings reset; the same camera leaves the settings alone.
    if (m_mainIndex >= 0 && m_host && m_host->sceneConfig().Info30 != m_mainProductId) {
        m_host->sceneConfig().Info30 = m_mainProductId;
        m_host->requestCameraSettingsReset();
    }
    m_currentIndex = m_mainIndex;

    if (m_mainIndex >= 0)
        m_mainFormats = presenter::mainFormatLists(inventory.devices[m_mainIndex].formats, m_mainProductId,
                                                presenter::defaultModelTable());
    if (m_secondIndex >= 0) {
        m_secondFormats = presenter::secondFormatLists(inventory.devices[m_secondIndex].formats);
        // Info34 selects the raw rows, otherwise the compressed ones; without a host it is the
        // compressed ones. The first row of that list becomes the second camera's size, and an
        // empty list leaves the size untouched.
        const bool highDefinition = m_host && m_host->sceneConfig().Info34;
        const presenter::FormatRows &rows = highDefinition ? m_secondFormats.raw : m_secondFormats.compressed;
        if (!rows.isEmpty()) {
            camera2_w = rows.first().width;
            camera2_h = rows.first().height;
        }
    }

    m_pictureItem = new QGraphicsPixmapItem();
    m_pictureItem->setTransformationMode(Qt::SmoothTransformation);
    m_pictureItem->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable
                            | QGraphicsItem::ItemSendsGeometryChanges);
    m_pictureItem->hide();
    addItem(m_pictureItem);
    // The picture item is the current one from the start, although both it and the renderer are
    // still hidden.
    m_shownItem = m_pictureItem;

    int available = 1024;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        available = screen->availableGeometry().width();
    // A quarter of the available width at 4:3, in whole pixels: 1920 gives 480 x 360, and 1366
    // gives 341 x 255. Without a screen the width of 1024 gives 256 x 192.
    m_secondWindow.resize(available / 4, (available / 4) * 3 / 4);
    m_secondWindow.move(0, 0);
    m_secondWindow.setModal(false);
    m_secondWindow.hide();

    buildPaneToolBar();

    // Copies the second camera's choice, so this has to follow the format selection above that
    // sets camera2_w and camera2_h.
    m_savedIndex = m_secondIndex;
    m_savedSecond_w = camera2_w;
    m_savedSecond_h = camera2_h;
    m_savedSecondDeviceName = m_secondDeviceName;
}

// Runs before the base class destroys the scene's items, so the renderer still exists while the
// cameras are closed and the players released.
DiagramScene::~DiagramScene()
{
    closeCamara0();
    closeCamara1();
    releasePlayer(m_player);
    releasePlayer(m_player2);
    delete m_secondFrame;
    m_secondFrame = nullptr;
    m_secondWindow.hide();
    // The dialog has no parent to delete it, and it is null if fileDialog() was never called,
    // which delete accepts.
    delete m_fileDialog;
}

namespace {

// Keeps a dock as wide as its tool bar's whole row of buttons: when the
// laid-out bar is narrower than its buttons need, the dock grows by the
// difference.
class WholeBarWidth : public QObject {
public:
    // The dock is the parent, so the filter lives as long as the dock. Only the bar is watched
    // from here; whoever creates the filter must install it on the dock as well.
    WholeBarWidth(QToolBar *bar, QWidget *dock) : QObject(dock), bar_(bar), dock_(dock)
    {
        bar_->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((watched == bar_ && (type == QEvent::Resize || type == QEvent::LayoutRequest || type == QEvent::Show)) ||
            (watched == dock_ && (type == QEvent::Show || type == QEvent::StyleChange))) {
            // A bar laid out at 190 that needs 210 lacks 20, so a dock of 220 becomes 240. The
            // dock only ever grows. The resize this causes comes back through the filter and stops
            // once nothing is missing.
            const int missing = bar_->sizeHint().width() - bar_->width();
            if (missing > 0 && bar_->isVisible())
                dock_->setFixedWidth(dock_->width() + missing);
        }
        // The events are only observed; bar and dock still handle them as usual.
        return false;
    }

private:
    QToolBar *bar_;
    QWidget *dock_;
};

}  // namespace

void DiagramScene::buildPaneToolBar()
{
    m_paneBar = new QToolBar(tr("toolbar"));
    m_paneBar->setOrientation(Qt::Horizontal);
    m_paneBar->setIconSize(QSize(64, 64));
    m_paneBar->setContentsMargins(0, 0, 0, 0);
    m_paneBar->setStyleSheet(QStringLiteral("QWidget{margin: 0px}"));
    const struct {
        const char *icon;
        const char *name;
        void (DiagramScene::*slot)();
    } buttons[] = {{":/images/load.png", "compareLoadBtn", &DiagramScene::CompareSelectImage},
                   {":/images/capture.png", "compareCaptureSceneBtn", &DiagramScene::CompareCaptureImage},
                   {":/images/movie.png", "compareCameraSceneBtn", &DiagramScene::CompareSelectCamera}};
    // The first button's size hint stands for all three in the width below: a hint of 70 gives 3 *
    // 69 + 7 = 214. A further row in the table needs that factor changed too.
    QToolButton *first = nullptr;
    for (const auto &b : buttons) {
        auto *button = new QToolButton(m_paneBar);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setIcon(QIcon(QString::fromLatin1(b.icon)));
        button->setIconSize(QSize(64, 64));
        connect(button, &QToolButton::clicked, this, b.slot);
        m_paneBar->addWidget(button);
        if (!first)
            first = button;
    }
    // Created without a parent, since a scene embeds only top-level widgets. The proxy made by
    // addWidget then owns the dock, and the dock owns the bar and its buttons.
    m_paneDock = new QDockWidget();
    m_paneDock->setObjectName(QStringLiteral("paneToolBar"));
    m_paneDock->setAttribute(Qt::WA_TranslucentBackground);
    m_paneDock->setContentsMargins(0, 0, 0, 0);
    m_paneDock->setFloating(true);
    m_paneDock->setAllowedAreas(Qt::NoDockWidgetArea);
    m_paneDock->setStyleSheet(QStringLiteral("QWidget{margin: 0px}"));
    m_paneDock->setWidget(m_paneBar);
    // As wide as its three buttons need under the style in force when it
    // shows (a style sheet's padding too): no button behind an overflow arrow.
    m_paneDock->setFixedWidth(3 * (first->sizeHint().width() - 1) + 7);
    m_paneDock->installEventFilter(new WholeBarWidth(m_paneBar, m_paneDock));
    // An empty widget in place of the title bar leaves no caption or dock buttons above the row.
    m_paneDock->setTitleBarWidget(new QWidget(m_paneDock));
    // Hidden before it is embedded, so the proxy starts out hidden as well.
    m_paneDock->hide();
    m_paneProxy = addWidget(m_paneDock);
}

QFileDialog *DiagramScene::fileDialog()
{
    // Built on first use and then reused, so the dialog keeps its state between calls. The scene
    // keeps ownership; callers must not delete it.
    if (!m_fileDialog)
        m_fileDialog = new QFileDialog(nullptr, QString(), QString(), QString());
    return m_fileDialog;
}

void DiagramScene::readFarme() {}

void DiagramScene::UrlLoadFinish(bool) {}

void DiagramScene::UrloadTimeOut() {}

QSize DiagramScene::desktopSize()
{
    // Shared by all scenes and as old as the latest construction that found a screen: 0 x 0 before
    // that, and a later change of resolution does not show here until another scene is built.
    return QSize(g_desktopWidth, g_desktopHeight);
}
