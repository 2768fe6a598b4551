#pragma once
// Names of the view recorder's files: <folder>/record<hhmmss> with the
// configured extension, written as a hidden file beside it until complete.

#include <QString>
#include <QTime>

namespace recording {

// Extension picked by the settings value: 0 ".avi", 1 ".wmv", 2 ".asf",
// 3 ".mp4", anything else ".avi".
QString recordExtension(int extensionIndex);

// "record" + the time as "hhmmss".
QString recordStem(const QTime& time);

// <folder>/record<hhmmss>.avi, or with "_1", "_2" ... appended to the stem,
// the first whose ".avi" file and whose file with the final extension both do
// not exist yet: a recording never replaces an earlier one. Empty when no
// free name is found.
QString freeRecordPath(const QString& folder, const QTime& time, const QString& finalExtension);

// The hidden file a recording is written into until it is complete,
// beside its final name: <folder>/.<final name>.view.avi. What a killed
// recording leaves under this name has no index and is removed at the next
// start (see CaptureLeftovers.h).
QString recordingTempPath(const QString& finalPath);

// The path with its ".avi" suffix (any letter case) replaced by the extension;
// folder names are left alone. A path without that suffix is returned as is.
QString finalRecordPath(const QString& aviPath, const QString& extension);

}  // namespace recording
