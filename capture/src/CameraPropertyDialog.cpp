/*
 * Shows a device's controls as a form of sliders, check boxes, menus and buttons that act on the
 * device at once. build() creates the editors from the control list, and editors_ and companions_
 * then map each control id to its widgets. A user change goes through apply(), which writes it and
 * calls refresh() to read the controls back, with updating_ keeping that refresh from causing
 * further writes. A timer watches the connection and greys out the form when the device goes away.
 */
#include "capture/CameraPropertyDialog.h"

#include "ControlLabels.h"

#include "capture/CaptureManager.h"
#include "capture/Errors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QSlider>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace capture {

CameraPropertyDialog::CameraPropertyDialog(std::unique_ptr<CameraControls> controls, const QString& title,
                                           QWidget* parent)
    : QDialog(parent), controls_(std::move(controls))
{
    setWindowTitle(title.isEmpty() ? tr("Properties") : title);
    setModal(false);
    build();
    watch_ = new QTimer(this);
    watch_->setInterval(1000);
    connect(watch_, &QTimer::timeout, this, &CameraPropertyDialog::checkConnection);
    watch_->start();
}

CameraPropertyDialog::~CameraPropertyDialog() = default;

QWidget* CameraPropertyDialog::makeEditor(const ControlDescriptor& d, QWidget* parent, bool besideValue)
{
    // Copied because the handlers below capture it and run long after the descriptor list in
    // build() is gone.
    const uint32_t id = d.id;
    const QString label = QString::fromStdString(readableControlName(d.id, d.name));
    QWidget* editor = nullptr;
    switch (d.kind) {
    case ControlDescriptor::Kind::Integer: {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        slider->setRange(int(d.minimum), int(d.maximum));
        slider->setSingleStep(int(std::max(1L, d.step)));
        slider->setPageStep(int(sliderPageStep(d.minimum, d.maximum, d.step)));
        // Connected only after the range is set: a range of 1 to 255 moves a new slider from 0 to
        // 1, and that signal would otherwise be written to the device.
        connect(slider, &QSlider::valueChanged, this, [this, id](int v) { apply(id, v); });
        editor = slider;
        break;
    }
    case ControlDescriptor::Kind::Boolean: {
        // Beside its value an automatic switch reads "Auto"; alone it has its row's label.
        auto* box = new QCheckBox(besideValue ? tr("Auto") : QString(), parent);
        connect(box, &QCheckBox::toggled, this, [this, id](bool on) { apply(id, on ? 1 : 0); });
        editor = box;
        break;
    }
    case ControlDescriptor::Kind::Menu: {
        auto* menu = new QComboBox(parent);
        // Each entry stores the device's value, since menus can have gaps: values 1 and 3 sit in
        // rows 0 and 1. Filling comes before connecting, because the first entry added changes the
        // current index.
        for (const auto& item : d.menu)
            menu->addItem(QString::fromStdString(readableMenuItem(item.second)),
                          QVariant::fromValue(qlonglong(item.first)));
        connect(menu, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, id, menu](int i) {
            if (i >= 0) apply(id, long(menu->itemData(i).toLongLong()));
        });
        editor = menu;
        break;
    }
    case ControlDescriptor::Kind::Button: {
        auto* button = new QPushButton(label, parent);
        connect(button, &QPushButton::clicked, this, [this, id] { apply(id, 1); });
        editor = button;
        break;
    }
    }
    // Every kind needs a case above that sets editor, as it is used from here on without a test.
    editor->setObjectName(QStringLiteral("control_%1").arg(id));
    editor->setAccessibleName(label);
    editor->setToolTip(label);
    // Registration here is what makes refresh(), restoreDefaults() and checkConnection() reach the
    // control.
    editors_.insert(id, editor);
    return editor;
}

void CameraPropertyDialog::build()
{
    auto* outer = new QVBoxLayout(this);
    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    auto* page = new QWidget(area);
    auto* form = new QFormLayout(page);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    const std::vector<ControlDescriptor> all = controls_->raw().listControls();
    auto find = [&](uint32_t id) -> const ControlDescriptor* {
        for (const auto& d : all)
            if (d.id == id) return &d;
        return nullptr;
    };
    // Automatic switches shown in the row of the value they switch.
    QSet<uint32_t> paired;
    // Needs its own pass before any row is made, because a switch may be listed ahead of its value
    // and would then get a row of its own. Switches the device doesn't report are left out.
    for (const auto& d : all)
        if (const uint32_t sw = automaticSwitchFor(d.id); sw != 0 && find(sw) &&
                                                           d.kind == ControlDescriptor::Kind::Integer)
            paired.insert(sw);

    // Value rows without a switch keep a blank where the switches stand, so that
    // the values line up.
    QList<QHBoxLayout*> unswitched;
    QList<QWidget*> switches;
    int switchWidth = 0;
    for (const ControlDescriptor& d : all) {
        if (paired.contains(d.id)) continue;
        const QString name = QString::fromStdString(readableControlName(d.id, d.name));
        if (d.kind == ControlDescriptor::Kind::Button) {
            form->addRow(QString(), makeEditor(d, page, false));
            continue;
        }
        auto* row = new QWidget(page);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        QWidget* editor = makeEditor(d, row, false);
        h->addWidget(editor, d.kind == ControlDescriptor::Kind::Integer ? 1 : 0);
        // This reference stays valid through the row because makeEditor() adds to editors_ only,
        // not to companions_.
        QList<QWidget*>& companions = companions_[d.id];
        if (d.kind == ControlDescriptor::Kind::Integer) {
            auto* value = new QLabel(row);
            value->setObjectName(QStringLiteral("value_%1").arg(d.id));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Reserves room for a sign and five digits, so the slider beside it keeps its length
            // as the number changes.
            value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("-00000")));
            h->addWidget(value);
            connect(static_cast<QSlider*>(editor), &QSlider::valueChanged, value, QOverload<int>::of(&QLabel::setNum));
            companions << value;
        } else {
            h->addStretch(1);
        }
        // paired holds only ids that find() located, and never 0, so the dereference below can't
        // meet a null.
        if (const uint32_t sw = automaticSwitchFor(d.id); paired.contains(sw)) {
            QWidget* switcher = makeEditor(*find(sw), row, true);
            h->addWidget(switcher);
            switches << switcher;
            switchWidth = std::max(switchWidth, switcher->sizeHint().width());
        } else if (d.kind == ControlDescriptor::Kind::Integer) {
            unswitched << h;
        }
        auto* label = new QLabel(name, page);
        label->setBuddy(editor);
        companions << label;
        form->addRow(label, row);
    }
    // Done after the loop, when the widest switch is known. With a width of 60 and a spacing of 6,
    // a row without a switch gets a blank of 66, the extra 6 standing for the gap before a switch.
    for (QWidget* w : switches) w->setFixedWidth(switchWidth);
    if (switchWidth > 0)
        for (QHBoxLayout* h : unswitched) h->addSpacing(switchWidth + h->spacing());
    if (editors_.isEmpty()) form->addRow(new QLabel(tr("This device reports no controls."), page));
    area->setWidget(page);
    outer->addWidget(area);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::RestoreDefaults, this);
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
            &CameraPropertyDialog::restoreDefaults);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    outer->addWidget(buttons);
    resize(600, 520);
    // Editors hold widget defaults until this first read puts the device's values and enabled
    // states into them.
    refresh();
}

