#pragma once
// The camera's property page: one slider, check box or menu per control the
// device reports, with readable names; an automatic switch sits in the row of
// the value it switches. Inactive controls are disabled with their label and
// value. Modeless; holds its own control handle and disables its controls when
// the device goes away.

#include "capture/CameraControls.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <memory>

class QTimer;
class QWidget;

namespace capture {

class CameraPropertyDialog : public QDialog {
    Q_OBJECT
public:
    CameraPropertyDialog(std::unique_ptr<CameraControls> controls, const QString& title,
                         QWidget* parent = nullptr);
    ~CameraPropertyDialog() override;

    // The editor of a control (object name "control_<id>"), or null.
    QWidget* editorFor(uint32_t id) const { return editors_.value(id, nullptr); }
    CameraControls& controls() { return *controls_; }

public slots:
    void refresh();          // re-reads values and active states
    void restoreDefaults();

private:
    void build();
    QWidget* makeEditor(const ControlDescriptor& d, QWidget* parent, bool besideValue);
    void apply(uint32_t id, long value);
    void checkConnection();

    std::unique_ptr<CameraControls> controls_;
    QHash<uint32_t, QWidget*> editors_;
    QHash<uint32_t, QList<QWidget*>> companions_;  // row label and value label of a control
    QTimer* watch_ = nullptr;
    bool updating_ = false;
};

// Shows a property dialog on the GUI thread (when a Qt application runs).
void showCameraPropertyDialog(std::unique_ptr<CameraControls> controls, const std::string& title);

}  // namespace capture
