#pragma once
// A settings record with its file: the record's keys (Keys gives the fields,
// visitKeys, kFileName, kProgramFolder, SetOcrLangByUiLang and fixLoaded)
// made with their defaults, loaded from the file, and saved when the record
// is destroyed. Pictor's and the scanner's records are such records; the
// members are defined once, for both, in StoredRecord.cpp.

#include "presenter/SettingsTypes.h"

#include <QString>

namespace settings {

template <class Keys>
class StoredRecord : public Keys {
public:
    // Defaults, then loaded from the per-user file.
    StoredRecord() : StoredRecord(defaultFilePath()) {}
    // Defaults, then loaded from `filePath` (tests, other locations).
    explicit StoredRecord(const QString &filePath);
    // Saves.
    ~StoredRecord();
    StoredRecord(const StoredRecord &) = delete;
    StoredRecord &operator=(const StoredRecord &) = delete;

    void SetDefaults();
    // Reads the file; a missing file is first written with the defaults. A
    // missing key gives its default; then the record's own fixes (fixLoaded).
    void Load();
    // Writes every key (through a temporary file) and makes the file private.
    // False when the file could not be written.
    bool Save();
    // The after-capture switches, copied on the GUI thread for a worker.
    AfterCaptureSettings afterCaptureSnapshot() const;

    QString filePath() const { return path_; }
    static QString defaultFilePath();

private:
    QString path_;
};

}  // namespace settings
