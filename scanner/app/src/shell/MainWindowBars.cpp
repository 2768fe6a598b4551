// Actions, menus, the status-bar camera panel and the tool bars.
#include "scanner/MainWindow.h"

#include "scanner/ActionTable.h"
#include "scanner/ModeTables.h"
#include "scanner/QMyView.h"
#include "scanner/StatusRules.h"
#include "scanner/Variant.h"

#include "presenter/ActionTables.h"
#include "presenter/DiagramItem.h"
#include "presenter/IconPainters.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QIntValidator>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <functional>
#include <utility>

namespace {
// A window command bound to its member: a renamed or removed slot fails to
// compile.
using WindowCommand = std::function<void(MainWindow &)>;

// Pairs a slot text with a call to the member. The result type is deduced, so a command that
// returns a value fits too and the value is dropped. A member that takes parameters, even
// defaulted ones, has another pointer type and doesn't match; such a command can be entered as a
// lambda instead, as a few below are.
template <class Result>
std::pair<QByteArray, WindowCommand> command(const char *slot, Result (MainWindow::*member)())
{
    return {QByteArray(slot), [member](MainWindow &w) { (w.*member)(); }};
}

// A camera panel control's command: with the control's value or without.
using PanelCommand = std::function<void(MainWindow &, int)>;

// The overload is picked by the type of the member pointer: this one hands the control's value on
// to the window.
std::pair<QByteArray, PanelCommand> panelCommand(const char *slot, void (MainWindow::*member)(int))
{
    return {QByteArray(slot), [member](MainWindow &w, int value) { (w.*member)(value); }};
}

// For members without a parameter. The value is accepted and ignored, so all the panel commands
// share one type and fit into one hash.
std::pair<QByteArray, PanelCommand> panelCommand(const char *slot, void (MainWindow::*member)())
{
    return {QByteArray(slot), [member](MainWindow &w, int) { (w.*member)(); }};
}
}  // namespace

