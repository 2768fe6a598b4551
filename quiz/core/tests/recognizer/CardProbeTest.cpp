// card-probe on generated pictures: one JSON line per picture.
#include "CardTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/wait.h>

namespace {

struct ProbeRun {
  int exitCode = -1;
  std::vector<QJsonObject> lines;
  QString errors;
};

// Runs card-probe through the shell with arguments given as bytes (names that
// are not valid UTF-8 included) in a UTF-8 locale, held to `megabytes` of
// address space when not zero.
ProbeRun probeBytes(const std::vector<QByteArray>& arguments, int megabytes = 0);

ProbeRun probe(const QStringList& arguments) {
  QProcess p;
  p.start(QStringLiteral(SUITE_BIN_DIR "/card-probe"), arguments);
  ProbeRun run;
  if (!p.waitForFinished(120000)) return run;
  run.exitCode = p.exitCode();
  run.errors = QString::fromUtf8(p.readAllStandardError());
  for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
    if (!line.trimmed().isEmpty()) run.lines.push_back(QJsonDocument::fromJson(line).object());
  return run;
}

QByteArray shellQuoted(const QByteArray& bytes) {
  QByteArray q = "'";
  for (char c : bytes) q += c == '\'' ? QByteArray("'\\''") : QByteArray(1, c);
  return q + "'";
}

ProbeRun probeBytes(const std::vector<QByteArray>& arguments, int megabytes) {
  QTemporaryDir out;
  QByteArray command = "LC_ALL=C.UTF-8; export LC_ALL; ";
  if (megabytes > 0) command += "ulimit -v " + QByteArray::number(megabytes * 1024) + "; ";
  command += shellQuoted(SUITE_BIN_DIR "/card-probe");
  for (const QByteArray& a : arguments) command += " " + shellQuoted(a);
  command += " 2>" + shellQuoted(QFile::encodeName(out.filePath("errors")));
  ProbeRun run;
  FILE* p = ::popen(command.constData(), "r");
  if (!p) return run;
  QByteArray output;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, int(n));
  const int status = ::pclose(p);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  QFile errors(out.filePath("errors"));
  if (errors.open(QIODevice::ReadOnly)) run.errors = QString::fromUtf8(errors.readAll());
  for (const QByteArray& line : output.split('\n'))
    if (!line.trimmed().isEmpty()) run.lines.push_back(QJsonDocument::fromJson(line).object());
  return run;
}

