/*
 * Declares a QDockWidget subclass that adds only its own constructor.
 */
#pragma once
// A half-transparent dock.

#include <QDockWidget>

class DockWidget : public QDockWidget {
    Q_OBJECT
public:
    explicit DockWidget(QWidget *parent = nullptr);
};