// Turns the table rows into actions, and also makes the text style buttons and the scan run label.
// Everything is registered by name in actions_ or widgets_, where buildMenus(), fillBar() and the
// bar builders find it, so this has to run before them.
void MainWindow::buildActions()
{
    std::vector<scanner::ActionRow> rows = scanner::actionTable(variant_);
    // Appended behind the main rows so that the loop below handles both tables in the same way.
    for (const scanner::ActionRow &row : scanner::extraActionTable())
        rows.push_back(row);
    // The commands the action table's rows name, by their slot text.
    static const QHash<QByteArray, WindowCommand> commands = {
        command("AddWatermark()", &MainWindow::AddWatermark),
        command("ColorSetting()", &MainWindow::ColorSetting),
        command("Enter_Projection_cameraMode()", &MainWindow::Enter_Projection_cameraMode),
        command("Enter_Projection_pictureMode()", &MainWindow::Enter_Projection_pictureMode),
        command("Enter_Projection_whiteBoardMode()", &MainWindow::Enter_Projection_whiteBoardMode),
        command("Explorer()", &MainWindow::Explorer),
        command("FitToView()", &MainWindow::FitToView),
        command("ID_Manager()", &MainWindow::ID_Manager),
        command("LockVideo()", &MainWindow::LockVideo),
        command("PIP_switch()", &MainWindow::PIP_switch),
        command("about()", &MainWindow::about),
        command("act_Auto_proc()", &MainWindow::act_Auto_proc),
        command("act_Color()", &MainWindow::act_Color),
        command("act_ColorBW()", &MainWindow::act_ColorBW),
        command("act_ColorGray()", &MainWindow::act_ColorGray),
        command("act_ColorInvert()", &MainWindow::act_ColorInvert),
        command("act_ConvertTo()", &MainWindow::act_ConvertTo),
        command("act_Cut()", &MainWindow::act_Cut),
        {QByteArray("act_Deskew()"), [](MainWindow &w) { w.act_Deskew(); }},
        command("act_Export()", &MainWindow::act_Export),
        command("act_Fullscreen()", &MainWindow::act_Fullscreen),
        command("act_MirrorH()", &MainWindow::act_MirrorH),
        command("act_MirrorV()", &MainWindow::act_MirrorV),
        command("act_NexFax()", &MainWindow::act_NexFax),
        command("act_Ocr()", &MainWindow::act_Ocr),
        command("act_Pause()", &MainWindow::act_Pause),
        command("act_Play()", &MainWindow::act_Play),
        command("act_Print()", &MainWindow::act_Print),
        command("act_Remove_BK1()", &MainWindow::act_Remove_BK1),
        {QByteArray("act_Remove_BK2()"), [](MainWindow &w) { w.act_Remove_BK2(); }},
        command("act_Remove_BK3()", &MainWindow::act_Remove_BK3),
        {QByteArray("act_Remove_box()"), [](MainWindow &w) { w.act_Remove_box(); }},
        command("act_Reset()", &MainWindow::act_Reset),
        command("act_Save()", &MainWindow::act_Save),
        command("act_SaveAs()", &MainWindow::act_SaveAs),
        command("act_SelectedToPDF()", &MainWindow::act_SelectedToPDF),
        command("act_SeletArea()", &MainWindow::act_SeletArea),
        command("act_Sendmail()", &MainWindow::act_Sendmail),
        command("act_Settings()", &MainWindow::act_Settings),
        command("act_Stop()", &MainWindow::act_Stop),
        command("act_ToPDF()", &MainWindow::act_ToPDF),
        command("act_VideoSet()", &MainWindow::act_VideoSet),
        command("bringToFront()", &MainWindow::bringToFront),
        command("deleteItem()", &MainWindow::deleteItem),
        command("exit_Projection()", &MainWindow::exit_Projection),
        command("fullSize()", &MainWindow::fullSize),
        command("help()", &MainWindow::help),
        command("hideToolbar()", &MainWindow::hideToolbar),
        command("saveScreenToPicture()", &MainWindow::saveScreenToPicture),
        command("sendToBack()", &MainWindow::sendToBack),
        command("setToMove()", &MainWindow::setToMove),
        command("snapToPic()", &MainWindow::snapToPic),
        command("start_Record()", &MainWindow::start_Record),
        command("stop_Record()", &MainWindow::stop_Record),
        command("turnLeft()", &MainWindow::turnLeft),
        command("turnRight()", &MainWindow::turnRight),
        command("twoSidedMode()", &MainWindow::twoSidedMode),
        command("zoomIn()", &MainWindow::zoomIn),
        command("zoomOut()", &MainWindow::zoomOut),
    };
    for (const scanner::ActionRow &row : rows) {
        // The last field of the spec is left null, so no slot is passed along with it; the
        // connection is made further down through the command hash.
        QAction *a = presenter::makeTableAction(
            *this, presenter::ActionSpecOf<MainWindow>{row.member, row.text, row.icon, row.shortcutKind, row.shortcut,
                                                       row.checkable, row.checked, nullptr});
        // The row names its slot; the window binds it to the member.
        if (row.slot[0]) {
            // Reached only for a row with a slot text, so the hidden rows with an empty one raise
            // no warning. An unknown text is reported at run time with the action's name and
            // leaves the action unconnected.
            const auto command = commands.constFind(QByteArray(row.slot));
            if (command != commands.constEnd())
                connect(a, &QAction::triggered, this, [this, run = *command] { run(*this); });
            else
                qWarning("scanner: action %s names no command of the window: %s", row.member, row.slot);
        }
        // Applied after the connection: a hidden action is still registered and can be looked up,
        // enabled or shown later.
        if (row.hidden)
            a->setVisible(false);
        // The key is the action's object name, and the menu and bar lists use the row's member
        // name, so the two have to be the same for the lookups to succeed.
        actions_.insert(a->objectName(), a);
    }
    for (const scanner::StyleButtonRow &row : scanner::styleButtonTable()) {
        auto *b = new QToolButton;
        // Bold, italic and underline act on the text being edited, which comes
        // with the annotation commands.
        presenter::applyButtonSpec(*b, *this,
                                   presenter::ButtonSpecOf<MainWindow>{row.member, presenter::ButtonKind::Tool, row.icon,
                                                                       nullptr, row.tip, row.shortcut, true,
                                                                       presenter::ButtonLook::Plain, 0,
                                                                       presenter::ButtonStyle::Default, nullptr});
        // Made without a parent and stored in widgets_ for now; buildToolBars() fetches these
        // buttons by name and wraps them for the bars.
        widgets_.insert(b->objectName(), b);
    }
    auto *runLabel = new QLabel;
    runLabel->setObjectName(QStringLiteral("scanRunLabel"));
    runLabel->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    QPalette p = runLabel->palette();
    // WindowText is the role a QLabel normally paints its text with; Text is set to the same red
    // so that both roles agree.
    p.setColor(QPalette::WindowText, Qt::red);
    p.setColor(QPalette::Text, Qt::red);
    runLabel->setPalette(p);
    widgets_.insert(runLabel->objectName(), runLabel);
}

// Builds the menus from the table and keeps a pointer to each. It needs the actions from
// buildActions(), and it must run before the scene is made, because the scene is given itemMenu.
void MainWindow::buildMenus()
{
    for (const scanner::MenuRow &row : scanner::menuTable()) {
        if (QLatin1String(row.member) == QLatin1String("renameMenu"))
            continue;  // made with its entries after the scene
        QMenu *menu = menuBar()->addMenu(tr(row.title));
        menu->setObjectName(QString::fromLatin1(row.member));
        for (const QString &entry : row.entries) {
            if (entry == QLatin1String("|"))
                menu->addSeparator();
            else
                menu->addAction(action(entry));
        }
        // The last branch takes whatever is neither the file nor the item menu. A new row in the
        // menu table therefore needs a branch of its own here, or it would replace the stored
        // helpMenu.
        if (menu->objectName() == QLatin1String("fileMenu"))
            fileMenu = menu;
        else if (menu->objectName() == QLatin1String("itemMenu"))
            itemMenu = menu;
        else
            helpMenu = menu;
    }
    // The menu bar stays hidden: "Exit"'s keys work on the window itself.
    addAction(action(QStringLiteral("exitAct")));
}

