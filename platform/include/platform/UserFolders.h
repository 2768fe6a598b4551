#pragma once
// Per-user folders of the suite and the program folder.
//
// Settings and kept files live in the user's config and data folders, scratch
// files in a private work-temp folder; never in the shared /tmp. Folders are
// created with mode 0700; makePrivate() closes a file to everyone but its
// owner (0600, or 0400 for a file the owner made read-only).

#include <QString>

namespace platform {

// Sub-folder name used below each base folder.
extern const char kSuiteFolderName[];

// $XDG_CONFIG_HOME (or ~/.config) + "/doccam-suite"; created 0700. Empty on failure.
QString configDir();
// $XDG_DATA_HOME (or ~/.local/share) + "/doccam-suite"; created 0700. Empty on failure.
QString dataDir();
// A private folder for scratch files: $XDG_RUNTIME_DIR/doccam-suite when that base
// exists and belongs to this user, else $XDG_CACHE_HOME (or ~/.cache)/doccam-suite/tmp.
// Created 0700. Empty on failure.
QString workTempDir();

// Absolute path of a plain file name inside the folder; empty when the name is
// empty, ".", ".." or holds a '/' or a NUL, or when the folder cannot be made.
QString configFile(const QString &name);
QString dataFile(const QString &name);
QString workTempFile(const QString &name);

// Sets an existing file to mode 0600, or to 0400 when its owner may not
// write it (a read-only file stays read-only); false when it cannot.
bool makePrivate(const QString &path);
// Creates the folder and its missing parents, each new one 0700; an existing
// leaf folder owned by this user is set to 0700. False when that fails.
bool makePrivateDir(const QString &path);

// Default root for a program's saved pictures and recordings: the user's home
// folder + "/" + programName (not created here). Empty without a home folder
// or for a name that is not a plain file name.
QString defaultSaveRoot(const QString &programName);

// Folder of the running program (QCoreApplication::applicationDirPath, or the
// folder of /proc/self/exe before the application exists), unless overridden.
QString programDir();
// Tests point the program folder elsewhere; an empty path removes the override.
void setProgramDirOverride(const QString &path);

// File names under which the programs start each other.
extern const char kPictorExe[];   // "Pictor.exe"
extern const char kScannerExe[];  // "scrvhost.dll"
extern const char kQuizExe[];     // "qzmkhost.dll"

// Absolute path of a sibling program in the program folder (it need not exist).
QString siblingProgram(const QString &fileName);

}  // namespace platform
