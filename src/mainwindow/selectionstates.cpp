// The menu and toolbar states for the view that has the command and for what
// is selected in it: a text pane with or without selected text, the table,
// the XML tree's root or another node, the list with or without a selected
// item, the schema tree's root or another node, and the compact view. Each
// state starts from EnableAllMenuItem, sets its column of items, then its
// conditional steps, and ends with its toolbar steps. The Schema Design
// menu's construct items follow the selected schema construct.

#include "mainwindow/frmmdimain.h"
#include "mainwindow/menuflags.h"

#include "core/docform.h"
#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/sources.h"
#include "docwindow/docwindow.h"
#include "docwindow/frmxmledit.h"
#include "docwindow/treeclipboard.h"
#include "listview/listview.h"
#include "platform/error.h"
#include "schema/compactview.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <initializer_list>

namespace {

DocWindow& ActiveDocWindow()
{
    auto* form = dynamic_cast<DocWindow*>(ActiveForm());
    if (!form)
        throw AppError::FromNumber(ErrNo::ObjectNotSet);
    return *form;
}

// Paste of a tree node: on only while the window that made the last copy in
// the program holds a copied node.
bool NodeClipAvailable() { return goClipSource && goClipSource->moNodeClip.IsSet(); }

// Paste of list items: on while the list clipboard holds a record beyond its
// first, which start-up leaves empty.
bool ListClipAvailable() { return gtListClip.size() > 1; }

// Paste of text: on while the system clipboard holds text.
bool TextClipAvailable()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && !clipboard->text().isEmpty();
}

// What a state sets an item to: on, off, or what one of the three Paste
// rules says.
enum class To { On, Off, TextPaste, NodePaste, ListPaste };

struct Setting {
    const char* item;
    To value;
};

void Apply(frmMDIMain& main, std::initializer_list<Setting> column)
{
    for (const Setting& s : column) {
        bool on = false;
        switch (s.value) {
        case To::On:
            on = true;
            break;
        case To::Off:
            on = false;
            break;
        case To::TextPaste:
            on = TextClipAvailable();
            break;
        case To::NodePaste:
            on = NodeClipAvailable();
            break;
        case To::ListPaste:
            on = ListClipAvailable();
            break;
        }
        SetEnabledFlag(main.MenuItem(QString::fromLatin1(s.item)), on);
    }
}

void SetFlags(frmMDIMain& main, std::initializer_list<const char*> names, bool enabled)
{
    for (const char* name : names)
        SetEnabledFlag(main.MenuItem(QString::fromLatin1(name)), enabled);
}

void SetFind(frmMDIMain& main, bool enabled)
{
    SetEnabledFlag(main.ToolButton(main.tbCommonEdit, QStringLiteral("find")), enabled);
}

// A schema document (".xsd") has no schema to go to, generate or apply.
void SchemaDocumentRule(frmMDIMain& main)
{
    if (GetExtName(gsCurrentFile).toLower() == QStringLiteral("xsd")) {
        SetFlags(main, {"mnuGotoSchema", "mnuGenSchema", "mnuApplySchema"}, false);
    }
}

// The items that stand for a comment or an instruction, whose value is
// edited and which take no attribute, text or rename.
void ValueOnly(frmMDIMain& main)
{
    SetFlags(main, {"mnuNewAttrP", "mnuNewNodeTextP", "mnuEditP", "mnuNewAttr", "mnuNewNodeText", "mnuEditName"},
             false);
    SetFlags(main, {"mnuEditAttrP", "mnuEditValue"}, true);
}

// Runs one state; a failure ends it and is reported under its name. Whatever
// the state got to, the buttons then agree with the menus. The items take
// their flags once, at the end: those that end as they were stay untouched.
template <class F>
void RunState(frmMDIMain& main, const char* qualifiedName, F&& body)
{
    MenuStateBatch batch;
    try {
        body();
    } catch (...) {
        ReportCurrentError(QString::fromLatin1(qualifiedName));
    }
    main.CopyMenuStatesToButtons();
}

// The selected list item's node kind; NODE_INVALID when none is selected.
XmlNodeType SelectedListIcon(DocWindow& form)
{
    const int row = form.listView->SelectedRow();
    return row < 0 ? NODE_INVALID : form.listView->ItemSmallIcon(row);
}

}  // namespace

