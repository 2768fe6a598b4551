#pragma once
// What the folder dock needs of the main window that owns it. Pictor's window
// answers with its working folder, the scanner's with its current folder.

#include <QString>

class FolderDockHost {
public:
    virtual ~FolderDockHost();
    // The folder whose pictures the image list shows.
    virtual QString workFolder() const = 0;
    virtual void setWorkFolder(const QString &folder) = 0;
    // The docked image list reloads its folder and selects its first picture.
    virtual void reloadImageList() = 0;
};
