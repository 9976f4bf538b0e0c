// The menu and toolbar states for the view that has the command and for what
// is selected in it: a text pane with or without selected text, the table,
// the XML tree's root or another node, the list with or without a selected
// item, the schema tree's root or another node, and the compact view. Each
// state starts from EnableAllMenuItem, sets its column of items, then its
// conditional steps, and ends with its toolbar steps. The Schema Design
// menu's construct items follow the selected schema construct.

#include "mainwindow/frmmdimain.h"
#include "mainwindow/commandtable.h"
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
    auto* form = ActiveWindow();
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
    Cmd item;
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
        SetEnabledFlag(main.Action(s.item), on);
    }
}

void SetFlags(frmMDIMain& main, std::initializer_list<Cmd> ids, bool enabled)
{
    for (const Cmd id : ids)
        SetEnabledFlag(main.Action(id), enabled);
}

void SetFind(frmMDIMain& main, bool enabled) { SetEnabledFlag(main.Action(Cmd::tbCommonEdit_find), enabled); }

// A schema document (".xsd") has no schema to go to, generate or apply.
void SchemaDocumentRule(frmMDIMain& main)
{
    if (GetExtName(gsCurrentFile).toLower() == QStringLiteral("xsd")) {
        SetFlags(main, {Cmd::mnuGotoSchema, Cmd::mnuGenSchema, Cmd::mnuApplySchema}, false);
    }
}

