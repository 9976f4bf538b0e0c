// The keys as a keyboard gives them, through the application to the control
// that has the focus at each moment (the menus' shortcuts first): each Ctrl
// key acts once in every view and in-place editor, and the focus stays where
// the user was.

#include "support/testsupport.h"
#include "support/windowhelper.h"

#include "core/globals.h"
#include "docwindow/frmxmledit.h"
#include "docwindow/treeclipboard.h"
#include "listview/listeditors.h"
#include "listview/listview.h"
#include "mainwindow/frmmdimain.h"
#include "platform/flexgrid.h"
#include "platform/flexgridview.h"
#include "platform/listcontrol.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "schema/compactview.h"
#include "tableview/tableview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <functional>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

QWidget* Focus() { return QApplication::focusWidget(); }

QString FocusName()
{
    QWidget* f = Focus();
    return f ? QString::fromLatin1(f->metaObject()->className()) + QLatin1Char(' ') + f->objectName()
             : QStringLiteral("(none)");
}

// Counts the changes of the system clipboard.
class ClipboardChanges {
public:
    ClipboardChanges()
    {
        m_connection = QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [this] { ++count; });
    }
    ~ClipboardChanges() { QObject::disconnect(m_connection); }
    int count = 0;

private:
    QMetaObject::Connection m_connection;
};

QString Rows(const ListControl& list)
{
    QStringList rows;
    for (int i = 1; i <= list.Count(); ++i) {
        const ListItem item = list.Item(i);
        rows << item.Text() + QLatin1Char('=') + item.SubItem(ListColumn::Value) +
                    (item.Selected() ? QStringLiteral("*") : QString());
    }
    return rows.join(QLatin1Char(' '));
}

QString Grids(TableView& table)
{
    QStringList out;
    for (int i = 0; i < table.GridCount(); ++i) {
        const FlexGrid& g = table.hfgrdTableView(i);
        if (table.GridView(i)->isHidden())
            continue;
        QStringList rows;
        for (int r = 0; r < g.Rows(); ++r) {
            QStringList cells;
            for (int c = 1; c < g.Cols(); ++c)
                cells << g.TextMatrix(r, c);
            rows << cells.join(QLatin1Char('|'));
        }
        out << QStringLiteral("#%1 %2 [%3,%4-%5,%6]")
                   .arg(i)
                   .arg(rows.join(QStringLiteral(" / ")))
                   .arg(g.Row())
                   .arg(g.Col())
                   .arg(g.RowSel())
                   .arg(g.ColSel());
    }
    return out.join(QLatin1Char(' '));
}

