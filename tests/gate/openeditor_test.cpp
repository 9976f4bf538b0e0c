// A command given while an in-place editor is open acts on what the editor
// edited, as it does when the user ended the edit first and went back to
// what they edited. Every editor that can be open (the tree's label edit, the
// list's label edit, value box and value combo, the compact view's label edit
// and value editor, the table's cell and header editors and its statistics
// combo), at the top of its view and below it, with every command that acts
// on a node or a row (Delete, Cut, Copy, New Child Node, New Node, New
// Attribute, Popup Edit Node, Rename, Edit Value): each case is played twice
// on its own copy of the document, once with the edit ended first and once
// with it left open, and what the command did is the same: the text, its
// undo steps, the questions asked, the node the node editor shows, the editor
// the command opened and where the name typed into it goes, the selection of
// every view. Delete, Cut and Copy given with the list's or the table's value
// editor open act on its own text: the document, the undo steps and every
// view's selection stay as they were with no command given, and the editor
// stays open on its cell. The compact view's value editor is committed first,
// as any other editor is.
// Every play runs in debug mode, where it meets no internal error but one the
// place gives by design.

#include "support/testsupport.h"
#include "support/windowhelper.h"

#include "core/globals.h"
#include "docwindow/frmeditnodes.h"
#include "docwindow/frmxmledit.h"
#include "listview/listeditors.h"
#include "listview/listview.h"
#include "platform/flexgrid.h"
#include "platform/flexgridview.h"
#include "platform/listcontrol.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "schema/compactview.h"
#include "tableview/tableview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

const char* const kShop =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<shop>\n"
    "\t<item id=\"1\" price=\"2.5\">apple</item>\n"
    "\t<item id=\"2\" price=\"3\">pear</item>\n"
    "\t<item id=\"3\" price=\"4.25\">plum</item>\n"
    "\t<clerk name=\"Ann\" age=\"30\">day</clerk>\n"
    "\t<clerk name=\"Bob\" age=\"41\">night</clerk>\n"
    "</shop>\n";

const char* const kShopSchema =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
    "\t<xs:element name=\"shop\">\n"
    "\t\t<xs:complexType>\n"
    "\t\t\t<xs:sequence>\n"
    "\t\t\t\t<xs:element name=\"item\" type=\"xs:string\" minOccurs=\"1\" maxOccurs=\"unbounded\"/>\n"
    "\t\t\t\t<xs:element name=\"clerk\" type=\"xs:string\" minOccurs=\"0\" maxOccurs=\"1\"/>\n"
    "\t\t\t</xs:sequence>\n"
    "\t\t</xs:complexType>\n"
    "\t</xs:element>\n"
    "</xs:schema>\n";

const char* const kSignature = "/usr/share/xml/xmltooling/xmldsig-core-schema.xsd";

// Answers every question as a user who takes the default would, and records
// the prompts; the node editor is looked at and left with Cancel.
class AnsweringResponder : public Responder {
public:
    Answer Respond(const Prompt& prompt, QDialog* form) override
    {
        Answer answer;
        if (prompt.kind == Prompt::Kind::Form) {
            if (auto* edit = qobject_cast<frmEditNodes*>(form))
                asked << QStringLiteral("node editor on \"%1\"").arg(edit->msNodeName);
            else
                asked << QStringLiteral("form ") + prompt.text;
            answer.form = [](QDialog&) { return 0; };
            return answer;
        }
        if (prompt.kind == Prompt::Kind::Message) {
            asked << prompt.text;
            const int buttons = prompt.style & 7;
            answer.button = buttons == vbYesNo || buttons == vbYesNoCancel ? (closing ? vbNo : vbYes) : vbOK;
            return answer;
        }
        asked << QStringLiteral("dialog ") + prompt.text;
        answer.cancelled = true;
        return answer;
    }
    QStringList asked;
    bool closing = false;  // the window closes: nothing is saved
};

// One play of a case: a shown main window and a window on a copy of the
// document in a folder of its own.
struct Play {
    frmMDIMain& main;
    DocWindow* w = nullptr;
    QString folder;
};

// ------------------------------------------------------------ the user's gestures

