/*
 * Default status that ignores stop requests and lets work run on.
 */
#include "imageproc/TaskStatus.h"

namespace imageproc {

TaskStatus::~TaskStatus() = default;

void TaskStatus::requestStop() {}

bool TaskStatus::stopRequested() const { return false; }

void TaskStatus::checkStop() const {}

}  // namespace imageproc