// ------------------------------------------------------------ text and table

namespace {

// A text pane: Cut and Copy follow its selection; no node commands.
void TextViewState(frmMDIMain& main, bool selected)
{
    main.EnableAllMenuItem();
    main.SetXMLFormActivatedMenu();
    const To cutCopy = selected ? To::On : To::Off;
    Apply(main, {{"mnuEditCut", cutCopy},      {"mnuEditCopy", cutCopy},    {"mnuEditPaste", To::TextPaste},
                 {"mnuEditName", To::Off},     {"mnuEditValue", To::Off},   {"mnuNewCNode", To::Off},
                 {"mnuNewNode", To::Off},      {"mnuNewAttr", To::Off},     {"mnuNewNodeText", To::Off},
                 {"mnuNewComment", To::Off},   {"mnuCopyAsHTML", To::Off}});
    SchemaDocumentRule(main);
    SetFind(main, true);
    main.SetToolBar();
}

// The table: its cells are cut, copied, deleted and copied as HTML only
// when some are selected; no node commands, no find.
void TableViewState(frmMDIMain& main, bool selected)
{
    main.EnableAllMenuItem();
    main.SetXMLFormActivatedMenu();
    const To cells = selected ? To::On : To::Off;
    Apply(main, {{"mnuEditCut", cells},        {"mnuEditCopy", cells},      {"mnuEditPaste", To::TextPaste},
                 {"mnuDelete", cells},         {"mnuFindReplace", To::Off}, {"mnuSplitEditor", To::Off},
                 {"mnuWinSplit", To::Off},     {"mnuNewCNode", To::Off},    {"mnuNewNode", To::Off},
                 {"mnuNewAttr", To::Off},      {"mnuNewNodeText", To::Off}, {"mnuNewComment", To::Off}});
    // Without a selection Copy As HTML keeps the reset's state.
    if (selected)
        SetFlags(main, {"mnuCopyAsHTML"}, true);
    SchemaDocumentRule(main);
    SetFind(main, false);
    main.DisableTextEdit();
}

}  // namespace

void frmMDIMain::DisableMenuTextViewUnselected()
{
    RunState(*this, "frmMDIMain@DisableMenuTextViewUnselected", [this] { TextViewState(*this, false); });
}

void frmMDIMain::EnableMenuTextViewSelected()
{
    RunState(*this, "frmMDIMain@EnableMenuTextViewSelected", [this] { TextViewState(*this, true); });
}

void frmMDIMain::DisableMenuTableViewUnselected()
{
    RunState(*this, "frmMDIMain@DisableMenuTableViewUnselected", [this] { TableViewState(*this, false); });
}

void frmMDIMain::EnableMenuTableViewSelected()
{
    RunState(*this, "frmMDIMain@EnableMenuTableViewSelected", [this] { TableViewState(*this, true); });
}

// ------------------------------------------------------------ XML tree

void frmMDIMain::EnableMenuTreeNodeSelected()
{
    RunState(*this, "frmMDIMain.EnableMenuTreeNodeSelected", [this] {
        EnableAllMenuItem();
        SetXMLFormActivatedMenu();
        Apply(*this, {{"mnuXSD", To::Off},          {"mnuEditPaste", To::NodePaste}, {"mnuPasteP", To::NodePaste},
                      {"mnuFindReplace", To::Off},  {"mnuSplitEditor", To::Off},     {"mnuWinSplit", To::Off},
                      {"mnuCopyAsHTML", To::Off}});
        DocWindow& form = ActiveDocWindow();
        const TreeNode node = form.tvXML.SelectedItem();
        if (!node)
            return;
        const XmlNodeType t = GetKeyType(node);
        const bool underRoot = IsTreeRoot(node.Parent());
        if (t != NODE_ELEMENT) {
            SetFlags(*this, {"mnuNewCNodeP", "mnuNewCNode"}, false);
        } else {
            SetFlags(*this, {"mnuNewCNodeP", "mnuNewCNode"}, true);
            // A document has one element at its top level.
            if (underRoot)
                SetFlags(*this, {"mnuNewNode", "mnuNewNodeP"}, false);
        }
        if (t == NODE_COMMENT || t == NODE_PROCESSING_INSTRUCTION) {
            ValueOnly(*this);
            if (underRoot && form.HaveElementNodeAtXMLRootLevel())
                SetFlags(*this, {"mnuNewNode", "mnuNewNodeP"}, false);
        }
        // Attributes are added where the list shows them.
        if (form.SelectedTabKey() != TabKey::kList)
            SetFlags(*this, {"mnuNewAttrP", "mnuNewAttr"}, false);
        SetFlags(*this, {"mnuSelectAll"}, false);
        SchemaDocumentRule(*this);
        SetFind(*this, false);
        DisableTextEdit();
        SetToolBar();
    });
}

