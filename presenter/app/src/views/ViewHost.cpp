/*
 * Gives WorkModeSource its defaulted destructor, defined out of line here.
 */
#include "pictor/ViewHost.h"

namespace pictor {

WorkModeSource::~WorkModeSource() = default;

}  // namespace pictor
