#pragma once
// The main window's commands by id: every menu, menu item, separator,
// toolbar, tool button and drop-down entry, each named after its control
// (the control's object name, "mnuFileMRU(1)" for an array's element
// mnuFileMRU1). What each one is (its object name, caption, shortcut, what
// it runs and, for the edit commands, what it calls for each view code) is
// written once, in the main window's command table
// (mainwindow/commandtable.h).
//
// A view asks for a command by its id through RunCommand, which runs it as
// its menu item does: the gate before every command, the command, the
// after-step. The main window installs the runner; nothing runs while there
// is none.

#include "core/viewcodes.h"

#include <cstdint>
#include <functional>

enum class Cmd : int16_t {
    None = -1,
    // File
    mnuFile, mnuFileNew, mnuNewschema, mnuFileOpen, mnuFileClose, mnuCloseAll, mnuFileBar0, mnuFileSave,
    mnuFileSaveAs, mnuFileSaveAll, mnuFileBar2, mnuFilePageSetup, mnuFilePrint, mnuFileBar4, mnuFileMRU1,
    mnuFileMRU2, mnuFileMRU3, mnuFileMRU4, mnuFileBar5, mnuFileExit,
    // Edit
    mnuEdit, mnuEditUndo, mnuRedo, mnuEditbar0, mnuEditCut, mnuEditCopy, mnuEditPaste, mnuDelete, mnuBarEditor3,
    mnuEditName, mnuEditValue, mnuMoveUP, mnuMoveDown, mnuEditbar02, mnuEditPopupEditNode, mnuSelectAll,
    mnuFindReplace, mnuSplitEditor, mnuCopyAsHTML,
    // XML
    mnuXML, mnuNewCNode, mnuNewNode, mnuNewAttr, mnuNewNodeText, mnuNewComment, mnuXMLbar20, mnuSortAZ, mnuSortZA,
    mnuXMLbar2, mnuGotoSchema, mnuApplySchema, mnuXMLValidate, mnuXMLCloseTag, mnuGenSchema, mnuSXMLImpOnDBS,
    // The pop-up menu
    mnuPopup, mnuNewCNodeP, mnuNewNodeP, mnuNewAttrP, mnuNewNodeTextP, mnuNewCommentP, mnus2P, mnuCutP, mnuCopyP,
    mnuPasteP, mnuDeleteP, mnus3P, mnuEditP, mnuEditAttrP,
    // Schema
    mnuSchema, mnuSGenXML, mnuSchemaBar0, mnuSEnaMsSQL, mnuSEnaOra,
    // Schema Design
    mnuXSD, mnuNewSElement, mnuNewSAttribute, mnuNewSAttrG, mnuNewSGroup, mnuNewSComplexType, mnuNewSSimpleType,
    mnuNewSAnnotation, mnuNewSDoc, mnuNewSNotation, mnuNewSCContent, mnuNewSSContent, mnuNewSExt,
    mnuNewSRestriction, mnuNewSSchema, mnuNewSAny, mnuNewSAnyAttr, mnuNewSAppInfo, mnuNewSEnum, mnuNewSField,
    mnuNewSImport, mnuNewSInclude, mnuNewSKey, mnuNewSKeyRef, mnuNewSLength, mnuNewSList, mnuNewSMInc,
    mnuNewSMExc, mnuNewSMLen, mnuNewSMiInc, mnuNewSMiExc, mnuNewSMiLen, mnuNewSFDig, mnuNewSTDig, mnuNewSWSpace,
    mnuNewSPattern, mnuNewSRedefine, mnuNewSSelector, mnuNewSUnion, mnuNewSUnique, mnuNewSXSDBar1, mnuNewSSeq,
    mnuNewSChoice, mnuNewSAll, mnuNewSNone,
    // View
    mnuView, mnuViewList, mnuViewAtTableV, mnuTVChartType, mnuViewChart0, mnuViewChart1, mnuViewChart2,
    mnuViewChart3, mnuViewChart4, mnuViewChart5, mnuViewChart6, mnuViewChart7, mnuViewChart8, mnuViewChart9,
    mnuViewChart10, mnuViewChart11, mnuViewText, mnuViewCompact, mnuViewWebBrowser, mnuViewSchema,
    // Tool
    mnuTool, mnuTImpText, mnuTImpDbData, mnuSCds, mnuTCDBSOnSchema, mnuTExpToText, mnuTExpToDb, mnuTHtmlToXml2,
    mnuT02, mnuToolOptions, mnuT01, mnuTPtoWS, mnuTSS, mnuTSOpenPrj, mnuTSGLV, mnuTSCheckOut, mnuTSCheckIn,
    mnuTSUCO, mnuTSBar0, mnuTSSHistory, mnuTSSDiff, mnuTSSSProp, mnuTSBar1, mnuTSAFToSS, mnuTSSFiles, mnuTSBar2,
    mnuTSCPfSS, mnuTSRunSS, mnuTSRefreshFS,
    // Window
    mnuWindow, mnuWinSplit, mnuWinBar0, mnuWindowCascade, mnuWindowTileHorizontal, mnuWindowTileVertical,
    mnuWindowArrangeIcons,
    // Help
    mnuHelp, mnuHelpContents, mnuShowonlinehelp, mnuHelpBar0, mnuHelpAbout,
    // The toolbars and their buttons
    tbFileEdit, tbFileEdit_newfile, tbFileEdit_openfile, tbFileEdit_savefile, tbFileEdit_print,
    tbFileEdit_listview, tbFileEdit_listview_details, tbFileEdit_listview_icons, tbFileEdit_listview_list,
    tbCommonEdit, tbCommonEdit_cut, tbCommonEdit_copy, tbCommonEdit_paste, tbCommonEdit_delete,
    tbCommonEdit_undo, tbCommonEdit_redo, tbCommonEdit_find, tbCommonEdit_az, tbCommonEdit_za,
    tbListEdit, tbListEdit_uponelevel, tbListEdit_newelement, tbListEdit_newattribute, tbListEdit_newcomment,
    tbListEdit_newtext, tbListEdit_moveup, tbListEdit_movedown, tbListEdit_moveuplevel, tbListEdit_movedownlevel,
    tbListEdit_popedit,
    tbTextEdit, tbTextEdit_closetag, tbTextEdit_validate, tbTextEdit_quote, tbTextEdit_apostraphe, tbTextEdit_lt,
    tbTextEdit_gt, tbTextEdit_amp,
    tbNavigate, tbNavigate_go, tbNavigate_back, tbNavigate_forward,
    Count
};

// How a command ends: with the after-step, in which the views follow what
// it did to the tree (DocWindow::FollowTreeChanges), or without it. Only
// the compact view's deletion keys end without it: a deletion there keeps
// the sample it edited and its selection, where the after-step would build
// the sample anew from its root (CompactView::tvRes_KeyUp).
enum class AfterStep : uint8_t { FollowTreeChanges, None };

// Runs the command on the active document window as its menu item or
// button does. A view's key that stands for one of the edit commands names
// its own view code (PopupContext, core/viewcodes.h), which the command
// then follows in place of the window's; kNone follows the window's.
void RunCommand(Cmd id, int16_t viewCode = PopupContext::kNone, AfterStep after = AfterStep::FollowTreeChanges);

// Ctrl with C, X or V in an in-place editor that hands its clipboard keys
// to the menus: Edit > Copy, Cut or Paste (Cmd::None for another key).
Cmd EditMenuClipboardCommand(int16_t keyCode);

// The main window's runner (installed as it is made, taken away as it goes).
using CommandRunner = std::function<void(Cmd id, int16_t viewCode, AfterStep after)>;
void SetCommandRunner(CommandRunner runner);
