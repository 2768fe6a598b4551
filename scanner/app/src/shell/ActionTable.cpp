/*
 * Holds the main window's commands, menus and small button sets as plain rows of names, texts and
 * icons; no widget is made here. The window's builder walks the action rows, makes one QAction for
 * each, and looks up the row's slot text in its own list of commands. The member name ties the
 * parts together: menus, tool bars and the code that enables or checks an action ask for it by
 * that string, so a rename here has to be repeated wherever the name is spelled out. The tables
 * are built afresh on each call and share no state.
 */
#include "scanner/ActionTable.h"

#include <QtGlobal>

#include <cstring>

namespace scanner {

namespace {
// Short alias that keeps the rows below readable. A row of this kind has no shortcut and passes
// nullptr in the field after it.
constexpr ShortcutKind N = ShortcutKind::None;
// A row of this kind must give its key as text in the next field, for example "Ctrl+R". The exit
// row uses neither alias: its kind is StandardQuit, and it passes nullptr as well.
constexpr ShortcutKind T = ShortcutKind::Text;
}  // namespace

// Rows are filled by position: name, text, icon, shortcut kind, shortcut text, checkable, checked
// at start, slot text, placement flags, hidden. The two neighbouring bools compile in either
// order, so take care with them; videoModeAct is the one row that starts checked. The slot text
// must match a key in buildActions() to the letter, brackets included: "zoomIn()" is found, while
// "zoomIn" would log a warning and leave the action without effect. An empty slot text means that
// nothing is connected. Four texts come from the variant, so their wording can differ between
// variants while their names stay fixed.
std::vector<ActionRow> actionTable(const Variant &variant)
{
    // Each key has one live action: "Ctrl+R" starts and stops recording
    // ("Capture to Picture" and "Stop Record" carry none), "Ctrl+B" is Bold's.
    std::vector<ActionRow> t = {
        {"whiteBoardModeAct", QT_TRANSLATE_NOOP("MainWindow", "WhiteBoard Mode"), ":/images/whiteboard.png", N, nullptr, true, false, "Enter_Projection_whiteBoardMode()", OnProjection, false},
        {"pictureModeAct", QT_TRANSLATE_NOOP("MainWindow", "Picture Mode"), ":/images/pic.png", N, nullptr, true, false, "Enter_Projection_pictureMode()", OnProjection, false},
        {"videoModeAct", QT_TRANSLATE_NOOP("MainWindow", "Video Mode"), ":/images/3D.png", N, nullptr, true, true, "Enter_Projection_cameraMode()", OnProjection, false},
        {"camera2Act", QT_TRANSLATE_NOOP("MainWindow", "Camera2"), ":/images/PIP.png", N, nullptr, true, false, "PIP_switch()", OnScanBar, false},
        {"twoSidedAct", QT_TRANSLATE_NOOP("MainWindow", "Two Sided"), ":/images/twoSided.png", N, nullptr, true, false, "twoSidedMode()", OnScanBar, false},
        {"startRecordAct", QT_TRANSLATE_NOOP("MainWindow", "Start Record"), ":/images/record.png", T, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+R"), false, false, "start_Record()", OnScanBar | OnProjection | InFileMenu, false},
        {"captureAct", QT_TRANSLATE_NOOP("MainWindow", "Capture to Picture"), ":/images/scan.png", N, nullptr, false, false, "snapToPic()", OnProjection, false},
        {"stopRecordAct", QT_TRANSLATE_NOOP("MainWindow", "Stop Record"), ":/images/end.png", N, nullptr, false, false, "stop_Record()", InFileMenu, false},
        {"bringToFrontAct", QT_TRANSLATE_NOOP("MainWindow", "Bring to &Front"), ":/images/bringtofront.png", T, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+F"), false, false, "bringToFront()", InItemMenu, false},
        {"sendToBackAct", QT_TRANSLATE_NOOP("MainWindow", "Send to &Back"), ":/images/sendtoback.png", N, nullptr, false, false, "sendToBack()", InItemMenu, false},
        {"deleteAct", QT_TRANSLATE_NOOP("MainWindow", "&Delete"), ":/images/delete.png", T, QT_TRANSLATE_NOOP("MainWindow", "Delete"), false, false, "deleteItem()", InItemMenu | OnEditSide | OnProjection, false},
        {"exitAct", QT_TRANSLATE_NOOP("MainWindow", "E&xit"), ":/images/exit.png", ShortcutKind::StandardQuit, nullptr, false, false, "exit_Projection()", InFileMenu | OnProjection | OnFullScreen, false},
        {"colorSettingAct", QT_TRANSLATE_NOOP("MainWindow", "Color Setting"), ":/images/colorset.png", N, nullptr, false, false, "ColorSetting()", OnEditBar, false},
        {"aboutAct", QT_TRANSLATE_NOOP("MainWindow", "A&bout"), ":/images/about.png", N, nullptr, false, false, "about()", InHelpMenu | OnScanBar | OnEditBar | OnManageBar | OnProjection, true},
        // The register stands on no bar: its key reaches it.
        {"idManagerAct", QT_TRANSLATE_NOOP("MainWindow", "ID Manager"), ":/images/ID.png", T, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+Shift+I"), false, false, "ID_Manager()", InNone, false},
        {"helpAct", QT_TRANSLATE_NOOP("MainWindow", "H&elp"), ":/images/help.png", N, nullptr, false, false, "help()", OnScanBar | OnEditBar | OnManageBar | OnProjection, true},
        {"watermarkAct", QT_TRANSLATE_NOOP("MainWindow", "Watermark"), ":/images/watermark.png", N, nullptr, false, false, "AddWatermark()", OnEditBar, false},
        {"moveAct", QT_TRANSLATE_NOOP("MainWindow", "Move"), ":/images/drag.png", N, nullptr, true, false, "setToMove()", OnEditSide | OnProjection, false},
        {"zoomInAct", QT_TRANSLATE_NOOP("MainWindow", "Zoom In"), ":/images/zoomout.png", N, nullptr, false, false, "zoomIn()", OnScanSide | OnEditSide | OnManageBar | OnProjection | OnFullScreen, false},
        {"zoomOutAct", QT_TRANSLATE_NOOP("MainWindow", "Zoom Out"), ":/images/zoomin.png", N, nullptr, false, false, "zoomOut()", OnScanSide | OnEditSide | OnManageBar | OnProjection | OnFullScreen, false},
        {"turnRightAct", QT_TRANSLATE_NOOP("MainWindow", "Turn Right"), ":/images/rr.png", N, nullptr, false, false, "turnRight()", OnScanSide | OnEditSide | OnManageBar | OnProjection | OnFullScreen, false},
        {"turnLeftAct", QT_TRANSLATE_NOOP("MainWindow", "Turn Left"), ":/images/rl.png", N, nullptr, false, false, "turnLeft()", OnScanSide | OnEditSide | OnManageBar | OnProjection | OnFullScreen, false},
        {"fitViewAct", QT_TRANSLATE_NOOP("MainWindow", "Fit View"), ":/images/FitView.png", N, nullptr, false, false, "FitToView()", OnScanSide | OnEditSide | OnManageBar | OnProjection | OnFullScreen, false},
        {"fullSizeAct", QT_TRANSLATE_NOOP("MainWindow", "Full Size"), ":/images/fullsize.png", N, nullptr, false, false, "fullSize()", OnScanSide | OnEditSide | OnManageBar | OnProjection | OnFullScreen, false},
        {"retractAct", QT_TRANSLATE_NOOP("MainWindow", "Retract"), ":/images/hide.png", N, nullptr, false, false, "hideToolbar()", InNone, false},
        {"folderAct", QT_TRANSLATE_NOOP("MainWindow", "Folder"), ":/images/folder.png", N, nullptr, false, false, "Explorer()", OnProjection, false},
        {"lockScreenAct", QT_TRANSLATE_NOOP("MainWindow", "Lock Screen"), ":/images/Lock.png", N, nullptr, true, false, "LockVideo()", OnProjection, false},
        {"autoCutAct", variant.text(VariantText::AutoCut), ":/images/blk_box.png", N, nullptr, false, false, "act_Remove_box()", OnEditBar, false},
        {"grayBoostAct", variant.text(VariantText::GrayBoost), ":/images/gray.png", N, nullptr, false, false, "act_Remove_BK1()", OnEditBar, false},
        {"colorBoostAct", variant.text(VariantText::ColorBoost), ":/images/nomal.png", N, nullptr, false, false, "act_Remove_BK2()", OnEditBar, false},
        {"bwBoostAct", variant.text(VariantText::BwBoost), ":/images/bw2.png", N, nullptr, false, false, "act_Remove_BK3()", OnEditBar, false},
        {"autoProcessAct", QT_TRANSLATE_NOOP("MainWindow", "Auto Process"), ":/images/auto_process.png", N, nullptr, false, false, "act_Auto_proc()", OnEditBar, false},
        {"saveAct", QT_TRANSLATE_NOOP("MainWindow", "Save"), ":/images/save.png", N, nullptr, false, false, "act_Save()", OnEditBar, false},
        {"saveAsAct", QT_TRANSLATE_NOOP("MainWindow", "Save As"), ":/images/saveas.png", N, nullptr, false, false, "act_SaveAs()", OnEditBar, false},
        {"formatConvertAct", QT_TRANSLATE_NOOP("MainWindow", "Format Convert"), ":/images/convert.png", N, nullptr, false, false, "act_ConvertTo()", OnExportMenu, false},
        {"exportAct", QT_TRANSLATE_NOOP("MainWindow", "Export"), ":/images/convert.png", N, nullptr, false, false, "act_Export()", OnEditBar, false},
        {"printAct", QT_TRANSLATE_NOOP("MainWindow", "Print"), ":/images/print.png", N, nullptr, false, false, "act_Print()", OnEditBar, false},
        // Bound to a slot that does nothing: kept hidden.
        {"printPreviewAct", QT_TRANSLATE_NOOP("MainWindow", "Print Preview"), ":/images/printview.png", N, nullptr, false, false, "", InNone, true},
        {"emailAct", QT_TRANSLATE_NOOP("MainWindow", "E-Mail"), ":/images/mail.png", N, nullptr, false, false, "act_Sendmail()", OnExportMenu, false},
        {"faxToAct", QT_TRANSLATE_NOOP("MainWindow", "Fax to"), ":/images/sharetoweb.png", N, nullptr, false, false, "act_NexFax()", OnExportMenu, false},
        {"fullScreenAct", QT_TRANSLATE_NOOP("MainWindow", "Full Screen"), ":/images/fs.png", N, nullptr, false, false, "act_Fullscreen()", OnScanBar | OnProjection, false},
        {"videoSetAct", QT_TRANSLATE_NOOP("MainWindow", "Video Set"), ":/images/videoset.png", N, nullptr, false, false, "act_VideoSet()", InNone, false},
        {"selectAct", QT_TRANSLATE_NOOP("MainWindow", "Select"), ":/images/sel.png", N, nullptr, true, false, "act_SeletArea()", OnScanBar | OnEditBar | OnFullScreen, false},
        {"cropAct", QT_TRANSLATE_NOOP("MainWindow", "Crop"), ":/images/copy.png", N, nullptr, false, false, "act_Cut()", OnEditBar, false},
        {"ocrAct", QT_TRANSLATE_NOOP("MainWindow", "OCR"), ":/images/ocr.png", N, nullptr, false, false, "act_Ocr()", OnExportMenu, false},
        {"toPdfAct", QT_TRANSLATE_NOOP("MainWindow", "To PDF"), ":/images/topdf.png", N, nullptr, false, false, "act_ToPDF()", OnExportMenu, false},
        {"toMultiPdfAct", QT_TRANSLATE_NOOP("MainWindow", "To Multil pages PDF"), ":/images/topdf.png", N, nullptr, false, false, "act_SelectedToPDF()", OnExportMenu, false},
        {"colorScanAct", QT_TRANSLATE_NOOP("MainWindow", "Color Scan"), ":/images/nomal.png", N, nullptr, false, false, "act_Color()", OnScanBar | OnFullScreen, false},
        {"negatScanAct", QT_TRANSLATE_NOOP("MainWindow", "Negat Scan"), ":/images/invert.png", N, nullptr, false, false, "act_ColorInvert()", OnScanBar | OnFullScreen, false},
        {"grayScanAct", QT_TRANSLATE_NOOP("MainWindow", "Gray Scan"), ":/images/gray.png", N, nullptr, false, false, "act_ColorGray()", OnScanBar | OnFullScreen, false},
        {"bwScanAct", QT_TRANSLATE_NOOP("MainWindow", "B/W Scan"), ":/images/bw2.png", N, nullptr, false, false, "act_ColorBW()", OnScanBar | OnFullScreen, false},
        // Bound to slots that do nothing: kept hidden.
        {"redoAct", QT_TRANSLATE_NOOP("MainWindow", "Redo"), ":/images/undo.png", N, nullptr, false, false, "", InNone, true},
        {"undoAct", QT_TRANSLATE_NOOP("MainWindow", "Undo"), ":/images/redo.png", N, nullptr, false, false, "", InNone, true},
        {"restoreAct", QT_TRANSLATE_NOOP("MainWindow", "Restore"), ":/images/reset.png", N, nullptr, false, false, "act_Reset()", OnEditBar, false},
        {"scanSettingsAct", QT_TRANSLATE_NOOP("MainWindow", "Scan Settings"), ":/images/settings.png", N, nullptr, false, false, "act_Settings()", OnScanBar | OnEditBar | OnManageBar | OnProjection | OnFullScreen, false},
        {"mirrorHAct", QT_TRANSLATE_NOOP("MainWindow", "Mirror H"), ":/images/hm.png", N, nullptr, false, false, "act_MirrorH()", OnEditSide, false},
        {"mirrorVAct", QT_TRANSLATE_NOOP("MainWindow", "Mirror V"), ":/images/vm.png", N, nullptr, false, false, "act_MirrorV()", OnEditSide, false},
        {"continueAct", QT_TRANSLATE_NOOP("MainWindow", "Continue"), ":/images/continue.png", N, nullptr, false, false, "act_Play()", OnScanRunBar, false},
        {"pauseAct", QT_TRANSLATE_NOOP("MainWindow", "Pause"), ":/images/pause.png", N, nullptr, false, false, "act_Pause()", OnScanRunBar, false},
        {"stopAct", QT_TRANSLATE_NOOP("MainWindow", "Stop"), ":/images/end.png", N, nullptr, false, false, "act_Stop()", OnScanRunBar, false},
        {"deskewAct", QT_TRANSLATE_NOOP("MainWindow", "Deskew"), ":/images/deskew2.png", N, nullptr, false, false, "act_Deskew()", OnEditBar, false},
    };
    // Returned by value, so a caller may extend its own table without changing what the next call
    // yields; buildActions() appends the extra rows in this way.
    return t;
}

// Rows kept apart from the main table but of the same shape. buildActions() puts them behind the
// main rows and treats them alike, so the slot text here needs an entry in its command list too.
std::vector<ActionRow> extraActionTable()
{
    // The texts are wrapped in QT_TRANSLATE_NOOP, which marks them for the translation tools and
    // leaves the source text in the row. The context has to stay "MainWindow", the class whose
    // tr() looks them up later.
    return {
        {"saveToPictureAct", QT_TRANSLATE_NOOP("MainWindow", "Save to Picture"), ":/images/save.png", N, nullptr, false, false, "saveScreenToPicture()", OnProjection, false},
    };
}

// Returns a pointer into the caller's table, not a copy. It is valid while that vector lives and
// is not resized, so don't pass a temporary such as the direct result of actionTable() and keep
// the pointer beyond that statement.
const ActionRow *findAction(const std::vector<ActionRow> &table, const char *member)
{
    // A linear search that compares characters, not addresses, so a name built at run time matches
    // as well. Both strings must be non-null, since strcmp has no check for that. With a duplicate
    // name the first row wins.
    for (const ActionRow &row : table)
        if (std::strcmp(row.member, member) == 0)
            return &row;
    // An unknown name gives nullptr, so the caller has to test the result before using it. An
    // empty table ends here too.
    return nullptr;
}

// The entries are action names in display order, with "|" standing for a separator. buildMenus()
// follows these lists and doesn't read the placement flags of the action rows: giving an action
// InFileMenu alone adds nothing to the File menu, its name has to be listed here as well.
std::vector<MenuRow> menuTable()
{
    // The renameMenu row is passed over by buildMenus(). Its three entries are not rows of the
    // action table, and the window's constructor makes that menu and its actions by hand, so a
    // change to the row alone doesn't alter the menu on screen.
    return {
        {"fileMenu", QT_TRANSLATE_NOOP("MainWindow", "&File"), {"startRecordAct", "stopRecordAct", "|", "exitAct"}},
        {"itemMenu", QT_TRANSLATE_NOOP("MainWindow", "&Item"), {"deleteAct", "|", "bringToFrontAct", "sendToBackAct"}},
        {"helpMenu", QT_TRANSLATE_NOOP("MainWindow", "&Help"), {"aboutAct"}},
        {"renameMenu", QT_TRANSLATE_NOOP("MainWindow", "&Rename"), {"ocrFileNameAct", "bcrFileNameAct", "renameCancelAct"}},
    };
}

// The row order is the order in which buildToolBars() creates the buttons and adds them to their
// group. They get no explicit ids there, so code that needs to know which one was chosen has to go
// by button or name, not by a row number.
std::vector<BackgroundButtonRow> backgroundButtonTable()
{
    // The text is used twice: untranslated as the button's text and translated as its tool tip.
    // The button shows its icon alone, so the tool tip is what a user reads.
    return {
        {"blueGridButton", QT_TRANSLATE_NOOP("MainWindow", "Blue Grid"), ":/images/background1.png"},
        {"whiteGridButton", QT_TRANSLATE_NOOP("MainWindow", "White Grid"), ":/images/background2.png"},
        {"grayGridButton", QT_TRANSLATE_NOOP("MainWindow", "Gray Grid"), ":/images/background3.png"},
        {"dotGridButton", QT_TRANSLATE_NOOP("MainWindow", "Dot Grid"), ":/images/background4.png"},
    };
}

// Here the icon comes before the tool tip, unlike in the action and background rows. Both fields
// are strings, so a swapped pair would compile and show up as a missing icon.
std::vector<StyleButtonRow> styleButtonTable()
{
    // buildToolBars() spells out these three names again when it wraps the buttons for the bars. A
    // fourth row would be built and registered but stay out of the bars until that list names it
    // too.
    return {
        {"boldButton", ":/images/bold.png", QT_TRANSLATE_NOOP("MainWindow", "Bold"), QT_TRANSLATE_NOOP("MainWindow", "Ctrl+B")},
        {"italicButton", ":/images/italic.png", QT_TRANSLATE_NOOP("MainWindow", "Italic"), QT_TRANSLATE_NOOP("MainWindow", "Ctrl+I")},
        {"underlineButton", ":/images/underline.png", QT_TRANSLATE_NOOP("MainWindow", "Underline"), QT_TRANSLATE_NOOP("MainWindow", "Ctrl+U")},
    };
}

}  // namespace scanner
