// card-probe: reads answer-card pictures and prints one JSON line per picture
// with what the recognizer read (student number, marks per question) or why it
// could not, and with an answer key the card's score. For diagnosing a card
// or a camera.
//
//   card-probe [--rows N] [--answers answers.xls [--students students.xls]] [--timing]
//              [--threads N] picture...

#include "CardProbeReport.h"

#include <quiz/AnswerCardRecognizer.h>
#include <quiz/AnswersList.h>
#include <quiz/ListLoaders.h>
#include <quiz/RecognizerThreads.h>
#include <quiz/StudentsList.h>

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>

#include <platform/RegistryStore.h>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription("Reads answer-card pictures; one JSON line per picture.");
  parser.addHelpOption();
  const QCommandLineOption rowsOption("rows", "Rows the cards should have (15, 20, 25, 30 or 35).", "n", "0");
  parser.addOption(rowsOption);
  const QCommandLineOption timingOption("timing", "Add the time of each step.");
  parser.addOption(timingOption);
  const QCommandLineOption threadsOption(
      "threads", "Threads OpenCV may use (1: one core; 0: chosen; default: the stored setting).", "n");
  parser.addOption(threadsOption);
  const QCommandLineOption answersOption("answers", "Answer key workbook: adds each card's score.", "file");
  const QCommandLineOption studentsOption("students", "Students list workbook: adds the student's name.", "file");
  parser.addOption(answersOption);
  parser.addOption(studentsOption);
  parser.addPositionalArgument("pictures", "Card pictures.", "picture...");
  parser.process(app);

  bool rowsOk = false;
  const int rows = parser.value(rowsOption).toInt(&rowsOk);
  // The flag tells text that is not a number from a plain 0. Zero, the default, means no
  // expectation, and cardReport then adds no rowsMatch.
  if (!rowsOk || (rows != 0 && (rows < 15 || rows > 35 || rows % 5 != 0))) {
    std::fprintf(stderr, "card-probe: --rows must be 15, 20, 25, 30 or 35\n");
    return 2;
  }
  int threads = quiz::kAutomaticThreads;
  // The stored setting is consulted only when the option is absent; an explicit 0 is passed on as
  // given.
  if (parser.isSet(threadsOption)) {
    bool threadsOk = false;
    threads = parser.value(threadsOption).toInt(&threadsOk);
    if (!threadsOk || threads < 0 || threads > 1024) {
      std::fprintf(stderr, "card-probe: --threads must be a count from 0 to 1024\n");
      return 2;
    }
  } else {
    threads = quiz::storedRecognizerThreads(platform::RegistryStore());
  }
  // Applied before the first picture is recognized. The returned count, not the requested one, is
  // what --timing reports.
  const int threadCount = quiz::applyRecognizerThreads(threads);
  const QStringList files = parser.positionalArguments();
  if (files.isEmpty()) {
    std::fprintf(stderr, "card-probe: no pictures given\n");
    return 2;
  }
  AnswersList answers;
  StudentsList students;
  const bool scored = parser.isSet(answersOption);
  const bool named = parser.isSet(studentsOption);
  // The student's name is printed only inside the score, and there is no score without an answer
  // key.
  if (named && !scored) {
    std::fprintf(stderr, "card-probe: --students needs --answers\n");
    return 2;
  }
  if (scored) {
    const ListLoadMessage m = loadAnswersList(answers, parser.value(answersOption));
    // Success is judged by the list's own flag; the returned message only supplies the text to
    // print.
    if (!answers.loaded) {
      std::fprintf(stderr, "card-probe: %s: %s\n", qPrintable(m.title), qPrintable(m.text));
      return 2;
    }
  }
  if (named) {
    const ListLoadMessage m = loadStudentsList(students, parser.value(studentsOption));
    if (!students.loaded) {
      std::fprintf(stderr, "card-probe: %s: %s\n", qPrintable(m.title), qPrintable(m.text));
      return 2;
    }
  }
  int unread = 0;
  for (const QString& file : files) {
    QImage picture;
    QJsonObject line;
    if (!picture.load(file)) {
      // Uses the same keys as a failed cardReport, so whoever parses the output handles both
      // alike; the code is empty because no recognition took place.
      line = QJsonObject{{"file", file}, {"read", false}, {"failure", "cannot load picture"}, {"code", ""}};
    } else {
      // Both lists are passed even when their options were not given; they are then still as
      // constructed, and no score is added.
      const quiz::AnswerCardRecognizer reading(picture, answers, students, true);
      line = cardReport(file, reading, rows);
      // A score needs both a key and a successful reading, so a failed card's line has no score
      // even with --answers.
      if (scored && reading.success) line.insert("score", scoreReport(reading, named));
      if (parser.isSet(timingOption)) {
        line.insert("timing", reading.timing.mid(2));
        line.insert("status", reading.statusLine);
        line.insert("threads", threadCount);
      }
    }
    // Counted from the finished line, so pictures that did not load and cards that were not
    // recognized are both included.
    if (!line.value("read").toBool()) ++unread;
    std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
    // Output to a pipe is normally block-buffered; flushing lets a program reading it see each
    // result as soon as its picture is done.
    std::fflush(stdout);
  }
  // 0 means every picture was read and 1 that at least one was not; 2 is returned above for bad
  // options or lists that did not load.
  return unread == 0 ? 0 : 1;
}