// Goes through the panel table twice, first to create the widgets and then to connect them, with
// the named members and their start values set in between. After that it makes the mode, main,
// side and scan run bars and puts them into the window.
void MainWindow::buildCameraPanel()
{
    mainStatusBar = new QStatusBar(this);
    mainStatusBar->setObjectName(QStringLiteral("mainStatusBar"));
    setStatusBar(mainStatusBar);
    mainStatusBar->setStyleSheet(QStringLiteral("QStatusBar::item{border: 0px}"));

    // Widgets first, with their start values; connections after, so that
    // building the panel runs no slot.
    for (const scanner::PanelRow &row : scanner::cameraPanelTable()) {
        // Each case has to set w, since the lines after the switch use it without a test; a new
        // panel kind needs a case here.
        QWidget *w = nullptr;
        switch (row.kind) {
        case scanner::PanelKind::Label:
        case scanner::PanelKind::Spacer: {
            // Translates a label only if its text is non-empty and doesn't begin with '-', so
            // dashes reach the screen as written. Spacer texts are not translated either.
            const bool translated = row.kind == scanner::PanelKind::Label && row.text[0] && row.text[0] != '-';
            w = new QLabel(translated ? tr(row.text) : QString::fromLatin1(row.text));
            break;
        }
        case scanner::PanelKind::PictureLabel: {
            auto *label = new QLabel;
            label->setPixmap(QPixmap(QString::fromLatin1(row.icon)));
            w = label;
            break;
        }
        case scanner::PanelKind::ToolButton: {
            auto *b = new QToolButton;
            b->setIcon(QIcon(QString::fromLatin1(row.icon)));
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            b->setToolTip(tr(row.text));
            w = b;
            break;
        }
        case scanner::PanelKind::Slider: {
            auto *s = new QSlider(Qt::Horizontal);
            s->setRange(-9999, 9999);
            s->setFixedWidth(50);
            // An empty text in the row leaves the slider without a tool tip.
            if (row.text[0])
                s->setToolTip(tr(row.text));
            w = s;
            break;
        }
        case scanner::PanelKind::CheckBox:
            w = new QCheckBox;
            break;
        case scanner::PanelKind::Combo: {
            auto *c = new QComboBox;
            c->addItem(tr("HD"));
            c->addItem(tr("HS"));
            // Starts on the second entry, "HS", so highSpeedChosen() is true from the start. The
            // order of the two items matters, because that method compares the index with 0.
            c->setCurrentIndex(1);
            w = c;
            break;
        }
        }
        w->setObjectName(QString::fromLatin1(row.member));
        widgets_.insert(w->objectName(), w);
        mainStatusBar->addWidget(w, 0);
        // Done after the status bar has become the widget's parent: showing a widget that has no
        // parent would open it as a window of its own.
        w->setVisible(row.visibleAtStart);
    }
    // These members come from the table by name, and the cast gives null if the row has another
    // kind. The lines below dereference several of them, so those rows must keep both their name
    // and their kind.
    statusLabel = qobject_cast<QLabel *>(barWidget(QStringLiteral("statusLabel")));
    // The file's status gives way to the controls beside it on a narrow
    // screen; its whole text stays in the tool tip.
    statusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Moves the label to the front with stretch 1, so it takes the width the other items, added
    // with stretch 0, leave over.
    mainStatusBar->removeWidget(statusLabel);
    mainStatusBar->insertWidget(0, statusLabel, 1);
    // Removing a widget from a status bar hides it, so it has to be shown again after the move.
    statusLabel->show();
    videoSetButton = qobject_cast<QToolButton *>(barWidget(QStringLiteral("videoSetButton")));
    videoSetButton->setCheckable(true);
    exposureSlider = qobject_cast<QSlider *>(barWidget(QStringLiteral("exposureSlider")));
    exposureValueLabel = qobject_cast<QLabel *>(barWidget(QStringLiteral("exposureValueLabel")));
    autoExposureCheck = qobject_cast<QCheckBox *>(barWidget(QStringLiteral("autoExposureCheck")));
    autoExposureCheck->setChecked(config.Info24);
    // The slider and the check box exclude each other: with automatic exposure on, the slider is
    // disabled. Nothing is connected yet, so setting the check box here sends no command to a
    // camera.
    exposureSlider->setEnabled(!config.Info24);
    brightnessSlider = qobject_cast<QSlider *>(barWidget(QStringLiteral("brightnessSlider")));
    contrastSlider = qobject_cast<QSlider *>(barWidget(QStringLiteral("contrastSlider")));
    saturationSlider = qobject_cast<QSlider *>(barWidget(QStringLiteral("saturationSlider")));
    defaultButton = qobject_cast<QToolButton *>(barWidget(QStringLiteral("defaultButton")));
    speedCombo = qobject_cast<QComboBox *>(barWidget(QStringLiteral("speedCombo")));
    // The commands the camera panel's rows name, by their slot text.
    static const QHash<QByteArray, PanelCommand> panelCommands = {
        panelCommand("SwitchVideoSetting()", &MainWindow::SwitchVideoSetting),
        panelCommand("ResetVideoParam()", &MainWindow::ResetVideoParam),
        panelCommand("VideoSpeedChanged()", &MainWindow::VideoSpeedChanged),
        panelCommand("ExposureChanged(int)", &MainWindow::ExposureChanged),
        panelCommand("ExposureValChanged(int)", &MainWindow::ExposureValChanged),
        panelCommand("BrightnessValChanged(int)", &MainWindow::BrightnessValChanged),
        panelCommand("ContrastValChanged(int)", &MainWindow::ContrastValChanged),
        panelCommand("SaturationValChanged(int)", &MainWindow::SaturationValChanged),
    };
    // The second pass. A row without a slot text, such as a plain label, is skipped; one whose
    // text isn't in the hash is reported and left unconnected.
    for (const scanner::PanelRow &row : scanner::cameraPanelTable()) {
        if (!row.slot[0])
            continue;
        QWidget *w = barWidget(QString::fromLatin1(row.member));
        const auto command = panelCommands.constFind(QByteArray(row.slot));
        if (command == panelCommands.constEnd()) {
            qWarning("scanner: control %s names no command of the window: %s", row.member, row.slot);
            continue;
        }
        // The command is copied into the lambda, so each connection holds its own callable. The
        // argument is whatever value the control's signal carries.
        const auto run = [this, command = *command](int value) { command(*this, value); };
        // Both the widget's class and the row's kind must fit. The button branch comes last
        // because a QCheckBox is a QAbstractButton as well: tested there first, it would report a
        // plain click with 0 in place of its state. A two-state check box passes 0 or 2, not 0 or
        // 1, so the receiving member should test for non-zero. Buttons have no value and pass 0.
        if (auto *slider = qobject_cast<QSlider *>(w); slider && row.kind == scanner::PanelKind::Slider)
            connect(slider, &QSlider::valueChanged, this, run);
        else if (auto *check = qobject_cast<QCheckBox *>(w); check && row.kind == scanner::PanelKind::CheckBox)
            connect(check, &QCheckBox::stateChanged, this, run);
        else if (auto *combo = qobject_cast<QComboBox *>(w); combo && row.kind == scanner::PanelKind::Combo)
            connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, run);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            connect(button, &QAbstractButton::clicked, this, [run] { run(0); });
    }

    // The mode bar.
    modeToolBar = new QToolBar(QString(), this);
    modeToolBar->setObjectName(QStringLiteral("modeToolBar"));
    modeToolBar->setIconSize(QSize(16, 16));
    modeToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    modeToolBar->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Normal));
    modeToolBar->setFloatable(false);
    modeToolBar->setMovable(false);
    modeToolBar->setContentsMargins(-1, -1, 0, -4);
    modeToolBar->setStyleSheet(scanner::modeBarStyleSheet());
    // One row per mode button. The pointer to a member pointer lets the loop store each new button
    // in the window field it belongs to.
    struct ModeButton {
        QPushButton **member;
        const char *name;
        const char *text;
        void (MainWindow::*slot)();
    };
    // The texts are only marked for translation here; tr() is applied when the button is made. The
    // order of the rows is the order on the bar.
    const ModeButton buttons[] = {
        {&scanModeButton, "scanModeButton", QT_TR_NOOP("Scan"), &MainWindow::EnterScanMode},
        {&manageModeButton, "manageModeButton", QT_TR_NOOP("Manage"), &MainWindow::EnterManageMode},
        {&editModeButton, "editModeButton", QT_TR_NOOP(" Edit "), &MainWindow::EnterEditMode},
        {&projectionModeButton, "projectionModeButton", QT_TR_NOOP("Projection"),
         &MainWindow::Enter_Projection_cameraMode},
    };
    for (const ModeButton &b : buttons) {
        auto *button = new QPushButton(tr(b.text));
        button->setObjectName(QString::fromLatin1(b.name));
        button->setCheckable(true);
        button->setFixedHeight(52);
        QFont f = button->font();
        f.setPointSize(14);
        f.setWeight(75);
        button->setFont(f);
        connect(button, &QPushButton::clicked, this, b.slot);
        *b.member = button;
        widgets_.insert(button->objectName(), button);
        // A widget on a tool bar is shown and hidden through the action that addWidget() returns,
        // not through the widget itself, so that action is kept in entries_ under the button's
        // name.
        QAction *entry = modeToolBar->addWidget(button);
        entry->setCheckable(true);
        entries_.insert(button->objectName(), entry);
    }
    scanModeButton->setIconSize(QSize(16, 16));
    // "Projection" shows too: it is the way into the projection layouts and
    // their "Lock Screen". The mode buttons never go behind the bar's
    // overflow arrow, however many entries the main bar beside it has.
    int modeBarWidth = 0;
    // Measured after the fonts are set, since the size hints depend on them. Hints of 80, 100, 80
    // and 130 with a spacing of 4 give 390 + 16 = 406, to which the margins and a reserve of 16
    // are added below. A fifth mode button has to be listed here too, or the bar could become too
    // narrow.
    for (QPushButton *b : {scanModeButton, manageModeButton, editModeButton, projectionModeButton})
        modeBarWidth += b->sizeHint().width() + modeToolBar->layout()->spacing();
    const QMargins margins = modeToolBar->contentsMargins();
    modeToolBar->setMinimumWidth(modeBarWidth + margins.left() + margins.right()
                                 + 2 * modeToolBar->layout()->contentsMargins().left() + 16);

    mainToolBar = new QToolBar(QString(), this);
    mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    mainToolBar->setIconSize(QSize(24, 24));
    mainToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    mainToolBar->setFloatable(false);
    mainToolBar->setMovable(false);
    QFont mainFont = mainToolBar->font();
    mainFont.setPointSize(mainFont.pointSize() + 1);
    mainToolBar->setFont(mainFont);

    // The parent is the dock rather than the window, as the bar becomes the dock's content further
    // down.
    sideToolBar = new QToolBar(QString(), &sideDock);
    sideToolBar->setObjectName(QStringLiteral("sideToolBar"));
    sideToolBar->setIconSize(QSize(28, 28));
    sideToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    sideToolBar->setFloatable(false);
    sideToolBar->setMovable(false);
    sideToolBar->setOrientation(Qt::Vertical);

    scanRunToolBar = new QToolBar(QString(), this);
    scanRunToolBar->setObjectName(QStringLiteral("scanRunToolBar"));
    scanRunToolBar->setIconSize(QSize(24, 24));
    scanRunToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    scanRunToolBar->setFloatable(false);
    scanRunToolBar->setMovable(false);
    // fillBar() looks names up in actions_ and entries_, not in widgets_. The label therefore has
    // to be wrapped as an entry before the bar is filled.
    addWidgetEntry(QStringLiteral("scanRunLabel"), barWidget(QStringLiteral("scanRunLabel")));
    fillBar(scanRunToolBar, scanner::scanRunBar());

    addToolBar(Qt::TopToolBarArea, mainToolBar);
    // Each insertion goes directly before the main bar, so the order grows from main to mode, main
    // and then to mode, scan run, main.
    insertToolBar(mainToolBar, modeToolBar);
    insertToolBar(mainToolBar, scanRunToolBar);

    sideDock.setObjectName(QStringLiteral("sideDock"));
    sideDock.setWidget(sideToolBar);
    // The dock is a member of the window and not allocated on its own. Members are destroyed
    // before the window's base class deletes its children, so the dock has left the child list by
    // then and isn't deleted twice.
    sideDock.setParent(this, Qt::FramelessWindowHint);
    sideDock.setTitleBarWidget(new QWidget(&sideDock));
    sideDock.setFloating(false);
    sideDock.setWindowOpacity(0.75);
    // The list sizes the dock: the bar's icons follow its height.
    sideDock.installEventFilter(this);
    // Both bars start hidden here, at the end of the set-up.
    sideDock.hide();
    scanRunToolBar->hide();
}

