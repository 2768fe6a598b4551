#pragma once
// What an interrupted capture or recording leaves in a save folder: the hidden
// files our writers fill before they rename them, ".<name>.XXXXXX" (a picture
// or PDF), ".<name>.video<ext>" / ".<name>.join<ext>" (a screen recording)
// and ".<name>.view.avi" (a view recording). At the next start a complete one
// (a picture that decodes whole, a grabbed video that plays to its end)
// becomes <name> when that name is free; the rest (a view recording cut short
// has no index) is removed. Files younger than `minimumAgeSecs` may still be
// written by another program of the suite and are left alone.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace presenter {

struct LeftoverCount {
    int recovered = 0;
    int removed = 0;
};

// The leftovers in `folder` and in each folder directly inside it.
LeftoverCount cleanCaptureLeftovers(const QString &folder, int minimumAgeSecs = 60,
                                    const QDateTime &now = QDateTime::currentDateTime());

// What an interrupted run leaves in a program's private work folder: the
// files named by `patterns` (wildcards, such as "tmp*.tif") and the hidden
// files our writers fill before they rename them. Nothing there is kept: all
// are removed, except files younger than `minimumAgeSecs` (another program
// of the suite may be using the folder). Returns how many were removed.
int cleanWorkLeftovers(const QString &folder, const QStringList &patterns, int minimumAgeSecs = 60,
                       const QDateTime &now = QDateTime::currentDateTime());

}  // namespace presenter