void TypeOver(QWidget* editor, const QString& text)
{
    ASSERT_TRUE(editor && editor->isVisible()) << "the editor is open";
    editor->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    RunPending();
}

ListItem RowOf(ListControl& list, const QString& name)
{
    for (int i = 1; i <= list.Count(); ++i)
        if (list.Item(i).Text() == name)
            return list.Item(i);
    return {};
}

void ClickRowCell(ListControl& list, const QString& name, int column)
{
    const ListItem row = RowOf(list, name);
    ASSERT_TRUE(row) << "no row " << S(name);
    const QModelIndex index = list.IndexOf(row, column);
    list.ReportView()->scrollTo(index);
    list.ReportView()->setFocus(Qt::MouseFocusReason);
    SendClick(list.ReportView()->viewport(), list.ReportView()->visualRect(index).center());
    RunPending();
}

// A click on a row's name after a click on another row's: back to the row
// from elsewhere, as a click on a row already selected would open its label
// edit a moment later.
void ClickRowAgain(ListControl& list, const QString& name)
{
    for (int i = 1; i <= list.Count(); ++i)
        if (list.Item(i).Text() != name) {
            ClickRowCell(list, list.Item(i).Text(), 0);
            break;
        }
    ClickRowCell(list, name, 0);
}

// A click on a node after a click on another one (its parent, or its first
// child at the top), for the same reason.
void ClickNodeAgain(QAbstractItemView* view, TreeStoreModel* model, TreeNode node)
{
    ASSERT_TRUE(node) << "no node to go back to";
    const TreeNode other = node.Parent() ? node.Parent() : node.Child();
    ASSERT_TRUE(other) << "no other node";
    const QString key = node.Key();
    ClickItem(view, model->IndexOf(other));
    const TreeNode again = model->Store().Find(key);
    ClickItem(view, model->IndexOf(again ? again : node));
}

void ClickSample(DocWindow* w, const QString& caption)
{
    CompactView* compact = w->SchemaCompactView();
    const TreeNode node = Node(compact->tvRes, caption);
    ASSERT_TRUE(node) << "no sample node " << S(caption);
    ClickItem(compact->tvResView, compact->tvResModel->IndexOf(node));
}

QPoint GridCellCenter(FlexGridView* view, int row, int col)
{
    return view->visualRect(view->Grid().index(row, col)).center();
}

void ClickGrid(DocWindow* w, int grid, int row, int col)
{
    FlexGridView* view = w->tableView->GridView(grid);
    ASSERT_TRUE(view) << "no grid " << grid;
    w->tableView->ScrollRowIntoView(grid, row);
    RunPending();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, GridCellCenter(view, row, col));
    RunPending();
}

void DoubleClickGrid(DocWindow* w, int grid, int row, int col)
{
    ClickGrid(w, grid, row, col);
    FlexGridView* view = w->tableView->GridView(grid);
    const QPoint at = GridCellCenter(view, row, col);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    RunPending();
}

// ------------------------------------------------------------ what the command did

// The node's captions from the top down, the window's own folder left out.
QString PathOf(TreeNode node, const QString& folder)
{
    QStringList steps;
    for (; node; node = node.Parent())
        steps.prepend(QString(node.Text()).replace(folder, QStringLiteral("<folder>")));
    return steps.join(QLatin1Char('/'));
}

