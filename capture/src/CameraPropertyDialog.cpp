#include "capture/CameraPropertyDialog.h"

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

void CameraPropertyDialog::build()
{
    auto* outer = new QVBoxLayout(this);
    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    auto* page = new QWidget(area);
    auto* form = new QFormLayout(page);
    for (const ControlDescriptor& d : controls_->raw().listControls()) {
        const QString name = QString::fromStdString(d.name);
        const uint32_t id = d.id;
        QWidget* editor = nullptr;
        switch (d.kind) {
        case ControlDescriptor::Kind::Integer: {
            auto* row = new QWidget(page);
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            auto* slider = new QSlider(Qt::Horizontal, row);
            slider->setRange(int(d.minimum), int(d.maximum));
            slider->setSingleStep(int(std::max(1L, d.step)));
            slider->setPageStep(int(std::max(1L, d.step)));
            auto* value = new QLabel(row);
            value->setMinimumWidth(48);
            h->addWidget(slider, 1);
            h->addWidget(value);
            connect(slider, &QSlider::valueChanged, this, [this, id, value](int v) {
                value->setNum(v);
                apply(id, v);
            });
            editor = slider;
            form->addRow(name, row);
            break;
        }
        case ControlDescriptor::Kind::Boolean: {
            auto* box = new QCheckBox(page);
            connect(box, &QCheckBox::toggled, this, [this, id](bool on) { apply(id, on ? 1 : 0); });
            editor = box;
            form->addRow(name, box);
            break;
        }
        case ControlDescriptor::Kind::Menu: {
            auto* menu = new QComboBox(page);
            for (const auto& item : d.menu)
                menu->addItem(QString::fromStdString(item.second), QVariant::fromValue(qlonglong(item.first)));
            connect(menu, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, id, menu](int i) {
                if (i >= 0) apply(id, long(menu->itemData(i).toLongLong()));
            });
            editor = menu;
            form->addRow(name, menu);
            break;
        }
        case ControlDescriptor::Kind::Button: {
            auto* button = new QPushButton(name, page);
            connect(button, &QPushButton::clicked, this, [this, id] { apply(id, 1); });
            editor = button;
            form->addRow(QString(), button);
            break;
        }
        }
        editor->setObjectName(QStringLiteral("control_%1").arg(id));
        editor->setAccessibleName(name);
        editors_.insert(id, editor);
    }
    if (editors_.isEmpty()) form->addRow(new QLabel(tr("This device reports no controls."), page));
    area->setWidget(page);
    outer->addWidget(area);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::RestoreDefaults, this);
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
            &CameraPropertyDialog::restoreDefaults);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    outer->addWidget(buttons);
    resize(460, 520);
    refresh();
}

void CameraPropertyDialog::apply(uint32_t id, long value)
{
    if (updating_) return;
    controls_->raw().setValue(id, value);
    refresh();  // automatic modes change which controls are active
}

void CameraPropertyDialog::refresh()
{
    updating_ = true;
    for (auto it = editors_.begin(); it != editors_.end(); ++it) {
        ControlDescriptor d;
        long v = 0;
        const bool known = controls_->raw().describe(it.key(), d);
        const bool readable = controls_->raw().getValue(it.key(), v);
        QWidget* w = it.value();
        w->setEnabled(known && !d.readOnly && !d.inactive);
        if (!readable) continue;
        if (auto* s = qobject_cast<QSlider*>(w)) {
            s->setValue(int(v));
            if (auto* label = s->parentWidget()->findChild<QLabel*>()) label->setNum(int(v));
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            c->setChecked(v != 0);
        } else if (auto* m = qobject_cast<QComboBox*>(w)) {
            m->setCurrentIndex(m->findData(QVariant::fromValue(qlonglong(v))));
        }
    }
    updating_ = false;
}

void CameraPropertyDialog::restoreDefaults()
{
    for (auto it = editors_.begin(); it != editors_.end(); ++it) {
        ControlDescriptor d;
        if (controls_->raw().describe(it.key(), d) && d.kind != ControlDescriptor::Kind::Button && !d.readOnly)
            controls_->raw().setValue(it.key(), d.defaultValue);
    }
    refresh();
}

void CameraPropertyDialog::checkConnection()
{
    if (controls_->isConnected()) return;
    for (QWidget* w : editors_) w->setEnabled(false);
    watch_->stop();
}

void showCameraPropertyDialog(std::unique_ptr<CameraControls> controls, const std::string& title)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || !controls) return;
    auto held = std::make_shared<std::unique_ptr<CameraControls>>(std::move(controls));
    const QString text = QString::fromStdString(title);
    auto show = [held, text] {
        if (!*held) return;
        auto* dialog = new CameraPropertyDialog(std::move(*held), text);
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