// Wraps a widget in an action so that bars can take it by name like any command. The QWidgetAction
// owns the widget from then on, and one widget can stand in just one bar at a time. Using a name
// again replaces the earlier entry in the maps.
void MainWindow::addWidgetEntry(const QString &name, QWidget *widget)
{
    widget->setObjectName(name);
    widgets_.insert(name, widget);
    auto *entry = new QWidgetAction(this);
    entry->setDefaultWidget(widget);
    entries_.insert(name, entry);
}

// Appends to the bar and doesn't clear it first, so filling a bar twice repeats its separators.
// Names are looked up among the actions first and then among the wrapped widgets. A name found in
// neither is skipped without a message, so a missing button may be a misspelt name or an entry
// registered too late.
void MainWindow::fillBar(QToolBar *bar, const QStringList &entries)
{
    for (const QString &name : entries) {
        if (name == QLatin1String("|")) {
            bar->addSeparator();
        } else if (QAction *a = actions_.value(name)) {
            bar->addAction(a);
        } else if (QAction *entry = entries_.value(name)) {
            bar->addAction(entry);
        }
    }
}

// The caller passes the address of the field that holds the current entry. The connections keep
// that address for as long as the menu lives, so it must be a member of the window and not a local
// variable.
QMenu *MainWindow::buildColourMenu(const QColor &current, bool withTransparent, QAction **currentAction)
{
    auto *menu = new QMenu(this);
    for (const presenter::ColourEntry &e : presenter::colourEntries(withTransparent)) {
        QAction *a = menu->addAction(QIcon(presenter::colourSwatchPixmap(e.colour)), tr(e.text));
        // The colour itself travels with the action as its data, so the chosen colour can be read
        // back without going by the translated text.
        a->setData(e.colour);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a, currentAction] { chooseEntry(a, currentAction); });
        if (e.colour == current) {
            a->setChecked(true);
            // The current entry is marked in three ways that must agree: the check mark, the
            // menu's default action and the caller's pointer. chooseEntry() updates the same
            // three.
            menu->setDefaultAction(a);
            *currentAction = a;
        }
    }
    return menu;
}