QString OpenEditorNow(DocWindow* w, const QString& folder)
{
    const auto shown = [](const QWidget* e) { return e && e->isVisible(); };
    NodeListView& lv = *w->listView;
    if (QLineEdit* e = OpenLabelEditor(w->tvXMLView))
        return QStringLiteral("tree label of ") + PathOf(w->tvXML.SelectedItem(), folder) + QStringLiteral(" \"") +
               e->text() + QLatin1Char('"');
    if (lv.ListView1->LabelEditing()) {
        const ListItem row = lv.ListView1->SelectedItem();
        return QStringLiteral("list label of row ") + (row ? QString::number(row.Index()) : QStringLiteral("none"));
    }
    if (shown(lv.txtListView))
        return QStringLiteral("list value box of %1 column %2 \"%3\"")
            .arg(lv.moEditItem.Exists() ? lv.moEditItem.Text() : QString(), lv.txtListView->Tag, lv.txtListView->Text());
    if (shown(lv.cmbValue))
        return QStringLiteral("list combo of ") + (lv.moEditItem.Exists() ? lv.moEditItem.Text() : QString());
    if (shown(lv.cmbLVSAC))
        return QStringLiteral("list compositor combo");
    TableView& t = *w->tableView;
    if (shown(t.txtTView))
        return QStringLiteral("cell editor %1,%2 of grid %3 \"%4\"")
            .arg(t.miEditRow)
            .arg(t.miEditCol)
            .arg(t.miEditGridIndex)
            .arg(t.txtTView->text());
    if (shown(t.txtTViewHeader))
        return QStringLiteral("header editor of column %1 of grid %2 \"%3\"")
            .arg(t.miEditCol)
            .arg(t.miEditGridIndex)
            .arg(t.txtTViewHeader->text());
    if (shown(t.cmbSum))
        return QStringLiteral("statistics combo");
    if (CompactView* c = w->SchemaCompactView()) {
        if (QLineEdit* e = OpenLabelEditor(c->tvResView))
            return QStringLiteral("sample label of ") + PathOf(c->tvRes.SelectedItem(), folder) + QStringLiteral(" \"") +
                   e->text() + QLatin1Char('"');
        if (c->lvRes->LabelEditing()) {
            const ListItem row = c->lvRes->SelectedItem();
            return QStringLiteral("sample list label of row ") + (row ? row.Text() : QStringLiteral("none"));
        }
        if (shown(c->txtResLv))
            return QStringLiteral("sample value editor of %1 column %2 \"%3\"")
                .arg(c->moEditItem.Exists() ? c->moEditItem.Text() : QString(), c->txtResLv->Tag, c->txtResLv->Text());
    }
    return QStringLiteral("none");
}

QString Selections(DocWindow* w, const QString& folder)
{
    QStringList parts;
    parts << QStringLiteral("view %1").arg(w->miPopupContext);
    parts << QStringLiteral("tree ") + PathOf(w->tvXML.SelectedItem(), folder);
    const QString tab = w->SelectedTabKey();
    if (tab == TabKey::kList) {
        const ListItem row = w->listView->ListView1->SelectedItem();
        parts << QStringLiteral("list row ") + (row ? row.Text() : QStringLiteral("none"));
    } else if (tab == TabKey::kTable) {
        const int index = w->miTableViewIndex;
        if (FlexGridView* view = w->tableView->GridView(index)) {
            const FlexGrid& g = view->Grid();
            parts << QStringLiteral("grid %1 cell %2,%3").arg(index).arg(g.Row()).arg(g.Col());
        }
    } else if (tab == TabKey::kCompact) {
        CompactView* c = w->SchemaCompactView();
        parts << QStringLiteral("part %1").arg(w->SchemaWindow()->miCVPopupContext);
        parts << QStringLiteral("sample ") + PathOf(c->tvRes.SelectedItem(), folder);
        const ListItem row = c->lvRes->SelectedItem();
        parts << QStringLiteral("sample row ") + (row ? row.Text() : QStringLiteral("none"));
    }
    return parts.join(QStringLiteral("; "));
}

struct Outcome {
    bool enabled = true;  // the command's menu item could be chosen
    QString text;
    int steps = 0;
    QStringList asked;
    QString editor;      // the editor the command opened
    QString selections;  // of every view, after the command
    QString named;       // the text once a name is typed into the editor the command opened
};

// ------------------------------------------------------------ the editors

// A place an editor opens at: its document and view, how it is opened with
// an edit typed into it, and how the user ends it and goes back to what it
// edited.
struct Place {
    const char* name;
    std::function<void(Play&)> open;
    std::function<void(Play&)> end;
    // The command that debug mode's error box, by design, answers here.
    const char* toldInDebug = nullptr;
};

struct Editor {
    const char* name;
    bool schema;
    QByteArray document;  // "" the signature schema
    const char* tab;
    // A value editor whose own text Delete, Cut and Copy act on, leaving it
    // open, which is no command on a node or a row.
    bool value;
    std::vector<Place> places;
};

