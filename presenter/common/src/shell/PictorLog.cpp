/*
 * Defines the pictor log category, whose debug lines are off by default, and passes
 * quietDebugLines on to the platform's debug log switch.
 */
#include "presenter/PictorLog.h"

#include "platform/DebugLog.h"

Q_LOGGING_CATEGORY(lcPictor, "pictor", QtInfoMsg)

namespace presenter {

void quietDebugLines()
{
    platform::applyDebugLogSwitch();
}

}  // namespace presenter