// The counterpart of the colour menu for numbers. The painter is called with each entry's value to
// draw its icon. The caller's pointer is cleared first, so it stays null when no entry matches the
// current value, and code that reads it has to allow for that.
QMenu *MainWindow::buildValueMenu(const std::vector<presenter::ValueEntry> &entries, bool translated,
                                  QPixmap (*paint)(int), double current, QAction **currentAction)
{
    auto *menu = new QMenu(this);
    *currentAction = nullptr;
    for (const presenter::ValueEntry &e : entries) {
        // Texts that are no words to translate, as in the transparency and eraser lists, are taken
        // as written.
        const QString text = translated ? tr(e.text) : QString::fromLatin1(e.text);
        QAction *a = menu->addAction(QIcon(paint(e.value)), text);
        a->setData(e.value);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a, currentAction] { chooseEntry(a, currentAction); });
        // The entries hold whole numbers while the setting is a double, so the comparison is left
        // to isCurrentEntry() instead of a plain ==.
        if (presenter::isCurrentEntry(e.value, current)) {
            a->setChecked(true);
            menu->setDefaultAction(a);
            *currentAction = a;
        }
    }
    return menu;
}

// Keeps one entry of a menu checked without an action group. Qt has already toggled the clicked
// entry by the time this runs: a click on the checked one has just cleared it, and the loop sets
// it again.
void MainWindow::chooseEntry(QAction *chosen, QAction **currentAction)
{
    // Works because addAction() on a menu makes that menu the action's parent. With any other
    // parent the check marks are left alone and just the pointer is updated.
    QMenu *menu = qobject_cast<QMenu *>(chosen->parent());
    if (menu) {
        for (QAction *a : menu->actions())
            a->setChecked(a == chosen);
        menu->setDefaultAction(chosen);
    }
    *currentAction = chosen;
    // Called last, once the pointer names the new entry. It gets the address of the field, not the
    // entry itself.
    applyMenuEntry(currentAction);
}