// The items that stand for a comment or an instruction, whose value is
// edited and which take no attribute, text or rename.
void ValueOnly(frmMDIMain& main)
{
    SetFlags(main, {Cmd::mnuNewAttrP, Cmd::mnuNewNodeTextP, Cmd::mnuEditP, Cmd::mnuNewAttr, Cmd::mnuNewNodeText,
                    Cmd::mnuEditName},
             false);
    SetFlags(main, {Cmd::mnuEditAttrP, Cmd::mnuEditValue}, true);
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
    Apply(main, {{Cmd::mnuEditCut, cutCopy},         {Cmd::mnuEditCopy, cutCopy},
                 {Cmd::mnuEditPaste, To::TextPaste}, {Cmd::mnuEditName, To::Off},
                 {Cmd::mnuEditValue, To::Off},       {Cmd::mnuNewCNode, To::Off},
                 {Cmd::mnuNewNode, To::Off},         {Cmd::mnuNewAttr, To::Off},
                 {Cmd::mnuNewNodeText, To::Off},     {Cmd::mnuNewComment, To::Off},
                 {Cmd::mnuCopyAsHTML, To::Off}});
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
    Apply(main, {{Cmd::mnuEditCut, cells},           {Cmd::mnuEditCopy, cells},
                 {Cmd::mnuEditPaste, To::TextPaste}, {Cmd::mnuDelete, cells},
                 {Cmd::mnuFindReplace, To::Off},     {Cmd::mnuSplitEditor, To::Off},
                 {Cmd::mnuWinSplit, To::Off},        {Cmd::mnuNewCNode, To::Off},
                 {Cmd::mnuNewNode, To::Off},         {Cmd::mnuNewAttr, To::Off},
                 {Cmd::mnuNewNodeText, To::Off},     {Cmd::mnuNewComment, To::Off}});
    // Without a selection Copy As HTML keeps the reset's state.
    if (selected)
        SetFlags(main, {Cmd::mnuCopyAsHTML}, true);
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
        Apply(*this, {{Cmd::mnuXSD, To::Off},             {Cmd::mnuEditPaste, To::NodePaste},
                      {Cmd::mnuPasteP, To::NodePaste},    {Cmd::mnuFindReplace, To::Off},
                      {Cmd::mnuSplitEditor, To::Off},     {Cmd::mnuWinSplit, To::Off},
                      {Cmd::mnuCopyAsHTML, To::Off}});
        DocWindow& form = ActiveDocWindow();
        const TreeNode node = form.tvXML.SelectedItem();
        if (!node)
            return;
        const XmlNodeType t = GetKeyType(node);
        const bool underRoot = IsTreeRoot(node.Parent());
        if (t != NODE_ELEMENT) {
            SetFlags(*this, {Cmd::mnuNewCNodeP, Cmd::mnuNewCNode}, false);
        } else {
            SetFlags(*this, {Cmd::mnuNewCNodeP, Cmd::mnuNewCNode}, true);
            // A document has one element at its top level.
            if (underRoot)
                SetFlags(*this, {Cmd::mnuNewNode, Cmd::mnuNewNodeP}, false);
        }
        if (t == NODE_COMMENT || t == NODE_PROCESSING_INSTRUCTION) {
            ValueOnly(*this);
            if (underRoot && form.HaveElementNodeAtXMLRootLevel())
                SetFlags(*this, {Cmd::mnuNewNode, Cmd::mnuNewNodeP}, false);
        }
        // Attributes are added where the list shows them.
        if (form.SelectedTabKey() != TabKey::kList)
            SetFlags(*this, {Cmd::mnuNewAttrP, Cmd::mnuNewAttr}, false);
        SetFlags(*this, {Cmd::mnuSelectAll}, false);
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
        Apply(*this, {{Cmd::mnuXSD, To::Off},             {Cmd::mnuEditCut, To::Off},
                      {Cmd::mnuEditCopy, To::Off},        {Cmd::mnuCutP, To::Off},
                      {Cmd::mnuCopyP, To::Off},           {Cmd::mnuEditPaste, To::NodePaste},
                      {Cmd::mnuPasteP, To::NodePaste},    {Cmd::mnuDelete, To::Off},
                      {Cmd::mnuDeleteP, To::Off},         {Cmd::mnuEditName, To::On},
                      {Cmd::mnuEditP, To::On},            {Cmd::mnuEditValue, To::Off},
                      {Cmd::mnuEditAttrP, To::Off},       {Cmd::mnuFindReplace, To::Off},
                      {Cmd::mnuSplitEditor, To::Off},     {Cmd::mnuWinSplit, To::Off},
                      {Cmd::mnuNewNode, To::Off},         {Cmd::mnuNewAttr, To::Off},
                      {Cmd::mnuNewNodeText, To::Off},     {Cmd::mnuNewComment, To::On},
                      {Cmd::mnuNewNodeP, To::Off},        {Cmd::mnuNewAttrP, To::Off},
                      {Cmd::mnuNewNodeTextP, To::Off},    {Cmd::mnuNewCommentP, To::On}});
        // The root takes a child element only while the document has none.
        const bool haveElement = ActiveDocWindow().HaveElementNodeAtXMLRootLevel();
        SetFlags(*this, {Cmd::mnuNewCNode, Cmd::mnuNewCNodeP}, !haveElement);
        SetFlags(*this, {Cmd::mnuCopyAsHTML}, false);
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
        Apply(*this, {{Cmd::mnuEditCut, To::On},          {Cmd::mnuEditCopy, To::On},
                      {Cmd::mnuEditPaste, To::ListPaste}, {Cmd::mnuEditName, To::On},
                      {Cmd::mnuEditValue, To::On},        {Cmd::mnuFindReplace, To::Off},
                      {Cmd::mnuSplitEditor, To::Off},     {Cmd::mnuWinSplit, To::Off},
                      {Cmd::mnuNewNode, To::On},          {Cmd::mnuNewAttr, To::On},
                      {Cmd::mnuNewNodeText, To::On},      {Cmd::mnuNewComment, To::On},
                      {Cmd::mnuCopyAsHTML, To::Off}});
        DocWindow& form = ActiveDocWindow();
        const TreeNode node = form.tvXML.SelectedItem();
        if (!node)
            return;
        const XmlNodeType icon = SelectedListIcon(form);
        SetFlags(*this, {Cmd::mnuNewCNodeP, Cmd::mnuNewCNode, Cmd::mnuNewNode, Cmd::mnuNewNodeP}, icon == NODE_ELEMENT);
        if (icon == NODE_COMMENT || icon == NODE_TEXT || icon == NODE_PROCESSING_INSTRUCTION) {
            ValueOnly(*this);
            SetFlags(*this, {Cmd::mnuNewCNodeP, Cmd::mnuNewCNode, Cmd::mnuNewNode, Cmd::mnuNewNodeP}, false);
        }
        // The list shows the document's top level.
        if (IsTreeRoot(node)) {
            SetFlags(*this, {Cmd::mnuNewNode, Cmd::mnuNewNodeP}, !form.HaveElementNodeAtXMLRootLevel());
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
        Apply(*this, {{Cmd::mnuEditCut, To::Off},         {Cmd::mnuEditCopy, To::Off},
                      {Cmd::mnuEditPaste, To::ListPaste}, {Cmd::mnuEditName, To::Off},
                      {Cmd::mnuEditValue, To::Off},       {Cmd::mnuFindReplace, To::Off},
                      {Cmd::mnuSplitEditor, To::Off},     {Cmd::mnuWinSplit, To::Off}});
        DocWindow& form = ActiveDocWindow();
        if (const TreeNode node = form.tvXML.SelectedItem()) {
            if (IsTreeRoot(node)) {
                SetFlags(*this, {Cmd::mnuNewNode, Cmd::mnuNewComment, Cmd::mnuNewNodeP, Cmd::mnuNewCommentP}, true);
                SetFlags(*this, {Cmd::mnuNewAttr, Cmd::mnuNewNodeText, Cmd::mnuNewAttrP, Cmd::mnuNewNodeTextP}, false);
            } else {
                const XmlNodeType t = GetKeyType(node);
                SetFlags(*this,
                         {Cmd::mnuNewCNodeP, Cmd::mnuNewCNode, Cmd::mnuNewAttr, Cmd::mnuNewNodeText, Cmd::mnuNewComment, Cmd::mnuNewAttrP,
                          Cmd::mnuNewNodeTextP, Cmd::mnuNewCommentP},
                         t == NODE_ELEMENT);
                if (t == NODE_COMMENT || t == NODE_PROCESSING_INSTRUCTION)
                    ValueOnly(*this);
            }
        }
        SetFlags(*this, {Cmd::mnuCopyAsHTML}, false);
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
        Apply(*this, {{Cmd::mnuEditCut, To::Off},         {Cmd::mnuEditCopy, To::Off},
                      {Cmd::mnuCutP, To::Off},            {Cmd::mnuCopyP, To::Off},
                      {Cmd::mnuEditPaste, To::NodePaste}, {Cmd::mnuPasteP, To::NodePaste},
                      {Cmd::mnuDelete, To::Off},          {Cmd::mnuDeleteP, To::Off},
                      {Cmd::mnuEditName, To::On},         {Cmd::mnuEditP, To::On},
                      {Cmd::mnuEditValue, To::Off},       {Cmd::mnuEditAttrP, To::Off},
                      {Cmd::mnuFindReplace, To::Off},     {Cmd::mnuSplitEditor, To::Off},
                      {Cmd::mnuWinSplit, To::Off},        {Cmd::mnuNewCNode, To::Off},
                      {Cmd::mnuNewNode, To::Off},         {Cmd::mnuNewAttr, To::Off},
                      {Cmd::mnuNewNodeText, To::Off},     {Cmd::mnuNewComment, To::Off},
                      {Cmd::mnuNewCNodeP, To::Off},       {Cmd::mnuNewNodeP, To::Off},
                      {Cmd::mnuNewAttrP, To::Off},        {Cmd::mnuNewNodeTextP, To::Off},
                      {Cmd::mnuNewCommentP, To::Off},     {Cmd::mnuCopyAsHTML, To::Off}});
        SetFind(*this, false);
        DisableTextEdit();
        DisableAllSchemaMenuItem();
        SchemaDocumentRule(*this);
        // The root takes the schema element only while it has no element.
        if (!ActiveDocWindow().HaveElementNodeAtXMLRootLevel())
            Action(Cmd::mnuNewSSchema)->setVisible(true);
        Action(Cmd::mnuXSD)->setVisible(true);
        SetToolBar();
    });
}

