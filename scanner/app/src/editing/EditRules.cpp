/*
 * Holds the rules behind the editing commands as plain functions without access to the window: the
 * angle after a quarter turn, which commands the editing switch touches, whether a picture can be
 * edited, and the zoom read from text or worked out from sizes.
 */
#include "scanner/EditRules.h"

namespace scanner {

// Keeps the angle to -90, 0, 90 or 180, provided it starts as one of these. Turning right gives 0,
// 90, 180, -90, 0; turning left from -90 gives 180. Comparing with == is exact here because
// multiples of 90 have no rounding error.
double turnedAngle(double degrees, bool right)
{
    double angle = degrees + (right ? 90.0 : -90.0);
    if (!right && angle == -180.0)
        angle = 180.0;
    if (right && angle == 270.0)
        angle = -90.0;
    return angle;
}

QStringList editCommandNames()
{
    return {QStringLiteral("deskewAct"),       QStringLiteral("autoCutAct"),     QStringLiteral("grayBoostAct"),
            QStringLiteral("colorBoostAct"),   QStringLiteral("bwBoostAct"),     QStringLiteral("autoProcessAct"),
            QStringLiteral("saveAsAct"),       QStringLiteral("formatConvertAct"), QStringLiteral("colorScanAct"),
            QStringLiteral("negatScanAct"),    QStringLiteral("grayScanAct"),    QStringLiteral("bwScanAct"),
            QStringLiteral("selectAct"),       QStringLiteral("cropAct"),        QStringLiteral("ocrAct"),
            QStringLiteral("toPdfAct"),        QStringLiteral("toMultiPdfAct"),  QStringLiteral("mirrorHAct"),
            QStringLiteral("mirrorVAct"),      QStringLiteral("ellipseButton"),  QStringLiteral("rectButton"),
            QStringLiteral("triangleButton"),  QStringLiteral("lineButton"),     QStringLiteral("textButton"),
            QStringLiteral("eraserButton"),    QStringLiteral("clearButton"),    QStringLiteral("moveAct"),
            QStringLiteral("deleteAct"),       QStringLiteral("turnLeftAct"),    QStringLiteral("turnRightAct"),
            QStringLiteral("zoomInAct"),       QStringLiteral("zoomOutAct"),     QStringLiteral("fitViewAct"),
            QStringLiteral("fullSizeAct"),     QStringLiteral("fullScreenAct")};
}

// None of these names may also stand in editCommandNames, or DisableEditBtns would switch it back
// on in its second loop.
QStringList alwaysDisabledByEditSwitch()
{
    return {QStringLiteral("saveAct"), QStringLiteral("redoAct"), QStringLiteral("undoAct"),
            QStringLiteral("restoreAct")};
}

bool pictureEditable(const QString &path, bool pictureLoaded)
{
    return pictureLoaded && !path.isEmpty() && !path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

bool scaleTextFits(const QString &text, double *factor)
{
    // The factor is left untouched here, so the caller must fit the view instead of using it.
    if (text == QLatin1String("Fit window"))
        return true;
    const int percent = text.indexOf(QLatin1Char('%'));
    // "75 %" gives 75 and so 0.75. Text that is no number gives 0, which ScaleView refuses.
    const double value = (percent < 0 ? text : text.left(percent)).trimmed().toDouble();
    if (factor)
        *factor = value / 100.0;
    return false;
}

double fitFactor(int viewWidth, int viewHeight, double sceneWidth, double sceneHeight)
{
    // Avoids dividing by zero and a zero or negative zoom.
    if (viewWidth <= 2 || viewHeight <= 2 || sceneWidth <= 0 || sceneHeight <= 0)
        return 1.0;
    // A view of 1002 x 502 and a square scene of 1000 give about 2 against 1, so the height
    // limits: 500 / 1000 = 0.5.
    if (double(viewWidth) / viewHeight > sceneWidth / sceneHeight)
        return (viewHeight - 2) / sceneHeight;
    return (viewWidth - 2) / sceneWidth;
}

}  // namespace scanner