// Makes the controls for annotation and projection, wraps each as a named entry and then fills the
// bars. It relies on the style buttons from buildActions() and on itemMenu from buildMenus(), so
// both have to run earlier.
void MainWindow::buildToolBars()
{
    fontCombo = new QFontComboBox;
    fontCombo->setIconSize(QSize(32, 32));
    addWidgetEntry(QStringLiteral("fontCombo"), fontCombo);

    fontSizeCombo = new QComboBox;
    // Has to come before the validator and the edit text: a combo box has no line edit to receive
    // them until it is editable.
    fontSizeCombo->setEditable(true);
    fontSizeCombo->setIconSize(QSize(32, 32));
    fontSizeCombo->addItems(presenter::fontSizeItems());
    // Limits what can be typed to 2 to 64; a lone 1 is allowed as the start of 10 to 19, while 99
    // is refused. The size set from the settings on the next line isn't checked against this
    // range.
    fontSizeCombo->setValidator(new QIntValidator(2, 64, fontSizeCombo));
    fontSizeCombo->setEditText(QString::number(config.textPointSize));
    addWidgetEntry(QStringLiteral("fontSizeCombo"), fontSizeCombo);

    auto makeMenuButton = [this](const QString &name, QMenu *menu, const QIcon &icon, const QString &tip) {
        auto *b = new QToolButton;
        b->setPopupMode(QToolButton::MenuButtonPopup);
        // The button doesn't take over the menu, which stays a child of the window. In this popup
        // mode the arrow opens the menu, and a click on the button itself is a separate event.
        b->setMenu(menu);
        b->setIcon(icon);
        b->setToolTip(tip);
        addWidgetEntry(name, b);
        return b;
    };
    // Choosing an entry makes it the button's current entry; applying it to
    // the annotation items joins with the editing road. The colour buttons
    // show their colour from the start.
    makeMenuButton(QStringLiteral("textColorButton"),
                   buildColourMenu(config.textColor, false, &textColorAction),
                   QIcon(presenter::colourButtonPixmap(QStringLiteral(":/images/textpointer.png"), config.textColor)),
                   tr("Text Color"));
    // Fill and line may be transparent, so their menus include that entry; the text colour menu
    // above is built without it.
    makeMenuButton(QStringLiteral("fillColorButton"),
                   buildColourMenu(config.fillColor, true, &fillColorAction),
                   QIcon(presenter::colourButtonPixmap(QStringLiteral(":/images/floodfill.png"), config.fillColor)),
                   tr("Fill Color"));
    makeMenuButton(QStringLiteral("lineColorButton"),
                   buildColourMenu(config.lineColor, true, &lineColorAction),
                   QIcon(presenter::colourButtonPixmap(QStringLiteral(":/images/linecolor.png"), config.lineColor)),
                   tr("Line Color"));
    makeMenuButton(QStringLiteral("transparencyButton"),
                   buildValueMenu(presenter::transparencyEntries(), false, presenter::transparencyPixmap,
                                  config.Info32, &transparencyAction),
                   QIcon(QStringLiteral(":/images/trans.png")), tr("Transparent"));
    // The one value menu whose texts go through tr(); the transparency and eraser menus pass
    // false.
    makeMenuButton(QStringLiteral("lineSizeButton"),
                   buildValueMenu(presenter::lineSizeEntries(), true, presenter::lineSizePixmap, config.Info26,
                                  &lineSizeAction),
                   QIcon(QStringLiteral(":/images/lineSize.png")), tr("Line Size"));
    makeMenuButton(QStringLiteral("eraseSizeButton"),
                   buildValueMenu(presenter::eraserSizeEntries(), false, presenter::eraserSizePixmap, config.Info33,
                                  &eraseSizeAction),
                   QIcon(QStringLiteral(":/images/eraserSize.png")), tr("Erase Size"));
    // These buttons already exist in widgets_. Wrapping them adds the entry that fillBar() needs
    // and registers the same widget under the same name again.
    for (const char *name : {"boldButton", "italicButton", "underlineButton"})
        addWidgetEntry(QString::fromLatin1(name), barWidget(QString::fromLatin1(name)));

    // The pointer group keeps its ids for the drawing commands.
    pointerGroup = new QButtonGroup(this);
    auto *pointerButton = new QToolButton(this);
    pointerButton->setCheckable(true);
    pointerButton->setChecked(true);
    pointerButton->setIcon(QIcon(QStringLiteral(":/images/pointer.png")));
    // Children of the window that stand in no layout would appear in its corner, so both pointer
    // buttons are hidden; they serve as state for the group. The group is exclusive by default, so
    // checking one clears the other.
    pointerButton->hide();
    auto *linePointerButton = new QToolButton(this);
    linePointerButton->setCheckable(true);
    linePointerButton->setIcon(QIcon(QStringLiteral(":/images/linepointer.png")));
    linePointerButton->hide();
    pointerGroup->addButton(pointerButton, 3);
    pointerGroup->addButton(linePointerButton, 1);

    editToolBar = new QToolBar(tr("Edit"), this);
    editToolBar->setObjectName(QStringLiteral("editToolBar"));
    // The same actions also appear in the item menu. An action can stand in several places, and
    // enabling or disabling it once affects them all.
    fillBar(editToolBar, {"deleteAct", "bringToFrontAct", "sendToBackAct"});
    editToolBar->hide();

    pointerToolBar = new QToolBar(tr("Pointer type"));
    pointerToolBar->setObjectName(QStringLiteral("pointerToolBar"));
    pointerToolBar->setOrientation(Qt::Vertical);
    pointerToolBar->setIconSize(QSize(36, 36));
    pointerToolBar->setContentsMargins(0, 0, 0, 0);

    fontToolBar = new QToolBar(tr("Font"));
    fontToolBar->setObjectName(QStringLiteral("fontToolBar"));
    fontToolBar->setAllowedAreas(Qt::NoToolBarArea);
    fontToolBar->setIconSize(QSize(16, 16));
    fontDock.setObjectName(QStringLiteral("fontDock"));
    fontDock.setWidget(fontToolBar);
    // Setting the parent with flags replaces the dock's window flags, so floating is switched on
    // afterwards. The opacity below takes effect because a floating dock is a window of its own.
    fontDock.setParent(this, Qt::FramelessWindowHint);
    fontDock.setTitleBarWidget(new QWidget(&fontDock));
    fontDock.setAllowedAreas(Qt::NoDockWidgetArea);
    fontDock.setFloating(true);
    fontDock.setWindowOpacity(0.85);
    fontDock.hide();

    drawToolBar = new QToolBar(tr("toolbar"));
    drawToolBar->setObjectName(QStringLiteral("drawToolBar"));
    drawToolBar->setOrientation(Qt::Vertical);
    drawToolBar->setIconSize(QSize(36, 36));
    drawToolBar->setAllowedAreas(Qt::NoToolBarArea);
    drawDock.setObjectName(QStringLiteral("drawDock"));
    drawDock.setWidget(drawToolBar);
    drawDock.setParent(this, Qt::FramelessWindowHint);
    drawDock.setTitleBarWidget(new QWidget(&drawDock));
    drawDock.setAllowedAreas(Qt::NoDockWidgetArea);
    drawDock.setFloating(true);
    drawDock.hide();

    shapeGroup = new QButtonGroup(this);
    // In an exclusive group a click can't release the checked button. Here a second click can, so
    // it is possible to have no shape chosen; clearing the other buttons is then up to the code.
    shapeGroup->setExclusive(false);
    struct Shape {
        const char *name;
        const char *tip;
        int previewType;  // 0: a picture file
        const char *icon;
        int id;
    };
    const Shape shapes[] = {
        {"ellipseButton", QT_TR_NOOP("Ellipse"), DiagramItem::Ellipse, nullptr, 101},
        {"rectButton", QT_TR_NOOP("Rect"), DiagramItem::Rect, nullptr, 100},
        {"triangleButton", QT_TR_NOOP("Triangle"), DiagramItem::Triangle, nullptr, 102},
        {"lineButton", QT_TR_NOOP("Line"), 0, ":/images/pen3.png", 105},
        {"textButton", QT_TR_NOOP("Text"), 0, ":/images/textpointer.png", 0},
        {"eraserButton", QT_TR_NOOP("Eraser"), 0, ":/images/eraser.png", 1},
    };
    for (const Shape &shape : shapes) {
        auto *b = new QToolButton;
        b->setCheckable(true);
        b->setToolTip(tr(shape.tip));
        // The choice depends on the icon being non-null, not on previewType being 0. A new row
        // needs either an icon or a valid diagram type.
        if (shape.icon) {
            b->setIcon(QIcon(QString::fromLatin1(shape.icon)));
        } else {
            // A temporary item on the stack, made just to draw its preview; it is gone at the end
            // of the block, and the icon keeps the picture.
            DiagramItem preview(DiagramItem::DiagramType(shape.previewType), itemMenu);
            b->setIcon(QIcon(preview.previewPixmap()));
        }
        // The ids are given explicitly so that code can tell the buttons apart by number. They
        // count within this group alone: the eraser's 1 has nothing to do with the 1 in
        // pointerGroup.
        shapeGroup->addButton(b, shape.id);
        addWidgetEntry(QString::fromLatin1(shape.name), b);
    }
    eraserButton = qobject_cast<QToolButton *>(barWidget(QStringLiteral("eraserButton")));
    // The whiteboard's backgrounds: plain white until one is chosen.
    backgroundGroup = new QButtonGroup(this);
    for (const scanner::BackgroundButtonRow &row : scanner::backgroundButtonTable()) {
        auto *b = new QToolButton;
        b->setCheckable(true);
        b->setText(QString::fromLatin1(row.text));
        b->setToolTip(tr(row.text));
        b->setIcon(QIcon(QString::fromLatin1(row.icon)));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // Added without an id, so Qt assigns negative ones, starting at -2. No button is checked
        // at first, and once one is, a click can't clear it, because this group is exclusive.
        backgroundGroup->addButton(b);
        addWidgetEntry(QString::fromLatin1(row.member), b);
    }

    auto *clear = new QToolButton;
    clear->setIcon(QIcon(QStringLiteral(":/images/clear.png")));
    clear->setToolTip(tr("Clear"));
    addWidgetEntry(QStringLiteral("clearButton"), clear);

    // The bars are filled at the end, when every entry they may name has been registered;
    // fillBar() would pass over a later one in silence.
    fillBar(fontToolBar, scanner::projectionFontBar());
    fillBar(drawToolBar, scanner::initialDrawBar());
    fillBar(pointerToolBar, scanner::initialPointerBar());
    pointerDock.setObjectName(QStringLiteral("pointerDock"));
    // Gives the dock ownership of the pointer bar, which was made without a parent.
    pointerDock.setWidget(pointerToolBar);
    pointerDock.setParent(this, Qt::FramelessWindowHint);
    pointerDock.setTitleBarWidget(new QWidget(&pointerDock));
    pointerDock.setAllowedAreas(Qt::NoDockWidgetArea);
    pointerDock.setContentsMargins(0, 0, 0, 0);
    pointerDock.setFloating(true);
    pointerDock.setWindowOpacity(0.5);
    pointerDock.hide();
}
