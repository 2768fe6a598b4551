#pragma once
// A picture file the user opens in a scene: the header is read first, and a
// picture over the suite's pixel limit is refused undecoded, the user told
// why.

#include <QPixmap>
#include <QString>

class QWidget;

namespace platform {
class Prompter;
}

namespace pictor {

// The picture at `path`; null when it is refused or cannot be read (then
// `prompter` says why, over `parent`).
QPixmap openScenePicture(const QString &path, platform::Prompter &prompter, QWidget *parent);

}  // namespace pictor