void EndLabelWithEnter(QAbstractItemView* view)
{
    QLineEdit* e = OpenLabelEditor(view);
    ASSERT_TRUE(e) << "the label edit is open";
    QTest::keyClick(e, Qt::Key_Return);
    RunPending();
}

// A label edit opened by Rename, or by New Node on a new node's name.
Place TreeLabel(const char* name, const char* node, int nth, const char* typed, const char* opener = "mnuEditName")
{
    return {name,
            [=](Play& p) {
                ClickTreeNode(p.w, Node(*p.w, QString::fromUtf8(node), nth));
                ChooseMenuItem(p.main, opener);
                TypeOver(OpenLabelEditor(p.w->tvXMLView), QString::fromUtf8(typed));
            },
            [=](Play& p) {
                EndLabelWithEnter(p.w->tvXMLView);
                ClickNodeAgain(p.w->tvXMLView, p.w->tvXMLModel, p.w->tvXML.SelectedItem());
            }};
}

Place ListLabel(const char* name, const char* shown, int nth, const char* row, const char* typed,
                const char* opener = "mnuEditName")
{
    return {name,
            [=](Play& p) {
                ClickTreeNode(p.w, Node(*p.w, QString::fromUtf8(shown), nth));
                ClickRowCell(*p.w->listView->ListView1, QString::fromUtf8(row), 0);
                ChooseMenuItem(p.main, opener);
                TypeOver(OpenLabelEditor(p.w->listView->ListView1->ReportView()), QString::fromUtf8(typed));
            },
            [=](Play& p) {
                EndLabelWithEnter(p.w->listView->ListView1->ReportView());
                ClickRowAgain(*p.w->listView->ListView1, QString::fromUtf8(typed));
            }};
}

// A list's value edit ended by a click on another row, then a click on the
// row's name (the rows may have moved as they were filled anew).
void BackToRow(Play& p, const char* row) { ClickRowAgain(*p.w->listView->ListView1, QString::fromUtf8(row)); }

Place ListValue(const char* name, const char* shown, int nth, const char* row, const char* typed)
{
    return {name,
            [=](Play& p) {
                ClickTreeNode(p.w, Node(*p.w, QString::fromUtf8(shown), nth));
                ClickRowCell(*p.w->listView->ListView1, QString::fromUtf8(row), 1);
                TypeOver(p.w->listView->txtListView, QString::fromUtf8(typed));
            },
            [=](Play& p) { BackToRow(p, row); }};
}

Place ListCombo(const char* name, const char* shown, int nth, const char* row, const char* chosen)
{
    return {name,
            [=](Play& p) {
                ClickTreeNode(p.w, Node(*p.w, QString::fromUtf8(shown), nth));
                ClickRowCell(*p.w->listView->ListView1, QString::fromUtf8(row), 1);
                ListComboBox* combo = p.w->listView->cmbValue;
                ASSERT_TRUE(combo->isVisible()) << "the value combo is open";
                combo->setFocus(Qt::OtherFocusReason);
                const int at = combo->findText(QString::fromUtf8(chosen));
                ASSERT_GE(at, 0) << chosen;
                combo->setCurrentIndex(at);
                RunPending();
            },
            [=](Play& p) {
                // A click on the name of a row with a value list selects no
                // row: another row clicked, then the arrow keys.
                ListControl& list = *p.w->listView->ListView1;
                ClickRowCell(list, list.Item(1).Text(), 0);
                for (int i = 0; i < list.Count() && list.SelectedItem() != RowOf(list, QString::fromUtf8(row)); ++i)
                    Stroke(Qt::Key_Down);
                ASSERT_EQ(list.SelectedItem(), RowOf(list, QString::fromUtf8(row)));
            }};
}

// The box a new node's command opened in the list (New Comment, New Node
// Text), on the row of the new node, with `typed` in it; nothing typed, not
// even a key, leaves it as the command left it. Ended by a click on another
// row, then on the row of the node the box's value made (`row`).
Place NewNodeBox(const char* name, const char* shown, const char* clicked, const char* opener, const char* typed,
                 const char* row)
{
    return {name,
            [=](Play& p) {
                ClickTreeNode(p.w, Node(*p.w, QString::fromUtf8(shown)));
                if (clicked)
                    ClickRowCell(*p.w->listView->ListView1, QString::fromUtf8(clicked), 0);
                ChooseMenuItem(p.main, opener);
                ListTextBox* box = p.w->listView->txtListView;
                ASSERT_TRUE(box->isVisible()) << opener << " opens its box";
                if (*typed)
                    TypeOver(box, QString::fromUtf8(typed));
            },
            [=](Play& p) { BackToRow(p, row); }};
}

