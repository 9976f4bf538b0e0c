// Editing in the compact view: the edit commands by the part in use and the
// paste refusal, the label edits of the sample tree and of the list reaching
// the schema text, the value editor by row kind, and the deletions of sample
// nodes and rows with the declarations they stand for.

#include "compacthelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/treetext.h"
#include "core/xmlparse.h"
#include "docwindow/treeclipboard.h"
#include "listview/listeditors.h"
#include "listview/listview.h"
#include "mainwindow/frmmdimain.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "schema/compactview.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMdiArea>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

const QString kPasteRefusal = QStringLiteral(
    "Sorry, you can not paste at this context. It is too complex. You can paste to outside from system clipboard.");

void Menu(frmMDIMain& main, const char* name)
{
    QAction* item = main.MenuItem(QString::fromLatin1(name));
    ASSERT_TRUE(item) << name;
    item->trigger();
    RunPending();
}

QString SchemaText(DocWindow* w) { return w->rtxtXML->Text(); }

// The label editor of the sample tree opened by Rename on the selected node.
QWidget* RenameInTree(frmMDIMain& main, DocWindow* w)
{
    Menu(main, "mnuEditName");
    return OpenLabelEditor(w->SchemaCompactView()->tvResView);
}

// The value editor, when it is open: "row/column=text"; "closed" otherwise.
std::string ValueEditor(DocWindow* w)
{
    CompactView& cv = *w->SchemaCompactView();
    if (cv.txtResLv->isHidden())
        return "closed";
    const ListItem row = cv.lvRes->SelectedItem();
    return S((row ? row.Text() : QStringLiteral("?")) + QLatin1Char('/') + cv.txtResLv->Tag + QLatin1Char('=') +
             cv.txtResLv->Text());
}

void TypeOver(ListTextBox* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

}  // namespace

TEST(CompactEdit, TheCommandsActOnThePartInUseAndPasteIsRefused)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    frmSXMLEdit* w = OpenCompact();
    CompactView& cv = *w->SchemaCompactView();
    ListControl& list = *cv.lvRes;
    const QString text = SchemaText(w);
    const int nodes = cv.tvRes.Count();

    // Copy with the list in use and an attribute row selected copies the
    // tree's sample element, as instance XML.
    ClickSample(w, Sample(w, QStringLiteral("item")));
    ClickRow(w, QStringLiteral("lang"));
    Key(list.ReportView(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(S(QGuiApplication::clipboard()->text()),
              "<item code=\"Abc\" lang=\"en-US\">\r\n\t<line>Abc</line>\r\n</item>\r\n");
    EXPECT_EQ(giClipKind, 1);
    EXPECT_EQ(goClipSource.data(), w);
    EXPECT_EQ(w->moNodeClip.Node(), Sample(w, QStringLiteral("item")));

    // Paste: Ctrl+V in the tree and in the list, and the list's pop-up menu.
    ClickSample(w, Sample(w, QStringLiteral("status")));
    Key(cv.tvResView, Qt::Key_V, Qt::ControlModifier);
    ClickSample(w, Sample(w, QStringLiteral("order")));
    ClickRow(w, QStringLiteral("status"), 0, Qt::RightButton);
    EXPECT_TRUE(main.MenuItem(QStringLiteral("mnuPasteP"))->isEnabled());
    Menu(main, "mnuPasteP");
    main.mnuPopup->hide();
    Key(list.ReportView(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Responder().MessageTexts(), QStringList({kPasteRefusal, kPasteRefusal, kPasteRefusal}));
    // The Edit menu's Paste is off in the compact view.
    ClickRow(w, QStringLiteral("status"));
    EXPECT_FALSE(main.MenuItem(QStringLiteral("mnuEditPaste"))->isEnabled());
    EXPECT_EQ(S(SchemaText(w)), S(text));
    EXPECT_EQ(cv.tvRes.Count(), nodes);
    Responder().prompts.clear();

    // Rename in the list edits the first row, whichever row is selected.
    ASSERT_TRUE(Row(w, QStringLiteral("status")).Selected());
    Menu(main, "mnuEditName");
    EXPECT_TRUE(list.LabelEditing());
    EXPECT_EQ(S(list.SelectedItem().Text()), "id");
    Key(OpenLabelEditor(list.ReportView()), Qt::Key_Escape);
    EXPECT_FALSE(list.LabelEditing());

    // Edit Value opens the editor over the selected row's second cell; with
    // no row selected it does nothing.
    ClickRow(w, QStringLiteral("status"));
    Menu(main, "mnuEditValue");
    EXPECT_EQ(ValueEditor(w), "status/1=");
    cv.txtResLv_LostFocus();
    EXPECT_EQ(ValueEditor(w), "closed");
    list.ClearSelection();
    Menu(main, "mnuEditValue");
    EXPECT_EQ(ValueEditor(w), "closed");
    // Delete with the list in use and no row selected deletes nothing.
    Key(list.ReportView(), Qt::Key_Delete);
    EXPECT_EQ(S(SchemaText(w)), S(text));

    // A text row takes no new name.
    ClickSample(w, Sample(w, QStringLiteral("#text"), 1));
    ClickRow(w, QStringLiteral("Node Text"));
    Menu(main, "mnuEditName");
    EXPECT_FALSE(list.LabelEditing());

    // Rename does nothing on a comment of the sample, in either part.
    TreeNode comment = cv.tvRes.Add(cv.tvRes.Root(), tvwChild, NewNodeKey(NODE_COMMENT), QStringLiteral("#comment"),
                                    QStringLiteral("comment"), QStringLiteral("comment"));
    comment.SetTag(QStringLiteral("note"));
    ClickSample(w, comment);
    Menu(main, "mnuEditName");
    EXPECT_EQ(OpenLabelEditor(cv.tvResView), nullptr);
    w->miCVPopupContext = 2;
    Menu(main, "mnuEditName");
    EXPECT_FALSE(list.LabelEditing());
    EXPECT_TRUE(Responder().prompts.isEmpty());
    EXPECT_EQ(S(SchemaText(w)), S(text));
}

TEST(CompactEdit, ALabelEditInTheTreeRenamesOrDeclaresTheElement)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    frmSXMLEdit* w = OpenCompact();
    CompactView& cv = *w->SchemaCompactView();
    const QString text = SchemaText(w);
    const int steps = w->iUndoPointer;
    const int nodes = cv.tvRes.Count();

    // Empty and invalid names are refused; the invalid one with the
    // validator's message. Neither tree nor the text changes.
    ClickSample(w, Sample(w, QStringLiteral("status")));
    TypeAndEnter(RenameInTree(main, w), QString());
    TypeAndEnter(RenameInTree(main, w), QStringLiteral("1st"));
    ASSERT_EQ(Responder().Messages().size(), 1);
    Responder().prompts.clear();
    EXPECT_EQ(S(SchemaText(w)), S(text));
    EXPECT_TRUE(Sample(w, QStringLiteral("status")));
    EXPECT_EQ(w->iUndoPointer, steps);

    // A rename: the declaration (and the sample, rebuilt); one undo step.
    ClickSample(w, Sample(w, QStringLiteral("status")));
    TypeAndEnter(RenameInTree(main, w), QStringLiteral("state"));
    EXPECT_TRUE(SchemaText(w).contains(QStringLiteral("<xs:element name=\"state\">")));
    EXPECT_FALSE(SchemaText(w).contains(QStringLiteral("status")));
    EXPECT_TRUE(Sample(w, QStringLiteral("state")));
    EXPECT_EQ(w->iUndoPointer, steps + 1);
    w->rUndo();
    EXPECT_EQ(S(SchemaText(w)), S(text));

    // A new child named: declared in the parent's sequence. One left
    // unnamed goes again.
    w->SelectTab(QStringLiteral("compactview"));
    RunPending();
    ClickSample(w, Sample(w, QStringLiteral("item")));
    Menu(main, "mnuNewCNode");
    QWidget* editor = OpenLabelEditor(cv.tvResView);
    ASSERT_TRUE(editor);
    Key(editor, Qt::Key_Escape);
    RunPending();
    EXPECT_EQ(S(Rows(w)), "E line|Abc\nA code=Abc\nA lang=en-US\n");
    EXPECT_EQ(cv.tvRes.Count(), nodes);
    // New Node from a row of the list, its name left empty with Enter: the
    // node goes and the list shows the sample node selected as it is.
    ClickRow(w, QStringLiteral("line"));
    Menu(main, "mnuNewNode");
    TypeAndEnter(OpenLabelEditor(cv.tvResView), QString());
    EXPECT_EQ(cv.tvRes.Count(), nodes);
    const TreeNode shown = cv.tvRes.Find(cv.lvRes->Tag);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown, cv.tvRes.SelectedItem());
    EXPECT_EQ(cv.lvRes->Count(), shown.Children() + int(ReadAttributePairs(shown.Tag()).size()));
    ClickSample(w, Sample(w, QStringLiteral("item")));
    Menu(main, "mnuNewCNode");
    TypeAndEnter(OpenLabelEditor(cv.tvResView), QStringLiteral("note"));
    EXPECT_TRUE(SchemaText(w).contains(QStringLiteral("<xs:element name=\"line\" type=\"xs:string\"></xs:element>\r\n"
                                                      "\t\t\t\t<xs:element name=\"note\"></xs:element>\r\n")))
        << S(SchemaText(w));
    EXPECT_EQ(Sample(w, QStringLiteral("note"), 2).Parent(), Sample(w, QStringLiteral("item"), 2));
    EXPECT_EQ(w->iUndoPointer, steps + 1);

    // New Node on the root asks for a child first: Cancel adds nothing.
    ClickSample(w, cv.tvRes.Root());
    Responder().Button(vbCancel);
    const int count = cv.tvRes.Count();
    Menu(main, "mnuNewNode");
    EXPECT_EQ(S(Responder().MessageTexts().join('|')),
              "You already have one root node! Do you want to create a child node?");
    EXPECT_EQ(cv.tvRes.Count(), count);
    EXPECT_EQ(OpenLabelEditor(cv.tvResView), nullptr);
}

// A name whose prefix the sample does not declare where its element stands,
// typed as the user does it (Rename and the name typed in the sample tree or
// the list, New Attribute named in the list): the list's message, and
// nothing written (the schema text, the sample, the undo steps and the
// status bar as they were).
TEST(CompactEdit, ANameWhosePrefixTheSampleDoesNotDeclareIsRefused)
{
    struct Case {
        const char* road;
        const char* menu;     // the command that opens the label edit
        bool inList;          // the list's label edit; else the tree's
        const char* row;      // the row clicked first (in the list)
        const char* typed;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {"the tree's rename", "mnuEditName", false, nullptr, "p:item", "This is not a valid node name",
         "Namespace prefix p on item is not defined"},
        {"the list's rename of a child", "mnuEditName", true, "line", "p:line", "This is not a valid node name",
         "Namespace prefix p on line is not defined"},
        {"the list's new attribute", "mnuNewAttr", true, "code", "p:size", "This is not a validate attribute name",
         "Namespace prefix p for size on item is not defined"},
    };
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        frmSXMLEdit* w = OpenCompact();
        CompactView& cv = *w->SchemaCompactView();
        ClickSample(w, Sample(w, QStringLiteral("item")));
        if (c.row)
            ClickRow(w, QString::fromUtf8(c.row));
        const QString text = SchemaText(w);
        const QString sample = SampleDump(*w);
        const int steps = w->iUndoPointer;
        StatusBar1().SetPanelText(1, QString());
        Responder().prompts.clear();
        Menu(main, c.menu);
        TypeAndEnter(OpenLabelEditor(c.inList ? static_cast<QWidget*>(cv.lvRes->ReportView())
                                              : static_cast<QWidget*>(cv.tvResView)),
                     QString::fromUtf8(c.typed));
        RunPending();
        const QList<Prompt> boxes = Responder().Messages();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(S(boxes[0].title), c.title);
        EXPECT_EQ(S(boxes[0].text), c.message);
        EXPECT_EQ(S(SchemaText(w)), S(text));
        EXPECT_EQ(S(SampleDump(*w)), S(sample));
        EXPECT_FALSE(Row(w, QString::fromUtf8(c.typed)));
        EXPECT_EQ(w->iUndoPointer, steps);
        EXPECT_EQ(S(StatusBar1().PanelText(1)), "");
        CloseQuietly(*w);
    }
}

