#pragma once
// Threads OpenCV may use while answer cards are read. Only cv::setNumThreads
// limits them: Debian's OpenCV runs on TBB, which ignores OPENCV_FOR_THREADS_NUM
// and OMP_NUM_THREADS. The setting is process-wide, as OpenCV's is.

namespace platform {
class RegistryStore;
}

namespace quiz {

// Setting 0 lets the recognizer choose; 1 keeps it on one core; n allows n threads.
constexpr int kAutomaticThreads = 0;
// Most threads a card is shared out over: beyond this the rows handed to each
// thread are too few to pay for the hand-over.
constexpr int kMostCardThreads = 4;

// HKEY_CURRENT_USER "Software\Quizmark" value "RecognizerThreads" (a count;
// 0 or absent: automatic).
extern const char kRecognizerThreadsKey[];
extern const char kRecognizerThreadsValue[];

// The thread count a setting stands for here: automatic takes the idle cores
// of those this process may run on (threads only help a card when they get a
// core of their own: on a busy machine they make it slower), at least one and
// at most kMostCardThreads; n is capped to the same cores; anything below 0
// counts as automatic.
int recognizerThreadCount(int setting);

// Cores left idle by the machine's load (the one-minute average of runnable
// tasks): cores - load, at least one; all of them for an unknown (negative) load.
int idleCores(int cores, double load);

// Applies the setting to OpenCV; returns the thread count now in force.
int applyRecognizerThreads(int setting);

// The stored setting; automatic when absent or not a whole number.
int storedRecognizerThreads(const platform::RegistryStore& store);

}  // namespace quiz