Place SampleLabel(const char* name, const char* node, const char* typed, const char* opener = "mnuEditName")
{
    return {name,
            [=](Play& p) {
                ClickSample(p.w, QString::fromUtf8(node));
                ChooseMenuItem(p.main, opener);
                TypeOver(OpenLabelEditor(p.w->SchemaCompactView()->tvResView), QString::fromUtf8(typed));
            },
            [=](Play& p) {
                CompactView* c = p.w->SchemaCompactView();
                EndLabelWithEnter(c->tvResView);
                ClickNodeAgain(c->tvResView, c->tvResModel, Node(c->tvRes, QString::fromUtf8(typed)));
            }};
}

Place SampleValue(const char* name, const char* node, const char* row, const char* typed,
                  const char* toldInDebug = nullptr)
{
    return {name,
            [=](Play& p) {
                ClickSample(p.w, QString::fromUtf8(node));
                ClickRowCell(*p.w->SchemaCompactView()->lvRes, QString::fromUtf8(row), 1);
                TypeOver(p.w->SchemaCompactView()->txtResLv, QString::fromUtf8(typed));
            },
            [=](Play& p) {
                ClickRowAgain(*p.w->SchemaCompactView()->lvRes, QString::fromUtf8(row));
            },
            toldInDebug};
}

// The table shows the level of the shop's children: grid 0 the items, grid 1
// the clerks; each ends with its calculation row.
void ShowShopTable(Play& p)
{
    ClickTab(p.w, QStringLiteral("listview"));
    ClickTreeNode(p.w, Node(*p.w, QStringLiteral("item")));
    ClickTab(p.w, QStringLiteral("tableview"));
}

Place Cell(const char* name, int grid, int row, int col, const char* typed)
{
    return {name,
            [=](Play& p) {
                ShowShopTable(p);
                DoubleClickGrid(p.w, grid, row, col);
                TypeOver(p.w->tableView->txtTView, QString::fromUtf8(typed));
            },
            [=](Play& p) { ClickGrid(p.w, grid, row, col); }};
}

Place Header(const char* name, int grid, int col, const char* typed)
{
    return {name,
            [=](Play& p) {
                ShowShopTable(p);
                DoubleClickGrid(p.w, grid, 0, col);
                TypeOver(p.w->tableView->txtTViewHeader, QString::fromUtf8(typed));
            },
            [=](Play& p) { ClickGrid(p.w, grid, 0, col); }};
}

Place Statistics(const char* name, int grid, int col, const char* chosen)
{
    const auto calcRow = [=](Play& p) { return p.w->tableView->GridView(grid)->Grid().Rows() - 1; };
    return {name,
            [=](Play& p) {
                ShowShopTable(p);
                DoubleClickGrid(p.w, grid, calcRow(p), col);
                QComboBox* combo = p.w->tableView->cmbSum;
                ASSERT_TRUE(combo->isVisible()) << "the statistics combo is open";
                const int at = combo->findText(QString::fromUtf8(chosen));
                ASSERT_GE(at, 0) << chosen;
                combo->setCurrentIndex(at);
                RunPending();
            },
            [=](Play& p) { ClickGrid(p.w, grid, calcRow(p), col); }};
}

