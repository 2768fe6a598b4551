#pragma once
// A stand-in for the presenter's navigation panel for the other programs'
// screen tests: a column of big buttons in the bottom-right corner of the
// work area that stays on top, made a desktop panel that keeps its strip of
// the screen's edge through the same platform calls the presenter makes.

#include <QRect>
#include <QStringList>

#include <memory>

class QWidget;

namespace suite_test {

std::unique_ptr<QWidget> showCornerPanel();

// Waits until the panel is placed and `shown` (when given) lies on the
// screen clear of it, with no control of this process's other windows under
// it; the places found, for a failure message, otherwise.
bool clearOfPanel(QWidget *panel, QWidget *shown, QString *why);

}  // namespace suite_test
