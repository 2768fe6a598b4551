#pragma once
// A dialog holding one graphics view.

#include <QDialog>
#include <QGraphicsView>

class DialogTest : public QDialog {
    Q_OBJECT
public:
    explicit DialogTest(QWidget *parent = nullptr);
    QGraphicsView &view() { return m_view; }

private:
    QGraphicsView m_view;
};
