/*
 * Picks how many threads OpenCV may use. A stored setting is resolved against the machine's cores
 * and, for the automatic choice, its current load, and the result is handed to OpenCV.
 */
#include "quiz/RecognizerThreads.h"

#include <platform/RegistryStore.h>

#include <opencv2/core.hpp>

#include <QFile>
#include <QString>

#include <algorithm>

namespace quiz {

const char kRecognizerThreadsKey[] = "Software\\Quizmark";
const char kRecognizerThreadsValue[] = "RecognizerThreads";

int idleCores(int cores, double load) {
  // The negated test also catches NaN, so an unknown load such as systemLoad's -1.0 yields all
  // cores.
  if (!(load >= 0.0)) return cores;
  // With 8 cores, a load of 2.5 leaves 5, and a load of 9 still leaves 1.
  return std::clamp(int(double(cores) - load), 1, cores);
}

double systemLoad() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return -1.0;
  bool ok = false;
  const double load = QString::fromLatin1(file.readLine()).section(QLatin1Char(' '), 0, 0).toDouble(&ok);
  return ok ? load : -1.0;
}

int recognizerThreadCount(int setting) {
  const int cores = std::max(1, cv::getNumberOfCPUs());
  if (setting <= kAutomaticThreads) return std::min(idleCores(cores, systemLoad()), kMostCardThreads);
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
  // Missing, non-numeric and negative values all fall back to automatic.
  return ok && n >= 0 ? n : kAutomaticThreads;
}

}  // namespace quiz
