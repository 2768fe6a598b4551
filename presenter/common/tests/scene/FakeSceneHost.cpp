/*
 * Each call that the scene makes to change something is written down as one line of text in a
 * shared list, in the order of arrival. The store calls and the status bar switch first update the
 * field that the matching getter reads, so the scene gets back what it has just stored. The other
 * calls leave only their line.
 */
#include "FakeSceneHost.h"

void FakeSceneHost::setStatusBarVisible(bool visible)
{
    statusBar = visible;
    calls << (visible ? QStringLiteral("statusBar on") : QStringLiteral("statusBar off"));
}

void FakeSceneHost::AddEditSetp(const QPixmap &)
{
    calls << QStringLiteral("AddEditSetp");
}

void FakeSceneHost::setToMove()
{
    calls << QStringLiteral("setToMove");
}

void FakeSceneHost::storeLineColour(const QColor &colour)
{
    settings.lineColour = colour;
    // HexArgb puts the alpha first, so a change of opacity alone shows in the text: opaque red
    // reads "#ffff0000".
    calls << QStringLiteral("storeLineColour ") + colour.name(QColor::HexArgb);
}

void FakeSceneHost::storeFillColour(const QColor &colour)
{
    settings.fillColour = colour;
    calls << QStringLiteral("storeFillColour ") + colour.name(QColor::HexArgb);
}

void FakeSceneHost::storeTextColour(const QColor &colour)
{
    settings.textColour = colour;
    calls << QStringLiteral("storeTextColour ") + colour.name(QColor::HexArgb);
}

void FakeSceneHost::storeLineWidth(int width)
{
    settings.lineWidth = width;
    calls << QStringLiteral("storeLineWidth %1").arg(width);
}

void FakeSceneHost::storeEraserSize(int size)
{
    settings.eraserSize = size;
    calls << QStringLiteral("storeEraserSize %1").arg(size);
}

void FakeSceneHost::storeTransparency(int alpha)
{
    settings.transparency = alpha;
    calls << QStringLiteral("storeTransparency %1").arg(alpha);
}

void FakeSceneHost::storeTextSize(int pointSize)
{
    settings.textPointSize = pointSize;
    calls << QStringLiteral("storeTextSize %1").arg(pointSize);
}
