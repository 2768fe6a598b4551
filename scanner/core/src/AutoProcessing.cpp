#include "scanner_core/AutoProcessing.h"

#include "scanner_core/OutlineSearch.h"
#include "scanner_core/PageFinishing.h"

#include "presenter/AfterCapture.h"
#include "presenter/CaptureRules.h"

#include <QDebug>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <exception>
#include <new>

namespace scanner {

bool runsDeskewStage(int mode)
{
    return mode == ProcessDeskew || mode == ProcessAutoCut || mode == ProcessAll;
}

bool runsCutStage(int mode)
{
    return mode == ProcessAutoCut || mode == ProcessAll;
}

bool runsBackgroundStage(int mode)
{
    return mode == ProcessBlackWhite || mode == ProcessGrey || mode == ProcessColour || mode == ProcessAll;
}

double deskewTurnFor(double outlineAngle)
{
    if (outlineAngle == 0.0)
        return 0.0;
    return presenter::deskewCorrection(outlineAngle);
}

QRect outlineCutRect(const QPoint corners[4], bool outlineFound, const QSize &picture, bool halfPage)
{
    QRect rect(QPoint(0, 0), picture);
    if (outlineFound && corners) {
        int left = corners[0].x(), right = corners[0].x(), top = corners[0].y(), bottom = corners[0].y();
        for (int i = 1; i < 4; ++i) {
            left = std::min(left, corners[i].x());
            right = std::max(right, corners[i].x());
            top = std::min(top, corners[i].y());
            bottom = std::max(bottom, corners[i].y());
        }
        rect = QRect(QPoint(left, top), QPoint(right, bottom));
    }
    if (halfPage) {
        const int d = rect.height() / 50;
        rect.adjust(-d, -d, d, d);
    }
    return rect;
}

QImage cutToRect(const QImage &picture, const QRect &rect)
{
    if (picture.isNull() || rect.isEmpty())
        return QImage();
    if (picture.rect().contains(rect))
        return picture.copy(rect);
    // Past the picture's edge the cut is white.
    QImage cut(rect.size(), QImage::Format_RGB32);
    if (cut.isNull())
        return QImage();
    cut.fill(Qt::white);
    QPainter painter(&cut);
    painter.drawImage(QPoint(0, 0), picture, rect);
    return cut;
}

PageHalves splitTwoSidedPage(const QImage &page, TwoSidedPairing layout)
{
    PageHalves halves;
    if (page.isNull())
        return halves;
    if (layout == TwoSidedPairing::SideBySide) {
        const int half = page.width() / 2;
        halves.first = page.copy(0, 0, half, page.height());
        halves.second = page.copy(half, 0, half, page.height());
    } else {
        const int half = page.height() / 2;
        halves.first = page.copy(0, 0, page.width(), half);
        halves.second = page.copy(0, half, page.width(), half);
    }
    return halves;
}

HalvesLayout halvesLayout(const QSize &first, const QSize &second, TwoSidedPairing layout)
{
    HalvesLayout l;
    if (layout == TwoSidedPairing::SideBySide) {
        l.canvas = QSize(first.width() + second.width(), std::max(first.height(), second.height()));
        l.first = QPoint(0, (l.canvas.height() - first.height()) / 2);
        l.second = QPoint(first.width(), (l.canvas.height() - second.height()) / 2);
        return l;
    }
    const int w = std::max(first.width(), second.width());
    l.canvas = QSize(2 * w, first.height() + 2 * second.height());
    const int halfHeight = l.canvas.height() / 2;
    l.first = QPoint((l.canvas.width() - first.width()) / 2, (halfHeight - first.height()) / 2);
    l.second = QPoint((l.canvas.width() - second.width()) / 2, halfHeight + (halfHeight - second.height()) / 2);
    return l;
}

QImage composeHalves(const QImage &first, const QImage &second, TwoSidedPairing layout)
{
    if (first.isNull() || second.isNull())
        return QImage();
    const HalvesLayout l = halvesLayout(first.size(), second.size(), layout);
    QImage canvas(l.canvas, QImage::Format_RGB32);
    if (canvas.isNull())
        throw std::bad_alloc();
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(l.first, first);
    painter.drawImage(l.second, second);
    return canvas;
}

namespace {

// A stage's result becomes the next stage's input without transparency.
void storeStageResult(QImage &picture, const QImage &result)
{
    const QImage stored = aftercapture::flattened(result);
    if (stored.isNull())
        throw std::bad_alloc();
    picture = stored;
}

void deskewStage(QImage &work)
{
    QPoint corners[4];
    float angle = 0.0f;
    if (!findDocumentOutline(work, corners, &angle))
        angle = 0.0f;
    const double turn = deskewTurnFor(angle);
    if (turn == 0.0)
        return;
    storeStageResult(work, aftercapture::rotatePicture(work, turn, Qt::SmoothTransformation));
}

void cutStage(QImage &work, bool halfPage)
{
    QPoint corners[4];
    float angle = 0.0f;
    const bool found = findDocumentOutline(work, corners, &angle);
    storeStageResult(work, cutToRect(work, outlineCutRect(corners, found, work.size(), halfPage)));
}

}  // namespace

StageOutcome autoProcessPicture(int mode, QImage &picture, bool halfPage)
{
    if (picture.isNull())
        return StageOutcome::NullPicture;
    QImage work = picture;
    try {
        if (runsDeskewStage(mode))
            deskewStage(work);
        if (runsCutStage(mode))
            cutStage(work, halfPage);
        if (runsBackgroundStage(mode))
            storeStageResult(work, aftercapture::cleanBackground(work, mode));
    } catch (const std::bad_alloc &) {
        qWarning() << "page processing ran out of memory; the page is left as it was";
        return StageOutcome::Failed;
    } catch (const std::exception &e) {
        qWarning() << "page processing failed; the page is left as it was:" << e.what();
        return StageOutcome::Failed;
    }
    picture = work;
    return StageOutcome::Done;
}

StageOutcome processPagePart(QImage &picture, const PageJobSwitches &switches, bool halfPage)
{
    if (picture.isNull())
        return StageOutcome::NullPicture;
    if (switches.rotate && switches.angle % 360 != 0) {
        const QImage turned = picture.transformed(QTransform().rotate(switches.angle), Qt::FastTransformation);
        if (turned.isNull())
            return StageOutcome::Failed;
        picture = turned;
    }
    // The cut deskews first: no separate deskew with it.
    if (switches.deskew && !switches.cut && autoProcessPicture(ProcessDeskew, picture, halfPage) == StageOutcome::Failed)
        return StageOutcome::Failed;
    if (switches.background && autoProcessPicture(ProcessColour, picture, halfPage) == StageOutcome::Failed)
        return StageOutcome::Failed;
    if (switches.cut && autoProcessPicture(ProcessAutoCut, picture, halfPage) == StageOutcome::Failed)
        return StageOutcome::Failed;
    return StageOutcome::Done;
}

QImage processScannedPage(const QImage &page, const PageJobSwitches &switches, bool twoSided,
                          TwoSidedPairing layout)
{
    if (page.isNull())
        return QImage();
    QImage picture = page;
    try {
        if (twoSided) {
            PageHalves halves = splitTwoSidedPage(page, layout);
            if (processPagePart(halves.first, switches, true) != StageOutcome::Done ||
                processPagePart(halves.second, switches, true) != StageOutcome::Done)
                return QImage();
            picture = composeHalves(halves.first, halves.second, layout);
        } else if (processPagePart(picture, switches, false) != StageOutcome::Done) {
            return QImage();
        }
        if (switches.watermark && !switches.watermarkText.isEmpty()) {
            // drawWatermark paints a grey page in grey and keeps it grey; it
            // fails only on a page too small for the mark or out of memory.
            const bool fits = watermarkGeometry(picture.width(), picture.height()).pointSize >= 1;
            if (!drawWatermark(&picture, switches.watermarkText) && fits)
                return QImage();
        }
    } catch (const std::bad_alloc &) {
        qWarning() << "page processing ran out of memory; the page is left as it was";
        return QImage();
    }
    return picture;
}

}  // namespace scanner
