#include "quiz/RecognizerThreads.h"

#include <platform/RegistryStore.h>

#include <opencv2/core.hpp>

#include <algorithm>

namespace quiz {

const char kRecognizerThreadsKey[] = "Software\\Quizmark";
const char kRecognizerThreadsValue[] = "RecognizerThreads";

int recognizerThreadCount(int setting) {
  const int cores = std::max(1, cv::getNumberOfCPUs());
  if (setting <= kAutomaticThreads) return std::min(cores, kMostCardThreads);
  return std::min(setting, cores);
}

int applyRecognizerThreads(int setting) {
  cv::setNumThreads(recognizerThreadCount(setting));
  return cv::getNumThreads();
}

int storedRecognizerThreads(const platform::RegistryStore& store) {
  bool ok = false;
  const int n = store.value(platform::Hive::CurrentUser, QString::fromLatin1(kRecognizerThreadsKey),
                            QString::fromLatin1(kRecognizerThreadsValue))
                    .toInt(&ok);
  return ok && n >= 0 ? n : kAutomaticThreads;
}

}  // namespace quiz
