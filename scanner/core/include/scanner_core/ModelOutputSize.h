#pragma once
// Per-model output sizes: a document camera model (its USB product id) may
// save its colour and negative pages at another size than its frames, for a
// resolution index: a fixed size or the page's own size times a ratio.

#include <QImage>
#include <QSize>
#include <QString>
#include <QVector>

namespace scanner {

struct ModelOutputSize {
    QString modelId;          // lower-case USB product id
    int resolutionIndex = 0;  // "/Config/Info23"
    QSize fixed;              // a fixed size, or (when not valid)
    int numerator = 1;        // the page's width and height times
    int denominator = 1;      // numerator / denominator (integer arithmetic)
};

// The rows the program knows; no model needs one to work.
const QVector<ModelOutputSize> &knownModelOutputSizes();

// The size a colour or negative page of this model and resolution index is
// saved at: the first matching row's size, else the page's own size. A row
// that would give an empty size is ignored.
QSize modelOutputSize(const QVector<ModelOutputSize> &rows, const QString &modelId, int resolutionIndex,
                      QSize page);

// The page brought to that size (smooth, the aspect ratio not kept); the page
// itself when the size is its own.
QImage toModelOutputSize(const QImage &page, const QVector<ModelOutputSize> &rows, const QString &modelId,
                         int resolutionIndex);

// Second cameras whose 2048-pixel-wide frames are saved at a larger fixed
// size (the aspect ratio not kept), keyed by their USB product id.
struct SecondCameraSaveSize {
    QString modelId;  // lower-case USB product id
    QSize size;
};

// The rows the program knows; no model needs one to work.
const QVector<SecondCameraSaveSize> &knownSecondCameraSaveSizes();

// The size a second-camera picture is saved at: the first matching row's size
// when the picture is 2048 pixels wide, else its own size. A row whose size
// is empty is ignored.
QSize secondCameraSaveSize(const QVector<SecondCameraSaveSize> &rows, const QString &modelId, QSize picture);

// The picture brought to that size (smooth); the picture itself otherwise.
QImage toSecondCameraSaveSize(const QImage &picture, const QVector<SecondCameraSaveSize> &rows,
                              const QString &modelId);

}  // namespace scanner
