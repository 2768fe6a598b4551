#pragma once
// Generated text pages and their "photographs" on a dark desk.

#include <QImage>
#include <QStringList>

namespace testpage {

// Lines of ordinary English words, long enough to fill a page.
QStringList pageLines();

// A white page of `size` with the lines drawn in black (DejaVu Serif,
// `pixelSize` pixels high), margins of about a tenth of the width.
QImage renderPage(const QSize &size, int pixelSize);

// The page rotated by `degrees` (positive: clockwise on screen) and laid in
// the middle of a dark, slightly uneven desk picture of `deskSize`.
QImage photograph(const QImage &page, double degrees, const QSize &deskSize);

}  // namespace testpage