// New Attribute in the compact view, as the user chooses it and types the
// name, with a name that no attribute declaration can take: a prefix the
// sample does not declare (the check every view makes), a prefix declared
// (xml), and xmlns. Refused with the message of the attribute name check; no
// row of that name, no declaration, no text change, no undo step; the list
// shows the sample node's rows as a fill gives them (the unnamed row goes
// with the refill that ends the edit).
TEST(CompactEdit, ANewAttributeNameNoDeclarationCanTakeIsRefused)
{
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"x:y", "Namespace prefix x for y on item is not defined"},
        {"xml:lang64", "xml:lang64 has a prefix: an attribute declaration's name is a name without one."},
        {"xmlns", "xmlns declares a namespace: no attribute declaration takes it as its name."},
    };
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        frmSXMLEdit* w = OpenCompact();
        CompactView& cv = *w->SchemaCompactView();
        ClickSample(w, Sample(w, QStringLiteral("item")));
        ClickRow(w, QStringLiteral("code"));
        const QString text = SchemaText(w);
        const QString sample = SampleDump(*w);
        const QString rows = Rows(w);
        const int steps = w->iUndoPointer;
        Responder().prompts.clear();
        Menu(main, "mnuNewAttr");
        TypeAndEnter(OpenLabelEditor(cv.lvRes->ReportView()), QString::fromUtf8(c.typed));
        RunPending();
        const QList<Prompt> boxes = Responder().Messages();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(S(boxes[0].title), "This is not a validate attribute name");
        EXPECT_EQ(S(boxes[0].text), c.message);
        EXPECT_EQ(S(SchemaText(w)), S(text));
        EXPECT_EQ(S(SampleDump(*w)), S(sample));
        EXPECT_FALSE(Row(w, QString::fromUtf8(c.typed)));
        EXPECT_EQ(S(Rows(w).remove(QLatin1Char('*'))), S(QString(rows).remove(QLatin1Char('*'))));
        EXPECT_EQ(w->iUndoPointer, steps);
        CloseQuietly(*w);
    }
}

TEST(CompactEdit, ALabelEditInTheListRenamesOrDeclaresItsRow)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    frmSXMLEdit* w = OpenCompact();
    CompactView& cv = *w->SchemaCompactView();
    ListControl& list = *cv.lvRes;
    const int steps = w->iUndoPointer;
    const auto renameFirst = [&](const QString& name) {
        ClickRow(w, list.Item(1).Text());
        Menu(main, "mnuEditName");
        TypeAndEnter(OpenLabelEditor(list.ReportView()), name);
    };

    // A child element row renamed: its declaration; the list shows the
    // same sample node afterwards.
    ClickSample(w, Sample(w, QStringLiteral("item")));
    renameFirst(QStringLiteral("entry"));
    EXPECT_TRUE(SchemaText(w).contains(QStringLiteral("<xs:element name=\"entry\" type=\"xs:string\"></xs:element>")));
    EXPECT_EQ(S(Rows(w)), "E entry|Abc\nA code=Abc\nA lang=en-US\n");
    EXPECT_EQ(cv.tvRes.SelectedItem(), Sample(w, QStringLiteral("item")));
    EXPECT_EQ(w->iUndoPointer, steps + 1);
    RunPending();
    EXPECT_EQ(QApplication::focusWidget(), list.ReportView());
    // An invalid name: the validator's message, nothing changes.
    const QString renamed = SchemaText(w);
    renameFirst(QStringLiteral("a b"));
    EXPECT_EQ(Responder().Messages().size(), 1);
    Responder().prompts.clear();
    EXPECT_EQ(S(SchemaText(w)), S(renamed));

    // New Attribute: an unnamed row in the list's label edit; named, it is
    // declared in the element's type.
    Menu(main, "mnuNewAttr");
    ASSERT_TRUE(list.LabelEditing());
    EXPECT_TRUE(list.SelectedItem().Key().endsWith(QStringLiteral("/1")));
    TypeAndEnter(OpenLabelEditor(list.ReportView()), QStringLiteral("size"));
    EXPECT_TRUE(SchemaText(w).contains(QStringLiteral("<xs:attribute ref=\"lang\"></xs:attribute>\r\n"
                                                      "\t\t\t<xs:attribute name=\"size\"></xs:attribute>\r\n")))
        << S(SchemaText(w));
    EXPECT_EQ(cv.tvRes.SelectedItem(), Sample(w, QStringLiteral("item")));
    EXPECT_TRUE(Row(w, QStringLiteral("size")));
    EXPECT_EQ(w->iUndoPointer, steps + 2);

    // A name the list already shows: the message, and the new row goes.
    const QString declared = SchemaText(w);
    Menu(main, "mnuNewAttr");
    EXPECT_TRUE(list.SelectedItem().Key().endsWith(QStringLiteral("/2")));
    TypeAndEnter(OpenLabelEditor(list.ReportView()), QStringLiteral("code"));
    EXPECT_EQ(S(Rows(w)), "E entry|Abc\nA code=Abc\nA lang=en-US\nA size\n");
    // An unnamed row stays; a second one cannot join it.
    Menu(main, "mnuNewAttr");
    Key(OpenLabelEditor(list.ReportView()), Qt::Key_Escape);
    Menu(main, "mnuNewAttr");
    EXPECT_FALSE(list.LabelEditing());
    EXPECT_EQ(Responder().MessageTexts(), QStringList({QStringLiteral("There already have a same name attribute!"),
                                                       QStringLiteral("Can not set same attribute name at XML attribute list!")}));
    Responder().prompts.clear();
    EXPECT_EQ(S(Rows(w)), "E entry|Abc\nA code=Abc\nA lang=en-US\nA size\nA *\n");
    EXPECT_EQ(S(SchemaText(w)), S(declared));

    // An attribute row renamed (the first row of an element without
    // children): its declaration; the sample value is emptied.
    frmSXMLEdit* v = OpenCompact(Xsd(QStringLiteral("<xs:element name=\"r\"><xs:complexType>"
                                                    "<xs:attribute name=\"a\" type=\"xs:int\"/>"
                                                    "</xs:complexType></xs:element>")));
    ListControl& rows = *v->SchemaCompactView()->lvRes;
    ASSERT_EQ(S(rows.Item(1).Text()), "a");
    ClickRow(v, QStringLiteral("a"));
    Menu(main, "mnuEditName");
    TypeAndEnter(OpenLabelEditor(rows.ReportView()), QStringLiteral("b"));
    EXPECT_TRUE(SchemaText(v).contains(QStringLiteral("<xs:attribute name=\"b\" type=\"xs:int\"></xs:attribute>"))) << S(SchemaText(v));
    EXPECT_EQ(S(rows.Item(1).Text()), "b");
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// A name typed with blanks around it, in any label edit of the compact view
// (the sample tree's top node is an element too):
// the declaration takes the name alone (a name with a blank in it is no
// schema name), and the sample node or row shows the name the text has. No
// message; one undo step.
TEST(CompactEdit, BlanksTypedAroundANameAreNoPartOfIt)
{
    struct Case {
        const char* road;
        const char* sample;    // the sample node clicked first
        const char* row;       // then this row of the list, if any
        const char* menu;      // the command that opens the label edit
        bool inList;           // the list's label edit; else the tree's
        const char* typed;
        const char* name;      // the caption afterwards
        const char* declared;  // found in the text afterwards
    };
    const Case cases[] = {
        {"the tree's rename", "status", nullptr, "mnuEditName", false, "state ", "state",
         "<xs:element name=\"state\">"},
        {"the tree's rename of the sample's top", "order", nullptr, "mnuEditName", false, " purchase  ",
         "purchase", "<xs:element name=\"purchase\">"},
        {"the tree's new child", "item", nullptr, "mnuNewCNode", false, " note  ", "note",
         "<xs:element name=\"note\"></xs:element>"},
        {"the list's rename of a child", "item", "line", "mnuEditName", true, "entry ", "entry",
         "<xs:element name=\"entry\" type=\"xs:string\">"},
        {"the list's new attribute", "item", "code", "mnuNewAttr", true, "  size ", "size",
         "<xs:attribute name=\"size\"></xs:attribute>"},
    };
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        frmSXMLEdit* w = OpenCompact();
        CompactView& cv = *w->SchemaCompactView();
        ClickSample(w, Sample(w, QString::fromUtf8(c.sample)));
        if (c.row)
            ClickRow(w, QString::fromUtf8(c.row));
        const int steps = w->iUndoPointer;
        Responder().prompts.clear();
        Menu(main, c.menu);
        TypeAndEnter(OpenLabelEditor(c.inList ? static_cast<QWidget*>(cv.lvRes->ReportView())
                                              : static_cast<QWidget*>(cv.tvResView)),
                     QString::fromUtf8(c.typed));
        RunPending();
        EXPECT_TRUE(Responder().Messages().isEmpty()) << S(Responder().MessageTexts().join('|'));
        EXPECT_TRUE(SchemaText(w).contains(QString::fromUtf8(c.declared))) << S(SchemaText(w));
        const QString name = QString::fromUtf8(c.name);
        EXPECT_TRUE(c.inList ? bool(Row(w, name)) : bool(Sample(w, name))) << S(SampleDump(*w));
        EXPECT_EQ(w->iUndoPointer, steps + 1);
        CloseQuietly(*w);
    }
}

