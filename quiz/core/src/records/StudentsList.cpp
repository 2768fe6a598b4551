/*
 * Looks up students by number or name in fixed arrays, of which only the first count entries are
 * in use.
 */
#include "quiz/StudentsList.h"

#include <algorithm>

const char kUnknownStudentName[] = "Unknow Name";

void StudentsList::clear()
{
    for (QString &n : numbers)
        n.clear();
    for (QString &n : names)
        n.clear();
    count = 0;
    loaded = false;
}

namespace {
int loadedCount(const StudentsList &list)
{
    // The count is clamped so that a bad value can't carry the searches past the arrays.
    return std::clamp<int>(list.count, 0, StudentsList::kMaxStudents);
}
}  // namespace

QString StudentsList::nameOf(const QString &number) const
{
    const int n = loadedCount(*this);
    for (int i = 0; i < n; ++i)
        if (numbers[i] == number)
            return names[i];
    // An unlisted number gets this placeholder, so callers need contains() to tell it apart.
    return QString::fromLatin1(kUnknownStudentName);
}

bool StudentsList::contains(const QString &number) const
{
    const int n = loadedCount(*this);
    return std::find(numbers.begin(), numbers.begin() + n, number) != numbers.begin() + n;
}

int StudentsList::nameCount(const QString &name) const
{
    const int n = loadedCount(*this);
    return int(std::count(names.begin(), names.begin() + n, name));
}