// What the user can see of a window after a key or a command, the rows of
// the view in use among it.
std::string Seen(DocWindow& w, const ClipboardChanges& changes)
{
    QStringList out;
    out << QStringLiteral("text: ") + QString(w.rtxtXML->Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out << QStringLiteral("pane selection: %1+%2").arg(w.rtxtXML->SelStart()).arg(w.rtxtXML->SelLength());
    out << QStringLiteral("clipboard (%1 changes): ").arg(changes.count) + QGuiApplication::clipboard()->text();
    out << QStringLiteral("undo pointer: %1").arg(w.iUndoPointer);
    const QString tab = w.SelectedTabKey();
    if (tab == QStringLiteral("compactview")) {
        // (The compact view's keys move the main tree to the declaration of
        // what they act on, as its clicks do.)
        const TreeNode sample = w.SchemaCompactView()->tvRes.SelectedItem();
        out << QStringLiteral("sample: ") + (sample ? sample.Text() : QString());
        out << QStringLiteral("compact list: ") + Rows(*w.SchemaCompactView()->lvRes);
    } else {
        const TreeNode selected = w.tvXML.SelectedItem();
        out << QStringLiteral("tree: ") + (selected ? selected.Text() + QLatin1Char(' ') + selected.Tag() : QString());
    }
    if (tab == QStringLiteral("listview") && w.miPopupContext == 2)
        out << QStringLiteral("list: ") + Rows(*w.listView->ListView1);
    if (tab == QStringLiteral("tableview"))
        out << QStringLiteral("grids: ") + Grids(*w.tableView);
    out << QStringLiteral("messages: ") + Responder().MessageTexts().join(QStringLiteral(" / "));
    return S(out.join(QLatin1Char('\n')));
}

const char* const kDocument = "<r><a x=\"1\"/><a x=\"2\"/><a x=\"3\"/><a x=\"4\"/></r>";
const char* const kSchema =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
    "<xs:element name=\"r\"><xs:complexType><xs:sequence>"
    "<xs:element name=\"a\"><xs:complexType><xs:attribute name=\"x\" type=\"xs:string\"/></xs:complexType>"
    "</xs:element><xs:element name=\"b\" type=\"xs:string\"/>"
    "</xs:sequence></xs:complexType></xs:element></xs:schema>";

// A click on the node: the tree takes the focus and sets its view code.
void ClickNode(QTreeView* view, TreeStoreModel* model, TreeNode node)
{
    view->expandAll();
    view->setFocus(Qt::OtherFocusReason);
    const QModelIndex index = model->IndexOf(node);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
    RunPending();
}

// A click on the row's name (with Ctrl, which opens no editor in the main list).
void ClickRow(ListControl& list, int row, Qt::KeyboardModifiers modifiers)
{
    list.ClearSelection();
    QAbstractItemView* view = list.CurrentView();
    view->setFocus(Qt::OtherFocusReason);
    const QRect rect = view->visualRect(view->model()->index(row - 1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, rect.center());
    RunPending();
}

// The windows the cases start from: the view named has the focus and a
// selection, and the text has one step to undo (and, for "redo", one to redo).
DocWindow* Start(const std::string& view, bool redo)
{
    const bool schema = view.rfind("compact", 0) == 0;
    // A schema window saves its text as it parses it (an undo does): into its file.
    const QString path = TestDir() + (schema ? QStringLiteral("/t.xsd") : QStringLiteral("/t.xml"));
    const QString text = QString::fromLatin1(schema ? kSchema : kDocument);
    WriteFile(path, text.toUtf8());
    DocWindow* w = OpenTestWindow(schema, path, text);
    w->SubWindow()->resize(1100, 760);
    RunPending();
    // An edit to undo: a new attribute on the root element.
    TreeNode root = Node(*w, schema ? QStringLiteral("xs:schema") : QStringLiteral("r"));
    root.SetTag(root.Tag() + QStringLiteral(" id=\"k\""));
    w->mbTreeChanged = true;
    w->TreeChangeTextView();
    if (redo)
        w->rUndo();
    RunPending();
    if (view == "tree") {
        // (On the text tab a redo gives the text the focus.)
        w->SelectTab(QStringLiteral("listview"));
        ClickNode(w->tvXMLView, w->tvXMLModel, Node(*w, QStringLiteral("a"), 3));
    } else if (view == "list") {
        w->SelectTab(QStringLiteral("listview"));
        w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("r")));
        w->DoTree();
        ClickRow(*w->listView->ListView1, 3, Qt::ControlModifier);
    } else if (view == "table") {
        w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("a")));
        w->SelectTab(QStringLiteral("tableview"));
        RunPending();
        // A click on the label of the third row selects the row.
        FlexGridView* grid = w->tableView->GridView(0);
        grid->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(grid->Grid().index(3, 1)).center());
        RunPending();
    } else if (view == "text") {
        w->SelectTab(QStringLiteral("textview"));
        RunPending();
        // The first element selected: what is cut or pasted over leaves
        // the text well-formed.
        const QString text = w->rtxtXML->Text();
        const qsizetype from = text.indexOf(QStringLiteral("<a x=\"1\""));
        const qsizetype to = text.indexOf(QStringLiteral("<a x=\"2\""));
        w->rtxtXML->setFocus(Qt::OtherFocusReason);
        w->rtxtXML->SetSelStart(int32_t(from));
        w->rtxtXML->SetSelLength(int32_t(to - from));
        RunPending();
    } else if (view == "compact tree" || view == "compact list") {
        w->SelectTab(QStringLiteral("compactview"));
        RunPending();
        CompactView& cv = *w->SchemaCompactView();
        ClickNode(cv.tvResView, cv.tvResModel, Node(cv.tvRes, QStringLiteral("a")));
        if (view == "compact list")
            ClickRow(*cv.lvRes, 1, Qt::NoModifier);
    }
    Responder().prompts.clear();
    ResetClipboardGlobals();
    QGuiApplication::clipboard()->setText(QStringLiteral("<b/>"));
    return w;
}