TEST(CompactEdit, TheValueEditorCommitsByRowKindAndColumn)
{
    MainWindowHolder holder;
    frmSXMLEdit* w = OpenCompact();
    CompactView& cv = *w->SchemaCompactView();
    ListTextBox* box = cv.txtResLv;
    const QString text = SchemaText(w);
    const int steps = w->iUndoPointer;

    // Up on the first row and Down on the last keep the editor; Down from
    // another row moves it.
    ClickSample(w, Sample(w, QStringLiteral("item")));
    ClickRow(w, QStringLiteral("line"), 1);
    EXPECT_EQ(ValueEditor(w), "line/1=");
    Key(box, Qt::Key_Up);
    EXPECT_EQ(ValueEditor(w), "line/1=");
    Key(box, Qt::Key_Down);
    EXPECT_EQ(ValueEditor(w), "code/1=Abc");
    Key(box, Qt::Key_Down);
    EXPECT_EQ(ValueEditor(w), "lang/1=en-US");
    Key(box, Qt::Key_Down);
    EXPECT_EQ(ValueEditor(w), "lang/1=en-US");
    cv.txtResLv_LostFocus();
    EXPECT_TRUE(cv.lvRes->isEnabled());
    // A move commits the cell it leaves; onto an attribute's text cell it
    // opens no editor and gives the list back.
    ClickRow(w, QStringLiteral("line"), 2);
    EXPECT_EQ(ValueEditor(w), "line/2=Abc");
    TypeOver(box, QStringLiteral("Xyz"));
    Key(box, Qt::Key_Down);
    EXPECT_EQ(S(Sample(w, QStringLiteral("#text"), 2).Tag()), "Xyz");  // item's line's text
    EXPECT_EQ(ValueEditor(w), "closed");
    EXPECT_TRUE(Row(w, QStringLiteral("code")).Selected());
    EXPECT_TRUE(cv.lvRes->isEnabled());

    // An attribute value: the sample only, rebuilt from the rows.
    ClickRow(w, QStringLiteral("code"), 1);
    EXPECT_EQ(ValueEditor(w), "code/1=Abc");
    TypeOver(box, QStringLiteral("Q7"));
    cv.txtResLv_LostFocus();
    EXPECT_EQ(S(Sample(w, QStringLiteral("item")).Tag()), " code=\"Q7\" lang=\"en-US\"");
    // A tab and a line break pasted into a value go as character references.
    QGuiApplication::clipboard()->setText(QStringLiteral("Q\t7\n"));
    ClickRow(w, QStringLiteral("code"), 1);
    Key(box, Qt::Key_A, Qt::ControlModifier);
    Key(box, Qt::Key_V, Qt::ControlModifier);
    cv.txtResLv_LostFocus();
    EXPECT_EQ(S(Sample(w, QStringLiteral("item")).Tag()), " code=\"Q&#9;7&#13;&#10;\" lang=\"en-US\"");
    // An invalid value: the validator's message, the cell as it was.
    ClickRow(w, QStringLiteral("lang"), 1);
    TypeOver(box, QStringLiteral("a\"b"));
    cv.txtResLv_LostFocus();
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_EQ(S(Responder().Messages().first().title), "This is not a validate attribute value");
    Responder().prompts.clear();
    EXPECT_EQ(S(Row(w, QStringLiteral("lang")).SubItem(ListColumn::Value)), "en-US");
    EXPECT_EQ(S(SchemaText(w)), S(text));
    EXPECT_EQ(w->iUndoPointer, steps);

    // A sample text's own row.
    ClickSample(w, Sample(w, QStringLiteral("#text"), 1));  // id's
    ClickRow(w, QStringLiteral("Node Text"), 1);
    TypeOver(box, QStringLiteral("42"));
    cv.txtResLv_LostFocus();
    EXPECT_EQ(S(Sample(w, QStringLiteral("#text"), 1).Tag()), "42");
    EXPECT_EQ(S(SchemaText(w)), S(text));

    // An element row's text cell: checked as the parent's content.
    ClickSample(w, cv.tvRes.Root());
    ClickRow(w, QStringLiteral("id"), 2);
    TypeOver(box, QStringLiteral("a<b"));
    cv.txtResLv_LostFocus();
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_EQ(S(Responder().Messages().first().title), "This is not a validate node text");
    Responder().prompts.clear();
    EXPECT_EQ(S(Row(w, QStringLiteral("id")).SubItem(ListColumn::Text)), "42");

    // An element row's attribute string: the declarations follow the names
    // (one undo step); the sample keeps the string typed.
    ClickRow(w, QStringLiteral("item"), 1);
    TypeOver(box, QStringLiteral("code=\"Abc\" lang=\"en-US\" extra=\"1\""));
    cv.txtResLv_LostFocus();
    EXPECT_TRUE(SchemaText(w).contains(QStringLiteral("<xs:attribute ref=\"lang\"></xs:attribute>\r\n"
                                                      "\t\t\t<xs:attribute name=\"extra\"></xs:attribute>\r\n")))
        << S(SchemaText(w));
    EXPECT_EQ(S(Sample(w, QStringLiteral("item")).Tag()), "code=\"Abc\" lang=\"en-US\" extra=\"1\"");
    EXPECT_EQ(w->iUndoPointer, steps + 1);
    w->rUndo();
    EXPECT_EQ(S(SchemaText(w)), S(text));
    // An unparsable string: the validator's message and the old string.
    w->SelectTab(QStringLiteral("compactview"));
    RunPending();
    ClickRow(w, QStringLiteral("item"), 1);
    TypeOver(box, QStringLiteral("code=\"Abc"));
    cv.txtResLv_LostFocus();
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_EQ(S(Responder().Messages().first().title), "This is not valid attributes");
    Responder().prompts.clear();
    EXPECT_EQ(S(Row(w, QStringLiteral("item")).SubItem(ListColumn::Value)), "code=\"Abc\" lang=\"en-US\" ");
    EXPECT_EQ(S(SchemaText(w)), S(text));
    // The same text: the editor closes, empty, and the list has the focus.
    ClickRow(w, QStringLiteral("status"), 1);
    cv.txtResLv_LostFocus();
    EXPECT_EQ(ValueEditor(w), "closed");
    EXPECT_TRUE(box->Text().isEmpty());
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(CompactEdit, ADeletionTakesTheDeclarationBehindTheNodeOrRow)
{
    MainWindowHolder holder;
    frmSXMLEdit* w = OpenCompact();
    CompactView& cv = *w->SchemaCompactView();
    ListControl& list = *cv.lvRes;
    const QString text = SchemaText(w);
    const int steps = w->iUndoPointer;

    // A sample text of a built-in type stands for no declaration; one made
    // from a facet takes the facet with it.
    ClickSample(w, Sample(w, QStringLiteral("#text"), 1));  // id's
    Key(cv.tvResView, Qt::Key_Delete);
    EXPECT_EQ(S(SchemaText(w)), S(text));
    EXPECT_EQ(w->iUndoPointer, steps);
    // The list and the path box show the node selected now.
    EXPECT_EQ(cv.tvRes.SelectedItem(), Sample(w, QStringLiteral("id")));
    EXPECT_EQ(S(Rows(w)), "");
    EXPECT_EQ(S(w->txtXPath->text()), "/order[1]/id[1]");
    ClickSample(w, cv.tvRes.Root());
    ClickRow(w, QStringLiteral("status"), 2);
    TypeOver(cv.txtResLv, QString());
    cv.txtResLv_LostFocus();
    EXPECT_FALSE(SchemaText(w).contains(QStringLiteral("value=\"open\"")));
    EXPECT_TRUE(SchemaText(w).contains(QStringLiteral("value=\"closed\"")));
    EXPECT_EQ(w->iUndoPointer, steps + 1);
    EXPECT_EQ(cv.tvRes.SelectedItem(), cv.tvRes.Root());
    EXPECT_EQ(S(Row(w, QStringLiteral("status")).SubItem(ListColumn::Text)), "");
    w->rUndo();
    EXPECT_EQ(S(SchemaText(w)), S(text));
    w->SelectTab(QStringLiteral("compactview"));
    RunPending();
    int at = w->iUndoPointer;

    // A child row (Delete in the list): its declaration; the list shows the
    // rest of the same node.
    ClickRow(w, QStringLiteral("status"));
    Key(list.ReportView(), Qt::Key_Delete);
    EXPECT_FALSE(SchemaText(w).contains(QStringLiteral("status")));
    EXPECT_EQ(cv.tvRes.SelectedItem(), cv.tvRes.Root());
    EXPECT_FALSE(Row(w, QStringLiteral("status")));
    EXPECT_TRUE(Row(w, QStringLiteral("id")));
    EXPECT_EQ(w->iUndoPointer, ++at);

    // An attribute row: the declaration in the element's own type (item's,
    // not order's of the same name, which comes first) and the attribute of
    // the sample.
    ClickSample(w, Sample(w, QStringLiteral("item")));
    ClickRow(w, QStringLiteral("code"));
    Key(list.ReportView(), Qt::Key_Delete);
    EXPECT_EQ(SchemaText(w).count(QStringLiteral("<xs:attribute name=\"code\"")), 1);
    EXPECT_TRUE(SchemaText(w).contains(QStringLiteral("<xs:attribute name=\"code\" type=\"xs:string\"></xs:attribute>\r\n\t\t</xs:complexType>\r\n"
                                                    "\t</xs:element>\r\n\t<xs:element name=\"item\">"))) << S(SchemaText(w));
    EXPECT_EQ(Sample(w, QStringLiteral("order")).Tag().count(QStringLiteral("code=")), 1);
    EXPECT_EQ(S(Rows(w)), "E line|Abc\nA lang=en-US\n");
    EXPECT_EQ(w->iUndoPointer, ++at);

    // Cut in the list copies the tree's sample node and deletes the row.
    ClickRow(w, QStringLiteral("line"));
    Key(list.ReportView(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(S(QGuiApplication::clipboard()->text()), "<item  lang=\"en-US\">\r\n\t<line>Abc</line>\r\n</item>\r\n");  // the blank before code's place stays
    EXPECT_FALSE(SchemaText(w).contains(QStringLiteral("name=\"line\"")));
    EXPECT_EQ(S(Rows(w)), "A lang=en-US\n");
    EXPECT_EQ(w->iUndoPointer, ++at);

    // The root: asked first; No keeps it, Yes takes its declaration.
    const QString before = SchemaText(w);
    ClickSample(w, cv.tvRes.Root());
    Responder().Button(vbNo).Button(vbYes);
    Key(cv.tvResView, Qt::Key_Delete);
    EXPECT_EQ(S(SchemaText(w)), S(before));
    Key(cv.tvResView, Qt::Key_Delete);
    EXPECT_EQ(Responder().MessageTexts(), QStringList({QStringLiteral("Are you sure you want to delete XML root node?"),
                                                       QStringLiteral("Are you sure you want to delete XML root node?")}));
    EXPECT_FALSE(SchemaText(w).contains(QStringLiteral("name=\"order\"")));
    EXPECT_EQ(w->iUndoPointer, ++at);
    // The sample is built anew from the next root element the schema marks;
    // with that one gone as well none is left, and the sample stays empty.
    const QString withoutOrder = SchemaText(w);
    ASSERT_TRUE(cv.tvRes.Root());
    EXPECT_EQ(S(cv.tvRes.Root().Text()), "unused");
    Responder().Button(vbYes);
    Key(cv.tvResView, Qt::Key_Delete);
    EXPECT_FALSE(SchemaText(w).contains(QStringLiteral("name=\"unused\"")));
    EXPECT_EQ(cv.tvRes.Count(), 0);
    EXPECT_EQ(S(Rows(w)), "");
    EXPECT_EQ(w->iUndoPointer, ++at);
    const QString emptied = SchemaText(w);

    // New Node on the empty sample asks nothing; named, it is declared as
    // a global element of the schema.
    Menu(holder.main(), "mnuNewNode");
    TypeAndEnter(OpenLabelEditor(cv.tvResView), QStringLiteral("doc"));
    EXPECT_TRUE(SchemaText(w).contains(QStringLiteral("\t<xs:element name=\"doc\"></xs:element>\r\n</xs:schema>")))
        << S(SchemaText(w));
    EXPECT_EQ(w->iUndoPointer, ++at);
    w->rUndo();
    EXPECT_EQ(S(SchemaText(w)), S(emptied));
    w->rUndo();
    EXPECT_EQ(S(SchemaText(w)), S(withoutOrder));
    w->rUndo();
    EXPECT_EQ(S(SchemaText(w)), S(before));
}

// The sample root deleted (Yes to the question) by each road the user has:
// the Delete and Ctrl+X keys in the sample tree, Edit > Delete and Edit >
// Cut. The declaration goes, and every road ends with the sample built anew
// from the root element the schema still marks, its list and path box.
TEST(CompactEdit, EachRoadThatDeletesTheSampleRootEndsAlike)
{
    struct Case {
        const char* road;
        const char* menu;  // else the key
        int key;
    };
    const Case cases[] = {
        {"the Delete key", nullptr, Qt::Key_Delete},
        {"Ctrl+X", nullptr, Qt::Key_X},
        {"Edit > Delete", "mnuDelete", 0},
        {"Edit > Cut", "mnuEditCut", 0},
    };
    MainWindowHolder holder;
    QString first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        frmSXMLEdit* w = OpenCompact();
        CompactView& cv = *w->SchemaCompactView();
        ClickSample(w, cv.tvRes.Root());
        Responder().Button(vbYes);
        if (c.menu)
            Menu(holder.main(), c.menu);
        else
            Key(cv.tvResView, c.key, c.key == Qt::Key_X ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_FALSE(SchemaText(w).contains(QStringLiteral("name=\"order\"")));
        if (first.isEmpty())
            first = SampleDump(*w);
        EXPECT_EQ(S(SampleDump(*w)), S(first));
        ASSERT_TRUE(cv.tvRes.Root());
        EXPECT_EQ(S(cv.tvRes.Root().Text()), "unused");
        EXPECT_EQ(cv.tvRes.SelectedItem(), cv.tvRes.Root());
        EXPECT_EQ(S(Rows(w)), S(QStringLiteral("A xmlns:xsi=http://www.w3.org/2001/XMLSchema-instance\n"
                                               "A xsi:noNamespaceSchemaLocation=%1\n")
                                    .arg(w->Tag)));
        EXPECT_EQ(S(w->txtXPath->text()), "/unused[1]");
        CloseQuietly(*w);
    }
}

// A sample node below the root deleted by each road: the sample shows the
// deletion where the user was, the first element left among the deleted
// node's siblings selected and listed, whether the key or a menu or the tool
// bar deleted it.
TEST(CompactEdit, EachRoadThatDeletesANodeBelowTheRootLeavesTheSelectionThere)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const struct {
        const char* road;
        std::function<void(CompactView&)> give;
    } cases[] = {
        {"the Delete key", [](CompactView& cv) { Key(cv.tvResView, Qt::Key_Delete); }},
        {"Ctrl+X", [](CompactView& cv) { Key(cv.tvResView, Qt::Key_X, Qt::ControlModifier); }},
        {"Edit > Delete", [&](CompactView&) { Menu(main, "mnuDelete"); }},
        {"Edit > Cut", [&](CompactView&) { Menu(main, "mnuEditCut"); }},
        {"the tool bar's Delete",
         [&](CompactView&) {
             main.ToolButton(main.tbCommonEdit, QStringLiteral("delete"))->trigger();
             RunPending();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        frmSXMLEdit* w = OpenCompact();
        CompactView& cv = *w->SchemaCompactView();
        ClickSample(w, Sample(w, QStringLiteral("status")));
        c.give(cv);
        EXPECT_FALSE(SchemaText(w).contains(QStringLiteral("name=\"status\"")));
        EXPECT_FALSE(Sample(w, QStringLiteral("status")));
        const TreeNode selected = cv.tvRes.SelectedItem();
        EXPECT_EQ(S(selected ? selected.Text() : QString()), "id");
        EXPECT_EQ(S(cv.lvRes->Tag), S(selected ? selected.Key() : QString()));
        CloseQuietly(*w);
    }
}

// A sample element named like a schema construct lists every attribute the
// construct allows, empty where the sample has none. Delete of such an
// empty row stands for no declaration, not even one of its name elsewhere
// in the schema: the list, the text and the undo steps stay as they were.
TEST(CompactEdit, DeleteOfAnEmptyPlaceholderRowChangesNothing)
{
    MainWindowHolder holder;
    frmSXMLEdit* w = OpenCompact(Xsd(QStringLiteral("<xs:element name=\"attribute\"><xs:complexType>"
                                                    "<xs:attribute name=\"a\" type=\"xs:int\"/>"
                                                    "</xs:complexType></xs:element>"
                                                    "<xs:attribute name=\"fixed\" type=\"xs:string\"/>")));
    ClickSample(w, w->SchemaCompactView()->tvRes.Root());
    ClickRow(w, QStringLiteral("fixed"));
    const QString rows = Rows(w);
    ASSERT_TRUE(rows.contains(QStringLiteral("\nA fixed*\n"))) << S(rows);
    const QString text = SchemaText(w);
    const int steps = w->iUndoPointer;
    Key(w->SchemaCompactView()->lvRes->ReportView(), Qt::Key_Delete);
    RunPending();
    EXPECT_EQ(S(Rows(w)), S(rows));
    EXPECT_EQ(S(SchemaText(w)), S(text));
    EXPECT_EQ(w->iUndoPointer, steps);
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(CompactEdit, EmptyingASampleTextChangesNoDeclaration)
{
    MainWindowHolder holder;
    // Two elements of one named type: c's text under b, the later
    // occurrence, carries the key of c's declaration.
    frmSXMLEdit* w = OpenCompact(Xsd(QStringLiteral(
        "<xs:element name=\"r\"><xs:complexType><xs:sequence>"
        "<xs:element name=\"a\" type=\"T\"/><xs:element name=\"b\" type=\"T\"/>"
        "</xs:sequence></xs:complexType></xs:element>"
        "<xs:complexType name=\"T\"><xs:sequence><xs:element name=\"c\" type=\"xs:string\"/></xs:sequence>"
        "</xs:complexType>")));
    CompactView& cv = *w->SchemaCompactView();
    const QString text = SchemaText(w);
    const int steps = w->iUndoPointer;
    ASSERT_TRUE(Sample(w, QStringLiteral("#text"), 2).Key().startsWith(Decl(*w, QStringLiteral("element"), QStringLiteral("c")).Key() + QLatin1Char('=')));

    // The value editor emptied on c's text cell and left for the tree, under
    // the later occurrence and then under the first.
    for (const char* owner : {"b", "a"}) {
        SCOPED_TRACE(owner);
        ClickSample(w, Sample(w, QString::fromLatin1(owner)));
        ClickRow(w, QStringLiteral("c"), 2);
        ASSERT_EQ(ValueEditor(w), "c/2=Abc");
        TypeOver(cv.txtResLv, QString());
        ClickSample(w, Sample(w, QString::fromLatin1(owner)));
        EXPECT_EQ(ValueEditor(w), "closed");
        EXPECT_EQ(S(Rows(w)), "E c\n");
        EXPECT_EQ(S(SchemaText(w)), S(text));
    }
    EXPECT_EQ(w->iUndoPointer, steps);
    EXPECT_FALSE(Sample(w, QStringLiteral("#text")));

    // Delete on such a text in the tree takes the sample text alone too.
    w->SelectTab(QStringLiteral("textview"));
    w->SelectTab(QStringLiteral("compactview"));
    RunPending();
    ClickSample(w, Sample(w, QStringLiteral("#text"), 2));
    Key(cv.tvResView, Qt::Key_Delete);
    EXPECT_EQ(Sample(w, QStringLiteral("#text"), 2), TreeNode());
    EXPECT_EQ(S(SchemaText(w)), S(text));
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

namespace {

// A schema of a target namespace written with the prefix ds, as signature
// schemas are: Signature holds SignedInfo (by reference) of a named complex
// type, a Value of a built-in type and a Key of simple content.
const char* const kSignatureSchema =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:ds=\"urn:sig\" targetNamespace=\"urn:sig\" "
    "elementFormDefault=\"qualified\">\r\n"
    "<xs:element name=\"Signature\"><xs:complexType><xs:sequence>\r\n"
    "<xs:element ref=\"ds:SignedInfo\"/>\r\n"
    "<xs:element name=\"Value\" type=\"xs:string\"/>\r\n"
    "<xs:element name=\"Key\" type=\"ds:KeyType\"/>\r\n"
    "</xs:sequence></xs:complexType></xs:element>\r\n"
    "<xs:element name=\"SignedInfo\" type=\"ds:SignedInfoType\"/>\r\n"
    "<xs:complexType name=\"SignedInfoType\"><xs:sequence><xs:element name=\"Method\" type=\"xs:string\"/>"
    "</xs:sequence><xs:attribute name=\"Id\" type=\"xs:ID\"/><xs:anyAttribute namespace=\"##other\"/>"
    "</xs:complexType>\r\n"
    "<xs:complexType name=\"KeyType\"><xs:simpleContent><xs:extension base=\"xs:string\">"
    "<xs:attribute name=\"Id\" type=\"xs:ID\"/></xs:extension></xs:simpleContent></xs:complexType>\r\n"
    "</xs:schema>";

QString Status() { return StatusBar1().PanelText(1); }

}  // namespace

TEST(CompactEdit, ANewChildOrAttributeOfAnElementOfANamedTypeGoesIntoTheType)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    frmSXMLEdit* w = OpenCompact(QString::fromLatin1(kSignatureSchema));
    CompactView& cv = *w->SchemaCompactView();
    ListControl& list = *cv.lvRes;
    const auto newChild = [&](const char* owner, const char* name) {
        ClickSample(w, Sample(w, QString::fromLatin1(owner)));
        Menu(main, "mnuNewCNode");
        TypeAndEnter(OpenLabelEditor(cv.tvResView), QString::fromLatin1(name));
    };
    const auto newAttribute = [&](const char* owner, const char* name) {
        ClickSample(w, Sample(w, QString::fromLatin1(owner)));
        Menu(main, "mnuNewAttr");
        TypeAndEnter(OpenLabelEditor(list.ReportView()), QString::fromLatin1(name));
    };

    // SignedInfo is of the type SignedInfoType: the new element goes into
    // its sequence, the new attribute among its attributes before the
    // wildcard; the status bar says every element of the type gets them.
    newChild("SignedInfo", "Extra");
    EXPECT_EQ(S(Status()), "\"Extra\" was declared in the type ds:SignedInfoType: every element of that type gets it.");
    newAttribute("SignedInfo", "Algo");
    EXPECT_EQ(S(Status()), "\"Algo\" was declared in the type ds:SignedInfoType: every element of that type gets it.");
    EXPECT_TRUE(SchemaText(w).contains(
        QStringLiteral("<xs:complexType name=\"SignedInfoType\">\r\n\t\t<xs:sequence>\r\n"
                       "\t\t\t<xs:element name=\"Method\" type=\"xs:string\"></xs:element>\r\n"
                       "\t\t\t<xs:element name=\"Extra\"></xs:element>\r\n\t\t</xs:sequence>\r\n"
                       "\t\t<xs:attribute name=\"Id\" type=\"xs:ID\"></xs:attribute>\r\n"
                       "\t\t<xs:attribute name=\"Algo\"></xs:attribute>\r\n"
                       "\t\t<xs:anyAttribute namespace=\"##other\"></xs:anyAttribute>\r\n")))
        << S(SchemaText(w));
    EXPECT_FALSE(SchemaText(w).contains(QStringLiteral("type=\"ds:SignedInfoType\"><xs:complexType")));
    EXPECT_EQ(S(LibxmlVerdict(SchemaText(w))), "");
    // The sample shows them.
    ClickSample(w, Sample(w, QStringLiteral("SignedInfo")));
    EXPECT_EQ(S(Rows(w)), "E Method|Abc\nE Extra\nA Id\nA Algo\n");

    // A type of simple content takes an attribute in its extension, and no
    // element; a built-in type takes neither. Nothing changes then, and the
    // status bar says why.
    newAttribute("Key", "Size");
    EXPECT_TRUE(SchemaText(w).contains(QStringLiteral("<xs:attribute name=\"Id\" type=\"xs:ID\"></xs:attribute>\r\n"
                                                      "\t\t\t\t<xs:attribute name=\"Size\"></xs:attribute>\r\n"
                                                      "\t\t\t</xs:extension>")))
        << S(SchemaText(w));
    const QString before = SchemaText(w);
    const int steps = w->iUndoPointer;
    newChild("Key", "Part");
    EXPECT_EQ(S(Status()), "Nothing was declared: the type \"ds:KeyType\" holds text only.");
    newChild("Value", "Part");
    EXPECT_EQ(S(Status()), "Nothing was declared: the type \"xs:string\" of \"Value\" is not a complex type of this schema.");
    newAttribute("Value", "Size");
    EXPECT_EQ(S(Status()), "Nothing was declared: the type \"xs:string\" of \"Value\" is not a complex type of this schema.");
    EXPECT_EQ(S(SchemaText(w)), S(before));
    EXPECT_EQ(w->iUndoPointer, steps);
    EXPECT_FALSE(Sample(w, QStringLiteral("Part")));
    EXPECT_EQ(S(LibxmlVerdict(SchemaText(w))), "");
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(CompactEdit, ARenameFollowsTheReferencesThroughAnyPrefixOfTheTargetNamespace)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    // KeyName is referred to with the prefix ds, without one where the
    // default namespace is the target, and as a substitution group head; a
    // simple type of the same name is another thing, and so is code's type.
    const QString schema = QStringLiteral(
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:ds=\"urn:sig\" targetNamespace=\"urn:sig\" "
        "elementFormDefault=\"qualified\">"
        "<xs:element name=\"KeyInfo\"><xs:complexType><xs:sequence>"
        "<xs:element ref=\"ds:KeyName\"/>"
        "<xs:element name=\"Local\"><xs:complexType xmlns=\"urn:sig\"><xs:sequence><xs:element ref=\"KeyName\"/>"
        "</xs:sequence></xs:complexType></xs:element>"
        "<xs:element name=\"Tag\"><xs:complexType><xs:attribute ref=\"ds:code\"/></xs:complexType></xs:element>"
        "</xs:sequence></xs:complexType></xs:element>"
        "<xs:element name=\"KeyName\" type=\"ds:KeyName\"/>"
        "<xs:element name=\"AltName\" type=\"ds:KeyName\" substitutionGroup=\"ds:KeyName\"/>"
        "<xs:simpleType name=\"KeyName\"><xs:restriction base=\"xs:string\"/></xs:simpleType>"
        "<xs:attribute name=\"code\" type=\"xs:string\"/>"
        "</xs:schema>");
    ASSERT_EQ(S(LibxmlVerdict(schema)), "");
    frmSXMLEdit* w = OpenCompact(schema);
    CompactView& cv = *w->SchemaCompactView();

    // The element, renamed in the sample tree.
    ClickSample(w, Sample(w, QStringLiteral("KeyName")));
    Menu(main, "mnuEditName");
    TypeAndEnter(OpenLabelEditor(cv.tvResView), QStringLiteral("Name"));
    // The attribute, renamed in the list.
    ClickSample(w, Sample(w, QStringLiteral("Tag")));
    ClickRow(w, QStringLiteral("code"));
    Menu(main, "mnuEditName");
    TypeAndEnter(OpenLabelEditor(cv.lvRes->ReportView()), QStringLiteral("kind"));
    const QString text = SchemaText(w);
    EXPECT_TRUE(text.contains(QStringLiteral("<xs:attribute ref=\"ds:kind\">")));
    EXPECT_TRUE(text.contains(QStringLiteral("<xs:attribute name=\"kind\" type=\"xs:string\">")));
    EXPECT_TRUE(text.contains(QStringLiteral("<xs:element ref=\"ds:Name\">")));
    EXPECT_TRUE(text.contains(QStringLiteral("<xs:element ref=\"Name\">")));
    EXPECT_TRUE(text.contains(QStringLiteral("<xs:element name=\"Name\" type=\"ds:KeyName\">")));
    EXPECT_TRUE(text.contains(QStringLiteral("type=\"ds:KeyName\" substitutionGroup=\"ds:Name\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("<xs:simpleType name=\"KeyName\">")));
    EXPECT_FALSE(text.contains(QStringLiteral("ref=\"ds:KeyName\"")));
    EXPECT_EQ(S(LibxmlVerdict(text)), "");
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(CompactEdit, ACommandThatLeavesTheSchemaNotCompilingSaysSo)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    frmSXMLEdit* w = OpenCompact(QString::fromLatin1(kSignatureSchema));
    CompactView& cv = *w->SchemaCompactView();
    const QString refused = QStringLiteral("The schema does not compile: ");

    // A rename in the compact view to the name of another global element.
    ClickSample(w, Sample(w, QStringLiteral("SignedInfo")));
    Menu(main, "mnuEditName");
    TypeAndEnter(OpenLabelEditor(cv.tvResView), QStringLiteral("Signature"));
    ASSERT_TRUE(SchemaText(w).contains(QStringLiteral("ref=\"ds:Signature\"")));
    EXPECT_NE(S(LibxmlVerdict(SchemaText(w))), "");
    EXPECT_TRUE(Status().startsWith(refused + QStringLiteral("Line "))) << S(Status());
    EXPECT_TRUE(Status().contains(QStringLiteral("Signature"))) << S(Status());
    // Undone, the next command that leaves it compiling says nothing of it.
    w->rUndo();
    w->SelectTab(QStringLiteral("compactview"));
    RunPending();
    ClickSample(w, Sample(w, QStringLiteral("SignedInfo")));
    Menu(main, "mnuEditName");
    TypeAndEnter(OpenLabelEditor(cv.tvResView), QStringLiteral("Info"));
    EXPECT_EQ(S(LibxmlVerdict(SchemaText(w))), "");
    EXPECT_FALSE(Status().startsWith(refused)) << S(Status());

    // The Schema Design menu: an element without a name in a sequence.
    w->SelectTab(QStringLiteral("textview"));
    RunPending();
    ClickNode(w, Node(*w, QStringLiteral("xs:sequence")));
    main.MenuItem(QStringLiteral("mnuNewSElement"))->trigger();
    RunPending();
    EXPECT_NE(S(LibxmlVerdict(SchemaText(w))), "");
    EXPECT_TRUE(Status().startsWith(refused + QStringLiteral("Line "))) << S(Status());
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(CompactEdit, ASaveFromTheCompactViewKeepsTheTreeItsSampleWasBuiltFrom)
{
    // The compact view edits the tree, as the tree and the list do: the save
    // writes the text the tree gave and reads nothing again, so the sample's
    // nodes still stand for their declarations and the next edit is kept.
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    frmSXMLEdit* w = OpenCompact(QString::fromLatin1(kSignatureSchema));
    CompactView& cv = *w->SchemaCompactView();
    ClickSample(w, Sample(w, QStringLiteral("SignedInfo")));
    Menu(main, "mnuNewCNode");
    TypeAndEnter(OpenLabelEditor(cv.tvResView), QStringLiteral("First"));
    ASSERT_TRUE(SchemaText(w).contains(QStringLiteral("<xs:element name=\"First\">"))) << S(SchemaText(w));
    ClickSample(w, Sample(w, QStringLiteral("First")));
    const uint64_t tree = w->tvXML.ChangeVersion();
    cv.tvResView->setFocus();
    Stroke(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(w->tvXML.ChangeVersion(), tree);
    EXPECT_TRUE(QString::fromUtf8(ReadFile(TestDir() + QStringLiteral("/order.xsd")))
                    .contains(QStringLiteral("<xs:element name=\"First\">")));

    ClickSample(w, Sample(w, QStringLiteral("SignedInfo")));
    Menu(main, "mnuNewNode");
    TypeAndEnter(OpenLabelEditor(cv.tvResView), QStringLiteral("Second"));
    EXPECT_TRUE(SchemaText(w).contains(QStringLiteral("<xs:element name=\"Second\">"))) << S(SchemaText(w));
    EXPECT_TRUE(Sample(w, QStringLiteral("Second")));
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// Delete, as the user presses it, on a sample element that its parent's
// content reaches through a reference: the global declaration goes, and with
// it every element particle of the document whose ref names it, its prefix
// (or the default namespace) resolved where the ref stands; a ref of the
// same local name in another namespace stays. The status bar says how many
// references went, the text changes as one undo step that Undo takes back
// whole, and the saved schema compiles with libxml2 and takes a document
// without the element. Cases: Debian's XML Signature schema
// (xmltooling-schemas), SignatureValue under Signature; a schema without a
// target namespace whose element refers to the same global twice; a schema
// whose target namespace is written with two prefixes and as the default
// namespace, beside an imported namespace of the same local name and a
// prefix bound again to it inside the content.
TEST(CompactEdit, DeleteOfAnElementReachedThroughAReferenceTakesItsDeclarationAndEveryReference)
{
    const QString system = QStringLiteral("/usr/share/xml/xmltooling/xmldsig-core-schema.xsd");
    const QByteArray xmldsig = ReadFile(system);
    ASSERT_FALSE(xmldsig.isEmpty()) << system.toStdString() << " was not found: install xmltooling-schemas";
    const QByteArray other = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:o\">"
                             "<xs:element name=\"part\" type=\"xs:int\"/></xs:schema>";
    const QByteArray prefixes =
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:t=\"urn:t\" xmlns:u=\"urn:t\" "
        "xmlns:o=\"urn:o\" targetNamespace=\"urn:t\" elementFormDefault=\"qualified\">"
        "<xs:import namespace=\"urn:o\" schemaLocation=\"o.xsd\"/>"
        "<xs:element name=\"doc\"><xs:complexType><xs:sequence>"
        "<xs:element ref=\"t:part\"/>"
        "<xs:element ref=\"o:part\"/>"
        "<xs:element name=\"more\"><xs:complexType><xs:sequence xmlns=\"urn:t\">"
        "<xs:element ref=\"part\" minOccurs=\"0\"/></xs:sequence></xs:complexType></xs:element>"
        "<xs:element ref=\"u:part\" minOccurs=\"0\"/>"
        "<xs:sequence xmlns:t=\"urn:o\"><xs:element ref=\"t:part\" minOccurs=\"0\"/></xs:sequence>"
        "</xs:sequence></xs:complexType></xs:element>"
        "<xs:element name=\"part\" type=\"xs:string\"/>"
        "<xs:group name=\"g\"><xs:sequence><xs:element ref=\"t:part\"/></xs:sequence></xs:group>"
        "</xs:schema>";
    const struct {
        const char* name;
        QByteArray schema;
        const char* parent;    // the sample node whose child is deleted
        const char* child;
        const char* global;    // the global declaration, which goes
        int references;        // the refs to it, which go
        const char* kept;      // the refs that stay, as the text writes them, one after another
        const char* note;
        const char* instance;  // valid against the schema saved
    } cases[] = {
        {"xmldsig-core-schema.xsd", xmldsig, "Signature", "SignatureValue",
         "<element name=\"SignatureValue\" type=\"ds:SignatureValueType\">", 1, "",
         "Deleted the declaration of \"SignatureValue\" and 1 reference to it.",
         "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignedInfo>"
         "<ds:CanonicalizationMethod Algorithm=\"urn:c\"/><ds:SignatureMethod Algorithm=\"urn:s\"/>"
         "<ds:Reference><ds:DigestMethod Algorithm=\"urn:d\"/><ds:DigestValue>AA==</ds:DigestValue></ds:Reference>"
         "</ds:SignedInfo></ds:Signature>"},
        {"order.xsd", QByteArray(kOrderSchema), "order", "item", "<xs:element name=\"item\">", 2, "",
         "Deleted the declaration of \"item\" and 2 references to it.",
         "<order code=\"c\"><id>1</id><status>open</status></order>"},
        {"prefixes.xsd", prefixes, "doc", "part", "<xs:element name=\"part\" type=\"xs:string\">", 4,
         "ref=\"o:part\" ref=\"t:part\"", "Deleted the declaration of \"part\" and 4 references to it.",
         "<doc xmlns=\"urn:t\" xmlns:o=\"urn:o\"><o:part>1</o:part><more/><o:part>2</o:part></doc>"},
    };
    static const QRegularExpression ref(QStringLiteral("ref=\"[^\"]*part\"|ref=\"ds:SignatureValue\"|ref=\"item\""));
    const auto refs = [](const QString& text) {
        QStringList found;
        for (const QRegularExpressionMatch& m : ref.globalMatch(text))
            found << m.captured();
        return found;
    };
    MainWindowHolder holder;
    WriteFile(TestDir() + QStringLiteral("/o.xsd"), other);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TestDir() + QLatin1Char('/') + QString::fromLatin1(c.name);
        WriteFile(path, c.schema);
        ASSERT_TRUE(CompileSchema(path).compiled) << S(CompileSchema(path).description);
        auto* w = static_cast<frmSXMLEdit*>(OpenFileWindow(path));
        ASSERT_TRUE(w);
        w->SubWindow()->resize(1400, 900);
        ClickTab(w, QStringLiteral("compactview"));
        CompactView& cv = *w->SchemaCompactView();
        const TreeNode parent = Sample(w, QString::fromLatin1(c.parent));
        ASSERT_TRUE(parent);
        TreeNode child;
        for (TreeNode n = parent.Child(); n && !child; n = n.Next())
            if (n.Text() == QString::fromLatin1(c.child))
                child = n;
        ASSERT_TRUE(child);
        w->TreeChangeTextView();
        const QString before = SchemaText(w);
        ASSERT_TRUE(before.contains(QString::fromLatin1(c.global))) << S(before);
        ASSERT_EQ(refs(before).size(), c.references + (*c.kept ? 2 : 0)) << S(refs(before).join(QLatin1Char(' ')));
        const int steps = w->iUndoPointer;

        ClickSample(w, child);
        Key(cv.tvResView, Qt::Key_Delete);
        RunPending();  // the compile that follows the command

        const QString after = SchemaText(w);
        EXPECT_FALSE(after.contains(QString::fromLatin1(c.global))) << S(after);
        EXPECT_EQ(S(refs(after).join(QLatin1Char(' '))), c.kept);
        EXPECT_EQ(S(Status()), c.note);
        EXPECT_EQ(w->iUndoPointer, steps + 1);
        EXPECT_TRUE(Responder().prompts.isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));

        // Saved, the schema compiles and takes a document without the element.
        cv.tvResView->setFocus();
        Stroke(Qt::Key_S, Qt::ControlModifier);
        const SchemaCompileResult compiled = CompileSchema(path);
        EXPECT_TRUE(compiled.compiled) << S(compiled.description);
        EXPECT_EQ(S(LibxmlVerdict(QString::fromUtf8(ReadFile(path)), QString::fromLatin1(c.instance), path)), "");

        ChooseMenuItem(holder.main(), "mnuEditUndo");
        EXPECT_EQ(S(SchemaText(w)), S(before));
        EXPECT_EQ(w->iUndoPointer, steps);
        CloseQuietly(*w);
    }
}

namespace {

// A copy of a schema of this machine in the test's folder, open in a large
// window; the test fails and says so when the file is not there.
frmSXMLEdit* OpenSystemSchema(const QString& system, QString* copy)
{
    const QByteArray bytes = ReadFile(system);
    EXPECT_FALSE(bytes.isEmpty()) << S(system) << " was not found: install xmltooling-schemas";
    *copy = TestDir() + QLatin1Char('/') + system.section(QLatin1Char('/'), -1);
    WriteFile(*copy, bytes);
    auto* w = static_cast<frmSXMLEdit*>(OpenFileWindow(*copy));
    if (w)
        w->SubWindow()->resize(1400, 900);
    return w;
}

}  // namespace

// A command on the compact tab that rebuilds the compact view (a main-tree
// deletion, as the user chooses Delete) writes its one undo step and neither
// saves nor reads the file in its middle: the schema without a root element
// (Debian's xml.xsd, which declares attributes only) says so, the file on
// disk stays as it was, and Undo and Redo give back the texts before and
// after the deletion, its final line break kept; so after the tabs are
// chosen again.
TEST(CompactEdit, ACommandOnTheCompactTabWritesOneStepAndReadsNoFileMidway)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    QString path;
    frmSXMLEdit* w = OpenSystemSchema(QStringLiteral("/usr/share/xml/xmltooling/xml.xsd"), &path);
    ASSERT_TRUE(w);
    ClickTab(w, QStringLiteral("compactview"));
    EXPECT_EQ(Responder().MessageTexts(), QStringList{QStringLiteral("This schema does not have root element.")});
    Responder().prompts.clear();
    const QString before = SchemaText(w);
    const QByteArray file = ReadFile(path);
    ASSERT_EQ(w->iUndoPointer, 0);

    ClickTreeNode(w, Node(*w, QStringLiteral("xs:union")));
    Menu(main, "mnuDelete");
    RunPending();
    const QString after = SchemaText(w);
    EXPECT_FALSE(after.contains(QStringLiteral("<xs:union"))) << S(after);
    EXPECT_EQ(w->iUndoPointer, 1);
    EXPECT_EQ(ReadFile(path), file) << "the file was written in the middle of the deletion";
    EXPECT_EQ(Responder().MessageTexts(), QStringList{QStringLiteral("This schema does not have root element.")});
    Responder().prompts.clear();
    Menu(main, "mnuEditUndo");
    EXPECT_EQ(S(SchemaText(w)), S(before));
    Menu(main, "mnuRedo");
    EXPECT_EQ(S(SchemaText(w)), S(after));

    // The tabs chosen again: the text as it was, its steps as they were.
    ClickTab(w, QStringLiteral("listview"));
    ClickTab(w, QStringLiteral("compactview"));
    EXPECT_EQ(S(SchemaText(w)), S(after));
    Responder().prompts.clear();
    Menu(main, "mnuEditUndo");
    EXPECT_EQ(S(SchemaText(w)), S(before));
    Menu(main, "mnuRedo");
    EXPECT_EQ(S(SchemaText(w)), S(after));
    EXPECT_EQ(w->iUndoPointer, 1);
    CloseQuietly(*w);
}

// The document's element deleted in the main tree while the compact view is
// in front (the document left without its declaration): the sample built anew selects the root again, and the deletion
// is still one step, which Undo takes back whole.
TEST(CompactEdit, TheSchemaElementDeletedOnTheCompactTabIsOneStep)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    QString path;
    frmSXMLEdit* w = OpenSystemSchema(QStringLiteral("/usr/share/xml/xmltooling/soap-envelope.xsd"), &path);
    ASSERT_TRUE(w);
    // Without its XML declaration, and its comment in front deleted first.
    ClickTreeNode(w, Node(*w, QStringLiteral("xml")));
    Menu(main, "mnuEditCut");
    ClickTab(w, QStringLiteral("compactview"));
    ClickTreeNode(w, Node(*w, QStringLiteral("#comment")));
    Menu(main, "mnuDelete");
    Responder().prompts.clear();
    const QString before = SchemaText(w);
    const int steps = w->iUndoPointer;
    ClickTreeNode(w, Node(*w, QStringLiteral("xs:schema")));
    Menu(main, "mnuDelete");
    Responder().prompts.clear();
    const QString after = SchemaText(w);
    EXPECT_FALSE(after.contains(QStringLiteral("xs:schema"))) << S(after);
    EXPECT_EQ(w->iUndoPointer, steps + 1);
    Menu(main, "mnuEditUndo");
    EXPECT_EQ(S(SchemaText(w)), S(before));
    CloseQuietly(*w);
}

// A value edit of the compact view that is refused writes nothing: no text
// rewritten (the single quotes of Debian's xenc-schema.xsd stay), no undo
// step, no file written. Refused by the attribute check (a string that does
// not parse) and by the prefix check (a prefix not declared).
TEST(CompactEdit, ARefusedValueEditWritesNothing)
{
    MainWindowHolder holder;
    QString path;
    frmSXMLEdit* w = OpenSystemSchema(QStringLiteral("/usr/share/xml/xmltooling/xenc-schema.xsd"), &path);
    ASSERT_TRUE(w);
    ClickTab(w, QStringLiteral("compactview"));
    CompactView& cv = *w->SchemaCompactView();
    ASSERT_GT(cv.lvRes->Count(), 0);
    const QString text = SchemaText(w);
    const QByteArray file = ReadFile(path);
    const int steps = w->iUndoPointer;
    const QString sample = SampleDump(*w);
    Responder().prompts.clear();
    const struct {
        const char* typed;
        const char* title;
    } cases[] = {
        {"Algorithm=\"a", "This is not valid attributes"},
        {"Algorithm=\"a\" p:q=\"1\"", "This is not valid attributes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ClickRow(w, QStringLiteral("EncryptionMethod"), 1);
        ASSERT_NE(ValueEditor(w), "closed");
        const QString shown = Row(w, QStringLiteral("EncryptionMethod")).SubItem(ListColumn::Value);
        TypeOver(cv.txtResLv, QString::fromLatin1(c.typed));
        ClickSample(w, cv.tvRes.Root());  // the editor left as the user leaves it
        RunPending();
        const QList<Prompt> boxes = Responder().Messages();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(S(boxes[0].title), c.title);
        Responder().prompts.clear();
        EXPECT_EQ(S(Row(w, QStringLiteral("EncryptionMethod")).SubItem(ListColumn::Value)), S(shown));
        EXPECT_EQ(S(SchemaText(w)), S(text));
        EXPECT_EQ(w->iUndoPointer, steps);
        EXPECT_EQ(ReadFile(path), file);
        EXPECT_EQ(S(SampleDump(*w)), S(sample));
    }
    CloseQuietly(*w);
}

// A sample element renamed in the sample tree and a child row renamed in the
// list, as the user does (Rename, the name typed, Enter): the declaration
// pane shows the declaration's text as it now is, and the path box names the
// sample node selected.
TEST(CompactEdit, TheDeclarationPaneAndThePathBoxFollowARename)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    frmSXMLEdit* w = OpenCompact();
    CompactView& cv = *w->SchemaCompactView();
    const auto fresh = [&] {
        const TreeNode node = w->tvXML.Find(cv.DeclarationShown());
        return node ? GetTreeNodesXML(node, QStringLiteral(" ")) : QString();
    };
    // The tree's rename.
    ClickSample(w, Sample(w, QStringLiteral("line")));
    ASSERT_TRUE(cv.rtxtSeg->Text().contains(QStringLiteral("name=\"line\""))) << S(cv.rtxtSeg->Text());
    TypeAndEnter(RenameInTree(main, w), QStringLiteral("row"));
    EXPECT_TRUE(DeclTag(w, QStringLiteral("element"), QStringLiteral("row")) != QStringLiteral("(none)"));
    EXPECT_FALSE(cv.rtxtSeg->Text().contains(QStringLiteral("name=\"line\""))) << S(cv.rtxtSeg->Text());
    EXPECT_EQ(S(cv.rtxtSeg->Text()), S(fresh()));
    EXPECT_EQ(S(w->txtXPath->text()), S(w->GetXPath(cv.tvRes.SelectedItem())));
    // The rebuild selected the sample root: the pane shows its declaration.
    EXPECT_EQ(S(cv.DeclarationShown()), S(cv.tvRes.SelectedItem().Key()));
    // The list's rename of a child row.
    ClickSample(w, Sample(w, QStringLiteral("order")));
    ClickRow(w, QStringLiteral("id"));
    Menu(main, "mnuEditName");
    TypeAndEnter(OpenLabelEditor(cv.lvRes->ReportView()), QStringLiteral("ident"));
    EXPECT_TRUE(DeclTag(w, QStringLiteral("element"), QStringLiteral("ident")) != QStringLiteral("(none)"));
    EXPECT_EQ(S(cv.rtxtSeg->Text()), S(fresh()));
    EXPECT_FALSE(cv.rtxtSeg->Text().contains(QStringLiteral("name=\"id\""))) << S(cv.rtxtSeg->Text());
    QString path = w->GetXPath(cv.tvRes.SelectedItem());
    if (const ListItem row = cv.lvRes->SelectedItem())
        path += row.SmallIcon() == NODE_ATTRIBUTE ? QStringLiteral("/@") + row.Text()
                                     : QLatin1Char('/') + w->GetThisNodeXPath(cv.tvRes.Item(row.Key()));
    EXPECT_EQ(S(w->txtXPath->text()), S(path));
    CloseQuietly(*w);
}

// The declaration pane shows what the main tree holds for the node it
// stands for after the document's root is renamed in the main tree (its key
// goes with the name).
TEST(CompactEdit, TheDeclarationPaneFollowsARenameOfTheDocumentsRoot)
{
    MainWindowHolder holder;
    frmSXMLEdit* w = OpenCompact();
    CompactView& cv = *w->SchemaCompactView();
    const auto fresh = [&] {
        const TreeNode node = w->tvXML.Find(cv.DeclarationShown());
        return node ? GetTreeNodesXML(node, QStringLiteral(" ")) : QString();
    };
    ClickNode(w, w->tvXML.Root());
    ASSERT_TRUE(cv.rtxtSeg->Text().contains(QStringLiteral("name=\"order\""))) << S(cv.rtxtSeg->Text());
    // The rename's own work, as the tree's label edit hands it over.
    w->ChangeTreeRootText(QStringLiteral("renamed"));
    ASSERT_EQ(S(w->tvXML.Root().Key()), "renamed");
    EXPECT_EQ(S(cv.DeclarationShown()), "renamed");
    EXPECT_EQ(S(cv.rtxtSeg->Text()), S(fresh()));
    CloseQuietly(*w);
}

// The sample root's location attributes stand for no sample element and no
// declaration, as the user meets them in the list: New Child Node on one of
// their rows ends with the failed lookup, told in debug mode only, and adds
// nothing; Edit > Delete takes the attribute from the sample (its row goes)
// and, finding no declaration, says so in debug mode only; the text and the
// undo steps stay as they were either way.
TEST(CompactEdit, ALocationAttributesRowNamesNoElementAndNoDeclaration)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString location = QStringLiteral("xsi:noNamespaceSchemaLocation");
    for (const bool debug : {true, false}) {
        SCOPED_TRACE(debug ? "Debug on" : "Debug off");
        gbDebug = debug;
        Responder().prompts.clear();
        frmSXMLEdit* w = OpenCompact();
        CompactView& cv = *w->SchemaCompactView();
        ClickSample(w, cv.tvRes.Root());
        const QString rows = Rows(w).remove(QLatin1Char('*'));
        ASSERT_TRUE(rows.contains(QStringLiteral("A xmlns:xsi="))) << S(rows);
        ASSERT_TRUE(rows.contains(QStringLiteral("A ") + location + QLatin1Char('='))) << S(rows);
        const QString text = SchemaText(w);
        const int nodes = cv.tvRes.Count();
        const int steps = w->iUndoPointer;

        ClickRow(w, QStringLiteral("xmlns:xsi"), 1);
        ChooseMenuItem(main, "mnuNewCNode");
        EXPECT_EQ(cv.tvRes.Count(), nodes);
        EXPECT_EQ(OpenLabelEditor(cv.tvResView), nullptr);
        const QStringList told = Responder().MessageTexts();
        if (debug) {
            EXPECT_TRUE(told.size() == 1 &&
                        told[0].startsWith(
                            QStringLiteral("Module name:frmSXMLEdit@AddNewNodeAtCV\r\nError number:35601\r\n")))
                << S(told.join(QLatin1Char('|')));
        } else {
            EXPECT_EQ(told, QStringList());
        }
        Responder().prompts.clear();

        ClickRow(w, location, 2);
        ChooseMenuItem(main, "mnuDelete");
        EXPECT_EQ(Responder().MessageTexts(),
                  debug ? QStringList{QStringLiteral("frmSXMLEdit.DeletePropNameValueByKeyAtCV System internal error")}
                        : QStringList());
        // The sample lost the pair, and the list its row; nothing else changed.
        EXPECT_FALSE(cv.tvRes.Root().Tag().contains(location)) << S(cv.tvRes.Root().Tag());
        EXPECT_TRUE(cv.tvRes.Root().Tag().contains(QStringLiteral("xmlns:xsi="))) << S(cv.tvRes.Root().Tag());
        EXPECT_FALSE(Row(w, location));
        EXPECT_EQ(S(Rows(w).remove(QLatin1Char('*'))),
                  S(QString(rows).remove(QRegularExpression(QStringLiteral("A xsi:noNamespaceSchemaLocation=[^\n]*\n")))));
        EXPECT_EQ(S(SchemaText(w)), S(text));
        EXPECT_EQ(w->iUndoPointer, steps);
        CloseQuietly(*w);
    }
}

// Tab out of a new node's label edit: the unnamed node goes and the tree
// opens the next node's label edit; Return closes it. The list and the
// declaration pane show the node selected then, whichever command made the
// new node.
TEST(CompactEdit, TabOutOfANewNodesLabelEditLeavesTheListOnTheSelectedNode)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    frmSXMLEdit* w = OpenCompact(QString::fromLatin1(kSignatureSchema));
    CompactView& cv = *w->SchemaCompactView();
    for (const char* command : {"mnuNewCNode", "mnuNewNode"}) {
        SCOPED_TRACE(command);
        ClickSample(w, Sample(w, QStringLiteral("SignedInfo")));
        const int nodes = cv.tvRes.Count();
        Menu(main, command);
        QWidget* editor = OpenLabelEditor(cv.tvResView);
        ASSERT_TRUE(editor);
        Key(editor, Qt::Key_Tab);
        RunPending();
        QWidget* next = QApplication::focusWidget();
        ASSERT_TRUE(next);
        Key(next, Qt::Key_Return);
        RunPending();
        EXPECT_EQ(cv.tvRes.Count(), nodes);
        const TreeNode selected = cv.tvRes.SelectedItem();
        ASSERT_TRUE(selected);
        EXPECT_EQ(S(cv.lvRes->Tag), S(selected.Key()));
        EXPECT_EQ(cv.lvRes->Count(), selected.Children() + int(ReadAttributePairs(selected.Tag()).size()))
            << S(Rows(w));
        const TreeNode declaration = w->tvXML.Find(cv.DeclarationShown());
        ASSERT_TRUE(declaration);
        EXPECT_EQ(S(GetAttributeValue(declaration.Tag(), QStringLiteral("name"))), S(selected.Text()));
    }
}

namespace {

// The warnings Qt prints while it lives.
class QtWarnings {
public:
    QtWarnings() { s_seen.clear(); m_old = qInstallMessageHandler(&Record); }
    ~QtWarnings() { qInstallMessageHandler(m_old); }
    QStringList Seen() const { return s_seen; }

private:
    static void Record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            s_seen << text;
    }
    static inline QStringList s_seen;
    QtMessageHandler m_old = nullptr;
};

}  // namespace

// A rename left open in its label edit, in the sample tree or in the list,
// then another document window chosen (by the Window menu, by Ctrl+Tab): the
// edit is committed through the view that holds it (one undo step), no view
// is handed an editor that is not its own, and the window chosen is the one
// in front.
TEST(CompactEdit, ARenameLeftOpenIsCommittedByItsOwnViewWhenTheWindowChanges)
{
    const struct {
        const char* name;
        bool inList;
        bool byMenu;
        const char* written;
    } cases[] = {
        {"the tree, the Window menu", false, true, "<xs:element name=\"Wrapper\" type=\"tns:Envelope\""},
        {"the tree, Ctrl+Tab", false, false, "<xs:element name=\"Wrapper\" type=\"tns:Envelope\""},
        {"the list, Ctrl+Tab", true, false, "<xs:element name=\"Wrapper\" type=\"tns:Header\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        QApplication::setActiveWindow(&main);
        const QString other = TestDir() + QStringLiteral("/other.xml");
        WriteFile(other, "<r/>");
        DocWindow* o = OpenFileWindow(other);
        ASSERT_TRUE(o);
        const QString path = TestDir() + QStringLiteral("/soap-envelope.xsd");
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(QStringLiteral("/work/shared/data/soak/soap-envelope.xsd"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        ClickTab(w, QStringLiteral("compactview"));
        CompactView& cv = *w->SchemaCompactView();
        ClickSample(w, Sample(w, QStringLiteral("Envelope")));
        if (c.inList)
            ClickRow(w, QStringLiteral("Header"));
        RunPending();
        const int steps = w->iUndoPointer;

        QtWarnings warnings;
        Menu(main, "mnuEditName");
        QWidget* view = c.inList ? static_cast<QWidget*>(cv.lvRes->ReportView()) : cv.tvResView;
        QWidget* editor = OpenLabelEditor(view);
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("Wrapper"));
        if (c.byMenu) {
            emit main.mnuWindow->aboutToShow();
            QAction* choice = nullptr;
            for (QAction* a : main.mnuWindow->actions())
                if (a->text().contains(QStringLiteral("other.xml")))
                    choice = a;
            ASSERT_TRUE(choice);
            choice->trigger();
        } else {
            Stroke(Qt::Key_Tab, Qt::ControlModifier);
        }
        RunPending();

        EXPECT_EQ(S(warnings.Seen().join(QLatin1Char('\n'))), "");
        EXPECT_EQ(ActiveForm(), static_cast<DocForm*>(o));
        EXPECT_EQ(OpenLabelEditor(view), nullptr);
        EXPECT_TRUE(SchemaText(w).contains(QString::fromLatin1(c.written))) << S(SchemaText(w));
        EXPECT_EQ(w->iUndoPointer, steps + 1);
    }
}

// The root element's declaration copied in the main tree (Edit > Copy) and
// pasted into itself, then a child named in the compact view (New Child
// Node, the name typed with Enter), as the user does it with debug mode on.
// Paste is offered as soon as the node is copied, and still after a click in
// the list; the child is declared once, in the type the two Envelope
// elements share, and shows under both, with no internal error's box.
TEST(CompactEdit, ANewChildOfADeclarationPastedIntoItselfIsDeclaredOnce)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    gbDebug = true;
    QString path;
    frmSXMLEdit* w = OpenSystemSchema(QStringLiteral("/usr/share/xml/xmltooling/soap-envelope.xsd"), &path);
    ASSERT_TRUE(w);
    const auto pasteOffered = [&main] {
        return main.MenuItem(QStringLiteral("mnuEditPaste"))->isEnabled() &&
               main.MenuItem(QStringLiteral("mnuPasteP"))->isEnabled();
    };
    const TreeNode envelope = Decl(*w, QStringLiteral("element"), QStringLiteral("Envelope"));
    ClickTreeNode(w, envelope);
    EXPECT_FALSE(pasteOffered());
    ChooseMenuItem(main, "mnuEditCopy");
    EXPECT_TRUE(pasteOffered());
    ListControl& list = *w->listView->ListView1;
    ASSERT_GT(list.Count(), 0);
    ClickItem(list.ReportView(), list.IndexOf(list.Item(1), 0));
    EXPECT_TRUE(pasteOffered());
    ClickTreeNode(w, envelope);
    EXPECT_TRUE(pasteOffered());
    ChooseMenuItem(main, "mnuEditPaste");
    ASSERT_TRUE(SchemaText(w).contains(QStringLiteral("<xs:element name=\"Envelope\" type=\"tns:Envelope\">\r\n"
                                                      "\t\t<xs:element name=\"Envelope\" type=\"tns:Envelope\">"
                                                      "</xs:element>\r\n\t</xs:element>")))
        << S(SchemaText(w));

    ClickTab(w, QStringLiteral("compactview"));
    CompactView& cv = *w->SchemaCompactView();
    ClickSample(w, cv.tvRes.Root());
    const int steps = w->iUndoPointer;
    ChooseMenuItem(main, "mnuNewCNode");
    TypeAndEnter(OpenLabelEditor(cv.tvResView), QStringLiteral("item85"));
    RunPending();
    EXPECT_TRUE(Responder().prompts.isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('\n')));
    EXPECT_EQ(SchemaText(w).count(QStringLiteral("name=\"item85\"")), 1) << S(SchemaText(w));
    EXPECT_TRUE(SchemaText(w).contains(QStringLiteral("<xs:element name=\"item85\"></xs:element>\r\n"
                                                      "\t\t</xs:sequence>\r\n"
                                                      "\t\t<xs:anyAttribute namespace=\"##any\"")))
        << S(SchemaText(w));
    EXPECT_EQ(Sample(w, QStringLiteral("item85")).Parent(), cv.tvRes.Root());
    EXPECT_EQ(Sample(w, QStringLiteral("item85"), 2).Parent(), Sample(w, QStringLiteral("Envelope"), 2));
    EXPECT_EQ(w->iUndoPointer, steps + 1);
}

// An element's attribute string edited in the list, as the user does it on a
// copy of Debian's XML Signature schema: Object's MimeType given a value
// (which leaves the empty Id out of Object's string), then Signature's Object
// row given a new string by Edit > Edit Value, ended by a click on another
// row or by F8. A name the element's type declares already (Id) takes its
// value in the sample and adds no declaration, wherever it is typed; a name
// the string still holds keeps its declaration when another is typed before
// it; a name typed in place of another renames that one, but never onto a
// name the type declares. The schema compiles after each.
TEST(CompactEdit, AnAttributeStringEditChangesOnlyTheNamesTheUserReplaced)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const struct {
        const char* name;
        bool append;       // typed after End, else over the whole string
        const char* typed;
        bool byF8;         // the edit ended by F8 (New Child Node), else by a click
        const char* declared;  // ObjectType's attribute declarations after
    } cases[] = {
        {"Id typed after End, a click", true, " Id=\"o9\"", false, "Id MimeType Encoding"},
        {"Id typed after End, F8", true, " Id=\"o9\"", true, "Id MimeType Encoding"},
        {"Id added back last", false, "MimeType=\"text/c9\" Encoding=\"urn:e\" Id=\"o9\"", false,
         "Id MimeType Encoding"},
        {"Id added back in the middle", false, "MimeType=\"text/c9\" Id=\"o9\" Encoding=\"urn:e\"", true,
         "Id MimeType Encoding"},
        {"Id added back first", false, "Id=\"o9\" MimeType=\"text/c9\" Encoding=\"urn:e\"", false,
         "Id MimeType Encoding"},
        {"Id typed in place of Encoding", false, "MimeType=\"text/c9\" Id=\"o9\"", false, "Id MimeType Encoding"},
        {"Id and a new name added", false, "MimeType=\"text/c9\" Encoding=\"urn:e\" Id=\"o9\" Lang=\"en\"", false,
         "Id MimeType Encoding Lang"},
        {"a new name typed in the middle", false, "MimeType=\"text/c9\" Lang=\"en\" Encoding=\"urn:e\"", true,
         "Id MimeType Encoding Lang"},
        {"a name typed in place of Encoding", false, "MimeType=\"text/c9\" Format=\"urn:e\"", false,
         "Id MimeType Format"},
    };
    const auto pairs = [](const QString& string) {
        QStringList found;
        for (const AttributePair& pair : ReadAttributePairs(string))
            found << pair.name + QLatin1Char('=') + pair.value;
        found.sort();
        return S(found.join(QLatin1Char(' ')));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString path;
        frmSXMLEdit* w = OpenSystemSchema(QStringLiteral("/usr/share/xml/xmltooling/xmldsig-core-schema.xsd"), &path);
        ASSERT_TRUE(w);
        ClickTab(w, QStringLiteral("compactview"));
        CompactView& cv = *w->SchemaCompactView();
        const auto declared = [&] {
            QStringList names;
            const TreeNode type = SchemaLookup(w->tvXML, w->Tag).GetRefTypeNode(QStringLiteral("ds:ObjectType"));
            for (TreeNode n = type ? type.Child() : TreeNode(); n; n = n.Next())
                if (LocalPart(n.Text()) == QLatin1String("attribute"))
                    names << GetAttributeValue(n.Tag(), QStringLiteral("name"));
            return S(names.join(QLatin1Char(' ')));
        };
        ASSERT_EQ(declared(), "Id MimeType Encoding");

        ClickSample(w, Sample(w, QStringLiteral("Object")));
        ClickRow(w, QStringLiteral("MimeType"));
        ChooseMenuItem(main, "mnuEditValue");
        TypeOver(cv.txtResLv, QStringLiteral("text/c9"));
        ClickRow(w, QStringLiteral("Encoding"));
        const QString shown = Sample(w, QStringLiteral("Object")).Tag();
        ASSERT_FALSE(shown.contains(QStringLiteral("Id="))) << S(shown);
        const QString text = SchemaText(w);
        const int steps = w->iUndoPointer;

        ClickSample(w, Sample(w, QStringLiteral("Signature")));
        ClickRow(w, QStringLiteral("Object"));
        ChooseMenuItem(main, "mnuEditValue");
        ASSERT_EQ(ValueEditor(w), "Object/1=" + S(shown));
        if (c.append) {
            Key(cv.txtResLv, Qt::Key_End);
            QTest::keyClicks(cv.txtResLv, QString::fromLatin1(c.typed));
        } else {
            TypeOver(cv.txtResLv, QString::fromLatin1(c.typed));
        }
        if (c.byF8) {
            Stroke(Qt::Key_F8);
            // The new child left unnamed goes again.
            Key(OpenLabelEditor(cv.tvResView), Qt::Key_Escape);
        } else {
            ClickRow(w, QStringLiteral("SignedInfo"));
        }
        RunPending();  // the compile that follows the command

        EXPECT_EQ(ValueEditor(w), "closed");
        EXPECT_EQ(declared(), c.declared) << S(SchemaText(w));
        EXPECT_EQ(pairs(Sample(w, QStringLiteral("Object")).Tag()),
                  pairs(c.append ? shown + QString::fromLatin1(c.typed) : QString::fromLatin1(c.typed)));
        EXPECT_FALSE(Status().contains(QStringLiteral("does not compile"))) << S(Status());
        // The text written from the tree, as one step (the file's own
        // layout was shown before), whether a declaration changed or not.
        EXPECT_NE(S(SchemaText(w)), S(text));
        EXPECT_EQ(w->iUndoPointer, steps + 1);
        EXPECT_TRUE(Responder().MessageTexts().isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));
        Responder().prompts.clear();

        // Saved, the schema compiles.
        cv.tvResView->setFocus();
        Stroke(Qt::Key_S, Qt::ControlModifier);
        const SchemaCompileResult compiled = CompileSchema(path);
        EXPECT_TRUE(compiled.compiled) << S(compiled.description);
        CloseQuietly(*w);
    }
}

