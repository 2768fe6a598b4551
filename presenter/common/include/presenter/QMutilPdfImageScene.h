#pragma once
// A scene that shows one picture file as its background; the scanner's PDF
// and invoice previews and Quizmark's card view use it.

#include <QGraphicsScene>
#include <QPixmap>
#include <QString>

class QMutilPdfImageScene : public QGraphicsScene {
    Q_OBJECT
public:
    QMutilPdfImageScene();
    ~QMutilPdfImageScene() override;

    // Loads the picture (format from the contents and the suffix); the scene
    // rectangle becomes (0, 0, width, height). A file that does not load leaves
    // a null picture and a 0 x 0 rectangle. True when it loaded.
    bool loadImage(const QString &path);
    const QPixmap &picture() const { return picture_; }

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    QPixmap picture_;
};
