#pragma once
// A widget that paints a picture another thread hands over: the owner fills
// the current image under the mutex and emits repaintMe(). Frozen, it paints
// the copy taken when it froze.

#include <QImage>
#include <QMutex>
#include <QWidget>

class SDLRenderer2 : public QWidget {
    Q_OBJECT
public:
    explicit SDLRenderer2(int id, QWidget *parent = nullptr);
    ~SDLRenderer2() override;

    // Stores the flag; freezing copies the current image.
    void setFrozen(bool frozen);
    bool isFrozen() const { return m_frozen; }
    int id() const { return m_id; }

    // Puts a picture into the current image under the mutex and emits
    // repaintMe(); callable from any thread.
    void setPicture(const QImage &image);

    // Kept for the owner's drawing calls.
    void paintGL();
    void initializeGL();

    QMutex mutex;
    bool pictureSet = false;
    QImage currentImage;
    QImage frozenImage;

signals:
    void sigMouseDoubleClick(int id);
    void repaintMe();

public slots:
    void repaint_wnd();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_id;
    bool m_frozen = false;
};
