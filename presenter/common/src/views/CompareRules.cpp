/*
 * Centres one size within another; a larger window gets negative coordinates, so width 100 in 80
 * starts at -10.
 */
#include "presenter/CompareRules.h"

namespace presenter {
namespace comparerules {

QPoint centredPosition(const QSize &outer, const QSize &window)
{
    return QPoint((outer.width() - window.width()) / 2, (outer.height() - window.height()) / 2);
}

}  // namespace comparerules
}  // namespace presenter
