#pragma once
// "OCR/BCR as filename": one naming request at a time, tied to the picture
// shown when it was asked, whatever the window shows when the name arrives.

#include <QCoreApplication>
#include <QString>

#include <functional>

namespace presenter {

class PictureNaming {
    Q_DECLARE_TR_FUNCTIONS(PictureNaming)
public:
    // The picture the running request names; empty when none runs.
    QString picture() const { return picture_; }
    bool busy() const { return !picture_.isEmpty(); }

    // Records a request for `picture`; false while another one runs (the
    // caller says so with busyText()) or when there is no picture.
    bool begin(const QString &picture);
    // Ends the running request and gives its picture.
    QString end();

    // Hands `name` to `rename` for `picture` (the rename box; false when the
    // list no longer holds the file); the text to show the user when it was
    // not renamed, else empty.
    static QString propose(const QString &picture, const QString &name,
                           const std::function<bool(const QString &, const QString &)> &rename);

    static QString busyText(const QString &picture);
    static QString goneText(const QString &picture);

private:
    QString picture_;
};

}  // namespace presenter
