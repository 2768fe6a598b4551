#pragma once
// Generated cards for the recognizer's tests.

#include "cardgen/CardGenerator.h"

#include <quiz/AnswerCardReader.h>
#include <quiz/CardReading.h>

#include <QImage>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace cardtest {

// A clean card: upright unless turned, fixed answers cycling through the cases
// (one letter, two letters, none).
inline cardgen::GeneratedCard cleanCard(int rows, const std::string& id, int quarterTurns = 0,
                                        double tilt = 0.0) {
  cardgen::GeneratedCard card;
  card.content.rows = rows;
  card.content.studentId = id;
  card.content.seed = uint32_t(rows * 31 + quarterTurns);
  const char* cycle[] = {"A", "B", "C", "D", "AC", "", "BD", "D"};
  for (int q = 0; q < cardgen::CardGeometry(rows).questions(); ++q) card.content.answers.push_back(cycle[q % 8]);
  card.shot.quarterTurns = quarterTurns;
  card.shot.tilt = tilt;
  card.shot.fill = 0.85;
  card.shot.jpegQuality = 90;
  return card;
}

inline QImage frameOf(const cardgen::GeneratedCard& card) {
  return cardgen::toQImage(cardgen::photographCardGrey(card.content, card.shot));
}

// Marks read for the card's questions, in the truth's form.
inline std::vector<std::string> answersOf(const quiz::CardReading& r) {
  std::vector<std::string> out;
  for (int i = 0; i < r.cardQuestions; ++i) out.push_back(r.questions[size_t(i)].answer.toStdString());
  return out;
}

// Reads the frame in a child process held to `megabytes` of address space
// (no limit under the address sanitizer, which reserves more); the failure
// and its detail come back, ImageError with "child ended" when the child did
// not finish.
inline quiz::CardReading readWithin(int megabytes, const QImage& frame) {
  quiz::CardReading r;
  r.failure = quiz::CardFailure::ImageError;
  r.detail = QStringLiteral("child ended");
  int fds[2];
  if (::pipe(fds) != 0) return r;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit limit{rlim_t(megabytes) << 20, rlim_t(megabytes) << 20};
    ::setrlimit(RLIMIT_AS, &limit);
#else
    (void)megabytes;
#endif
    const quiz::CardReading got = quiz::readAnswerCard(frame);
    const std::string out = std::to_string(int(got.failure)) + "\n" + got.detail.toStdString();
    const ssize_t written = ::write(fds[1], out.data(), out.size());
    ::_exit(written == ssize_t(out.size()) ? 0 : 1);
  }
  ::close(fds[1]);
  if (child < 0) {
    ::close(fds[0]);
    return r;
  }
  // The parent's worker threads are not in the child: work handed to them
  // never ends, so the child gets a minute.
  int status = 0;
  pid_t ended = 0;
  for (int waited = 0; ended == 0 && waited < 60000; waited += 20) {
    ended = ::waitpid(child, &status, WNOHANG);
    if (ended == 0) ::usleep(20000);
  }
  if (ended == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  std::string in;
  char buf[512];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) in.append(buf, size_t(n));
  ::close(fds[0]);
  if (ended != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return r;
  const size_t line = in.find('\n');
  if (line == std::string::npos) return r;
  r.failure = quiz::CardFailure(std::stoi(in.substr(0, line)));
  r.detail = QString::fromStdString(in.substr(line + 1));
  return r;
}

}  // namespace cardtest