// The menu command a Ctrl key stands for, run once as the menu runs it.
void Command(frmMDIMain& main, int key)
{
    switch (key) {
    case Qt::Key_C: main.mnuEditCopy_Click(); break;
    case Qt::Key_X: main.mnuEditCut_Click(); break;
    case Qt::Key_V: main.mnuEditPaste_Click(); break;
    case Qt::Key_A: main.mnuSelectAll_Click(); break;
    case Qt::Key_Z: main.mnuEditUndo_Click(); break;
    case Qt::Key_Y: main.mnuRedo_Click(); break;
    default: break;
    }
    RunPending();
}

}  // namespace

// In every view each Ctrl key of the Edit menu does what its command does,
// once (the clipboard changes, the text, the undo steps and the rows shown
// are the command's own), and the focus stays in the view, also where the
// command builds the view anew. Ctrl let go before the key counts as well.
TEST(Keys, EachCtrlKeyActsOnceInEveryView)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const int keys[] = {Qt::Key_C, Qt::Key_X, Qt::Key_V, Qt::Key_A, Qt::Key_Z, Qt::Key_Y};
    for (const char* view : {"tree", "list", "table", "text", "compact tree", "compact list"}) {
        for (int key : keys) {
            for (bool ctrlFirst : {false, true}) {
                if (ctrlFirst && key != Qt::Key_X)
                    continue;
                SCOPED_TRACE(std::string(view) + " Ctrl+" + char(key) + (ctrlFirst ? ", Ctrl let go first" : ""));
                const bool redo = key == Qt::Key_Y;
                // The command from the menu.
                DocWindow* w = Start(view, redo);
                std::string start;
                {
                    ClipboardChanges none;
                    start = Seen(*w, none);
                }
                const QString focus = FocusName();
                std::string byMenu;
                {
                    ClipboardChanges changes;
                    Command(main, key);
                    byMenu = Seen(*w, changes);
                }
                EXPECT_EQ(S(FocusName()), S(focus)) << "after the menu's command";
                CloseQuietly(*w);

                // The key.
                w = Start(view, redo);
                ASSERT_EQ(S(FocusName()), S(focus));
                ClipboardChanges changes;
                Stroke(key, Qt::ControlModifier, ctrlFirst);
                EXPECT_EQ(Seen(*w, changes), byMenu);
                EXPECT_EQ(S(FocusName()), S(focus));
                // Select All has nothing to do in the tree and the compact view.
                const bool idle = key == Qt::Key_A && (std::string(view) == "tree" || std::string(view).rfind("compact", 0) == 0);
                if (!idle) {
                    EXPECT_NE(byMenu, start) << "the command did nothing";
                }
                CloseQuietly(*w);
            }
        }
    }
}

namespace {

// The text box of an in-place editor: a line edit, a combo's, or a plain box.
struct Box {
    QLineEdit* line = nullptr;
    QPlainTextEdit* plain = nullptr;

    explicit Box(QWidget* editor)
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            line = combo->lineEdit();
        else
            line = qobject_cast<QLineEdit*>(editor);
        plain = qobject_cast<QPlainTextEdit*>(editor);
    }
    QString Text() const { return line ? line->text() : plain->toPlainText(); }
    QString Selected() const { return line ? line->selectedText() : plain->textCursor().selectedText(); }
    // The text, with the characters from `from` to `to` selected.
    void Put(const QString& text, int from, int to)
    {
        if (line) {
            line->setText(text);
            line->setSelection(from, to - from);
        } else {
            plain->setPlainText(text);
            QTextCursor cursor = plain->textCursor();
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            plain->setTextCursor(cursor);
        }
    }
};