void frmMDIMain::EnableMenuSTreeNodeSelected()
{
    RunState(*this, "frmMDIMain.EnableMenuSTreeNodeSelected", [this] {
        EnableAllMenuItem();
        Apply(*this, {{Cmd::mnuEditPaste, To::NodePaste}, {Cmd::mnuPasteP, To::NodePaste},
                      {Cmd::mnuEditName, To::Off},        {Cmd::mnuEditP, To::Off},
                      {Cmd::mnuFindReplace, To::Off},     {Cmd::mnuSplitEditor, To::Off},
                      {Cmd::mnuWinSplit, To::Off},        {Cmd::mnuNewCNode, To::Off},
                      {Cmd::mnuNewNode, To::Off},         {Cmd::mnuNewAttr, To::Off},
                      {Cmd::mnuNewNodeText, To::Off},     {Cmd::mnuNewCNodeP, To::Off},
                      {Cmd::mnuNewNodeP, To::Off},        {Cmd::mnuNewAttrP, To::Off},
                      {Cmd::mnuNewNodeTextP, To::Off},    {Cmd::mnuCopyAsHTML, To::Off},
                      {Cmd::mnuGotoSchema, To::Off},      {Cmd::mnuGenSchema, To::Off}});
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
        Apply(*this, {{Cmd::mnuEditPaste, To::Off},    {Cmd::mnuPasteP, To::Off},
                      {Cmd::mnuEditName, To::On},      {Cmd::mnuEditP, To::On},
                      {Cmd::mnuFindReplace, To::Off},  {Cmd::mnuSplitEditor, To::Off},
                      {Cmd::mnuWinSplit, To::Off},     {Cmd::mnuNewAttr, To::On},
                      {Cmd::mnuNewNodeText, To::Off},  {Cmd::mnuNewComment, To::Off},
                      {Cmd::mnuNewAttrP, To::On},      {Cmd::mnuNewNodeTextP, To::Off},
                      {Cmd::mnuNewCommentP, To::Off},  {Cmd::mnuCopyAsHTML, To::Off}});
        // The compact view's part is a schema window's: an XML window fails.
        frmSXMLEdit* form = ActiveDocWindow().SchemaWindow();
        if (!form) {
            ReportMissingMember(QStringLiteral("frmMDIMain.EnableMenuSCV"));
            return;
        }
        // A value is edited in the compact view's list.
        SetFlags(*this, {Cmd::mnuEditAttrP, Cmd::mnuEditValue}, form->miCVPopupContext == CompactPart::kList);
        if (const TreeNode node = form->compactView->tvRes.SelectedItem()) {
            SetFlags(*this, {Cmd::mnuNewCNodeP, Cmd::mnuNewCNode}, GetKeyType(node.Key()) == NODE_ELEMENT);
        } else {
            SetFlags(*this, {Cmd::mnuNewCNodeP, Cmd::mnuNewCNode, Cmd::mnuNewAttrP, Cmd::mnuNewAttr}, false);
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
const QHash<QString, QList<Cmd>>& ContentTable()
{
    static const QHash<QString, QList<Cmd>> table = [] {
        QHash<QString, QList<Cmd>> t;
        const auto add = [&t](std::initializer_list<const char*> names, std::initializer_list<Cmd> items) {
            const QList<Cmd> list(items);
            for (const char* name : names)
                t.insert(QString::fromLatin1(name), list);
        };
        add({"schema"}, {Cmd::mnuNewSInclude, Cmd::mnuNewSImport, Cmd::mnuNewSRedefine, Cmd::mnuNewSAnnotation,
                         Cmd::mnuNewSComplexType, Cmd::mnuNewSSimpleType, Cmd::mnuNewSGroup, Cmd::mnuNewSAttrG,
                         Cmd::mnuNewSElement, Cmd::mnuNewSAttribute, Cmd::mnuNewSNotation});
        add({"element"}, {Cmd::mnuNewSAnnotation, Cmd::mnuNewSComplexType, Cmd::mnuNewSSimpleType, Cmd::mnuNewSUnique,
                          Cmd::mnuNewSKey, Cmd::mnuNewSKeyRef});
        add({"complexType"}, {Cmd::mnuNewSAnnotation, Cmd::mnuNewSSContent, Cmd::mnuNewSCContent, Cmd::mnuNewSGroup,
                              Cmd::mnuNewSAll, Cmd::mnuNewSChoice, Cmd::mnuNewSSeq, Cmd::mnuNewSAttribute,
                              Cmd::mnuNewSAttrG, Cmd::mnuNewSAnyAttr});
        add({"simpleType"}, {Cmd::mnuNewSAnnotation, Cmd::mnuNewSRestriction, Cmd::mnuNewSList, Cmd::mnuNewSUnion});
        add({"attribute"}, {Cmd::mnuNewSAnnotation, Cmd::mnuNewSSimpleType});
        add({"sequence", "choice"}, {Cmd::mnuNewSAnnotation, Cmd::mnuNewSElement, Cmd::mnuNewSGroup, Cmd::mnuNewSAll,
                                     Cmd::mnuNewSChoice, Cmd::mnuNewSSeq, Cmd::mnuNewSAny});
        add({"all"}, {Cmd::mnuNewSAnnotation, Cmd::mnuNewSElement});
        add({"restriction"},
            {Cmd::mnuNewSAnnotation, Cmd::mnuNewSSimpleType, Cmd::mnuNewSMiExc, Cmd::mnuNewSMiInc, Cmd::mnuNewSMExc,
             Cmd::mnuNewSMInc, Cmd::mnuNewSTDig, Cmd::mnuNewSFDig, Cmd::mnuNewSLength, Cmd::mnuNewSMiLen,
             Cmd::mnuNewSMLen, Cmd::mnuNewSEnum, Cmd::mnuNewSWSpace, Cmd::mnuNewSPattern, Cmd::mnuNewSAttribute,
             Cmd::mnuNewSAttrG, Cmd::mnuNewSAnyAttr, Cmd::mnuNewSGroup, Cmd::mnuNewSAll, Cmd::mnuNewSChoice,
             Cmd::mnuNewSSeq});
        add({"extension"}, {Cmd::mnuNewSAnnotation, Cmd::mnuNewSGroup, Cmd::mnuNewSAll, Cmd::mnuNewSChoice,
                            Cmd::mnuNewSSeq, Cmd::mnuNewSAttribute, Cmd::mnuNewSAttrG, Cmd::mnuNewSAnyAttr});
        add({"list", "union", "include", "import", "selector", "field", "anyAttribute", "any", "notation"},
            {Cmd::mnuNewSAnnotation});
        add({"redefine"}, {Cmd::mnuNewSAnnotation, Cmd::mnuNewSComplexType, Cmd::mnuNewSSimpleType, Cmd::mnuNewSGroup,
                           Cmd::mnuNewSAttrG});
        add({"simpleContent", "complexContent"}, {Cmd::mnuNewSAnnotation, Cmd::mnuNewSRestriction, Cmd::mnuNewSExt});
        add({"attributeGroup"}, {Cmd::mnuNewSAnnotation, Cmd::mnuNewSAttribute, Cmd::mnuNewSAttrG,
                                 Cmd::mnuNewSAnyAttr});
        add({"unique", "key", "keyref"}, {Cmd::mnuNewSAnnotation, Cmd::mnuNewSSelector, Cmd::mnuNewSField});
        add({"group"}, {Cmd::mnuNewSAnnotation, Cmd::mnuNewSAll, Cmd::mnuNewSChoice, Cmd::mnuNewSSeq});
        add({"annotation"}, {Cmd::mnuNewSAppInfo, Cmd::mnuNewSDoc});
        return t;
    }();
    return table;
}

}  // namespace

// The Schema Design menu's own controls (its separator and "(none)" too).
bool frmMDIMain::IsSchemaMenu(const QString& name)
{
    const Cmd id = CommandByName(name);
    return id != Cmd::None && CommandRowOf(id).in == Cmd::mnuXSD;
}

void frmMDIMain::DisableAllSchemaMenuItem()
{
    try {
        // "(none)" stays in sight, disabled, so the menu never opens empty.
        for (const CommandRow& row : CommandRows())
            if (row.in == Cmd::mnuXSD && row.id != Cmd::mnuNewSNone)
                Action(row.id)->setVisible(false);
        SetFlags(*this, {Cmd::mnuNewSNone}, false);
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
        for (const Cmd item : *row)
            Action(item)->setVisible(true);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@EnableSchemaMenuByNodeText"));
    }
}
