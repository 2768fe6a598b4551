/*
 * Lists the main window's actions and buttons as two constant tables, one row each. A row gives a
 * name, texts, an icon path and a function that takes a MainWindow and calls one of its slots. The
 * tables hold no widgets and no window: the window is passed in when a row's function is run.
 * Texts are stored untranslated, only marked for the MainWindow context, so they have to be
 * translated where they are used. Both tables share run<> for plain slot calls; a few action rows
 * use a lambda instead.
 */
#include "pictor/ActionTables.h"

#include "pictor/MainWindow.h"

#include <QtGlobal>

namespace pictor {

using presenter::ButtonKind;
using presenter::ButtonLook;
using presenter::ButtonStyle;
using presenter::ShortcutKind;

namespace {
// Short names for the shortcut column of the action table. A row with N has nullptr in the next
// field and a row with T has the key text there, so the two fields must be changed together.
// exitAct is the one row with another kind, StandardQuit, and its text field is null as well.
constexpr ShortcutKind N = ShortcutKind::None;
// The key text goes through QT_TRANSLATE_NOOP like the labels, so a translation may name other
// keys; what is stored here is the source text, such as "Ctrl+R".
constexpr ShortcutKind T = ShortcutKind::Text;

// Runs the window's slot without arguments (a result is dropped).
template <auto Slot>
void run(MainWindow &window)
{
    (window.*Slot)();
}
}  // namespace

// Each row ends in a function that takes the window. run<&MainWindow::about> is a separate
// function made for that one slot, so nothing has to be captured. Default arguments do not carry
// over to a member pointer, so a slot with a parameter needs a lambda. startRecordAct is such a
// row: it passes QRect(), which MainWindowScreenRecord::start() takes as the whole screen, and
// which is ignored when the call stops a running recording.
const std::vector<ActionSpec> &actionTable()
{
    // Built once, on the first call. Fields are filled by position: the two flags stand side by
    // side and still compile if swapped, and a field added in the middle of ActionSpec would shift
    // the ones after it. The icon and label of startRecordAct are only its first ones, since
    // MainWindowScreenRecord sets them again from its own literals when a recording starts and
    // ends; a change to them in this row has to be made there too.
    static const std::vector<ActionSpec> table = {
        {"whiteboardModeAct", QT_TRANSLATE_NOOP("MainWindow", "WhiteBoard Mode"), ":/images/whiteboard.png", N, nullptr, true, false, run<&MainWindow::Enter_Projection_whiteBoardMode>},
        {"pictureModeAct", QT_TRANSLATE_NOOP("MainWindow", "Picture Mode"), ":/images/pic.png", N, nullptr, true, false, run<&MainWindow::Enter_Projection_pictureMode>},
        {"videoModeAct", QT_TRANSLATE_NOOP("MainWindow", "Video Mode"), ":/images/3D.png", N, nullptr, true, true, run<&MainWindow::Enter_Projection_cameraMode>},
        {"secondCameraAct", QT_TRANSLATE_NOOP("MainWindow", "2Camera"), ":/images/PIP.png", N, nullptr, true, false, run<&MainWindow::PIP_switch>},
        {"twoSidedAct", QT_TRANSLATE_NOOP("MainWindow", "Two Sided"), ":/images/twoSided.png", N, nullptr, true, false, run<&MainWindow::twoSidedMode>},
        {"startRecordAct", QT_TRANSLATE_NOOP("MainWindow", "Start Record"), ":/images/record.png", T, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+R"), false, false, [](MainWindow &w) { w.start_Record(QRect()); }},
        {"saveToPictureAct", QT_TRANSLATE_NOOP("MainWindow", "Save to Picture"), ":/images/save.png", T, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+R"), false, false, run<&MainWindow::saveDesktopToPicture>},
        {"stopRecordAct", QT_TRANSLATE_NOOP("MainWindow", "Stop Record"), ":/images/end.png", T, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+R"), false, false, run<&MainWindow::stop_Record>},
        {"bringToFrontAct", QT_TRANSLATE_NOOP("MainWindow", "Bring to &Front"), ":/images/bringtofront.png", T, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+F"), false, false, run<&MainWindow::bringToFront>},
        {"sendToBackAct", QT_TRANSLATE_NOOP("MainWindow", "Send to &Back"), ":/images/sendtoback.png", T, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+B"), false, false, run<&MainWindow::sendToBack>},
        {"deleteItemAct", QT_TRANSLATE_NOOP("MainWindow", "&Delete"), ":/images/delete.png", T, QT_TRANSLATE_NOOP("MainWindow", "Delete"), false, false, run<&MainWindow::deleteItem>},
        {"exitAct", QT_TRANSLATE_NOOP("MainWindow", "E&xit"), ":/images/exit.png", ShortcutKind::StandardQuit, nullptr, false, false, run<&MainWindow::exit_Projection>},
        {"aboutAct", QT_TRANSLATE_NOOP("MainWindow", "A&bout"), ":/images/about.png", T, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+B"), false, false, run<&MainWindow::about>},
        {"moveToolAct", QT_TRANSLATE_NOOP("MainWindow", "Move"), ":/images/drag.png", T, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+M"), true, false, run<&MainWindow::setToMove>},
        {"mouseToolAct", QT_TRANSLATE_NOOP("MainWindow", "Back"), ":/images/mouse.png", N, nullptr, true, true, run<&MainWindow::setToMouse>},
        {"extensionAct", QT_TRANSLATE_NOOP("MainWindow", "Extension"), ":/images/Extension.png", N, nullptr, false, false, run<&MainWindow::hideToolbar>},
        {"folderAct", QT_TRANSLATE_NOOP("MainWindow", "Folder"), ":/images/folder.png", N, nullptr, false, false, run<&MainWindow::Explorer>},
        {"removeFrameAct", QT_TRANSLATE_NOOP("MainWindow", "Remove Frame"), ":/images/blk_box.png", N, nullptr, false, false, [](MainWindow &w) { w.act_Remove_box(); }},
        {"removeBkg1Act", QT_TRANSLATE_NOOP("MainWindow", "Remove BKG1"), ":/images/gray.png", N, nullptr, false, false, run<&MainWindow::act_Remove_BK1>},
        {"removeBkg2Act", QT_TRANSLATE_NOOP("MainWindow", "Remove BKG2"), ":/images/nomal.png", N, nullptr, false, false, [](MainWindow &w) { w.act_Remove_BK2(); }},
        {"removeBkg3Act", QT_TRANSLATE_NOOP("MainWindow", "Remove BKG3"), ":/images/bw2.png", N, nullptr, false, false, run<&MainWindow::act_Remove_BK3>},
        {"autoProcessAct", QT_TRANSLATE_NOOP("MainWindow", "Auto Process"), ":/images/auto_process.png", N, nullptr, false, false, run<&MainWindow::act_Auto_proc>},
        {"saveAct", QT_TRANSLATE_NOOP("MainWindow", "Save"), ":/images/save.png", N, nullptr, false, false, run<&MainWindow::act_Save>},
        {"saveAsAct", QT_TRANSLATE_NOOP("MainWindow", "Save As"), ":/images/saveas.png", N, nullptr, false, false, run<&MainWindow::act_SaveAs>},
        {"formatConvertAct", QT_TRANSLATE_NOOP("MainWindow", "Format Convert"), ":/images/convert.png", N, nullptr, false, false, run<&MainWindow::act_ConvertTo>},
        {"exportAct", QT_TRANSLATE_NOOP("MainWindow", "Export"), ":/images/convert.png", N, nullptr, false, false, run<&MainWindow::act_Export>},
        {"printAct", QT_TRANSLATE_NOOP("MainWindow", "Print"), ":/images/print.png", N, nullptr, false, false, run<&MainWindow::act_Print>},
        {"printPreviewAct", QT_TRANSLATE_NOOP("MainWindow", "Print Preview"), ":/images/printview.png", N, nullptr, false, false, run<&MainWindow::act_Printsetup>},
        {"emailAct", QT_TRANSLATE_NOOP("MainWindow", "E-Mail"), ":/images/mail.png", N, nullptr, false, false, run<&MainWindow::act_Sendmail>},
        {"faxToAct", QT_TRANSLATE_NOOP("MainWindow", "Fax to"), ":/images/sharetoweb.png", N, nullptr, false, false, run<&MainWindow::act_NexFax>},
        {"videoSetAct", QT_TRANSLATE_NOOP("MainWindow", "Video Set"), ":/images/videoset.png", N, nullptr, false, false, run<&MainWindow::act_VideoSet>},
        {"cropAct", QT_TRANSLATE_NOOP("MainWindow", "Crop"), ":/images/copy.png", N, nullptr, false, false, run<&MainWindow::act_Cut>},
        {"ocrAct", QT_TRANSLATE_NOOP("MainWindow", "OCR"), ":/images/ocr.png", N, nullptr, false, false, run<&MainWindow::act_Ocr>},
        {"toPdfAct", QT_TRANSLATE_NOOP("MainWindow", "To PDF"), ":/images/topdf.png", N, nullptr, false, false, run<&MainWindow::act_ToPDF>},
        {"colorScanAct", QT_TRANSLATE_NOOP("MainWindow", "Color Scan"), ":/images/nomal.png", N, nullptr, false, false, run<&MainWindow::act_Color>},
        {"negativeScanAct", QT_TRANSLATE_NOOP("MainWindow", "Negat Scan"), ":/images/invert.png", N, nullptr, false, false, run<&MainWindow::act_ColorInvert>},
        {"grayScanAct", QT_TRANSLATE_NOOP("MainWindow", "Gray Scan"), ":/images/gray.png", N, nullptr, false, false, run<&MainWindow::act_ColorGray>},
        {"bwScanAct", QT_TRANSLATE_NOOP("MainWindow", "B/W Scan"), ":/images/bw2.png", N, nullptr, false, false, run<&MainWindow::act_ColorBW>},
        {"redoAct", QT_TRANSLATE_NOOP("MainWindow", "Redo"), ":/images/undo.png", N, nullptr, false, false, run<&MainWindow::act_Redo>},
        {"undoAct", QT_TRANSLATE_NOOP("MainWindow", "Undo"), ":/images/redo.png", N, nullptr, false, false, run<&MainWindow::act_Undo>},
        {"restoreAct", QT_TRANSLATE_NOOP("MainWindow", "Restore"), ":/images/reset.png", N, nullptr, false, false, run<&MainWindow::act_Reset>},
        {"mirrorHAct", QT_TRANSLATE_NOOP("MainWindow", "Mirror H"), ":/images/hm.png", N, nullptr, false, false, run<&MainWindow::act_MirrorH>},
        {"mirrorVAct", QT_TRANSLATE_NOOP("MainWindow", "Mirror V"), ":/images/vm.png", N, nullptr, false, false, run<&MainWindow::act_MirrorV>},
        {"continueAct", QT_TRANSLATE_NOOP("MainWindow", "Continue"), ":/images/continue.png", N, nullptr, false, false, run<&MainWindow::act_Play>},
        {"pauseAct", QT_TRANSLATE_NOOP("MainWindow", "Pause"), ":/images/pause.png", N, nullptr, false, false, run<&MainWindow::act_Pause>},
        {"stopAct", QT_TRANSLATE_NOOP("MainWindow", "Stop"), ":/images/end.png", N, nullptr, false, false, run<&MainWindow::act_Stop>},
        {"deskewAct", QT_TRANSLATE_NOOP("MainWindow", "Deskew"), ":/images/deskew2.png", N, nullptr, false, false, [](MainWindow &w) { w.act_Deskew(); }},
    };
    // The reference is to the static table, so pointers into its rows stay valid until static
    // objects are destroyed at exit. The table is not a full list of the window's actions:
    // selectAreaBarAct and settingsBarAct, which the screen recorder locks, have no row here.
    return table;
}

namespace {
// More short names, for the button table alone. Tool is the kind of every row but
// rightBarToggleBtn, which is a Push button.
constexpr ButtonKind Tool = ButtonKind::Tool;
// Plain is used by the three font buttons, the bar toggle, deskewBtn and settingsBtn.
constexpr ButtonLook Plain = ButtonLook::Plain;
constexpr ButtonLook Panel = ButtonLook::Panel;
// Only the rows compare1Btn to compare16Btn have this look. They are also the only ones without an
// icon path and the only ones with a number above 0 after the look: 1, 2, 3, 4, 8 or 16. The same
// number stands in the row's name and in its slot, so the three must agree.
constexpr ButtonLook Cmp = ButtonLook::Compare;
constexpr ButtonStyle Def = ButtonStyle::Default;
// IconOnly rows leave the first text null; all but the compare rows carry a second text, such as
// "Lock Screen". Code that reads the table must therefore cope with a null pointer for the icon,
// for either text and for the shortcut.
constexpr ButtonStyle Icon = ButtonStyle::IconOnly;
}  // namespace

// Works like actionTable(), but here every row goes through run<>, so each slot is reached without
// arguments. handleFontChange is shared by boldBtn, italicBtn and underlineBtn, and the call
// itself does not tell it which of them was pressed.
const std::vector<ButtonSpec> &buttonTable()
{
    // Fields go by position here too: name, kind, icon, two texts, shortcut text, a flag, look,
    // number, style and function. Only the font buttons have a shortcut text. A button and an
    // action with like names need not do the same thing: deskewBtn runs DeskewVideo while
    // deskewAct runs act_Deskew.
    static const std::vector<ButtonSpec> table = {
        {"boldBtn", Tool, ":/images/bold.png", nullptr, QT_TRANSLATE_NOOP("MainWindow", "Bold"), QT_TRANSLATE_NOOP("MainWindow", "Ctrl+B"), true, Plain, 0, Def, run<&MainWindow::handleFontChange>},
        {"italicBtn", Tool, ":/images/italic.png", nullptr, QT_TRANSLATE_NOOP("MainWindow", "Italic"), QT_TRANSLATE_NOOP("MainWindow", "Ctrl+I"), true, Plain, 0, Def, run<&MainWindow::handleFontChange>},
        {"underlineBtn", Tool, ":/images/underline.png", nullptr, QT_TRANSLATE_NOOP("MainWindow", "Underline"), QT_TRANSLATE_NOOP("MainWindow", "Ctrl+U"), true, Plain, 0, Def, run<&MainWindow::handleFontChange>},
        {"rightBarToggleBtn", ButtonKind::Push, ":/images/down.png", nullptr, nullptr, nullptr, false, Plain, 0, Def, run<&MainWindow::RightBar_UpDown>},
        {"zoomInBtn", Tool, ":/images/zoomout.png", QT_TRANSLATE_NOOP("MainWindow", "Zoom In"), QT_TRANSLATE_NOOP("MainWindow", "Zoom In"), nullptr, false, Panel, 0, Def, run<&MainWindow::zoomIn>},
        {"zoomOutBtn", Tool, ":/images/zoomin.png", QT_TRANSLATE_NOOP("MainWindow", "Zoom Out"), QT_TRANSLATE_NOOP("MainWindow", "Zoom Out"), nullptr, false, Panel, 0, Def, run<&MainWindow::zoomOut>},
        {"deskewBtn", Tool, ":/images/deskew2.png", QT_TRANSLATE_NOOP("MainWindow", "Deskew"), QT_TRANSLATE_NOOP("MainWindow", "Deskew"), nullptr, false, Plain, 0, Def, run<&MainWindow::DeskewVideo>},
        {"turnRightBtn", Tool, ":/images/rr.png", QT_TRANSLATE_NOOP("MainWindow", "Turn Right"), QT_TRANSLATE_NOOP("MainWindow", "Turn Right"), nullptr, false, Panel, 0, Def, run<&MainWindow::turnRight>},
        {"turnLeftBtn", Tool, ":/images/rl.png", QT_TRANSLATE_NOOP("MainWindow", "Turn Left"), QT_TRANSLATE_NOOP("MainWindow", "Turn Left"), nullptr, false, Panel, 0, Def, run<&MainWindow::turnLeft>},
        {"fitViewBtn", Tool, ":/images/FitView.png", QT_TRANSLATE_NOOP("MainWindow", "Fit View"), QT_TRANSLATE_NOOP("MainWindow", "Fit View"), nullptr, false, Panel, 0, Def, run<&MainWindow::FitToView>},
        {"fullSizeBtn", Tool, ":/images/fullsize.png", QT_TRANSLATE_NOOP("MainWindow", "Full Size"), QT_TRANSLATE_NOOP("MainWindow", "Full Size"), nullptr, false, Panel, 0, Def, run<&MainWindow::fullSize>},
        {"selectAreaBtn", Tool, ":/images/sel.png", QT_TRANSLATE_NOOP("MainWindow", "Select"), QT_TRANSLATE_NOOP("MainWindow", "Select"), nullptr, true, Panel, 0, Def, run<&MainWindow::act_SeletArea>},
        {"fullScreenBtn", Tool, ":/images/fs.png", QT_TRANSLATE_NOOP("MainWindow", "Full Screen"), QT_TRANSLATE_NOOP("MainWindow", "Full Screen"), nullptr, false, Panel, 0, Def, run<&MainWindow::act_Fullscreen>},
        {"settingsBtn", Tool, ":/images/settings.png", QT_TRANSLATE_NOOP("MainWindow", "Settings"), QT_TRANSLATE_NOOP("MainWindow", "Settings"), nullptr, false, Plain, 0, ButtonStyle::TextUnderIcon, run<&MainWindow::act_Settings>},
        {"lockBtn", Tool, ":/images/Lock.png", nullptr, QT_TRANSLATE_NOOP("MainWindow", "Lock Screen"), nullptr, true, Panel, 0, Icon, run<&MainWindow::LockVideo>},
        {"captureBtn", Tool, ":/images/scan.png", nullptr, QT_TRANSLATE_NOOP("MainWindow", "Capture to Picture"), nullptr, false, Panel, 0, Icon, run<&MainWindow::snapToPic>},
        {"highSpeedBtn", Tool, ":/images/HS.png", nullptr, QT_TRANSLATE_NOOP("MainWindow", "High Speed"), nullptr, true, Panel, 0, Icon, run<&MainWindow::SetTo_HS_Mode>},
        {"highDefinitionBtn", Tool, ":/images/HD.png", nullptr, QT_TRANSLATE_NOOP("MainWindow", "High Definition"), nullptr, true, Panel, 0, Icon, run<&MainWindow::SetTo_HD_Mode>},
        {"compare1Btn", Tool, nullptr, nullptr, nullptr, nullptr, true, Cmp, 1, Icon, run<&MainWindow::Enter_CompareMode_1>},
        {"compare2Btn", Tool, nullptr, nullptr, nullptr, nullptr, true, Cmp, 2, Icon, run<&MainWindow::Enter_CompareMode_2>},
        {"compare3Btn", Tool, nullptr, nullptr, nullptr, nullptr, true, Cmp, 3, Icon, run<&MainWindow::Enter_CompareMode_3>},
        {"compare4Btn", Tool, nullptr, nullptr, nullptr, nullptr, true, Cmp, 4, Icon, run<&MainWindow::Enter_CompareMode_4>},
        {"compare8Btn", Tool, nullptr, nullptr, nullptr, nullptr, true, Cmp, 8, Icon, run<&MainWindow::Enter_CompareMode_8>},
        {"compare16Btn", Tool, nullptr, nullptr, nullptr, nullptr, true, Cmp, 16, Icon, run<&MainWindow::Enter_CompareMode_16>},
        {"imageListBtn", Tool, ":/images/image_list.png", nullptr, QT_TRANSLATE_NOOP("MainWindow", "Image List"), nullptr, true, Panel, 0, Icon, run<&MainWindow::ShowProjectionImageList>},
        {"compareCaptureBtn", Tool, ":/images/capture.png", nullptr, QT_TRANSLATE_NOOP("MainWindow", "Capture a Picture"), nullptr, false, Panel, 0, Icon, run<&MainWindow::CompareCaptureImage>},
        {"compareImageBtn", Tool, ":/images/load.png", nullptr, QT_TRANSLATE_NOOP("MainWindow", "Local Picture"), nullptr, false, Panel, 0, Icon, run<&MainWindow::CompareSelectImage>},
        {"compareCameraBtn", Tool, ":/images/movie.png", nullptr, QT_TRANSLATE_NOOP("MainWindow", "Slidora"), nullptr, false, Panel, 0, Icon, run<&MainWindow::CompareSelectCamera>},
    };
    // A button can be a MainWindow member without a row here, as manageModeBtn and editModeBtn
    // are, so a loop over this table does not reach every button of the window.
    return table;
}

}  // namespace pictor