void frmMDIMain::DisableMenuTreeRootSelected()
{
    RunState(*this, "frmMDIMain@DisableMenuTreeRootSelected", [this] {
        EnableAllMenuItem();
        SetXMLFormActivatedMenu();
        Apply(*this, {{"mnuXSD", To::Off},          {"mnuEditCut", To::Off},         {"mnuEditCopy", To::Off},
                      {"mnuCutP", To::Off},         {"mnuCopyP", To::Off},           {"mnuEditPaste", To::NodePaste},
                      {"mnuPasteP", To::NodePaste}, {"mnuDelete", To::Off},          {"mnuDeleteP", To::Off},
                      {"mnuEditName", To::On},      {"mnuEditP", To::On},            {"mnuEditValue", To::Off},
                      {"mnuEditAttrP", To::Off},    {"mnuFindReplace", To::Off},     {"mnuSplitEditor", To::Off},
                      {"mnuWinSplit", To::Off},     {"mnuNewNode", To::Off},         {"mnuNewAttr", To::Off},
                      {"mnuNewNodeText", To::Off},  {"mnuNewComment", To::On},       {"mnuNewNodeP", To::Off},
                      {"mnuNewAttrP", To::Off},     {"mnuNewNodeTextP", To::Off},    {"mnuNewCommentP", To::On}});
        // The root takes a child element only while the document has none.
        const bool haveElement = ActiveDocWindow().HaveElementNodeAtXMLRootLevel();
        SetFlags(*this, {"mnuNewCNode", "mnuNewCNodeP"}, !haveElement);
        SetFlags(*this, {"mnuCopyAsHTML"}, false);
        SchemaDocumentRule(*this);
        SetFind(*this, false);
        DisableTextEdit();
        SetToolBar();
    });
}

// ------------------------------------------------------------ list

void frmMDIMain::EnableMenuListviewSelected()
{
    RunState(*this, "frmMDIMain@EnableMenuListviewSelected", [this] {
        EnableAllMenuItem();
        SetXMLFormActivatedMenu();
        Apply(*this, {{"mnuEditCut", To::On},       {"mnuEditCopy", To::On},     {"mnuEditPaste", To::ListPaste},
                      {"mnuEditName", To::On},      {"mnuEditValue", To::On},    {"mnuFindReplace", To::Off},
                      {"mnuSplitEditor", To::Off},  {"mnuWinSplit", To::Off},    {"mnuNewNode", To::On},
                      {"mnuNewAttr", To::On},       {"mnuNewNodeText", To::On},  {"mnuNewComment", To::On},
                      {"mnuCopyAsHTML", To::Off}});
        DocWindow& form = ActiveDocWindow();
        const TreeNode node = form.tvXML.SelectedItem();
        if (!node)
            return;
        const XmlNodeType icon = SelectedListIcon(form);
        SetFlags(*this, {"mnuNewCNodeP", "mnuNewCNode", "mnuNewNode", "mnuNewNodeP"}, icon == NODE_ELEMENT);
        if (icon == NODE_COMMENT || icon == NODE_TEXT || icon == NODE_PROCESSING_INSTRUCTION) {
            ValueOnly(*this);
            SetFlags(*this, {"mnuNewCNodeP", "mnuNewCNode", "mnuNewNode", "mnuNewNodeP"}, false);
        }
        // The list shows the document's top level.
        if (IsTreeRoot(node)) {
            SetFlags(*this, {"mnuNewNode", "mnuNewNodeP"}, !form.HaveElementNodeAtXMLRootLevel());
            ValueOnly(*this);
        }
        SchemaDocumentRule(*this);
        SetFind(*this, false);
        DisableTextEdit();
        SetToolBar();
    });
}

