#pragma once
// Rules of the output commands (save as, convert, PDF, print, mail, fax):
// plain functions the main window's slots wire to dialogs and files.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace presenter {

// The save-as and convert filter text and its four single filters, in the
// order jpeg, bmp, png, tiff.
QString saveAsFilterText();
QStringList saveAsFilters();

// Index into saveAsFilters() preselected for the current file name: by the
// text after its last dot, compared case-sensitively ("bmp"; "jpg"/"jpeg";
// "png"; "tif"/"tiff"); jpeg when there is no usable dot or nothing matches.
int preselectedFilterIndex(const QString &fileName);

// The extension a single filter stands for: of its last five characters the
// first four (".jpg", ".bmp", ".png", ".tif").
QString filterExtension(const QString &filter);

// Index into `filters` of the filter a file dialog handed back: the same text
// with runs of blanks taken as one (the dialog simplifies what it shows), or
// else the same pattern in parentheses; -1 when none is.
int chosenFilterIndex(const QStringList &filters, const QString &selected);

// `name` with `extension` appended unless it already ends with it (case-insensitive).
QString withExtension(const QString &name, const QString &extension);

// The PDF name of "To PDF": ".pdf" appended unless the name ends with ".pdf"
// (case-sensitive).
QString toPdfName(const QString &name);
// The PDF name of "Selected to PDF": ".pdf" appended unless the name ends with
// it in any case.
QString selectedPdfName(const QString &name);

// Page size handed to the PDF writer for a picture: its pixels as 1/72 inch.
QSizeF pdfPageInches(const QSize &pixels);

// How a selected file enters the PDF of selected pictures.
enum class SelectedFileKind {
    Jpeg,     // ".jpg", ".jpeg": embedded as it is
    Picture,  // ".bmp", ".png", ".tif", ".tiff": re-encoded as JPEG
    Other,    // anything else (a PDF, for one): no page
};
SelectedFileKind selectedFileKind(const QString &path);

// True for an address the fax command may hand to the desktop: a strict
// http or https URL with a host.
bool isFaxAddress(const QString &address);

// Where a picture goes on a printed page: aspect-fit into the painter's
// viewport and centred. Paint with viewport `viewport`, window `window` and
// the picture drawn at `at`. Empty when the picture or the viewport is.
struct PrintPlacement {
    QRect viewport;
    QRect window;
    QPoint at;
    bool isEmpty() const { return viewport.isEmpty(); }
};
PrintPlacement printPlacement(const QRect &painterViewport, const QSize &picture);

// Printed portrait when the picture is narrower than high, else landscape.
bool printsPortrait(const QSize &picture);

// The file the mail command attaches: the modified picture's copy in the work
// folder, else the current file; empty for none.
QString mailAttachmentPath(bool modified, const QString &workFolder, const QString &currentFileName,
                           const QString &currentFilePath);

}  // namespace presenter