// The write's result is not examined; the refresh that follows shows whatever value the device now
// reports, so a refused change springs back.
void CameraPropertyDialog::apply(uint32_t id, long value)
{
    if (updating_) return;
    controls_->raw().setValue(id, value);
    refresh();  // automatic modes change which controls are active
}

void CameraPropertyDialog::refresh()
{
    // Setting a widget below emits the same signal as a user's change. While this is true apply()
    // returns at once; without it, each refresh would write values back and start itself again.
    updating_ = true;
    for (auto it = editors_.begin(); it != editors_.end(); ++it) {
        ControlDescriptor d;
        long v = 0;
        const bool known = controls_->raw().describe(it.key(), d);
        const bool readable = controls_->raw().getValue(it.key(), v);
        QWidget* w = it.value();
        const bool active = known && !d.readOnly && !d.inactive;
        w->setEnabled(active);
        for (QWidget* c : companions_.value(it.key())) c->setEnabled(active);
        // A control that can't be read keeps its last shown value, but its enabled state has
        // already been updated.
        if (!readable) continue;
        if (auto* s = qobject_cast<QSlider*>(w)) {
            s->setValue(int(v));
            // The label is set directly because a slider emits nothing when its value doesn't
            // change: a new slider at 0 receiving 0 would leave the label blank.
            for (QWidget* c : companions_.value(it.key()))
                if (c->objectName().startsWith(QLatin1String("value_"))) static_cast<QLabel*>(c)->setNum(int(v));
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            c->setChecked(v != 0);
        } else if (auto* m = qobject_cast<QComboBox*>(w)) {
            // A value that matches no entry gives index -1, which leaves the menu with nothing
            // selected.
            m->setCurrentIndex(m->findData(QVariant::fromValue(qlonglong(v))));
        }
    }
    updating_ = false;
}

// Writes straight to the device instead of through apply(), so the form is read back once at the
// end and not after each control. Buttons are skipped, as a write would trigger their action.
void CameraPropertyDialog::restoreDefaults()
{
    for (auto it = editors_.begin(); it != editors_.end(); ++it) {
        ControlDescriptor d;
        if (controls_->raw().describe(it.key(), d) && d.kind != ControlDescriptor::Kind::Button && !d.readOnly)
            controls_->raw().setValue(it.key(), d.defaultValue);
    }
    refresh();
}

// The first lost connection is final for this dialog: the widgets are disabled and the timer
// stops, but the window stays open until the user closes it.
void CameraPropertyDialog::checkConnection()
{
    if (controls_->isConnected()) return;
    for (QWidget* w : editors_) w->setEnabled(false);
    for (const auto& list : companions_)
        for (QWidget* c : list) c->setEnabled(false);
    watch_->stop();
}

// Takes ownership of the controls. Without a QApplication no widget can exist, so the call returns
// and the controls are released.
void showCameraPropertyDialog(std::unique_ptr<CameraControls> controls, const std::string& title)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || !controls) return;
    // A queued call needs a functor that can be copied, which a captured unique_ptr would prevent;
    // the shared holder lets copies refer to the one object.
    auto held = std::make_shared<std::unique_ptr<CameraControls>>(std::move(controls));
    const QString text = QString::fromStdString(title);
    auto show = [held, text] {
        // The first run moves the controls out, so a repeated run finds the holder empty and opens
        // nothing.
        if (!*held) return;
        auto* dialog = new CameraPropertyDialog(std::move(*held), text);
        // The dialog has no parent to delete it, so closing must do so; the controls it owns are
        // released with it.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    };
    // Widgets live on the GUI thread; a call from elsewhere is queued there.
    if (QThread::currentThread() == app->thread())
        show();
    else
        QMetaObject::invokeMethod(app, show, Qt::QueuedConnection);
}

PropertyPageOpener defaultPropertyPageOpener() { return showCameraPropertyDialog; }

}  // namespace capture
