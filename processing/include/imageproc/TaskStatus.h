#ifndef IMAGEPROC_TASKSTATUS_H_
#define IMAGEPROC_TASKSTATUS_H_

namespace imageproc {

// Cancellation interface polled by the page stages between their steps.
// This one never stops; a subclass that wants to cancel makes checkStop()
// throw, which ends the stage with that exception.
class TaskStatus {
 public:
  TaskStatus() = default;
  TaskStatus(const TaskStatus&) = default;
  TaskStatus& operator=(const TaskStatus&) = default;
  virtual ~TaskStatus();

  virtual void requestStop();
  virtual bool stopRequested() const;
  virtual void checkStop() const;
};

}  // namespace imageproc

#endif
