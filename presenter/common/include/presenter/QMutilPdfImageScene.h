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

    // Pictures with more pixels are shown decoded scaled down (16 million,
    // 4096 x 4096): a preview needs no more.
    static constexpr qint64 kPreviewPixels = 16LL * 1024 * 1024;

    // Loads the picture (format from the contents and the suffix), the header
    // first: one over the suite's pixel limit is refused undecoded, a larger
    // one than kPreviewPixels is decoded scaled down. The scene rectangle
    // becomes (0, 0, width, height) of what is shown. A file that does not
    // load leaves a null picture, a 0 x 0 rectangle and the reason; the
    // scene shows why a picture was refused in its place. True when it loaded.
    bool loadImage(const QString &path);
    const QPixmap &picture() const { return picture_; }
    // Why the last picture did not load (empty when it did).
    QString loadError() const { return error_; }
    // The picture's own size, from its header (also for a refused one).
    QSize fullSize() const { return fullSize_; }

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    QPixmap picture_;
    QString error_;
    bool tooLarge_ = false;
    QSize fullSize_;
};
