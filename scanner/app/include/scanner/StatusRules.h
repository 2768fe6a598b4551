#pragma once
// Texts of the status bar and of the image list's dock title, and the
// status-bar camera panel as data.

#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

namespace scanner {

// "999Bytes", "0.98KB", "1.00MB": by the number of decimal digits of n
// (up to 3, up to 6, more), the division done in single precision.
QString sizeText(qint64 bytes);

// The status text of a picture file: its name (the file name, whatever folder
// it is in), its size and, except for a PDF, the pixels of the shown picture;
// `exists` false gives the "No images !" text. Source texts are translated
// in the "MainWindow" context.
QString statusText(bool exists, const QString &path, qint64 bytes, const QSize &pictureSize);

// The image list's dock title. `bottomArea`: the dock may stand at the bottom
// (manage mode); `elidedFolder` is the current folder already elided.
QString dockTitle(bool bottomArea, bool savePath, const QString &elidedFolder, int count);

// The widgets of the status bar, left to right.
enum class PanelKind { Label, ToolButton, Slider, CheckBox, Spacer, PictureLabel, Combo };
struct PanelRow {
    const char *member;
    PanelKind kind;
    const char *text;     // label text, spacer text or tool tip (source text)
    const char *icon;     // resource picture; null: none
    bool visibleAtStart;
    const char *slot;     // slot of its signal; empty: none
};
std::vector<PanelRow> cameraPanelTable();

// The mode bar's style sheet.
QString modeBarStyleSheet();

}  // namespace scanner