void frmMDIMain::DisableMenuListViewUnselected()
{
    RunState(*this, "frmMDIMain@DisableMenuListViewUnselected", [this] {
        EnableAllMenuItem();
        SetXMLFormActivatedMenu();
        Apply(*this, {{"mnuEditCut", To::Off},      {"mnuEditCopy", To::Off},    {"mnuEditPaste", To::ListPaste},
                      {"mnuEditName", To::Off},     {"mnuEditValue", To::Off},   {"mnuFindReplace", To::Off},
                      {"mnuSplitEditor", To::Off},  {"mnuWinSplit", To::Off}});
        DocWindow& form = ActiveDocWindow();
        if (const TreeNode node = form.tvXML.SelectedItem()) {
            if (IsTreeRoot(node)) {
                SetFlags(*this, {"mnuNewNode", "mnuNewComment", "mnuNewNodeP", "mnuNewCommentP"}, true);
                SetFlags(*this, {"mnuNewAttr", "mnuNewNodeText", "mnuNewAttrP", "mnuNewNodeTextP"}, false);
            } else {
                const XmlNodeType t = GetKeyType(node);
                SetFlags(*this,
                         {"mnuNewCNodeP", "mnuNewCNode", "mnuNewAttr", "mnuNewNodeText", "mnuNewComment", "mnuNewAttrP",
                          "mnuNewNodeTextP", "mnuNewCommentP"},
                         t == NODE_ELEMENT);
                if (t == NODE_COMMENT || t == NODE_PROCESSING_INSTRUCTION)
                    ValueOnly(*this);
            }
        }
        SetFlags(*this, {"mnuCopyAsHTML"}, false);
        SchemaDocumentRule(*this);
        SetFind(*this, false);
        DisableTextEdit();
    });
}

// ------------------------------------------------------------ schema window

void frmMDIMain::EnableMenuSTreeRootSelected()
{
    RunState(*this, "frmMDIMain@EnableMenuSTreeRootSelected", [this] {
        EnableAllMenuItem();
        Apply(*this, {{"mnuEditCut", To::Off},       {"mnuEditCopy", To::Off},         {"mnuCutP", To::Off},
                      {"mnuCopyP", To::Off},         {"mnuEditPaste", To::NodePaste},  {"mnuPasteP", To::NodePaste},
                      {"mnuDelete", To::Off},        {"mnuDeleteP", To::Off},          {"mnuEditName", To::On},
                      {"mnuEditP", To::On},          {"mnuEditValue", To::Off},        {"mnuEditAttrP", To::Off},
                      {"mnuFindReplace", To::Off},   {"mnuSplitEditor", To::Off},      {"mnuWinSplit", To::Off},
                      {"mnuNewCNode", To::Off},      {"mnuNewNode", To::Off},          {"mnuNewAttr", To::Off},
                      {"mnuNewNodeText", To::Off},   {"mnuNewComment", To::Off},       {"mnuNewCNodeP", To::Off},
                      {"mnuNewNodeP", To::Off},      {"mnuNewAttrP", To::Off},         {"mnuNewNodeTextP", To::Off},
                      {"mnuNewCommentP", To::Off},   {"mnuCopyAsHTML", To::Off}});
        SetFind(*this, false);
        DisableTextEdit();
        DisableAllSchemaMenuItem();
        SchemaDocumentRule(*this);
        // The root takes the schema element only while it has no element.
        if (!ActiveDocWindow().HaveElementNodeAtXMLRootLevel())
            MenuItem(QStringLiteral("mnuNewSSchema"))->setVisible(true);
        MenuItem(QStringLiteral("mnuXSD"))->setVisible(true);
        SetToolBar();
    });
}

