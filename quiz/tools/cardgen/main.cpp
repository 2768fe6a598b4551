// card-generator: the printable blank answer cards and sample students.xls /
// answers.xls, and on request generated card pictures with a truth file.
//
//   card-generator --out DIR                      blank cards and sample lists
//   card-generator --out DIR --print              also the blank cards as A4 PDFs
//   card-generator --out DIR --cards N [--seed S] [--hard] [--rows R]
//                                                 also N card pictures and truth.jsonl

#include "cardgen/CardGenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QJsonDocument>
#include <QSaveFile>

#include <opencv2/imgcodecs.hpp>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Written complete or not at all.
bool writeFile(const QString& path, const QByteArray& bytes) {
  // The chain reaches commit() only after open and a full-length write succeed. Leaving without it
  // drops the temporary data, so an earlier file at this path stays as it was.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
    std::fprintf(stderr, "card-generator: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

// Encodes in memory first, so a picture that fails to encode never touches the disk. `ext` picks
// the format, and a `jpegQuality` of 0 leaves the encoder its defaults.
bool writePicture(const QString& path, const cv::Mat& picture, const char* ext, int jpegQuality) {
  std::vector<uchar> bytes;
  std::vector<int> params;
  if (jpegQuality > 0) params = {cv::IMWRITE_JPEG_QUALITY, jpegQuality};
  if (!cv::imencode(ext, picture, bytes, params)) return false;
  return writeFile(path, QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())));
}

}  // namespace

int main(int argc, char** argv) {
  // The PDFs are painted: that needs the GUI side of Qt, on no display.
  bool print = false;
  // The arguments are scanned by hand because the parser needs an application object, and which
  // kind to build depends on this option.
  for (int i = 1; i < argc; ++i) print |= std::strcmp(argv[i], "--print") == 0;
  // Must come before the application is constructed, since the platform plugin is chosen there. A
  // value the user has set is kept.
  if (print && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::unique_ptr<QCoreApplication> application =
      print ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
  QCoreApplication& app = *application;
  QCommandLineParser parser;
  parser.setApplicationDescription("Blank answer cards, sample lists and generated card pictures.");
  parser.addHelpOption();
  const QCommandLineOption outOption("out", "Output folder.", "dir", ".");
  const QCommandLineOption cardsOption("cards", "Generated card pictures to write.", "n", "0");
  const QCommandLineOption seedOption("seed", "First seed.", "s", "1");
  const QCommandLineOption rowsOption("rows", "Rows of the generated cards (0: all).", "r", "0");
  const QCommandLineOption hardOption("hard", "Harder conditions (tilt, blur, noise, lighting).");
  const QCommandLineOption printOption("print", "Also the blank cards as A4 PDFs ready to print.");
  parser.addOptions({outOption, cardsOption, seedOption, rowsOption, hardOption, printOption});
  parser.process(app);

  const QDir out(parser.value(outOption));
  if (!QDir().mkpath(out.path())) {
    std::fprintf(stderr, "card-generator: cannot create %s\n", qPrintable(out.path()));
    return 1;
  }
  bool ok = true;
  // Row counts 15, 20, 25, 30 and 35 give 20, 40, 60, 80 and 100 questions. A failed file clears
  // `ok` but the remaining ones are still written.
  for (int rows = 15; rows <= 35; rows += 5) {
    cardgen::CardContent blank;
    blank.rows = rows;
    // Three spaces leave the student-number columns unmarked; the default "000" would mark a zero
    // in each.
    blank.studentId = "   ";
    ok &= writePicture(out.filePath(QStringLiteral("answercard%1.png").arg(rows)),
                       cardgen::renderCard(blank, 2.5), ".png", 0);
    if (parser.isSet(printOption)) {
      QString why;
      // The PNG is named by rows and the PDF by questions: 25 rows give answercard25.png and
      // answercard-60-questions.pdf.
      const QString pdf = out.filePath(
          QStringLiteral("answercard-%1-questions.pdf").arg(cardgen::CardGeometry(rows).questions()));
      if (!cardgen::writeBlankCardPdf(pdf, rows, &why)) {
        std::fprintf(stderr, "card-generator: %s\n", qPrintable(why));
        ok = false;
      }
    }
  }
  const int sampleQuestions = cardgen::CardGeometry(25).questions();
  std::vector<std::string> key;
  // The key cycles D, C, B, A: q = 0 gives 3 % 4 = 3 (D), q = 1 gives 10 % 4 = 2 (C).
  for (int q = 0; q < sampleQuestions; ++q) key.push_back(std::string(1, char('A' + (q * 7 + 3) % 4)));
  QString error;
  // If the students list fails, the answers list is not attempted, so `error` holds the reason of
  // the first failure.
  if (!cardgen::writeSampleStudents(out.filePath("students.xls"), 40, &error) ||
      !cardgen::writeSampleAnswers(out.filePath("answers.xls"), key, &error)) {
    std::fprintf(stderr, "card-generator: %s\n", qPrintable(error));
    ok = false;
  }

  const int cards = parser.value(cardsOption).toInt();
  const uint32_t seed = parser.value(seedOption).toUInt();
  const int fixedRows = parser.value(rowsOption).toInt();
  if (fixedRows != 0 && (fixedRows < 15 || fixedRows > 35 || fixedRows % 5 != 0)) {
    std::fprintf(stderr, "card-generator: rows must be 15, 20, 25, 30 or 35\n");
    return 2;
  }
  QByteArray truth;
  for (int i = 0; i < cards; ++i) {
    // Rows change with each card and the quarter turn after every five, so 20 cards in a row cover
    // each pairing of the five sizes and four turns. Card i = 7 gets 25 rows and turn 1. Both
    // follow i, not the seed: starting a new run at a later seed gives that card other rows or
    // another turn.
    const int rows = fixedRows ? fixedRows : 15 + 5 * (i % 5);
    const cardgen::GeneratedCard card =
        cardgen::randomCard(seed + uint32_t(i), rows, (i / 5) % 4, parser.isSet(hardOption));
    const QString name = QStringLiteral("card-%1.jpg").arg(seed + uint32_t(i));
    cv::Mat frame = cardgen::photographCard(card.content, card.shot);
    // This 95 only stores the finished frame; the shot's own JPEG round trip has already happened
    // inside photographCard. A picture that cannot be written is skipped before its truth record
    // is added, so each record names a file that was written.
    if (!writePicture(out.filePath(name), frame, ".jpg", 95)) {
      ok = false;
      continue;
    }
    QJsonObject t = cardgen::truthOf(card);
    t.insert("file", name);
    truth += QJsonDocument(t).toJson(QJsonDocument::Compact) + '\n';
  }
  // Written once after the loop, also when some cards failed. Without --cards an existing truth
  // file is left alone.
  if (cards > 0) ok &= writeFile(out.filePath("truth.jsonl"), truth);
  return ok ? 0 : 1;
}