// The first row of the list renamed (Rename takes the first row), or a new
// attribute named, as the user does: the name typed, Enter pressed and let go
// as on a keyboard (let go over the list once the edit has closed). The
// release is the list's: the sample tree takes the focus, the path box names
// the row, and an element row still selected leaves the main tree on the
// declaration of the node the list shows, an attribute row on the
// attribute's. A rename that showed a box had the box come between the press
// and the release: the list keeps the focus, the main tree and the path box
// what the click on the row gave them.
TEST(CompactEdit, TheEnterThatEndsARowsRenameGivesTheSampleTreeTheFocusUnlessABoxCameBetween)
{
    // The root element's declaration first, so that the rebuild after a
    // rename keeps an element row selected.
    const QString children = Xsd(QStringLiteral(
        "<xs:element name=\"order\"><xs:complexType><xs:sequence><xs:element name=\"id\" type=\"xs:int\"/>"
        "<xs:element name=\"note\" type=\"xs:string\"/></xs:sequence></xs:complexType></xs:element>"));
    const QString attributes = Xsd(QStringLiteral(
        "<xs:element name=\"order\"><xs:complexType><xs:attribute name=\"code\" type=\"xs:string\"/>"
        "<xs:attribute name=\"lang\" type=\"xs:string\"/></xs:complexType></xs:element>"));
    struct Case {
        const char* name;
        const QString& schema;
        const char* command;  // Rename, or New Attribute
        const char* typed;
        bool box;
        const char* path;         // the path box afterwards
        const char* declaration;  // the main tree's selection afterwards ("" its top node)
    };
    const Case cases[] = {
        {"an element row renamed", children, "mnuEditName", "ident", false, "/order[1]/ident[1]", "element:order"},
        {"an element row given its own name", children, "mnuEditName", "id", false, "/order[1]/id[1]",
         "element:order"},
        {"an attribute row given its own name", attributes, "mnuEditName", "code", false, "/order[1]/@code",
         "attribute:code"},
        {"an attribute row renamed", attributes, "mnuEditName", "kind", false, "/order[1]", ""},
        {"a new attribute named", children, "mnuNewAttr", "size", false, "/order[1]", ""},
        {"an element row to a name the rule refuses", children, "mnuEditName", "1d", true, "/order[1]/id[1]",
         "element:id"},
        {"an attribute row to another row's name", attributes, "mnuEditName", "lang", true, "/order[1]/@code",
         "attribute:code"},
    };
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    QApplication::setActiveWindow(&main);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmSXMLEdit* w = OpenCompact(c.schema);
        CompactView& cv = *w->SchemaCompactView();
        ListControl& list = *cv.lvRes;
        ClickSample(w, Sample(w, QStringLiteral("order")));
        ClickRow(w, list.Item(1).Text());
        Menu(main, c.command);
        QWidget* editor = OpenLabelEditor(list.ReportView());
        ASSERT_TRUE(editor);
        ASSERT_EQ(QApplication::focusWidget(), editor);
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        Responder().prompts.clear();
        Stroke(Qt::Key_Return);

        EXPECT_EQ(Responder().Messages().size(), c.box ? 1 : 0);
        EXPECT_FALSE(OpenLabelEditor(list.ReportView()));
        EXPECT_EQ(QApplication::focusWidget(), c.box ? static_cast<QWidget*>(list.ReportView()) : cv.tvResView);
        EXPECT_EQ(cv.tvRes.SelectedItem(), Sample(w, QStringLiteral("order")));
        EXPECT_EQ(S(w->txtXPath->text()), c.path);
        EXPECT_EQ(S(MainSelection(w)), *c.declaration ? std::string(c.declaration) : S(w->tvXML.Root().Text()));
        CloseQuietly(*w);
    }
}

