#pragma once
// The students of a test: three-digit student number and name of each.

#include <QString>

#include <array>
#include <cstdint>

// The name given for a student number that the list does not hold.
extern const char kUnknownStudentName[];

class StudentsList {
public:
    static constexpr int kMaxStudents = 500;

    StudentsList() = default;

    // Back to the empty list (the path stays).
    void clear();

    // The name of the first of the loaded entries whose number equals the
    // text exactly; kUnknownStudentName when none does.
    QString nameOf(const QString &number) const;
    // True when a loaded entry holds the number.
    bool contains(const QString &number) const;
    // How many loaded entries carry this exact name.
    int nameCount(const QString &name) const;

    // Index = data row - 1.
    std::array<QString, kMaxStudents> numbers;
    std::array<QString, kMaxStudents> names;
    int32_t count = 0;
    bool loaded = false;
    // The path of the last load.
    QString path;
};
