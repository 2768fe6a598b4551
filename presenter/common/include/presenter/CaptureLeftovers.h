#pragma once
// What an interrupted capture or recording leaves in a save folder: the hidden
// files our writers fill before they rename them, ".<name>.XXXXXX" (a picture
// or PDF) and ".<name>.video<ext>" / ".<name>.join<ext>" (a screen recording).
// At the next start a complete one becomes <name> when that name is free; the
// rest is removed. Files younger than `minimumAgeSecs` may still be written
// by another program of the suite and are left alone.

#include <QDateTime>
#include <QString>

namespace presenter {

struct LeftoverCount {
    int recovered = 0;
    int removed = 0;
};

// The leftovers in `folder` and in each folder directly inside it.
LeftoverCount cleanCaptureLeftovers(const QString &folder, int minimumAgeSecs = 60,
                                    const QDateTime &now = QDateTime::currentDateTime());

}  // namespace presenter
