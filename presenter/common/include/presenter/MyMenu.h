#pragma once
// A menu that shows every separator, also adjacent and leading ones.

#include <QMenu>

class MyMenu : public QMenu {
    Q_OBJECT
public:
    explicit MyMenu(QWidget *parent = nullptr);
    MyMenu(const QString &title, QWidget *parent = nullptr);
    ~MyMenu() override;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
