#pragma once
// Rules of the compare commands.

#include <QPoint>
#include <QSize>

namespace presenter {
namespace comparerules {

// Where a window of `window` size stands centred in `outer` (integer halves).
QPoint centredPosition(const QSize &outer, const QSize &window);

}  // namespace comparerules
}  // namespace presenter