// An element row's attribute string committed in the list, as the user does
// it (the value cell clicked, the string typed over, the edit left by a click
// on another row or by Down), with the same names and other values: no
// declaration changes, and the schema text is written from the tree, as any
// commit of an attribute string writes it: the layout of the file as opened
// gives way to the tree's in one undo step, which Undo takes back. A second
// such commit finds the text as the tree writes it already and makes no step.
TEST(CompactEdit, AnAttributeStringCommitWritesTheSchemaTextFromTheTree)
{
    for (const bool byDown : {false, true}) {
        SCOPED_TRACE(byDown ? "left by Down" : "left by a click");
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        frmSXMLEdit* w = OpenCompact();
        CompactView& cv = *w->SchemaCompactView();
        const QString opened = SchemaText(w);
        const QString declarations = Outline(Decl(*w, QStringLiteral("element"), QStringLiteral("item")));
        const int steps = w->iUndoPointer;
        const auto commit = [&](const QString& typed) {
            ClickRow(w, QStringLiteral("item"), 1);
            ASSERT_EQ(ValueEditor(w).substr(0, 7), "item/1=");
            TypeOver(cv.txtResLv, typed);
            if (byDown)
                Key(cv.txtResLv, Qt::Key_Down);
            else
                ClickRow(w, QStringLiteral("status"));
            RunPending();
            if (byDown)
                ClickRow(w, QStringLiteral("status"));  // the editor Down opened, left as it was
            EXPECT_EQ(ValueEditor(w), "closed");
            EXPECT_EQ(S(Sample(w, QStringLiteral("item")).Tag()), S(typed));
        };

        commit(QStringLiteral("code=\"Q7\" lang=\"en-US\""));
        const QString written = SchemaText(w);
        EXPECT_NE(S(written), S(opened));
        EXPECT_TRUE(written.contains(QStringLiteral("<xs:attribute name=\"lang\" type=\"xs:language\"></xs:attribute>")))
            << S(written);
        EXPECT_TRUE(ValidateXML(written, true));
        EXPECT_EQ(w->iUndoPointer, steps + 1);
        EXPECT_EQ(S(Outline(Decl(*w, QStringLiteral("element"), QStringLiteral("item")))), S(declarations));

        commit(QStringLiteral("code=\"Z\" lang=\"de\""));
        EXPECT_EQ(S(SchemaText(w)), S(written));
        EXPECT_EQ(w->iUndoPointer, steps + 1);
        EXPECT_TRUE(Responder().prompts.isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));

        ChooseMenuItem(main, "mnuEditUndo");
        EXPECT_EQ(S(SchemaText(w)), S(opened));
        CloseQuietly(*w);
    }
}

