#pragma once
// The answer key of a test: right answer and value of each question.

#include <QString>

#include <array>
#include <cstdint>

class AnswersList {
public:
    static constexpr int kMaxQuestions = 200;

    AnswersList() = default;

    // Back to the empty key (the path stays).
    void clear();

    // Index = question number - 1.
    std::array<QString, kMaxQuestions> answers;
    std::array<int32_t, kMaxQuestions> values{};
    int32_t count = 0;
    bool loaded = false;
    // The path of the last load.
    QString path;
};

// The key text as the card reads answers: upper case, letters in A..D order,
// each once, separators (blanks , ; / | -) dropped; so "c, a" becomes "AC".
// A text holding anything else keeps it (upper-cased, without separators)
// and so never matches a card.
QString normalizedAnswerKey(const QString &text);
