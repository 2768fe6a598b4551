/*
 * Finds the size a picture is saved in from tables keyed by camera model, and scales the picture
 * to it. There is one lookup for pages and one for second cameras. The two tables built here hold
 * no rows, and a picture without a matching row keeps its size.
 */
#include "scanner_core/ModelOutputSize.h"

namespace scanner {

namespace {
// The frame width of the second cameras that the second table scales.
constexpr int kSecondCameraWideFrame = 2048;
}  // namespace

const QVector<ModelOutputSize> &knownModelOutputSizes()
{
    static const QVector<ModelOutputSize> rows;
    return rows;
}

// The first matching row that gives a usable size wins. A row matches on the resolution index and
// on the model id in any case.
QSize modelOutputSize(const QVector<ModelOutputSize> &rows, const QString &modelId, int resolutionIndex, QSize page)
{
    if (modelId.isEmpty() || page.isEmpty())
        return page;
    for (const ModelOutputSize &row : rows) {
        if (row.resolutionIndex != resolutionIndex || row.modelId.compare(modelId, Qt::CaseInsensitive) != 0)
            continue;
        QSize size = row.fixed;
        // A fixed size takes precedence; otherwise the fraction applies: 3/4 turns 1000 x 800 into
        // 750 x 600. The 64-bit product keeps large values from overflowing before the division.
        if (!size.isValid() && row.denominator > 0 && row.numerator > 0)
            size = QSize(int(qint64(page.width()) * row.numerator / row.denominator),
                         int(qint64(page.height()) * row.numerator / row.denominator));
        // A small page can shrink to nothing, as 1 pixel at 1/2 gives 0; such a row is passed
        // over.
        if (size.isEmpty())
            continue;
        return size;
    }
    return page;
}

QImage toModelOutputSize(const QImage &page, const QVector<ModelOutputSize> &rows, const QString &modelId,
                         int resolutionIndex)
{
    const QSize size = modelOutputSize(rows, modelId, resolutionIndex, page.size());
    if (page.isNull() || size == page.size())
        return page;
    // The size is taken as given, so a fixed one with other proportions stretches the page.
    return page.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

const QVector<SecondCameraSaveSize> &knownSecondCameraSaveSizes()
{
    static const QVector<SecondCameraSaveSize> rows;
    return rows;
}

QSize secondCameraSaveSize(const QVector<SecondCameraSaveSize> &rows, const QString &modelId, QSize picture)
{
    // Only the width decides: a picture 1600 pixels wide is returned unchanged, whatever its
    // model.
    if (modelId.isEmpty() || picture.width() != kSecondCameraWideFrame)
        return picture;
    for (const SecondCameraSaveSize &row : rows)
        if (!row.size.isEmpty() && row.modelId.compare(modelId, Qt::CaseInsensitive) == 0)
            return row.size;
    return picture;
}

QImage toSecondCameraSaveSize(const QImage &picture, const QVector<SecondCameraSaveSize> &rows,
                              const QString &modelId)
{
    const QSize size = secondCameraSaveSize(rows, modelId, picture.size());
    if (picture.isNull() || size == picture.size())
        return picture;
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace scanner
