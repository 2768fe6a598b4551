#pragma once
// Rules of the page editing commands: the turn angle, the editing actions
// that follow a picture, and the zoom text.

#include <QString>
#include <QStringList>

namespace scanner {

// The angle after a quarter turn: left -90 (-180 becomes 180), right +90
// (270 becomes -90), so it stays in {-90, 0, 90, 180}.
double turnedAngle(double degrees, bool right);

// Object names of the actions and bar entries the editing switch enables
// without a picture disabled ("Save", "Redo", "Undo" and "Restore" are always
// disabled by it).
QStringList editCommandNames();
QStringList alwaysDisabledByEditSwitch();

// Whether the editing commands may work on a shown file: a picture that
// loaded, not a PDF (the scene shows a placeholder for it).
bool pictureEditable(const QString &path, bool pictureLoaded);

// The scale text of the zoom box: "Fit window" fits (true); any other text is
// read as a number up to its first "%" and divided by 100.
bool scaleTextFits(const QString &text, double *factor);

// The view factor that fits a scene of W x H into a view of w x h (its frame
// included): (h - 2) / H when w / h > W / H, else (w - 2) / W.
double fitFactor(int viewWidth, int viewHeight, double sceneWidth, double sceneHeight);

}  // namespace scanner