void frmMDIMain::EnableMenuSTreeNodeSelected()
{
    RunState(*this, "frmMDIMain.EnableMenuSTreeNodeSelected", [this] {
        EnableAllMenuItem();
        Apply(*this, {{"mnuEditPaste", To::NodePaste}, {"mnuPasteP", To::NodePaste},   {"mnuEditName", To::Off},
                      {"mnuEditP", To::Off},           {"mnuFindReplace", To::Off},    {"mnuSplitEditor", To::Off},
                      {"mnuWinSplit", To::Off},        {"mnuNewCNode", To::Off},       {"mnuNewNode", To::Off},
                      {"mnuNewAttr", To::Off},         {"mnuNewNodeText", To::Off},    {"mnuNewCNodeP", To::Off},
                      {"mnuNewNodeP", To::Off},        {"mnuNewAttrP", To::Off},       {"mnuNewNodeTextP", To::Off},
                      {"mnuCopyAsHTML", To::Off},      {"mnuGotoSchema", To::Off},     {"mnuGenSchema", To::Off}});
        // The Schema Design menu offers what the construct in use may hold:
        // the list's (the first of its items when none is selected) while
        // the list has the command and shows child nodes, else the tree's.
        DocWindow& form = ActiveDocWindow();
        NodeListView& list = *form.listView;
        if (form.miPopupContext == PopupContext::kList && list.ItemCount() >= 1 &&
            list.ItemSmallIcon(0) != NODE_ATTRIBUTE) {
            if (list.SelectedRow() < 0)
                list.SelectRow(0);
            EnableSchemaMenuByNodeText(LocalPart(list.ItemText(list.SelectedRow())));
        } else if (const TreeNode node = form.tvXML.SelectedItem()) {
            EnableSchemaMenuByNodeText(LocalPart(node.Text()));
        }
        SchemaDocumentRule(*this);
        SetFind(*this, false);
        DisableTextEdit();
        SetToolBar();
    });
}

void frmMDIMain::EnableMenuSCV()
{
    RunState(*this, "frmMDIMain.EnableMenuSCV", [this] {
        EnableAllMenuItem();
        Apply(*this, {{"mnuEditPaste", To::Off},       {"mnuPasteP", To::Off},         {"mnuEditName", To::On},
                      {"mnuEditP", To::On},            {"mnuFindReplace", To::Off},    {"mnuSplitEditor", To::Off},
                      {"mnuWinSplit", To::Off},        {"mnuNewAttr", To::On},         {"mnuNewNodeText", To::Off},
                      {"mnuNewComment", To::Off},      {"mnuNewAttrP", To::On},        {"mnuNewNodeTextP", To::Off},
                      {"mnuNewCommentP", To::Off},     {"mnuCopyAsHTML", To::Off}});
        // The compact view's part is a schema window's: an XML window fails.
        frmSXMLEdit* form = &SchemaWindowOf(ActiveDocWindow());
        // A value is edited in the compact view's list.
        SetFlags(*this, {"mnuEditAttrP", "mnuEditValue"}, form->miCVPopupContext == CompactPart::kList);
        if (const TreeNode node = form->compactView->tvRes.SelectedItem()) {
            SetFlags(*this, {"mnuNewCNodeP", "mnuNewCNode"}, GetKeyType(node.Key()) == NODE_ELEMENT);
        } else {
            SetFlags(*this, {"mnuNewCNodeP", "mnuNewCNode", "mnuNewAttrP", "mnuNewAttr"}, false);
        }
        SchemaDocumentRule(*this);
        SetFind(*this, false);
        DisableTextEdit();
        SetToolBar();
    });
}

// ------------------------------------------------------------ Schema Design menu

