#pragma once
// The keys that Pictor's settings record and the scanner's share: the same
// name, type, meaning and default in each program's own file (group
// "Config"). The field names are the file's keys. Each record adds its own
// keys and reads and writes the shared ones through visitSharedKeys.

#include "presenter/SettingsTypes.h"

#include <QColor>
#include <QString>

namespace settings {

struct SharedRecord {
    int T2 = 0;               // picture format of captures: the record's Format index (unknown: jpg)
    QString Info1;            // mail recipient of the mail command (empty at load: the example address)
    QString Info2;            // capture name prefix, "Image" (separators and ".." removed at load)
    QString Info3;            // video name prefix, "Video"; kept, nothing reads it
    int Info4 = 80;           // JPEG quality 1..100 (at load below 1 gives 50, above 100 gives 100)
    bool Info5 = true;        // show the start-up tips (the tips dialog's "I Know" is its inverse)
    QString Path1;            // root save folder; the dated capture folders are made below it
    QString Info11;           // fax web address, opened by the fax command
    int Info7 = 0;            // kept, nothing reads it
    int Info10 = 0;           // kept, nothing reads it
    int Cinfo1[6] = {1, 1, 1, 1, 1, 1};  // keys Cinfo1_1 .. Cinfo1_6: kept, nothing reads them
    int Cinfo2[6] = {1, 1, 1, 1, 1, 1};  // keys Cinfo2_1 .. Cinfo2_6: kept, nothing reads them
    int Cinfo3[6] = {1, 1, 1, 1, 1, 1};  // keys Cinfo3_1 .. Cinfo3_6: kept, nothing reads them
    bool Info12 = true;       // shutter sound on capture
    int Info13 = 3;           // interval of timed capture, seconds
    int Info14 = 50;          // pictures of one timed capture (a file without the key gives 4)
    int Info15 = 0;           // page size: 0 the whole camera frame, 1..4 the page rectangles ps[0..3]
    bool Info16 = false;      // after capture: turn each picture by Info20 degrees
    bool Info17 = false;      // after capture: deskew each picture
    bool Info18 = false;      // after capture: remove the frame (cut to the page)
    int Info20 = 0;           // turn angle of Info16, degrees
    bool Info22 = false;      // timed capture on; off after every load
    int Info23 = 0;           // camera output size: row of the camera's size list
    bool Info24 = true;       // automatic exposure
    int Info25 = 0;           // manual exposure value
    int Info27 = -1;          // camera brightness; -1 never set (the camera's own value)
    int Info28 = -1;          // camera contrast; -1 never set
    int Info29 = -1;          // camera saturation; -1 never set
    QString Info30;           // product id of the document camera used last; " " before the first
    bool Info31 = false;      // after capture: remove the background
    int Info32 = 255;         // fill transparency (alpha 0..255) of new annotation items
    PageRect ps[5];           // keys ps<i>_l/t/w/h: page rectangles as fractions of the frame; ps[4] only kept

    // Not kept in the file: the drawing values of new annotation items.
    QColor lineColor;
    QColor fillColor;
    QColor textColor;
    int textPointSize = 28;

    // The shared keys: v(key, field, default, flags). `programFolder` names
    // the save root's default folder below the user's home.
    template <class Visitor>
    void visitSharedKeys(Visitor &v, const char *programFolder);
};

template <class Visitor>
void SharedRecord::visitSharedKeys(Visitor &v, const char *programFolder)
{
    v("T2", T2, 0);
    v("Info1", Info1, defaultMailAddress());
    v("Info2", Info2, QStringLiteral("Image"));
    v("Info3", Info3, QStringLiteral("Video"));
    v("Info4", Info4, 80);
    v("Info5", Info5, true);
    v("Path1", Path1, defaultSaveRoot(programFolder));
    v("Info11", Info11, defaultFaxAddress());
    v("Info7", Info7, 0);
    v("Info10", Info10, 0);
    for (int i = 0; i < 6; ++i)
        v(cinfoKey(1, i), Cinfo1[i], 1);
    for (int i = 0; i < 6; ++i)
        v(cinfoKey(2, i), Cinfo2[i], 1);
    for (int i = 0; i < 6; ++i)
        v(cinfoKey(3, i), Cinfo3[i], 1);
    v("Info12", Info12, true);
    v("Info13", Info13, 3, KeepsDefault);
    v("Info14", Info14, 50, MissingGivesFour);
    v("Info15", Info15, 0);
    v("Info16", Info16, false);
    v("Info17", Info17, false);
    v("Info18", Info18, false);
    v("Info20", Info20, 0);
    v("Info22", Info22, false);
    v("Info23", Info23, 0);
    v("Info24", Info24, true);
    v("Info25", Info25, 0);
    v("Info27", Info27, -1, KeepsDefault);
    v("Info28", Info28, -1, KeepsDefault);
    v("Info29", Info29, -1, KeepsDefault);
    v("Info30", Info30, QStringLiteral(" "));
    v("Info31", Info31, false);
    v("Info32", Info32, 255, KeepsDefault);
    for (int i = 0; i < 5; ++i) {
        v(pageRectKey(i, 'l'), ps[i].l, 0.0);
        v(pageRectKey(i, 't'), ps[i].t, 0.0);
        v(pageRectKey(i, 'w'), ps[i].w, 1.0, KeepsDefault);
        v(pageRectKey(i, 'h'), ps[i].h, 1.0, KeepsDefault);
    }
}

}  // namespace settings