// CRC-32 of a PNG chunk's type and data.
quint32 pngCrc(const char* bytes, int n) {
  quint32 c = 0xFFFFFFFFu;
  for (int i = 0; i < n; ++i) {
    c ^= quint8(bytes[i]);
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// A PNG whose header claims width x height, with one short compressed row.
QByteArray pngClaiming(quint32 width, quint32 height) {
  QImage small(4, 4, QImage::Format_RGB32);
  small.fill(Qt::white);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  small.save(&buffer, "PNG");
  // IHDR starts at 8: length, "IHDR", width, height, ...; its CRC follows 13 bytes of data.
  const auto put32 = [&](int at, quint32 v) {
    for (int i = 0; i < 4; ++i) png[at + i] = char(v >> (24 - 8 * i));
  };
  put32(16, width);
  put32(20, height);
  put32(29, pngCrc(png.constData() + 12, 17));
  return png;
}

// A JPEG whose frame header claims width x height over the data of a small picture.
QByteArray jpegClaiming(quint16 width, quint16 height) {
  QImage small(16, 16, QImage::Format_RGB32);
  small.fill(Qt::gray);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  small.save(&buffer, "JPEG", 50);
  const int sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
  if (sof < 0) return QByteArray();
  // Marker, length (2), precision (1), height (2), width (2).
  jpeg[sof + 5] = char(height >> 8);
  jpeg[sof + 6] = char(height);
  jpeg[sof + 7] = char(width >> 8);
  jpeg[sof + 8] = char(width);
  return jpeg;
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

class CardProbe : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    card = cardtest::cleanCard(15, "002", 1, 5.0);
    ASSERT_TRUE(cardtest::frameOf(card).save(dir.filePath("card.jpg"), "JPEG", 92));
    QFile bad(dir.filePath("bad.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    QImage black(2592, 1944, QImage::Format_RGB32);
    black.fill(Qt::black);
    ASSERT_TRUE(black.save(dir.filePath("black.png")));
  }
  QTemporaryDir dir;
  cardgen::GeneratedCard card;
};

TEST_F(CardProbe, PrintsTheReadingOrTheFailurePerPicture) {
  const ProbeRun run = probe({"--rows", "20", dir.filePath("card.jpg"), dir.filePath("black.png"), dir.filePath("bad.jpg")});
  EXPECT_EQ(run.exitCode, 1);  // not every picture was read
  ASSERT_EQ(run.lines.size(), 3u) << run.errors.toStdString();
  const QJsonObject& read = run.lines[0];
  EXPECT_TRUE(read.value("read").toBool());
  EXPECT_EQ(read.value("studentId").toString(), "002");
  EXPECT_EQ(read.value("rows").toInt(), 15);
  EXPECT_EQ(read.value("rotation").toInt(), -90);
  EXPECT_FALSE(read.value("rowsMatch").toBool());
  const QJsonArray answers = read.value("answers").toArray();
  ASSERT_EQ(answers.size(), 20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(answers[i].toString().toStdString(), card.content.answers[size_t(i)]);
  EXPECT_FALSE(run.lines[1].value("read").toBool());
  EXPECT_EQ(run.lines[1].value("code").toString(), "error5");
  EXPECT_EQ(run.lines[2].value("failure").toString(), "cannot load picture");
  EXPECT_FALSE(run.lines[2].value("detail").toString().isEmpty());
}

TEST_F(CardProbe, ScoresAgainstAnAnswerKeyAndNamesTheStudent) {
  // Key: the card's own marks for questions 1..10, then two that differ.
  std::vector<std::string> key(card.content.answers.begin(), card.content.answers.begin() + 10);
  key.push_back(card.content.answers[10] == "A" ? "B" : "A");
  key.push_back(card.content.answers[11]);
  QString why;
  ASSERT_TRUE(cardgen::writeSampleAnswers(dir.filePath("answers.xls"), key, &why));
  ASSERT_TRUE(cardgen::writeSampleStudents(dir.filePath("students.xls"), 5, &why));
  const ProbeRun run = probe({"--answers", dir.filePath("answers.xls"), "--students", dir.filePath("students.xls"),
                         dir.filePath("card.jpg")});
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  ASSERT_EQ(run.lines.size(), 1u);
  const QJsonObject score = run.lines[0].value("score").toObject();
  EXPECT_EQ(score.value("questionCount").toInt(), 12);
  EXPECT_EQ(score.value("rightCount").toInt(), 11);
  EXPECT_EQ(score.value("totalValue").toInt(), 11);
  EXPECT_EQ(score.value("studentName").toString(), "Student 2");
  EXPECT_FALSE(score.value("right").toArray()[10].toBool());
}

TEST_F(CardProbe, RefusesBadArgumentsAndKeys) {
  const struct {
    QStringList arguments;
    const char* error;
  } cases[] = {
      {{"--rows", "17", "x.jpg"}, "--rows"},
      {{}, "no pictures"},
      {{"--answers", "/nonexistent/answers.xls", "x.jpg"}, "Load failed! Please confirm format of the answers sheet !"},
      {{"--answers", "/nonexistent/answers.xls", "x.jpg"}, "No such file or directory"},
      {{"--students", "s.xls", "x.jpg"}, "--students needs --answers"},
      {{"--threads", "-1", "x.jpg"}, "--threads"},
      {{"--threads", "many", "x.jpg"}, "--threads"},
      {{"--bogus", "x.jpg"}, "Unknown option 'bogus'"},
      {{"--rows"}, "Missing value after '--rows'"},
  };
  for (const auto& c : cases) {
    const ProbeRun run = probe(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.error;
    EXPECT_TRUE(run.lines.empty());
    EXPECT_TRUE(run.errors.contains(c.error)) << run.errors.toStdString();
  }
}

TEST_F(CardProbe, ThreadsOptionSetsOpenCvsThreadsAndKeepsTheReading) {
  const ProbeRun one = probe({"--threads", "1", "--timing", dir.filePath("card.jpg")});
  const ProbeRun two = probe({"--threads", "2", "--timing", dir.filePath("card.jpg")});
  ASSERT_EQ(one.exitCode, 0) << one.errors.toStdString();
  ASSERT_EQ(two.exitCode, 0) << two.errors.toStdString();
  ASSERT_EQ(one.lines.size(), 1u);
  ASSERT_EQ(two.lines.size(), 1u);
  EXPECT_EQ(one.lines[0].value("threads").toInt(), 1);
  // Two threads, unless this process may run on one core only.
  EXPECT_GE(two.lines[0].value("threads").toInt(), 1);
  EXPECT_LE(two.lines[0].value("threads").toInt(), 2);
  for (const char* key : {"studentId", "answers", "rows", "rotation"})
    EXPECT_EQ(one.lines[0].value(key), two.lines[0].value(key)) << key;
}

// Pictures whose header claims far more than a camera frame are refused from
// the header, and a narrow one from its size: card-probe stays within 300 MB
// of address space (not measurable under the address sanitizer, which
// reserves terabytes; the refusals are checked there all the same).
TEST_F(CardProbe, RefusesPictureBombsWithinLimitedMemory) {
#if defined(__SANITIZE_ADDRESS__)
  const int megabytes = 0;
#else
  const int megabytes = 300;
#endif
  const QByteArray png = pngClaiming(60000, 60000);
  const QByteArray jpeg = jpegClaiming(60000, 60000);
  ASSERT_LT(png.size(), 2048);
  ASSERT_LT(jpeg.size(), 2048);
  ASSERT_GT(jpeg.size(), 0);
  ASSERT_TRUE(writeBytes(dir.filePath("bomb.png"), png));
  ASSERT_TRUE(writeBytes(dir.filePath("bomb.jpg"), jpeg));
  QImage narrow(1, 5000, QImage::Format_Grayscale8);
  narrow.fill(Qt::white);
  ASSERT_TRUE(narrow.save(dir.filePath("narrow.png")));
  const ProbeRun run = probeBytes({QFile::encodeName(dir.filePath("bomb.png")), QFile::encodeName(dir.filePath("bomb.jpg")),
                                   QFile::encodeName(dir.filePath("narrow.png")), QFile::encodeName(dir.filePath("card.jpg"))},
                                  megabytes);
  EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
  ASSERT_EQ(run.lines.size(), 4u) << run.errors.toStdString();
  for (int i : {0, 1}) {
    EXPECT_EQ(run.lines[size_t(i)].value("failure").toString(), "cannot load picture");
    EXPECT_TRUE(run.lines[size_t(i)].value("detail").toString().contains("60000x60000"))
        << run.lines[size_t(i)].value("detail").toString().toStdString();
  }
  EXPECT_EQ(run.lines[2].value("code").toString(), "error4");
  EXPECT_TRUE(run.lines[3].value("read").toBool()) << run.errors.toStdString();
}

// A picture and an answer key whose names are not valid UTF-8 are read by
// their bytes.
TEST_F(CardProbe, ReadsFilesWhoseNamesAreNotUtf8) {
  const QByteArray folder = QFile::encodeName(dir.path());
  const QByteArray picture = folder + "/card-\xff\xfe.jpg";
  const QByteArray key = folder + "/key-\xe9.xls";
  std::vector<std::string> answers(card.content.answers.begin(), card.content.answers.begin() + 12);
  QString why;
  ASSERT_TRUE(cardgen::writeSampleAnswers(dir.filePath("key.xls"), answers, &why)) << why.toStdString();
  ASSERT_EQ(::rename(QFile::encodeName(dir.filePath("card.jpg")).constData(), picture.constData()), 0);
  ASSERT_EQ(::rename(QFile::encodeName(dir.filePath("key.xls")).constData(), key.constData()), 0);
  const ProbeRun run = probeBytes({"--answers", key, picture});
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  ASSERT_EQ(run.lines.size(), 1u) << run.errors.toStdString();
  EXPECT_TRUE(run.lines[0].value("read").toBool()) << run.lines[0].value("detail").toString().toStdString();
  EXPECT_EQ(run.lines[0].value("score").toObject().value("right").toArray().size(), 12);
}