// A window with the in-place editor named open and focused.
QWidget* OpenEditor(const std::string& editor, DocWindow*& w)
{
    const bool schema = editor == "list combo" || editor == "compact value box";
    const QString path = TestDir() + (schema ? QStringLiteral("/t.xsd") : QStringLiteral("/t.xml"));
    const QString text = QString::fromLatin1(schema ? kSchema : kDocument);
    WriteFile(path, text.toUtf8());
    w = OpenTestWindow(schema, path, text);
    w->SubWindow()->resize(1100, 760);
    RunPending();
    QWidget* box = nullptr;
    if (editor == "list value box" || editor == "list combo") {
        w->SelectTab(QStringLiteral("listview"));
        w->tvXML.SetSelectedItem(schema ? Node(*w, QStringLiteral("xs:attribute")) : Node(*w, QStringLiteral("a"), 3));
        w->DoTree();
        ListControl& list = *w->listView->ListView1;
        // Edit Value on the value row ("type" of the attribute's
        // declaration, chosen from the built-in types).
        for (int i = 1; i <= list.Count(); ++i)
            if (list.Item(i).Text() == (schema ? QStringLiteral("type") : QStringLiteral("x")))
                list.SetSelectedItem(list.Item(i));
        w->listView->ListView1->CurrentView()->setFocus(Qt::OtherFocusReason);
        w->EditListViewAttribute();
        box = schema ? static_cast<QWidget*>(w->listView->cmbValue) : w->listView->txtListView;
    } else if (editor == "table cell" || editor == "table header") {
        w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("a")));
        w->SelectTab(QStringLiteral("tableview"));
        RunPending();
        FlexGrid& grid = w->tableView->hfgrdTableView(0);
        w->tableView->GridView(0)->setFocus(Qt::OtherFocusReason);
        grid.SetRow(3);
        grid.SetCol(2);
        if (editor == "table cell")
            w->GridEdit(0, 32);
        else
            w->GridEditHeader(0, 32);
        box = editor == "table cell" ? w->tableView->txtTView : w->tableView->txtTViewHeader;
    } else if (editor == "compact value box") {
        w->SelectTab(QStringLiteral("compactview"));
        RunPending();
        CompactView& cv = *w->SchemaCompactView();
        ClickNode(cv.tvResView, cv.tvResModel, Node(cv.tvRes, QStringLiteral("a")));
        ClickRow(*cv.lvRes, 1, Qt::NoModifier);
        w->SchemaWindow()->EditValueAtCompactView();
        box = cv.txtResLv;
    } else if (editor == "tree rename") {
        ClickNode(w->tvXMLView, w->tvXMLModel, Node(*w, QStringLiteral("a"), 3));
        w->EditTreeNode();
        RunPending();
        for (QLineEdit* line : w->tvXMLView->viewport()->findChildren<QLineEdit*>())
            if (line->isVisible())
                box = line;
    }
    RunPending();
    Responder().prompts.clear();
    ResetClipboardGlobals();
    return box;
}

// The list's value box and the table's cell and header editors, whose
// Ctrl+C, Ctrl+X and Ctrl+V are their view's clipboard commands.
bool KeysAreTheViewsClipboard(const std::string& editor)
{
    return editor == "list value box" || editor == "table cell" || editor == "table header";
}

}  // namespace

