#pragma once
// Types shared by the settings records of Pictor and the scanner.

#include <QRectF>
#include <QString>

// Interface language index of this process: 0 English, 1 Simplified Chinese,
// 2 Traditional Chinese. Set at start (and at a language restart) on the GUI thread.
extern int uiLanguage;

// A page rectangle as fractions of the camera frame.
struct PageRect {
    double l = 0;
    double t = 0;
    double w = 1;
    double h = 1;
    QRectF rect() const { return QRectF(l, t, w, h); }
    bool operator==(const PageRect &o) const { return l == o.l && t == o.t && w == o.w && h == o.h; }
};

// The after-capture switches that a worker thread reads. A worker takes a copy
// on the GUI thread when it is made, so later changes never race with it.
struct AfterCaptureSettings {
    bool rotate = false;            // Info16
    bool deskew = false;            // Info17
    bool removeFrame = false;       // Info18
    bool enabled = false;           // Info19
    int angle = 0;                  // Info20
    bool removeBackground = false;  // Info31
    bool operator==(const AfterCaptureSettings &o) const
    {
        return rotate == o.rotate && deskew == o.deskew && removeFrame == o.removeFrame && enabled == o.enabled
               && angle == o.angle && removeBackground == o.removeBackground;
    }
};

namespace settings {

// Key flags of a record's key list. A key missing from the file reads as 0,
// false or an empty text, except: KeepsDefault keys (where 0 would be a zero
// width, an invisible colour or a camera value never set) take their default,
// and MissingGivesFour gives 4 (the timed-capture count of older files).
enum KeyFlag { WrittenOnly = 1, KeepsDefault = 2, MissingGivesFour = 4 };

// Key "/Config/<name>".
QString configKey(const QString &name);

// Page rectangle key "ps<i>_<l|t|w|h>".
QString pageRectKey(int index, char part);
// "Cinfo<group>_<index + 1>".
QString cinfoKey(int group, int index);

// Defaults that the record leaves to the program: an example mail recipient,
// the web address of a fax service, and the save root below the user's home.
QString defaultMailAddress();
QString defaultFaxAddress();
QString defaultSaveRoot(const char *programFolder);

}  // namespace settings