std::vector<Editor> Editors()
{
    return {
        {"the tree's label edit", false, kShop, "listview", false,
         {TreeLabel("at the top", "shop", 1, "store"),
          TreeLabel("below the top", "clerk", 2, "staff"),
          TreeLabel("on a new node's name", "clerk", 1, "cashier", "mnuNewNode")}},
        {"the list's label edit", false, kShop, "listview", false,
         {ListLabel("on the first row", "shop", 1, "item", "ware"),
          ListLabel("on a row below", "shop", 1, "clerk", "staff"),
          ListLabel("on a new node's name", "shop", 1, "clerk", "cashier", "mnuNewNode")}},
        {"the list's value box", false, kShop, "listview", true,
         {ListValue("on the first row", "shop", 1, "item", "id=\"9\" price=\"1\""),
          ListValue("on an attribute row below", "item", 2, "price", "7")}},
        // The node the list shows inside a node the tree has not opened:
        // the tree opens it to show the node the command selects there.
        {"the list's box on a new node", false, kShop, "listview", true,
         {NewNodeBox("a new comment's, left empty", "item", "Node Text", "mnuNewComment", "", "#comment"),
          NewNodeBox("a new text's, with markup typed", "shop", nullptr, "mnuNewNodeText", "<b>t</b>", "b")}},
        {"the list's value combo", true, kShopSchema, "listview", false,
         {ListCombo("on the declaration of the root", "xs:element", 1, "block", "#all"),
          ListCombo("on a declaration below", "xs:element", 3, "maxOccurs", "2")}},
        {"the compact view's label edit", true, {}, "compactview", false,
         {SampleLabel("on the sample root", "Signature", "Sig"),
          SampleLabel("below the root", "SignatureValue", "SV"),
          SampleLabel("on a new node's name", "SignatureValue", "Fresh", "mnuNewNode")}},
        {"the compact view's value editor", true, {}, "compactview", false,
         {SampleValue("on the sample root's child row", "Signature", "SignedInfo", "Id=\"s1\""),
          // An attribute's row names no sample node to add a child under.
          SampleValue("on the sample root's attribute row", "Signature", "xsi:schemaLocation", "abc", "mnuNewCNode"),
          SampleValue("on a node below the root", "SignedInfo", "CanonicalizationMethod", "Algorithm=\"x\""),
          SampleValue("on a sample node's text row", "XPath", "Node Text", "//a")}},
        {"the table's cell editor", false, kShop, "tableview", true,
         {Cell("on the first grid's first row", 0, 1, 2, "9"), Cell("on a grid below", 1, 2, 3, "42")}},
        {"the table's header editor", false, kShop, "tableview", true,
         {Header("on the first grid", 0, 2, "ident"), Header("on a grid below", 1, 3, "years")}},
        {"the table's statistics combo", false, kShop, "tableview", false,
         {Statistics("on the first grid", 0, 3, "Max"), Statistics("on a grid below", 1, 3, "Min")}},
    };
}

const char* const kCommands[] = {
    "mnuDelete", "mnuEditCut", "mnuEditCopy", "mnuNewCNode", "mnuNewNode",
    "mnuNewAttr", "mnuEditPopupEditNode", "mnuEditName", "mnuEditValue",
};

// The document of the editor, copied into a folder of the play's own.
DocWindow* OpenDocument(const Editor& e, const QString& folder)
{
    QDir().mkpath(folder);
    const QString path = folder + (e.schema ? QStringLiteral("/doc.xsd") : QStringLiteral("/doc.xml"));
    if (e.document.isEmpty()) {
        EXPECT_TRUE(QFileInfo::exists(QString::fromLatin1(kSignature)))
            << "xmltooling-schemas is not installed (scripts/setup.sh installs it)";
        QFile::remove(path);
        QFile::copy(QString::fromLatin1(kSignature), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    } else {
        WriteFile(path, e.document);
    }
    DocWindow* w = OpenFileWindow(path);
    if (w)
        ClickTab(w, QString::fromLatin1(e.tab));
    return w;
}

// Plays the case: the editor opened at its place with an edit in it, ended
// first or left open, then the command chosen from its menu (none: no
// command).
Outcome PlayCase(frmMDIMain& main, const Editor& e, const Place& place, const char* command, bool endFirst)
{
    Outcome out;
    const QString folder = TestDir() + (endFirst ? QStringLiteral("/ended") : QStringLiteral("/open"));
    Play p{main, OpenDocument(e, folder), folder};
    if (!p.w) {
        ADD_FAILURE() << "the document did not open";
        return out;
    }
    AnsweringResponder answers;
    SetResponder(&answers);
    const int start = p.w->iUndoPointer;
    place.open(p);
    if (endFirst)
        place.end(p);
    answers.asked.clear();
    QAction* action = command ? main.MenuItem(QString::fromLatin1(command)) : nullptr;
    if (command && (!action || !action->isEnabled())) {
        out.enabled = false;
    } else if (action) {
        action->trigger();
        RunPending();
    }
    out.text = p.w->rtxtXML->Text();
    out.steps = p.w->iUndoPointer - start;
    out.asked += answers.asked;
    out.editor = OpenEditorNow(p.w, folder);
    out.selections = Selections(p.w, folder);
    // A name typed into the label edit the command opened, ended with Enter.
    QAbstractItemView* labelled = nullptr;
    if (OpenLabelEditor(p.w->tvXMLView))
        labelled = p.w->tvXMLView;
    else if (p.w->listView->ListView1->LabelEditing())
        labelled = p.w->listView->ListView1->ReportView();
    else if (CompactView* c = p.w->SchemaCompactView(); c && OpenLabelEditor(c->tvResView))
        labelled = c->tvResView;
    if (labelled) {
        QLineEdit* name = OpenLabelEditor(labelled);
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, QStringLiteral("zed"));
        QTest::keyClick(name, Qt::Key_Return);
        RunPending();
        out.named = p.w->rtxtXML->Text();
    }
    answers.closing = true;
    CloseQuietly(*p.w);
    RunPending();
    SetResponder(&Responder());
    return out;
}

}  // namespace

