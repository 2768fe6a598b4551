/*
 * Checks how text from outside becomes a file name: the first line is read in the encoding its
 * byte order mark announces, and characters unfit for a name are removed.
 */
#include "presenter/OcrTextName.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>

#include <gtest/gtest.h>

using namespace presenter;

TEST(OcrTextName, OutsideTextBecomesASafeStem)
{
    struct Case { QString in; QString out; };
    // Separators are dropped, not replaced, and leading dots and dashes go too. A tab turns into a
    // space while other control characters vanish; nothing but dots or slashes leaves an empty
    // stem.
    const Case cases[] = {
        {"Invoice 2024", "Invoice 2024"},
        {"  Zhāng 张三 \n", "Zhāng 张三"},
        {"../../etc/passwd", "etcpasswd"},
        {"..", ""},
        {".", ""},
        {"/", ""},
        {"-rf now", "rf now"},
        {"a\\b:c*d?e\"f<g>h|i", "abcdefghi"},
        {QString("tab\there") + QChar(0x7) + "bell", "tab herebell"},
        {QString("x") + QChar(0x202E) + "y", "xy"},  // direction override
        {".hidden", "hidden"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cleanFileNameText(c.in), c.out) << c.in.toStdString();
    // 120 characters is the limit when the caller gives none.
    EXPECT_EQ(cleanFileNameText(QString(300, 'a')).size(), 120);
    EXPECT_EQ(cleanFileNameText("abcdef", 3), "abc");
}

TEST(OcrTextName, FirstLineDecodedByByteOrderMark)
{
    QTemporaryDir dir;
    const QString text = QString::fromUtf8("Zhāng 张三\nsecond line\n");
    struct Case { const char *codec; bool bom; };
    const Case cases[] = {{"UTF-8", false}, {"UTF-8", true}, {"UTF-16LE", true}, {"UTF-16BE", true},
                          {"UTF-32LE", true}};
    int i = 0;
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::number(i++));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QTextCodec *codec = QTextCodec::codecForName(c.codec);
        // The mark goes in as the character U+FEFF ahead of the text, so the codec encodes it in
        // the byte order of the case.
        QByteArray bytes = codec->fromUnicode((c.bom ? QString(QChar(0xFEFF)) : QString()) + text);
        f.write(bytes);
        f.close();
        // The mark must not show up in the line that is returned.
        EXPECT_EQ(readFirstTextLine(path), QString::fromUtf8("Zhāng 张三")) << c.codec;
    }
    EXPECT_EQ(readFirstTextLine(dir.filePath("missing")), QString());
}