// In an in-place editor the editing keys edit its own text, once, whatever
// the platform's key scheme holds; nothing else runs them (not the menus'
// commands on the document, not the view under the editor), and the focus
// stays in the editor. (Ctrl+C, X and V of the list's and the table's
// editors are their view's clipboard commands: the next test.)
TEST(Keys, InPlaceEditorsEditTheirOwnText)
{
    MainWindowHolder holder;
    const struct {
        int key;
        const char* text;      // the box's text after the key
        const char* selected;  // its selection (an undo's is the box's own)
        const char* clipboard;
        int changes;           // of the clipboard
    } cases[] = {
        {Qt::Key_C, "abc", "b", "b", 1},  {Qt::Key_X, "ac", "", "b", 1}, {Qt::Key_V, "aZc", "", "Z", 0},
        {Qt::Key_A, "abc", "abc", "Z", 0}, {Qt::Key_Z, "abc", nullptr, "Z", 0}, {Qt::Key_Y, "aqc", "", "Z", 0},
    };
    for (const char* editor :
         {"list value box", "list combo", "table cell", "table header", "compact value box", "tree rename"}) {
        for (const auto& c : cases) {
            const bool clipboardKey = c.key == Qt::Key_C || c.key == Qt::Key_X || c.key == Qt::Key_V;
            if (clipboardKey && KeysAreTheViewsClipboard(editor))
                continue;
            // The list's text boxes move on to the next column when Ctrl is let
            // go alone: not after one of these keys, however the keys come up.
            for (bool ctrlFirst : {false, true}) {
                if (ctrlFirst && std::string(editor).find("value box") == std::string::npos)
                    continue;
                SCOPED_TRACE(std::string(editor) + " Ctrl+" + char(c.key) + (ctrlFirst ? ", Ctrl let go first" : ""));
                DocWindow* w = nullptr;
                QWidget* opened = OpenEditor(editor, w);
                ASSERT_NE(opened, nullptr);
                ASSERT_TRUE(opened->isVisible());
                ASSERT_EQ(Focus(), opened) << S(FocusName());
                Box box(opened);
                const QString kept = box.Text();
                auto* listBox = qobject_cast<ListTextBox*>(opened);
                const QString column = listBox ? listBox->Tag : QString();
                box.Put(QStringLiteral("abc"), 1, 2);
                // Undo and redo have the typing of a "q" over the "b" to work on.
                if (c.key == Qt::Key_Z || c.key == Qt::Key_Y)
                    QTest::keyClick(opened, Qt::Key_Q);
                if (c.key == Qt::Key_Y)
                    Stroke(Qt::Key_Z, Qt::ControlModifier);
                QGuiApplication::clipboard()->setText(QStringLiteral("Z"));
                const QString text = w->rtxtXML->Text();
                const int32_t steps = w->iUndoPointer;
                ClipboardChanges changes;
                Stroke(c.key, Qt::ControlModifier, ctrlFirst);
                EXPECT_EQ(S(box.Text()), c.text);
                if (listBox) {
                    EXPECT_EQ(listBox->Tag, column);
                }
                if (c.selected) {
                    EXPECT_EQ(S(box.Selected()), c.selected);
                }
                EXPECT_EQ(S(QGuiApplication::clipboard()->text()), c.clipboard);
                EXPECT_EQ(changes.count, c.changes);
                EXPECT_EQ(Focus(), opened) << S(FocusName());
                EXPECT_EQ(w->rtxtXML->Text(), text);
                EXPECT_EQ(w->iUndoPointer, steps);
                EXPECT_EQ(giClipKind, 0);  // no copy of the view's
                EXPECT_TRUE(Responder().prompts.isEmpty());
                // The editor closes on what it held: its commit writes nothing.
                box.Put(kept, 0, 0);
                CloseQuietly(*w);
            }
        }
    }
}

