/*
 * Supplies the prompts, the joined page image and the on-screen guidance for scanning the front
 * and back of a sheet as one page. The pairing steers all of it: stacked puts the front above the
 * back, side by side puts it to the left. The painter takes its lettering size from the scene
 * height and its wording from the two text functions, and changes from the front's prompt to the
 * back's once the scan keeps a front.
 */
#include "scanner_core/TwoSidedScan.h"

#include <QCoreApplication>
#include <QPainter>

namespace scanner {

TwoSidedGuidanceSize twoSidedGuidanceSize(int sceneHeight)
{
    struct Row {
        int maxHeight;
        int size;
        int pen;
    };
    // The first row that fits wins, so the heights must stay in ascending order. A scene 700 high
    // passes 480 and 600 and stops at 768, giving 24 and 4; one above 1944 falls through to the
    // last return.
    static const Row rows[] = {{480, 18, 3},   {600, 20, 4},   {768, 24, 4},   {1024, 30, 5},
                               {1200, 36, 6}, {1536, 48, 8}, {1944, 64, 12}};
    for (const Row &row : rows)
        if (sceneHeight <= row.maxHeight)
            return {row.size, row.pen};
    return {72, 16};
}

QString twoSidedFrontText(TwoSidedPairing layout)
{
    return layout == TwoSidedPairing::Stacked
               ? QCoreApplication::translate("DiagramScene", "Please turn to right side and put to the center area!")
               : QCoreApplication::translate("DiagramScene",
                                             " <<< Please turn to right side and put to the left area!");
}

QString twoSidedBackText(TwoSidedPairing layout)
{
    return layout == TwoSidedPairing::Stacked
               ? QCoreApplication::translate("DiagramScene", "Please turn to reserve side and put to the center area!")
               : QCoreApplication::translate("DiagramScene",
                                             "Please turn to reserve side and put to the right area! >>> ");
}

QImage composeTwoSidedPage(const QImage &front, const QImage &back, TwoSidedPairing layout)
{
    if (front.isNull() || back.isNull())
        return QImage();
    // Both whole frames: the front first, the back beside it (side by side)
    // or below it (stacked), scaled into its half when its size differs.
    const bool side = layout == TwoSidedPairing::SideBySide;
    // The front alone sets the page's size: a front of 1000 x 1400 gives 1000 x 2800 stacked or
    // 2000 x 1400 side by side.
    QImage page(side ? front.width() * 2 : front.width(), side ? front.height() : front.height() * 2,
                QImage::Format_RGB888);
    if (page.isNull())
        return page;
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawImage(0, 0, front);
    const QPoint at = side ? QPoint(front.width(), 0) : QPoint(0, front.height());
    if (back.size() == front.size())
        painter.drawImage(at, back);
    else
        painter.drawImage(QRect(at, front.size()), back);
    return page;
}

void paintTwoSidedGuidance(QPainter *painter, const QRectF &sceneRect, const TwoSidedScan &scan,
                           TwoSidedPairing layout, bool oddSecond)
{
    if (!painter || !scan.active())
        return;
    const int h = int(sceneRect.height());
    const int w = int(sceneRect.width());
    const TwoSidedGuidanceSize size = twoSidedGuidanceSize(h);
    QFont font(QStringLiteral("Arial"), size.size - 5, QFont::Normal, false);
    painter->save();
    painter->setFont(font);
    if (layout == TwoSidedPairing::Stacked) {
        painter->setPen(QPen(QColor(255, 0, 0), size.penWidth));
        // A QRect built from two points includes both, hence the minus one.
        const QRect text(QPoint(0, 0), QPoint(w - 1, h - 1));
        if (!scan.frontKept())
            painter->drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, twoSidedFrontText(layout));
        else
            painter->drawText(text, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, twoSidedBackText(layout));
    } else {
        // With a width of 1281 the left half covers 0 to 639 and the right 640 to 1280, so the
        // halves neither overlap nor leave a gap.
        const QRect left(QPoint(0, 0), QPoint(w / 2 - 1, h - 1));
        const QRect right(QPoint(w / 2, 0), QPoint(w - 1, h - 1));
        const QPen pen(QColor(0, 0, 200), size.penWidth);
        painter->setPen(pen);
        if (!scan.frontKept()) {
            painter->fillRect(right, Qt::white);
            painter->drawText(right, Qt::AlignCenter | Qt::TextWordWrap, twoSidedFrontText(layout));
            if (oddSecond)
                painter->drawRect(left);
        } else {
            // The kept front in its half, where it lay; the live picture
            // stays in the other half, where the back is laid.
            const QImage &front = scan.firstSideImage();
            // Takes just the left half of the kept frame. The prompt is drawn after it, since the
            // picture would otherwise cover the words.
            painter->drawImage(QRectF(sceneRect.left(), sceneRect.top(), w / 2, h), front,
                               QRectF(0, 0, front.width() / 2, front.height()));
            painter->drawText(left, Qt::AlignCenter | Qt::TextWordWrap, twoSidedBackText(layout));
            if (oddSecond)
                painter->drawRect(right);
        }
    }
    painter->restore();
}

}  // namespace scanner
