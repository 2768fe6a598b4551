/*
 * Keeps a settings record in step with its file: the constructor sets defaults and loads, the
 * destructor saves. The key sets of both programs share this one template.
 */
#include "presenter/StoredRecord.h"

#include "presenter/AppConfig.h"
#include "presenter/ScannerAppConfig.h"

#include "RecordIo.h"

#include "platform/UserFolders.h"

namespace settings {

template <class Keys>
StoredRecord<Keys>::StoredRecord(const QString &filePath) : path_(filePath)
{
    // Defaults come first because Load() may find no file to read, and because the drawing values
    // are not in the file.
    SetDefaults();
    Load();
}

template <class Keys>
StoredRecord<Keys>::~StoredRecord()
{
    Save();
}

template <class Keys>
QString StoredRecord<Keys>::defaultFilePath()
{
    return platform::configFile(QString::fromLatin1(Keys::kFileName));
}

template <class Keys>
void StoredRecord<Keys>::SetDefaults()
{
    DefaultsVisitor v;
    this->visitKeys(v);
    this->SetOcrLangByUiLang();
    setDrawingDefaults(*this);
}

template <class Keys>
void StoredRecord<Keys>::Load()
{
    if (!readRecord(*this, path_))
        return;
    applyLoadFixes(*this, Keys::kProgramFolder);
    this->fixLoaded();
}

template <class Keys>
bool StoredRecord<Keys>::Save()
{
    return saveRecord(*this, path_);
}

template <class Keys>
AfterCaptureSettings StoredRecord<Keys>::afterCaptureSnapshot() const
{
    return afterCaptureOf(*this);
}

// The template bodies are in this file, so a new key set needs its own line here to link.
template class StoredRecord<PictorKeys>;
template class StoredRecord<scanner::ScannerKeys>;

}  // namespace settings
