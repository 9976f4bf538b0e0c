#pragma once
// The main window's command table: one row for every menu, menu item,
// separator, toolbar, tool button and drop-down entry, in the order they are
// made. A row says what its control is (object name, caption or tooltip,
// shortcut, picture, design-time state), what it runs, and what the gate
// needs to know of it. The menus, the toolbars, the pop-up menu, the menu
// states and the routes of the edit commands are all built from it or look
// their controls up in it by id (core/commands.h); no other code writes a
// command's name.

#include "core/commands.h"

#include <QKeyCombination>
#include <QString>
#include <span>

class DocWindow;
class frmMDIMain;
class frmSXMLEdit;

// What an edit command calls on the active window for each view code
// (PopupContext, core/viewcodes.h); an empty cell calls nothing. The compact
// view's members are a schema window's: on a window of the other kind the
// command fails as a call of a member the window lacks.
struct CommandRoute {
    using Cell = void (*)(DocWindow&);
    Cell tree = nullptr;
    Cell list = nullptr;
    Cell table = nullptr;
    Cell text = nullptr;
    Cell schema = nullptr;
    Cell browser = nullptr;
    void (*compact)(frmSXMLEdit&) = nullptr;

    bool Empty() const { return !tree && !list && !table && !text && !schema && !browser && !compact; }
    // Whether the view code has a cell.
    bool Has(int16_t viewCode) const;
    // The cell of the view code on the window; false (and nothing called)
    // when the cell is the compact view's and the window is no schema window.
    bool Call(int16_t viewCode, DocWindow& window) const;
};

enum class CommandKind : uint8_t {
    Menu,       // a menu of the bar, or a submenu (`in` names its menu)
    Item,       // a menu item
    Separator,  // a menu's separator, or a toolbar's (no id, no name)
    Toolbar,
    Button,     // a tool button (`in` names its toolbar)
    Entry,      // an entry of a drop-down button's menu (`in` names the button)
};

// How a command acts on an open value editor.
enum class EditorUse : uint8_t {
    None,       // not at all: the gate commits the editor first
    Clipboard,  // Cut, Copy, Paste, Delete
    Insertion,  // the entity buttons put their text in
};

struct CommandRow {
    Cmd id = Cmd::None;
    CommandKind kind = CommandKind::Item;
    Cmd in = Cmd::None;             // the menu, toolbar or button it belongs to; None: the menu bar
    const char* name = nullptr;     // the control's object name
    const char* caption = "";       // a menu's or item's caption, a button's tooltip, an entry's caption
    QKeyCombination shortcut = {};  // Qt::Key_unknown: none
    const char* picture = nullptr;  // a button's picture key in the main window's image list
    bool hidden = false;            // the design-time state
    bool disabled = false;

    // What the control runs (RunCommand): the main window's handler, an
    // array element's handler with its index, the Schema Design menu's
    // NewSchemaStuff with the construct, or, for a button or a drop-down
    // entry, its toolbar's handler with its key (the part of its name after
    // its toolbar's or button's name and "_").
    void (frmMDIMain::*run)() = nullptr;
    void (frmMDIMain::*runAt)(int) = nullptr;
    int index = 0;
    const char* construct = nullptr;
    void (frmMDIMain::*runKey)(const QString& key) = nullptr;  // a toolbar's

    // An edit command's calls by view code (frmMDIMain::RunRoute); whether
    // it changes the tree (it then waits for text that does not parse).
    CommandRoute route = {};
    bool changesTree = true;
    // A main-menu item: the pop-up item whose handler it runs. A button: the
    // menu item it stands for, whose Enabled flag it takes
    // (CopyMenuStatesToButtons) and, on the common and file bars, whose
    // handler it runs.
    Cmd twin = Cmd::None;
    // The command acts on the value editor open in the view in use, and
    // the gate then leaves it open (DocWindow::EditorTakesCommand): Cut,
    // Copy, Paste and Delete on the list's and the table's editors, the
    // entity buttons' insertion on every value editor.
    EditorUse onTheEditor = EditorUse::None;

    // A button's or entry's key; a handler's qualified name for a report
    // ("frmMDIMain@mnuCopyP_Click").
    QString Key() const;
    QString HandlerName() const;
};

// Every row in the order the controls are made.
std::span<const CommandRow> CommandRows();
// The row of a command.
const CommandRow& CommandRowOf(Cmd id);
// The command of an object name; Cmd::None for a name no row has.
Cmd CommandByName(const QString& name);
// The main-menu item whose twin a pop-up item is; Cmd::None for none.
Cmd MainMenuTwinOf(Cmd popupItem);
// The elements of the item arrays: "mnuFileMRU(1)" to "(4)", "mnuViewChart(0)" to "(11)".
Cmd RecentFileItem(int index);
Cmd ChartTypeItem(int index);