TEST(CommandWithAnEditorOpen, ActsOnWhatTheEditorEditedAsAfterTheEditEnded)
{
    for (const Editor& e : Editors()) {
        for (const Place& place : e.places) {
            for (const char* command : kCommands) {
                const QString name = QString::fromLatin1(command);
                // On a value editor these act on its text: compared with no
                // command given.
                const bool onItsText = e.value && (name == QStringLiteral("mnuDelete") ||
                                                   name == QStringLiteral("mnuEditCut") ||
                                                   name == QStringLiteral("mnuEditCopy"));
                SCOPED_TRACE(std::string(e.name) + " " + place.name + ", then " + command);
                MainWindowHolder holder;
                // An internal error shows its box, which the play records (the
                // main window's load took the setting's value).
                gbDebug = true;
                // The edit ended first, or with no command given.
                const Outcome ended = PlayCase(holder.main(), e, place, onItsText ? nullptr : command, !onItsText);
                const Outcome open = PlayCase(holder.main(), e, place, command, false);
                if (!place.toldInDebug || name != QString::fromLatin1(place.toldInDebug))
                    for (const Outcome* play : {&ended, &open})
                        EXPECT_FALSE(play->asked.join(QLatin1Char('\n')).contains(QStringLiteral("Error number:")))
                            << S(play->asked.join(QLatin1Char('\n')));
                if (!open.enabled) {
                    // Not given with the editor open: nothing to compare.
                    continue;
                }
                const QString before = onItsText ? QStringLiteral("with no command") : QStringLiteral("ended first");
                QStringList differ;
                if (!ended.enabled)
                    differ << QStringLiteral("the item is enabled only with the editor left open");
                const auto compare = [&](const char* what, const QString& a, const QString& b) {
                    if (a != b)
                        differ << QStringLiteral("%1: %2 \"%3\", left open \"%4\"")
                                      .arg(QString::fromLatin1(what), before, a.left(300), b.left(300));
                };
                compare("asked", ended.asked.join(QStringLiteral(" | ")), open.asked.join(QStringLiteral(" | ")));
                // The text in the editor is the command's to change.
                const auto cell = [&](const QString& editor) {
                    return onItsText ? editor.section(QLatin1Char('"'), 0, 0) : editor;
                };
                compare("editor", cell(ended.editor), cell(open.editor));
                compare("selections", ended.selections, open.selections);
                compare("steps", QString::number(ended.steps), QString::number(open.steps));
                if (open.text != ended.text)
                    differ << QStringLiteral("the texts differ");
                if (open.named != ended.named)
                    differ << QStringLiteral("the texts after the name typed differ");
                EXPECT_TRUE(differ.isEmpty()) << S(differ.join(QLatin1Char('\n')));
            }
        }
    }
}