namespace {

// The constructs each construct may contain, as Schema Design items in menu
// order. Names are local names, compared exactly.
const QHash<QString, QStringList>& ContentTable()
{
    static const QHash<QString, QStringList> table = [] {
        QHash<QString, QStringList> t;
        const auto add = [&t](std::initializer_list<const char*> names, std::initializer_list<const char*> items) {
            QStringList list;
            for (const char* item : items)
                list << QString::fromLatin1(item);
            for (const char* name : names)
                t.insert(QString::fromLatin1(name), list);
        };
        add({"schema"}, {"mnuNewSInclude", "mnuNewSImport", "mnuNewSRedefine", "mnuNewSAnnotation",
                         "mnuNewSComplexType", "mnuNewSSimpleType", "mnuNewSGroup", "mnuNewSAttrG", "mnuNewSElement",
                         "mnuNewSAttribute", "mnuNewSNotation"});
        add({"element"}, {"mnuNewSAnnotation", "mnuNewSComplexType", "mnuNewSSimpleType", "mnuNewSUnique",
                          "mnuNewSKey", "mnuNewSKeyRef"});
        add({"complexType"}, {"mnuNewSAnnotation", "mnuNewSSContent", "mnuNewSCContent", "mnuNewSGroup", "mnuNewSAll",
                              "mnuNewSChoice", "mnuNewSSeq", "mnuNewSAttribute", "mnuNewSAttrG", "mnuNewSAnyAttr"});
        add({"simpleType"}, {"mnuNewSAnnotation", "mnuNewSRestriction", "mnuNewSList", "mnuNewSUnion"});
        add({"attribute"}, {"mnuNewSAnnotation", "mnuNewSSimpleType"});
        add({"sequence", "choice"}, {"mnuNewSAnnotation", "mnuNewSElement", "mnuNewSGroup", "mnuNewSAll",
                                     "mnuNewSChoice", "mnuNewSSeq", "mnuNewSAny"});
        add({"all"}, {"mnuNewSAnnotation", "mnuNewSElement"});
        add({"restriction"},
            {"mnuNewSAnnotation", "mnuNewSSimpleType", "mnuNewSMiExc", "mnuNewSMiInc", "mnuNewSMExc", "mnuNewSMInc",
             "mnuNewSTDig", "mnuNewSFDig", "mnuNewSLength", "mnuNewSMiLen", "mnuNewSMLen", "mnuNewSEnum",
             "mnuNewSWSpace", "mnuNewSPattern", "mnuNewSAttribute", "mnuNewSAttrG", "mnuNewSAnyAttr", "mnuNewSGroup",
             "mnuNewSAll", "mnuNewSChoice", "mnuNewSSeq"});
        add({"extension"}, {"mnuNewSAnnotation", "mnuNewSGroup", "mnuNewSAll", "mnuNewSChoice", "mnuNewSSeq",
                            "mnuNewSAttribute", "mnuNewSAttrG", "mnuNewSAnyAttr"});
        add({"list", "union", "include", "import", "selector", "field", "anyAttribute", "any", "notation"},
            {"mnuNewSAnnotation"});
        add({"redefine"}, {"mnuNewSAnnotation", "mnuNewSComplexType", "mnuNewSSimpleType", "mnuNewSGroup",
                           "mnuNewSAttrG"});
        add({"simpleContent", "complexContent"}, {"mnuNewSAnnotation", "mnuNewSRestriction", "mnuNewSExt"});
        add({"attributeGroup"}, {"mnuNewSAnnotation", "mnuNewSAttribute", "mnuNewSAttrG", "mnuNewSAnyAttr"});
        add({"unique", "key", "keyref"}, {"mnuNewSAnnotation", "mnuNewSSelector", "mnuNewSField"});
        add({"group"}, {"mnuNewSAnnotation", "mnuNewSAll", "mnuNewSChoice", "mnuNewSSeq"});
        add({"annotation"}, {"mnuNewSAppInfo", "mnuNewSDoc"});
        return t;
    }();
    return table;
}

}  // namespace

bool frmMDIMain::IsSchemaMenu(const QString& name) { return name.startsWith(QStringLiteral("mnuNewS")); }

void frmMDIMain::DisableAllSchemaMenuItem()
{
    try {
        // "(none)" stays in sight, disabled, so the menu never opens empty.
        for (QAction* a : m_menuControls)
            if (IsSchemaMenu(a->objectName()) && a->objectName() != QStringLiteral("mnuNewSNone"))
                a->setVisible(false);
        SetFlags(*this, {"mnuNewSNone"}, false);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@DisableAllSchemaMenuItem"));
    }
}

void frmMDIMain::EnableSchemaMenuByNodeText(const QString& name)
{
    try {
        DisableAllSchemaMenuItem();
        const auto row = ContentTable().constFind(name);
        if (row == ContentTable().constEnd())
            return;
        for (const QString& item : *row)
            MenuItem(item)->setVisible(true);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@EnableSchemaMenuByNodeText"));
    }
}