// New Child Node on the row of a sample element's text (the row clicked, or
// its value editor left open): the text holds no children, so the new node
// goes below the element that holds it, and is named there, as New Child
// Node on that element in the sample tree does; no error, in debug mode
// either.
TEST(CompactEdit, ANewChildOnATextRowGoesBelowTheElementHoldingTheText)
{
    const struct {
        const char* name;
        int column;  // of the text row clicked; -1: the element clicked in the sample tree
    } roads[] = {
        {"the sample tree", -1},
        {"the text row", 0},
        {"the text row's value editor left open", 1},
    };
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    gbDebug = true;
    QString expected;
    QString expectedStatus;
    int expectedSteps = 0;
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        Responder().prompts.clear();
        frmSXMLEdit* w = OpenCompact();
        CompactView& cv = *w->SchemaCompactView();
        ClickSample(w, Sample(w, QStringLiteral("status")));
        ASSERT_EQ(S(Rows(w)), "T Node Text=open\n");
        if (road.column >= 0) {
            ClickRow(w, QStringLiteral("Node Text"), road.column);
            ASSERT_EQ(ValueEditor(w), road.column == 1 ? "Node Text/1=open" : "closed");
        }
        const int steps = w->iUndoPointer;
        Menu(main, "mnuNewCNode");
        EXPECT_EQ(Responder().MessageTexts(), QStringList());
        QWidget* name = OpenLabelEditor(cv.tvResView);
        ASSERT_TRUE(name) << "the new node is named in the sample tree";
        const TreeNode added = cv.tvRes.SelectedItem();
        ASSERT_TRUE(added && added.Parent());
        EXPECT_EQ(S(added.Parent().Text()), "status");
        TypeAndEnter(name, QStringLiteral("note"));
        EXPECT_EQ(Responder().MessageTexts(), QStringList());
        if (road.column < 0) {
            expected = SchemaText(w);
            expectedStatus = StatusBar1().PanelText(1);
            expectedSteps = w->iUndoPointer - steps;
        } else {
            EXPECT_EQ(S(SchemaText(w)), S(expected));
            EXPECT_EQ(S(StatusBar1().PanelText(1)), S(expectedStatus));
            EXPECT_EQ(w->iUndoPointer - steps, expectedSteps);
        }
        CloseQuietly(*w);
    }
}