// With the list's value box or the table's cell or header editor open,
// Ctrl+C, Ctrl+X and Ctrl+V, pressed and let go as on a keyboard, do what
// Edit > Copy, Cut and Paste do while it is open, once: the list's copy
// extends the box's selection to the end and puts its whole text on the
// clipboard, its cut then empties the box, its paste puts the clipboard's
// text over the selection; the table's copy puts the whole text there, its
// cut empties the editor, its paste replaces the whole text and selects it.
// The editor stays open with the focus, the document, the undo steps and the
// program's clipboard records are untouched; the edit goes in when it closes.
TEST(Keys, ClipboardKeysInTheListAndTableEditorsAreTheEditMenus)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const struct {
        const char* editor;
        int key;
        const char* text;      // the editor's text after the key
        const char* selected;  // and its selection
        const char* clipboard;
    } cases[] = {
        {"list value box", Qt::Key_C, "abc", "bc", "abc"},
        {"list value box", Qt::Key_X, "", "", "abc"},
        {"list value box", Qt::Key_V, "aZc", "", "Z"},
        {"table cell", Qt::Key_C, "abc", "b", "abc"},
        {"table cell", Qt::Key_X, "", "", "abc"},
        {"table cell", Qt::Key_V, "Z", "Z", "Z"},
        {"table header", Qt::Key_C, "abc", "b", "abc"},
        {"table header", Qt::Key_X, "", "", "abc"},
        {"table header", Qt::Key_V, "Z", "Z", "Z"},
    };
    for (const auto& c : cases) {
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(std::string(c.editor) + " Ctrl+" + char(c.key) + (byKey ? ", the key" : ", the menu"));
            DocWindow* w = nullptr;
            QWidget* opened = OpenEditor(c.editor, w);
            ASSERT_NE(opened, nullptr);
            ASSERT_EQ(Focus(), opened) << S(FocusName());
            Box box(opened);
            const QString kept = box.Text();
            box.Put(QStringLiteral("abc"), 1, 2);
            QGuiApplication::clipboard()->setText(QStringLiteral("Z"));
            const QString text = w->rtxtXML->Text();
            const int32_t steps = w->iUndoPointer;
            const std::size_t records = gtListClip.size();
            if (byKey)
                Stroke(c.key, Qt::ControlModifier);
            else
                Command(main, c.key);
            EXPECT_EQ(S(box.Text()), c.text);
            EXPECT_EQ(S(box.Selected()), c.selected);
            EXPECT_EQ(S(QGuiApplication::clipboard()->text()), c.clipboard);
            EXPECT_TRUE(opened->isVisible());
            EXPECT_EQ(Focus(), opened) << S(FocusName());
            EXPECT_EQ(w->rtxtXML->Text(), text);
            EXPECT_EQ(w->iUndoPointer, steps);
            EXPECT_EQ(giClipKind, 0);
            EXPECT_EQ(gtListClip.size(), records);
            EXPECT_TRUE(Responder().prompts.isEmpty());
            box.Put(kept, 0, 0);
            CloseQuietly(*w);
        }
    }
}

// A Ctrl key pressed where no view takes it (the tab strip, reached by Tab
// from the tree) runs the menu's command once, on its press. When the window
// is resized before the key comes up (the main window's bars laid out anew
// after the command), the window gives the tree the focus and the release
// reaches the tree: the key did not go down there, and does nothing there.
TEST(Keys, AKeyReleasedInAViewAfterItsPressRanTheMenuActsOnce)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    for (const bool schema : {false, true}) {
        SCOPED_TRACE(schema ? "schema window" : "XML window");
        const QString path = TestDir() + (schema ? QStringLiteral("/t.xsd") : QStringLiteral("/t.xml"));
        WriteFile(path, schema ? kSchema : kDocument);
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        w->SubWindow()->showMaximized();
        ClickTab(w, QStringLiteral("tableview"));
        w->tvXMLView->expandAll();
        // A leaf: the declaration of b, the second a.
        const TreeNode cut = schema ? Node(*w, QStringLiteral("xs:element"), 3) : Node(*w, QStringLiteral("a"), 2);
        ClickTreeNode(w, cut);
        for (int i = 0; i < 4 && FocusName() != QStringLiteral("QTabBar tbsXML"); ++i)
            Stroke(Qt::Key_Tab);
        ASSERT_EQ(S(FocusName()), "QTabBar tbsXML");
        const int32_t steps = w->iUndoPointer;
        const qsizetype nodes = w->tvXML.Count();

        QTest::simulateEvent(Focus(), true, Qt::Key_Control, Qt::NoModifier, QString(), false);
        QTest::simulateEvent(Focus(), true, Qt::Key_X, Qt::ControlModifier, QString(), false);
        RunPending();
        main.resize(main.width() - 20, main.height());
        RunPending();
        ASSERT_EQ(S(FocusName()), "QTreeView tvXML");
        QTest::simulateEvent(Focus(), false, Qt::Key_X, Qt::ControlModifier, QString(), false);
        QTest::simulateEvent(Focus(), false, Qt::Key_Control, Qt::NoModifier, QString(), false);
        RunPending();

        EXPECT_EQ(w->iUndoPointer, steps + 1);
        EXPECT_EQ(w->tvXML.Count(), nodes - 1);
        const QString clipboard = QGuiApplication::clipboard()->text();
        EXPECT_TRUE(clipboard.contains(schema ? QStringLiteral("name=\"b\"") : QStringLiteral("x=\"2\""))) << S(clipboard);
        CloseQuietly(*w);
        main.resize(main.width() + 20, main.height());
    }
}
