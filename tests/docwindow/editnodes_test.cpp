// The node editor: its openers, each node kind's layout, saving by OK and Esc
// and not by Cancel, the steps through the tree and the list at their edges,
// the checks while editing, and what a save writes into the tree, the list
// and the regenerated text.

#include "support/windowhelper.h"

#include "support/testsupport.h"

#include "core/nodekeys.h"
#include "core/xmlparse.h"
#include "docwindow/frmeditnodes.h"
#include "docwindow/openfile.h"
#include "listview/listview.h"
#include "platform/listcontrol.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <functional>
#include <string>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }
#define EXPECT_TEXT(actual, expected) EXPECT_EQ(S(actual), S(expected))

// As the tree writes it: a has an attribute, an element with mixed content,
// an empty element, a CDATA section and an instruction (its CDATA section
// makes its own content mixed: nothing is added between its nodes).
const char* const kDoc = "<?xml version=\"1.0\"?>\n"
                         "<!--c-->\n"
                         "<a x=\"1\"><b y=\"2\">t<i>u</i>v</b><c></c><![CDATA[d]]><?p q?></a>";

// A window with the document and the tree node `select` selected ("" the
// root). With `item` set the window is in list mode: the list shows that
// node's content with the item of that caption selected ("" none).
DocWindow& Open(const char* select, const char* item = nullptr, bool schema = false, const char* doc = kDoc)
{
    DocWindow* w = OpenTestWindow(schema, schema ? QStringLiteral("t.xsd") : QStringLiteral("t.xml"), Crlf(doc));
    w->tvXMLView->expandAll();
    w->tvXML.SetSelectedItem(Node(*w, QString::fromUtf8(select)));
    w->miPopupContext = 1;
    w->SelectTab(QStringLiteral("listview"));  // list mode
    if (!item) {
        w->miPopupContext = 1;
    } else {
        NodeListView& list = *w->listView;
        list.ClearListViewSelected();
        for (int r = 0; r < list.ItemCount() && *item; ++r) {
            if (list.ItemText(r) == QString::fromUtf8(item)) {
                frmEditNodes::SelectRow(list, r);
                break;
            }
        }
    }
    w->TreeChangeTextView();
    w->mbTreeChanged = false;
    StatusBar1().Clear();
    Responder().prompts.clear();
    return *w;
}

using Drive = std::function<void(frmEditNodes&)>;

// Answers the next modal form: shows it as the user sees it, runs `drive` on
// it and gives back its result.
void AnswerEditor(const Drive& drive, int* result = nullptr)
{
    Responder().Form([drive, result](QDialog& d) {
        auto& f = static_cast<frmEditNodes&>(d);
        f.show();
        f.activateWindow();
        RunPending();
        drive(f);
        RunPending();
        if (result)
            *result = f.result();
        const int r = f.result();
        f.hide();
        return r;
    });
}

// Opens the editor through the main window's Edit Nodes command.
int Edit(frmMDIMain& main, const Drive& drive)
{
    int result = -1;
    AnswerEditor(drive, &result);
    main.mnuEditPopupEditNode_Click();
    EXPECT_EQ(Responder().Pending(), 0u);
    return result;
}

void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
}

// "1" or "0" for Previous, Next, Parent and First child.
QString Arrows(const frmEditNodes& f)
{
    QString s;
    for (const QToolButton* b : {f.cmdUp, f.cmdDown, f.cmdLeft, f.cmdRight})
        s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

int Row(const NodeListView& list, const QString& text, int column = 0)
{
    for (int r = 0; r < list.ItemCount(); ++r) {
        if (list.ItemText(r, ListColumn(column)) == text)
            return r;
    }
    return -1;
}

// A click on the name of the list's row that has this name.
void ClickListRowNamed(DocWindow& w, const QString& name)
{
    ListControl& list = *w.listView->ListView1;
    for (int i = 1; i <= list.Count(); ++i) {
        if (list.Item(i).Text() == name)
            ClickItem(list.ReportView(), list.IndexOf(list.Item(i), 0));
    }
}

// The message boxes shown so far, each as the dialog's message row words
// it: "title: text", line breaks as blanks.
QStringList Refusals()
{
    QStringList out;
    for (const Prompt& p : Responder().Messages())
        out << p.title + QStringLiteral(": ") + QString(p.text).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return out;
}

QString Caption(TreeNode n) { return !n ? QStringLiteral("(none)") : IsTreeRoot(n) ? QString() : n.Text(); }

}  // namespace

TEST(EditNodes, OpenersOpenTheEditorOnTheSelection)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const std::vector<std::pair<const char*, std::function<void(DocWindow&)>>> openers = {
        {"Edit Nodes command", [&](DocWindow&) { main.mnuEditPopupEditNode_Click(); }},
        {"list toolbar's button", [&](DocWindow&) { main.tbListEdit_ButtonClick(QStringLiteral("popedit")); }},
        {"tree's double click",
         [](DocWindow& w) {
             const QRect r = w.tvXMLView->visualRect(w.tvXMLModel->IndexOf(Node(w, QStringLiteral("b"))));
             QWidget* vp = w.tvXMLView->viewport();
             const QPointF at = r.center();
             const QPointF global = vp->mapToGlobal(at);
             for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
                 QMouseEvent e(t, at, global, Qt::LeftButton,
                               t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
                 QApplication::sendEvent(vp, &e);
             }
             RunPending();
         }},
    };
    for (const auto& [name, open] : openers) {
        SCOPED_TRACE(name);
        DocWindow& w = Open("b");
        QString shown;
        AnswerEditor([&](frmEditNodes& f) {
            shown = f.txtNodeName->text();
            EXPECT_TRUE(f.optTree->isChecked());
            f.cmdCancel->click();
        });
        open(w);
        EXPECT_EQ(Responder().Pending(), 0u);
        ASSERT_EQ(Responder().prompts.size(), 1);
        EXPECT_EQ(Responder().prompts[0].title, QStringLiteral("Edit Nodes"));
        EXPECT_EQ(shown, QStringLiteral("b"));
        CloseQuietly(w);
    }
}

TEST(EditNodes, EachKindOfNodeHasItsLayoutAndOkWithoutChangesWritesNothing)
{
    struct Case {
        const char* name;
        const char* select;
        const char* item;  // list mode with this item (nullptr: tree mode)
        const char* nameLabel;
        const char* nameText;
        bool nameEnabled;
        const char* attrsLabel;
        const char* attrs;
        bool attrsEnabled;
        int attrsHeight;  // twips
        bool withText;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"element with mixed content: its first text", "b", nullptr, "Node Name:", "b", true, "Attributes:",
         "y=\"2\"", true, 2775, true, "t"},
        {"text", "t", nullptr, "Node Name:", "Node Text", false, "Value:", "t", true, 5795, false, ""},
        {"comment", "#comment", nullptr, "Node Name:", "#comment", false, "Value:", "c", true, 5795, false, ""},
        {"instruction", "p", nullptr, "Node Name:", "p", false, "Value:", "q", true, 5795, false, ""},
        {"CDATA", "#cdata-section", nullptr, "Node Name:", "CDATA", false, "Value:", "d", true, 5795, false, ""},
        {"root", "", nullptr, "File Name:", "t.xml", true, "Value:", "", false, 5795, false, ""},
        {"list: attribute item", "a", "x", "Attribute Name:", "x", true, "Value:", "1", true, 5795, false, ""},
        {"list: element item", "a", "b", "Node Name:", "b", true, "Attributes:", "y=\"2\"", true, 2775, true, "t"},
        {"list: none selected, the first item (children come first)", "a", "", "Node Name:", "b", true,
         "Attributes:", "y=\"2\"", true, 2775, true, "t"},
        {"list: text item", "b", "Node Text", "Node Name:", "Node Text", false, "Value:", "t", true, 5795, false,
         ""},
        {"list: empty, the root's layout with empty boxes", "c", "", "File Name:", "", true, "Value:", "", false,
         5795, false, ""},
    };
    MainWindowHolder holder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow& w = Open(c.select, c.item);
        const QString treeBefore = DumpTree(w.tvXML);
        const QString textBefore = w.rtxtXML->Text();
        const int result = Edit(holder.main(), [&](frmEditNodes& f) {
            EXPECT_EQ(f.optList->isChecked(), c.item != nullptr);
            EXPECT_TEXT(f.lNodeName->text(), c.nameLabel);
            EXPECT_TEXT(f.txtNodeName->text(), c.nameText);
            EXPECT_EQ(f.txtNodeName->isEnabled(), c.nameEnabled);
            EXPECT_TEXT(f.lAttrs->text(), c.attrsLabel);
            EXPECT_TEXT(frmEditNodes::BoxText(f.txtNodeAttrs), c.attrs);
            EXPECT_EQ(f.txtNodeAttrs->isEnabled(), c.attrsEnabled);
            EXPECT_NEAR(frmEditNodes::TwipsGeometry(f.txtNodeAttrs).height(), c.attrsHeight, 15);
            EXPECT_EQ(f.txtNodeText->isVisible(), c.withText);
            EXPECT_EQ(f.lText->isVisible(), c.withText);
            if (c.withText) {
                EXPECT_TEXT(frmEditNodes::BoxText(f.txtNodeText), c.text);
            }
            EXPECT_TRUE(f.txtXPath->isVisible());
            EXPECT_EQ(f.txtXPath->text(), w.txtXPath->text());
            EXPECT_EQ(Arrows(f), QStringLiteral("1111"));
            f.cmdOk->click();
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_TRUE(Responder().Messages().isEmpty());
        EXPECT_TEXT(DumpTree(w.tvXML), treeBefore);
        EXPECT_FALSE(w.mbTreeChanged);
        EXPECT_TEXT(w.rtxtXML->Text(), textBefore);
        CloseQuietly(w);
    }
}

TEST(EditNodes, OkAndEscSaveCancelAndTheCloseBoxDoNot)
{
    enum How { Ok, Esc, Cancel, CloseBox, PathEnter };
    struct Case {
        const char* name;
        How how;
        int result;
        bool saved;
    };
    const std::vector<Case> closers = {
        {"OK", Ok, QDialog::Accepted, true},
        {"Esc", Esc, QDialog::Accepted, true},
        {"Cancel", Cancel, QDialog::Rejected, false},
        {"close box", CloseBox, QDialog::Rejected, false},
        {"Enter in the path box, the dialog staying open", PathEnter, QDialog::Rejected, true},
    };
    MainWindowHolder holder;
    for (const bool listMode : {false, true}) {
        for (const Case& c : closers) {
            SCOPED_TRACE(std::string(listMode ? "list mode, " : "tree mode, ") + c.name);
            DocWindow& w = listMode ? Open("a", "b") : Open("b");
            const QString key = Node(w, QStringLiteral("b")).Key();
            const QString textBefore = w.rtxtXML->Text();
            const int result = Edit(holder.main(), [&](frmEditNodes& f) {
                f.txtNodeName->setText(QStringLiteral("bb"));
                frmEditNodes::SetBoxText(f.txtNodeAttrs, QStringLiteral("y=\"3\" z=\"4\""));
                frmEditNodes::SetBoxText(f.txtNodeText, QStringLiteral("t2"));
                switch (c.how) {
                case Ok: f.cmdOk->click(); break;
                case Esc: Key(f.txtNodeText, Qt::Key_Escape, Qt::NoModifier); break;
                case Cancel: f.cmdCancel->click(); break;
                case CloseBox: f.close(); break;
                case PathEnter: Key(f.txtXPath, Qt::Key_Return, Qt::NoModifier); break;
                }
            });
            EXPECT_EQ(result, c.result);
            EXPECT_TRUE(Responder().Messages().isEmpty());
            const TreeNode b = w.tvXML.Item(key);
            QString textKey;
            const QString firstText = w.GetFirstNodeText(b, textKey);
            NodeListView& list = *w.listView;
            if (c.saved) {
                EXPECT_TEXT(w.rtxtXML->Text(),
                            QString(textBefore).replace(QStringLiteral("<b y=\"2\">t<i>u</i>v</b>"),
                                                        QStringLiteral("<bb y=\"3\" z=\"4\">t2<i>u</i>v</bb>")));
                EXPECT_EQ(b.Text(), QStringLiteral("bb"));
                EXPECT_EQ(b.Tag(), QStringLiteral("y=\"3\" z=\"4\""));
                EXPECT_EQ(firstText, QStringLiteral("t2"));
                EXPECT_EQ(w.tvXML.Item(textKey).Text(), QStringLiteral("t2"));
            } else {
                EXPECT_TEXT(w.rtxtXML->Text(), textBefore);
                EXPECT_EQ(b.Text(), QStringLiteral("b"));
                EXPECT_EQ(firstText, QStringLiteral("t"));
            }
            if (listMode) {
                // The element's own item in the list of a's content.
                int row = list.ItemCount() - 1;
                while (row >= 0 && list.ItemKey(row) != key)
                    --row;
                ASSERT_GE(row, 0);
                EXPECT_EQ(list.ItemText(row), c.saved ? QStringLiteral("bb") : QStringLiteral("b"));
                EXPECT_EQ(list.ItemText(row, ListColumn::Value),
                          c.saved ? QStringLiteral("y=\"3\" z=\"4\"") : QStringLiteral("y=\"2\""));
                EXPECT_EQ(list.ItemText(row, ListColumn::Text), c.saved ? QStringLiteral("t2") : QStringLiteral("t"));
            } else {
                // The list shows b's content: its attributes and children.
                ASSERT_EQ(list.ListView1->Tag, key);
                EXPECT_EQ(list.ItemText(Row(list, QStringLiteral("y")), ListColumn::Value), c.saved ? "3" : "2");
                EXPECT_EQ(Row(list, QStringLiteral("z")) >= 0, c.saved);
                EXPECT_EQ(list.ItemText(Row(list, QStringLiteral("Node Text")), ListColumn::Value),
                          c.saved ? "t2" : "t");
            }
            EXPECT_FALSE(w.mbTreeChanged);
            CloseQuietly(w);
        }
    }
}

TEST(EditNodes, StepsThroughTheTreeAndTheListAndStopAtTheEdges)
{
    // Steps: U D L R click Previous, Next, Parent, First child; u d l r are
    // Ctrl with that arrow key in one of the boxes; '2' is Down without Ctrl;
    // 'x' is Ctrl+Down with Ctrl let go first; 'B' Ctrl+Down on the OK
    // button; 'F' puts the focus into the name box.
    struct Case {
        const char* name;
        const char* select;
        const char* item;  // list mode (nullptr: tree mode)
        const char* steps;
        const char* shown;     // the name box afterwards
        const char* selected;  // the tree's selection afterwards ("" the root)
        const char* arrows;    // Previous, Next, Parent, First child enabled
        const char* focus = nullptr;  // the control with the focus afterwards
    };
    const std::vector<Case> cases = {
        {"previous on the first sibling", "b", nullptr, "U", "b", "b", "0111"},
        {"next on the last sibling", "p", nullptr, "D", "p", "p", "1011"},
        {"next through the siblings to the last", "b", nullptr, "DDD", "p", "p", "1011"},
        {"previous back to the first", "c", nullptr, "U", "b", "b", "0111"},
        {"Ctrl+Down in a box moves; Down alone does not", "b", nullptr, "d2", "c", "c", "1111"},
        {"Ctrl let go before Down", "b", nullptr, "x", "c", "c", "1111"},
        {"Ctrl+Down on a button steps and leaves the focus there", "b", nullptr, "B", "c", "c", "1111", "cmdOk"},
        {"a name box that is disabled hands the focus to the value", "", nullptr, "FR", "xml", "xml", "1111",
         "txtNodeAttrs"},
        {"Ctrl+arrows: first child, next, parent, previous", "b", nullptr, "rdlu", "b", "b", "0111"},
        {"first child of an empty element", "c", nullptr, "R", "c", "c", "1110"},
        {"up to the top element, then the root", "b", nullptr, "LL", "t.xml", "", "1101"},
        {"root: next, previous and parent stay; first child moves", "", nullptr, "DULR", "xml", "xml", "1111"},
        // a's list: b, c, the CDATA section, p, then the attribute x.
        {"list: previous on the first item", "a", "b", "U", "b", "a", "0111"},
        {"list: next to the last item", "a", "p", "D", "x", "a", "1011"},
        {"list: next on the last item", "a", "x", "D", "x", "a", "1011"},
        {"list: Ctrl+Down", "a", "b", "d", "c", "a", "1111"},
        {"list: into an element, its first item", "a", "b", "R", "Node Text", "b", "1111"},
        {"list: up from an element's content", "b", "i", "L", "b", "a", "1111"},
        {"list: first child on an attribute moves nothing", "a", "x", "R", "x", "a", "1111"},
        {"list: one item", "i", "Node Text", "D", "Node Text", "i", "0011"},
        {"list: into an empty element", "a", "c", "R", "c", "c", "1111"},
        {"list: parent with the root selected", "", "a", "L", "a", "", "1111"},
    };
    MainWindowHolder holder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow& w = Open(c.select, c.item);
        const QString textBefore = w.rtxtXML->Text();
        Edit(holder.main(), [&](frmEditNodes& f) {
            QWidget* boxes[] = {f.txtNodeName, f.txtNodeAttrs, f.txtNodeText};
            int box = 0;
            for (const char* s = c.steps; *s; ++s) {
                QWidget* target = boxes[box++ % 3];
                switch (*s) {
                case 'U': f.cmdUp->click(); break;
                case 'D': f.cmdDown->click(); break;
                case 'L': f.cmdLeft->click(); break;
                case 'R': f.cmdRight->click(); break;
                case 'u': Key(target, Qt::Key_Up); break;
                case 'd': Key(target, Qt::Key_Down); break;
                case 'l': Key(target, Qt::Key_Left); break;
                case 'r': Key(target, Qt::Key_Right); break;
                case '2': Key(f.txtNodeName, Qt::Key_Down, Qt::NoModifier); break;
                case 'F': f.txtNodeName->setFocus(); break;
                case 'B':  // Ctrl+Down on a button
                    f.cmdOk->setFocus();
                    Key(f.cmdOk, Qt::Key_Down);
                    break;
                case 'x': {  // Ctrl let go before the arrow
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::ControlModifier);
                    QApplication::sendEvent(target, &press);
                    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
                    QApplication::sendEvent(target, &release);
                    break;
                }
                }
            }
            EXPECT_TEXT(f.txtNodeName->text(), c.shown);
            EXPECT_TEXT(Arrows(f), c.arrows);
            if (c.focus) {
                ASSERT_TRUE(f.focusWidget());
                EXPECT_TEXT(f.focusWidget()->objectName(), c.focus);
            }
            f.cmdCancel->click();
        });
        EXPECT_TEXT(Caption(w.tvXML.SelectedItem()), c.selected);
        // Steps save, but nothing was changed.
        EXPECT_TEXT(w.rtxtXML->Text(), textBefore);
        EXPECT_TRUE(Responder().Messages().isEmpty());
        CloseQuietly(w);
    }
}

// A document with an entity of its own and a prefix declared on its element.
const char* const kChecked = "<?xml version=\"1.0\"?>\n"
                             "<!DOCTYPE d [<!ENTITY pub \"P\">]>\n"
                             "<!--c-->\n"
                             "<a x=\"1\" xmlns:p=\"urn:p\"><b y=\"2\">t<i>u</i>v</b><c></c><![CDATA[d]]><?p q?></a>";

// Each box's value is checked as XML and the parser require where it would
// stand. A value that fails shows its check's message in the dialog (no
// message box while it is typed), keeps the focus in its box, and OK, Esc
// and the steps are refused until it passes, each in a message box with the
// check's words; Cancel then leaves the node as it was.
TEST(EditNodes, AValueThatFailsItsCheckIsShownInTheDialogAndOkIsRefused)
{
    enum Box { Name, Attrs, Text };
    struct Case {
        const char* name;
        const char* select;
        const char* item;  // list mode with this item (nullptr: tree mode)
        Box box;
        QString value;
        QString title;     // the message's title; "" the value passes
        const char* from;  // when it passes, the text changes from this
        const char* to;    // to this
    };
    const QString kNameRule = QStringLiteral("XML node name fomula");
    const QString kName = QStringLiteral("This is not a valid node name");
    const QString kAttrs = QStringLiteral("This is not valid attributes");
    const QString kText = QStringLiteral("This is not a validate node text");
    const QString kAttrName = QStringLiteral("This is not a validate attribute name");
    const QString kAttrValue = QStringLiteral("This is not a validate attribute value");
    const QString kComment = QStringLiteral("This is not a valid comment");
    const std::vector<Case> cases = {
        {"a document name of one character", "", nullptr, Name, QStringLiteral(" x "),
         QStringLiteral("This is not a valid document name"), "", ""},
        {"'<' in an element's name", "b", nullptr, Name, QStringLiteral("b<"), kNameRule, "", ""},
        {"an emptied element name", "b", nullptr, Name, QString(), kNameRule, "", ""},
        {"a prefix declared nowhere", "b", nullptr, Name, QStringLiteral("q:b"), kName, "", ""},
        {"attributes that are no list", "b", nullptr, Attrs, QStringLiteral("y="), kAttrs, "", ""},
        {"an attribute twice", "b", nullptr, Attrs, QStringLiteral("y=\"2\" y=\"3\""), kAttrs, "", ""},
        {"an attribute's prefix declared nowhere", "b", nullptr, Attrs, QStringLiteral("q:z=\"1\""), kAttrs, "", ""},
        {"a bare ampersand in a text", "b", nullptr, Text, QStringLiteral("Tom & Jerry"), kText, "", ""},
        {"a bare '<' in a text", "b", nullptr, Text, QStringLiteral("1 < 2"), kText, "", ""},
        {"an entity the document does not declare", "b", nullptr, Text, QStringLiteral("x &nope; y"), kText, "", ""},
        {"markup in a text", "b", nullptr, Text, QStringLiteral("<i>y</i>"), kText, "", ""},
        {"a text node's value", "t", nullptr, Attrs, QStringLiteral("Tom & Jerry"), kText, "", ""},
        {"'--' in a comment", "#comment", nullptr, Attrs, QStringLiteral("x -- y"), kComment, "", ""},
        {"a comment ending in '-'", "#comment", nullptr, Attrs, QStringLiteral("-"), kComment, "", ""},
        {"a lone surrogate in a comment", "#comment", nullptr, Attrs, QString(QChar(0xD800)), kComment, "", ""},
        {"']]>' in a CDATA section", "#cdata-section", nullptr, Attrs, QStringLiteral("x ]]> y"),
         QStringLiteral("This is not a valid CDATA section"), "", ""},
        {"'?>' in an instruction", "p", nullptr, Attrs, QStringLiteral("x ?> y"),
         QStringLiteral("This is not a valid processing instruction"), "", ""},
        {"a declaration without its version", "xml", nullptr, Attrs, QStringLiteral("encoding=\"UTF-8\""),
         QStringLiteral("This is not a valid XML declaration"), "", ""},
        {"a document type without its identifier", "a", "", Attrs, QString(), QString(), "", ""},
        {"list: a blank in an attribute's name", "a", "x", Name, QStringLiteral("x y"), kAttrName, "", ""},
        {"list: the name of another attribute", "a", "x", Name, QStringLiteral("xmlns:p"), kAttrName, "", ""},
        {"list: an attribute's prefix declared nowhere", "a", "x", Name, QStringLiteral("q:x"), kAttrName, "", ""},
        {"list: a quote in an attribute's value", "a", "x", Attrs, QStringLiteral("1\""), kAttrValue, "", ""},
        {"list: an undeclared entity in a value", "a", "x", Attrs, QStringLiteral("&nope;"), kAttrValue, "", ""},
        // What passes goes in.
        {"the document's own entity in a text", "b", nullptr, Text, QStringLiteral("&pub; &amp; more"), {},
         ">t<i>", ">&pub; &amp; more<i>"},
        {"a prefix declared around the element", "b", nullptr, Name, QStringLiteral("p:b"), {},
         "<b y=\"2\">t<i>u</i>v</b>", "<p:b y=\"2\">t<i>u</i>v</p:b>"},
        // The attributes in the list's form, a blank before each.
        {"list: the document's own entity in a value", "a", "x", Attrs, QStringLiteral("&pub;"), {}, "<a x=\"1\"",
         "<a  x=\"&pub;\""},
    };
    MainWindowHolder holder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow& w = Open(c.select, c.item, false, kChecked);
        if (c.item && !*c.item) {
            // The document type: its node in tree mode.
            w.miPopupContext = 1;
            w.tvXML.SetSelectedItem(w.tvXML.Root().Child().Next());
            ASSERT_EQ(GetKeyType(w.tvXML.SelectedItem()), NODE_DOCUMENT_TYPE);
        }
        const QString treeBefore = DumpTree(w.tvXML);
        const QString textBefore = w.rtxtXML->Text();
        const bool documentType = c.item && !*c.item;
        const QString value = documentType ? QStringLiteral("d SYSTEM") : c.value;
        const QString title = documentType ? QStringLiteral("This is not a valid document type") : c.title;
        const int result = Edit(holder.main(), [&](frmEditNodes& f) {
            QWidget* box = c.box == Name ? static_cast<QWidget*>(f.txtNodeName)
                           : c.box == Attrs ? static_cast<QWidget*>(f.txtNodeAttrs)
                                            : static_cast<QWidget*>(f.txtNodeText);
            box->setFocus();
            RunPending();
            if (c.box == Name)
                f.txtNodeName->setText(value);
            else
                frmEditNodes::SetBoxText(static_cast<QPlainTextEdit*>(box), value);
            RunPending();
            if (title.isEmpty()) {
                EXPECT_TEXT(f.lCheck->text(), "");
                f.cmdOk->click();
                return;
            }
            EXPECT_TRUE(f.lCheck->text().startsWith(title + QStringLiteral(": "))) << S(f.lCheck->text());
            ASSERT_TRUE(f.focusWidget());
            EXPECT_EQ(f.focusWidget(), box);
            EXPECT_TRUE(Responder().Messages().isEmpty());
            // OK, Esc and the steps are refused while the value fails, each
            // with the message the dialog shows.
            f.cmdOk->click();
            Key(box, Qt::Key_Escape, Qt::NoModifier);
            f.cmdLeft->click();  // a step that every node can take
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.focusWidget(), box);
            EXPECT_TEXT(Refusals().join(QStringLiteral(" | ")), QStringList(3, f.lCheck->text()).join(QStringLiteral(" | ")));
            Responder().prompts.clear();
            f.cmdCancel->click();
        });
        EXPECT_EQ(result, title.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_TRUE(Responder().Messages().isEmpty());
        if (title.isEmpty()) {
            EXPECT_TEXT(w.rtxtXML->Text(), QString(textBefore).replace(Crlf(c.from), Crlf(c.to)));
        } else {
            EXPECT_TEXT(DumpTree(w.tvXML), treeBefore);
            EXPECT_TEXT(w.rtxtXML->Text(), textBefore);
        }
        CloseQuietly(w);
    }
}

// A check never takes the keys: typed while the value fails, every key lands
// in the box, and the message comes once, when the verdict turns.
TEST(EditNodes, KeysTypedWhileAValueFailsAllLandInTheBox)
{
    MainWindowHolder holder;
    DocWindow& w = Open("b");
    Edit(holder.main(), [&](frmEditNodes& f) {
        f.txtNodeText->setFocus();
        f.txtNodeText->selectAll();
        RunPending();
        int changes = 0;
        bool failing = !f.lCheck->text().isEmpty();
        for (const QChar ch : QStringLiteral("a & b &amp; c")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(f.txtNodeText, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(f.txtNodeText, &release);
            RunPending();
            if (f.lCheck->text().isEmpty() == failing) {
                ++changes;
                failing = !failing;
            }
        }
        EXPECT_TEXT(frmEditNodes::BoxText(f.txtNodeText), "a & b &amp; c");
        EXPECT_FALSE(f.lCheck->text().isEmpty());
        EXPECT_EQ(changes, 1);  // failing from the bare "&" on
        EXPECT_TRUE(Responder().Messages().isEmpty());
        // Mended, it passes and goes in.
        frmEditNodes::SetBoxText(f.txtNodeText, QStringLiteral("a &amp; b"));
        EXPECT_TEXT(f.lCheck->text(), "");
        f.cmdOk->click();
    });
    EXPECT_TRUE(w.rtxtXML->Text().contains(QStringLiteral("<b y=\"2\">a &amp; b<i>")));
    CloseQuietly(w);
}

TEST(EditNodes, ASaveWritesTheBoxesIntoTheTreeAndTheList)
{
    struct Case {
        const char* name;
        const char* select;
        const char* item;
        Drive edit;
        const char* from;  // the document's text changes from this
        const char* to;    // to this (nullptr: nothing changes)
        std::function<void(DocWindow&)> check;
    };
    const auto noCheck = [](DocWindow&) {};
    const std::vector<Case> cases = {
        {"a text node's value: its Tag and its caption", "t", nullptr,
         [](frmEditNodes& f) { frmEditNodes::SetBoxText(f.txtNodeAttrs, QStringLiteral("t &amp; s")); },
         ">t<i>", ">t &amp; s<i>",
         [](DocWindow& w) {
             const TreeNode n = w.tvXML.SelectedItem();
             EXPECT_EQ(n.Tag(), QStringLiteral("t &amp; s"));
             EXPECT_EQ(n.Text(), QStringLiteral("t &amp; s"));
         }},
        // An emptied text is the user's edit: it leaves an empty text child
        // and reaches the text at once, as its own undo step.
        {"an emptied text leaves an empty text child", "b", nullptr,
         [](frmEditNodes& f) { frmEditNodes::SetBoxText(f.txtNodeText, QString()); }, ">t<i>", "><i>",
         [](DocWindow& w) {
             const TreeNode first = Node(w, QStringLiteral("b")).Child();
             EXPECT_EQ(GetKeyType(first), NODE_TEXT);
             EXPECT_EQ(first.Tag(), QString());
             const QString emptied = w.rtxtXML->Text();
             w.rUndo();
             EXPECT_TEXT(w.rtxtXML->Text(), QString(emptied).replace(QStringLiteral("><i>"), QStringLiteral(">t<i>")));
             w.rRedo();
             EXPECT_TEXT(w.rtxtXML->Text(), emptied);
         }},
        {"text typed into an element without one goes in as its last child", "c", nullptr,
         [](frmEditNodes& f) { frmEditNodes::SetBoxText(f.txtNodeText, QStringLiteral("n")); }, "<c></c>",
         "<c>n</c>", noCheck},
        {"line breaks typed into a comment are the document's", "#comment", nullptr,
         [](frmEditNodes& f) { f.txtNodeAttrs->setPlainText(QStringLiteral("c\n\u00a0d")); }, "<!--c-->",
         "<!--c\n\u00a0d-->", noCheck},
        // In a value they are character references, which a parser reads
        // back unchanged; between the pairs they stay.
        {"line breaks and a tab in an element's attributes", "b", nullptr,
         [](frmEditNodes& f) { f.txtNodeAttrs->setPlainText(QStringLiteral("y=\"2\n\t3\"\nz=\"4\"")); },
         "<b y=\"2\">", "<b y=\"2&#13;&#10;&#9;3\"\nz=\"4\">", noCheck},
        {"Next saves before it moves", "b", nullptr,
         [](frmEditNodes& f) {
             f.txtNodeName->setText(QStringLiteral("bb"));
             f.cmdDown->click();
         },
         "<b y=\"2\">t<i>u</i>v</b>", "<bb y=\"2\">t<i>u</i>v</bb>", noCheck},
        {"the switch to the list saves", "b", nullptr,
         [](frmEditNodes& f) {
             f.txtNodeName->setText(QStringLiteral("bb"));
             f.optList->click();
             // b's first item, its first text.
             EXPECT_EQ(f.txtNodeName->text(), QStringLiteral("Node Text"));
         },
         "<b y=\"2\">t<i>u</i>v</b>", "<bb y=\"2\">t<i>u</i>v</bb>",
         [](DocWindow& w) {
             EXPECT_EQ(w.miPopupContext, 2);
             EXPECT_EQ(w.SelectedTabKey(), QStringLiteral("listview"));
         }},
        {"the root's name renames the document and regenerates nothing", "", nullptr,
         [](frmEditNodes& f) { f.txtNodeName->setText(QStringLiteral("renamed.xml")); }, "", nullptr,
         [](DocWindow& w) {
             EXPECT_EQ(w.Tag, QStringLiteral("renamed.xml"));
             EXPECT_EQ(w.tvXML.Root().Text(), QStringLiteral("renamed.xml"));
         }},
        {"list: text typed into a child element keeps its item selected", "a", "c",
         [](frmEditNodes& f) { frmEditNodes::SetBoxText(f.txtNodeText, QStringLiteral("n")); }, "<c></c>",
         "<c>n</c>",
         [](DocWindow& w) {
             EXPECT_EQ(w.miPopupContext, 2);
             const int row = frmEditNodes::SelectedRow(*w.listView);
             ASSERT_GE(row, 0);
             EXPECT_EQ(w.listView->ItemText(row), QStringLiteral("c"));
             EXPECT_EQ(w.listView->ItemText(row, ListColumn::Text), QStringLiteral("n"));
         }},
        {"list: a renamed attribute rebuilds the element's attributes", "a", "x",
         [](frmEditNodes& f) { f.txtNodeName->setText(QStringLiteral("xx")); }, "<a x=\"1\">", "<a  xx=\"1\">",
         [](DocWindow& w) { EXPECT_EQ(Node(w, QStringLiteral("a")).Tag(), QStringLiteral(" xx=\"1\"")); }},
        {"list: a line break in an attribute's value", "a", "x",
         [](frmEditNodes& f) { f.txtNodeAttrs->setPlainText(QStringLiteral("1\n2")); }, "<a x=\"1\">",
         "<a  x=\"1&#13;&#10;2\">", noCheck},
        {"list: a text item's value", "b", "Node Text",
         [](frmEditNodes& f) { frmEditNodes::SetBoxText(f.txtNodeAttrs, QStringLiteral("t2")); },
         // The element's attributes stay as written.
         "<b y=\"2\">t<i>", "<b y=\"2\">t2<i>",
         [](DocWindow& w) {
             const TreeNode first = Node(w, QStringLiteral("b")).Child();
             EXPECT_EQ(first.Tag(), QStringLiteral("t2"));
             EXPECT_EQ(first.Text(), QStringLiteral("t2"));
         }},
        {"list: a comment's value", "", "#comment",
         [](frmEditNodes& f) { frmEditNodes::SetBoxText(f.txtNodeAttrs, QStringLiteral("c2")); }, "<!--c-->",
         "<!--c2-->", noCheck},
    };
    MainWindowHolder holder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow& w = Open(c.select, c.item);
        const QString textBefore = w.rtxtXML->Text();
        Edit(holder.main(), [&](frmEditNodes& f) {
            c.edit(f);
            f.cmdOk->click();
        });
        EXPECT_TRUE(Responder().Messages().isEmpty());
        const QString expected = c.to ? QString(textBefore).replace(Crlf(c.from), Crlf(c.to)) : textBefore;
        EXPECT_TEXT(w.rtxtXML->Text(), expected);
        EXPECT_FALSE(w.mbTreeChanged);
        c.check(w);
        CloseQuietly(w);
    }
}

// A list-mode save rebuilds the element's attributes only for an attribute
// item, from all the element's attributes as written: a value in single
// quotes and an empty value stay, in both kinds of window.
TEST(EditNodes, AListSaveTouchesTheAttributesOnlyForAnAttributeAndKeepsThemAll)
{
    MainWindowHolder holder;
    const auto listEdit = [&](DocWindow& w, const QString& element, const QString& item, const QString& value) {
        w.tvXML.SetSelectedItem(Node(w, element));
        w.SelectTab(QStringLiteral("listview"));
        NodeListView& list = *w.listView;
        const int row = Row(list, item);
        ASSERT_GE(row, 0) << S(item);
        list.ClearListViewSelected();
        frmEditNodes::SelectRow(list, row);
        Edit(holder.main(), [&](frmEditNodes& f) {
            frmEditNodes::SetBoxText(f.txtNodeAttrs, value);
            f.cmdOk->click();
        });
    };

    DocWindow& w = Open("a");
    // The tree-mode attributes box takes an attribute list as typed.
    Edit(holder.main(), [](frmEditNodes& f) {
        frmEditNodes::SetBoxText(f.txtNodeAttrs, QStringLiteral("x=\"1\" y='2' z=\"\""));
        f.cmdOk->click();
    });
    const QString attributes = QStringLiteral("x=\"1\" y='2' z=\"\"");
    ASSERT_EQ(Node(w, QStringLiteral("a")).Tag(), attributes);
    // The list reads either quote.
    EXPECT_EQ(w.listView->ItemText(Row(*w.listView, QStringLiteral("y")), ListColumn::Value), QStringLiteral("2"));
    listEdit(w, QStringLiteral("a"), QStringLiteral("#cdata-section"), QStringLiteral("d2"));
    EXPECT_EQ(Node(w, QStringLiteral("a")).Tag(), attributes);
    listEdit(w, QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("9"));
    EXPECT_EQ(Node(w, QStringLiteral("a")).Tag(), QStringLiteral(" x=\"9\" y='2' z=\"\""));
    EXPECT_TRUE(w.rtxtXML->Text().contains(QStringLiteral("<a  x=\"9\" y='2' z=\"\">")));
    CloseQuietly(w);

    const char* const schema = "<?xml version=\"1.0\"?>\n"
                               "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
                               "\t<xs:element name=\"e\" default=\"\"><!--c--></xs:element>\n"
                               "</xs:schema>";
    DocWindow& s = Open("xs:element", nullptr, true, schema);
    const QString declared = Node(s, QStringLiteral("xs:element")).Tag();
    listEdit(s, QStringLiteral("xs:element"), QStringLiteral("#comment"), QStringLiteral("c2"));
    EXPECT_EQ(Node(s, QStringLiteral("xs:element")).Tag(), declared);
    listEdit(s, QStringLiteral("xs:element"), QStringLiteral("name"), QStringLiteral("f"));
    EXPECT_EQ(Node(s, QStringLiteral("xs:element")).Tag(), QStringLiteral(" name=\"f\" default=\"\""));
    CloseQuietly(s);
}

TEST(EditNodes, SchemaWindowHasNoPathRowAndRegeneratesItsOwnText)
{
    const char* const schema = "<?xml version=\"1.0\"?>\n"
                               "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
                               "\t<xs:annotation>\n"
                               "\t\t<xs:documentation>t</xs:documentation>\n"
                               "\t</xs:annotation>\n"
                               "</xs:schema>";
    MainWindowHolder holder;
    DocWindow& w = Open("xs:documentation", nullptr, true, schema);
    const QString textBefore = w.rtxtXML->Text();
    Edit(holder.main(), [&](frmEditNodes& f) {
        EXPECT_FALSE(f.txtXPath->isVisible());
        EXPECT_FALSE(f.lXPath->isVisible());
        EXPECT_NEAR(frmEditNodes::TwipsGeometry(&f).height(), 7275 + 450 - 285, 15);
        EXPECT_TEXT(frmEditNodes::BoxText(f.txtNodeText), "t");
        frmEditNodes::SetBoxText(f.txtNodeText, QStringLiteral("t2"));
        Key(f.txtNodeText, Qt::Key_Escape, Qt::NoModifier);
    });
    EXPECT_TEXT(w.rtxtXML->Text(), QString(textBefore).replace(QStringLiteral(">t<"), QStringLiteral(">t2<")));
    CloseQuietly(w);
}

// A document type's declaration edited in the node editor, from the tree and
// from the list: its caption is the name the declaration now starts with, as
// a reading of the text gives it.
TEST(EditNodes, ADocumentTypesCaptionFollowsItsEditedDeclaration)
{
    const char* const doc = "<!DOCTYPE doc [<!ELEMENT doc ANY>]>\n<doc/>";
    MainWindowHolder holder;
    for (const bool list : {false, true}) {
        SCOPED_TRACE(list ? "list mode" : "tree mode");
        DocWindow& w = list ? Open("", "doc", false, doc) : Open("doc", nullptr, false, doc);
        Edit(holder.main(), [](frmEditNodes& f) {
            EXPECT_TEXT(frmEditNodes::BoxText(f.txtNodeAttrs), "doc [<!ELEMENT doc ANY>]");
            frmEditNodes::SetBoxText(f.txtNodeAttrs, QStringLiteral("other [<!ELEMENT doc ANY>]"));
            f.cmdOk->click();
        });
        EXPECT_TRUE(w.rtxtXML->Text().startsWith(QStringLiteral("<!DOCTYPE other [<!ELEMENT doc ANY>]>"))) << S(w.rtxtXML->Text());
        const TreeNode doctype = w.tvXML.Root().Child();
        ASSERT_EQ(GetKeyType(doctype), NODE_DOCUMENT_TYPE);
        EXPECT_TEXT(doctype.Text(), "other");
        CloseQuietly(w);
    }
}

// An emptied text reaches the saved file, and the window then closes without
// asking again.
TEST(EditNodes, AnEmptiedTextReachesTheSavedFile)
{
    MainWindowHolder holder;
    const QString path = TestDir() + QStringLiteral("/emptied.xml");
    WriteFile(path, "<a>\r\n\t<b>x</b>\r\n</a>");
    DocWindow* w = nullptr;
    OpenFile(path, w);
    RunPending();
    ASSERT_NE(w, nullptr);
    w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("b")));
    w->miPopupContext = 1;
    Edit(holder.main(), [](frmEditNodes& f) {
        frmEditNodes::SetBoxText(f.txtNodeText, QString());
        f.cmdOk->click();
    });
    Responder().prompts.clear();
    holder.main().mnuFileSave_Click();
    EXPECT_EQ(ReadFile(path), QByteArray("<a>\r\n\t<b></b>\r\n</a>\r\n"));
    EXPECT_TRUE(w->SubWindow()->close());
    RunPending();
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// The node editor opened as the user opens it (Ctrl+Insert on the tree's
// selection, the list toolbar's button on the list's)
// and a namespace declaration that an element below still uses changed away
// in it by the keys: the attributes of the element in tree mode, the
// declaration's own name in list mode. The check names the element below,
// OK is refused, and Cancel leaves the tree, the text and the undo steps as
// they were.
TEST(EditNodes, ADeclarationTheElementsBelowStillUseIsNotChangedAway)
{
    struct Case {
        const char* mode;
        bool list;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"tree mode: the attributes", false, "xmlns:s=\"urn:p\"",
         "This is not valid attributes: Namespace prefix p on b is not defined"},
        {"list mode: the declaration's name", true, "xmlns:s",
         "This is not a validate attribute name: Namespace prefix p on b is not defined"},
    };
    MainWindowHolder holder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"),
                                      QStringLiteral("<r xmlns:p=\"urn:p\"><a><p:b/></a></r>"));
        ClickTab(w, c.list ? QStringLiteral("listview") : QStringLiteral("textview"));
        ClickTreeNode(w, Node(*w, QStringLiteral("r")));
        if (c.list) {
            ClickListRowNamed(*w, QStringLiteral("xmlns:p"));
            ASSERT_EQ(w->miPopupContext, 2);
        }
        w->TreeChangeTextView();
        const QString tree = DumpTree(w->tvXML);
        const QString text = w->rtxtXML->Text();
        const int steps = w->iUndoPointer;
        Responder().prompts.clear();
        bool asked = false;
        AnswerEditor([&](frmEditNodes& f) {
            asked = true;
            QWidget* box = c.list ? static_cast<QWidget*>(f.txtNodeName) : static_cast<QWidget*>(f.txtNodeAttrs);
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QString::fromUtf8(c.typed));
            RunPending();
            EXPECT_TEXT(f.lCheck->text(), QString::fromUtf8(c.message));
            QTest::mouseClick(f.cmdOk, Qt::LeftButton);
            RunPending();
            EXPECT_TRUE(f.isVisible());
            // OK is refused with the check's words.
            EXPECT_TEXT(Refusals().join(QStringLiteral(" | ")), QString::fromUtf8(c.message));
            Responder().prompts.clear();
            QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        });
        if (c.list) {
            // The list toolbar's button.
            frmMDIMain& main = holder.main();
            SendClick(main.tbListEdit->widgetForAction(main.ToolButton(main.tbListEdit, QStringLiteral("popedit"))),
                      QPoint(4, 4));
        } else {
            Stroke(Qt::Key_Insert, Qt::ControlModifier);
        }
        EXPECT_TRUE(asked);
        EXPECT_TRUE(Responder().Messages().isEmpty());
        EXPECT_TEXT(DumpTree(w->tvXML), tree);
        EXPECT_TEXT(w->rtxtXML->Text(), text);
        EXPECT_EQ(w->iUndoPointer, steps);
        CloseQuietly(*w);
    }
}

// A namespace declaration's value changed in the node editor, on its row of
// the list (a click on the row, Edit > Popup Edit Node, the value box's text
// replaced or deleted): a value that leaves the text unparsable is shown
// under the attribute list's title as the box is changed, OK is refused and
// nothing is written (no text change, no undo step); any other new namespace
// goes in with OK, one step.
TEST(EditNodes, ANamespaceDeclarationsValueThatBreaksTheTextIsRefused)
{
    const struct {
        const char* name;
        const char* doc;
        const char* row;
        const char* typed;    // "" deletes the value
        const char* message;  // the dialog's message ("" the value passes)
        const char* after;    // found in the text when it passes
    } cases[] = {
        {"a prefix in use emptied", "<r xmlns:p=\"urn:x\"><p:a/></r>", "xmlns:p", "",
         "This is not valid attributes: xmlns:p: Empty XML namespace is not allowed", ""},
        {"two attributes below made one", "<r xmlns:a=\"urn:x\" xmlns:b=\"urn:y\"><c a:k=\"1\" b:k=\"2\"/></r>",
         "xmlns:b", "urn:x", "This is not valid attributes: Namespaced Attribute k in 'urn:x' redefined", ""},
        {"the prefix the attributes use bound anew",
         "<r xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"x.xsd\">"
         "<a xsi:nil=\"true\"/></r>",
         "xmlns:xsi", "urn:other", "", " xmlns:xsi=\"urn:other\" xsi:noNamespaceSchemaLocation=\"x.xsd\">"},
    };
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), QString::fromUtf8(c.doc));
        ClickTab(w, QStringLiteral("listview"));
        ClickTreeNode(w, Node(*w, QStringLiteral("r")));
        ClickListRowNamed(*w, QString::fromUtf8(c.row));
        ASSERT_EQ(w->miPopupContext, 2);
        w->TreeChangeTextView();
        const QString tree = DumpTree(w->tvXML);
        const QString text = w->rtxtXML->Text();
        const int steps = w->iUndoPointer;
        Responder().prompts.clear();
        bool asked = false;
        AnswerEditor([&](frmEditNodes& f) {
            asked = true;
            QTest::mouseClick(f.txtNodeAttrs, Qt::LeftButton);
            QTest::keyClick(f.txtNodeAttrs, Qt::Key_A, Qt::ControlModifier);
            if (*c.typed)
                QTest::keyClicks(f.txtNodeAttrs, QString::fromUtf8(c.typed));
            else
                QTest::keyClick(f.txtNodeAttrs, Qt::Key_Delete);
            RunPending();
            EXPECT_TEXT(f.lCheck->text(), QString::fromUtf8(c.message));
            QTest::mouseClick(f.cmdOk, Qt::LeftButton);
            RunPending();
            if (*c.message) {
                EXPECT_TRUE(f.isVisible());
                // OK is refused with the check's words.
                EXPECT_TEXT(Refusals().join(QStringLiteral(" | ")), QString::fromUtf8(c.message));
                Responder().prompts.clear();
                QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
            }
        });
        ChooseMenuItem(main, "mnuEditPopupEditNode");
        EXPECT_TRUE(asked);
        EXPECT_TRUE(Responder().Messages().isEmpty());
        if (*c.message) {
            EXPECT_TEXT(DumpTree(w->tvXML), tree);
            EXPECT_TEXT(w->rtxtXML->Text(), text);
            EXPECT_EQ(w->iUndoPointer, steps);
        } else {
            EXPECT_TRUE(w->rtxtXML->Text().contains(QString::fromUtf8(c.after))) << S(w->rtxtXML->Text());
            EXPECT_EQ(w->iUndoPointer, steps + 1);
        }
        EXPECT_TRUE(ValidateXML(w->rtxtXML->Text(), true)) << S(w->rtxtXML->Text());
        CloseQuietly(*w);
    }
}

// A document type's declaration edited in the node editor (the node clicked
// in the tree, Edit > Popup Edit Node, the declaration typed anew, OK): an
// entity the document does not refer to may go, one undo step, and the saved
// file reads; one that the text still refers to may not. The parser's words
// are shown under the document type's title, OK, Esc and the steps are
// refused, and Cancel leaves the tree, the text, the undo steps and the file
// as they were.
TEST(EditNodes, ADocumentTypeKeepsTheEntitiesTheTextRefersTo)
{
    const QByteArray file = "<?xml version=\"1.0\"?>\r\n"
                            "<!DOCTYPE r [\r\n<!ENTITY e \"E\">\r\n<!ENTITY f \"F\">\r\n]>\r\n"
                            "<r>\r\n\t<a t=\"&e;\">x &e; y</a>\r\n</r>\r\n";
    const struct {
        const char* name;
        const char* typed;
        const char* message;  // "" the declaration goes in
    } cases[] = {
        {"the entity nothing refers to", "r [<!ENTITY e \"E\">]", ""},
        {"the entity the text refers to", "r [<!ENTITY f \"F\">]",
         "This is not a valid document type: Entity 'e' not defined"},
    };
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString path = TestDir() + QStringLiteral("/entities.xml");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, file);
        DocWindow* w = nullptr;
        OpenFile(path, w);
        RunPending();
        ASSERT_NE(w, nullptr);
        ClickTab(w, QStringLiteral("textview"));
        ClickTreeNode(w, w->tvXML.Root().Child().Next());
        ASSERT_EQ(GetKeyType(w->tvXML.SelectedItem()), NODE_DOCUMENT_TYPE);
        const QString tree = DumpTree(w->tvXML);
        const QString text = w->rtxtXML->Text();
        const int steps = w->iUndoPointer;
        Responder().prompts.clear();
        bool asked = false;
        AnswerEditor([&](frmEditNodes& f) {
            asked = true;
            QTest::mouseClick(f.txtNodeAttrs, Qt::LeftButton);
            QTest::keyClick(f.txtNodeAttrs, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(f.txtNodeAttrs, QString::fromUtf8(c.typed));
            RunPending();
            // Typing reads no more than the declaration.
            EXPECT_TEXT(f.lCheck->text(), "");
            QTest::mouseClick(f.cmdOk, Qt::LeftButton);
            RunPending();
            if (!*c.message)
                return;
            EXPECT_TEXT(f.lCheck->text(), QString::fromUtf8(c.message));
            EXPECT_EQ(f.focusWidget(), f.txtNodeAttrs);
            Key(f.txtNodeAttrs, Qt::Key_Escape, Qt::NoModifier);
            QTest::mouseClick(f.cmdDown, Qt::LeftButton);
            RunPending();
            EXPECT_TRUE(f.isVisible());
            // OK, Esc and the step each refused with the check's words.
            EXPECT_TEXT(Refusals().join(QStringLiteral(" | ")),
                        QStringList(3, QString::fromUtf8(c.message)).join(QStringLiteral(" | ")));
            Responder().prompts.clear();
            QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        });
        ChooseMenuItem(main, "mnuEditPopupEditNode");
        EXPECT_TRUE(asked);
        EXPECT_TRUE(Responder().Messages().isEmpty());
        if (*c.message) {
            EXPECT_TEXT(DumpTree(w->tvXML), tree);
            EXPECT_TEXT(w->rtxtXML->Text(), text);
            EXPECT_EQ(w->iUndoPointer, steps);
        } else {
            EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<!DOCTYPE r [<!ENTITY e \"E\">]>")))
                << S(w->rtxtXML->Text());
            EXPECT_EQ(w->iUndoPointer, steps + 1);
        }
        main.mnuFileSave_Click();
        const QByteArray saved = ReadFile(path);
        if (*c.message)
            EXPECT_EQ(saved, file);
        else
            EXPECT_TRUE(saved.contains("<!DOCTYPE r [<!ENTITY e \"E\">]>")) << saved.toStdString();
        EXPECT_TRUE(ValidateXML(QString::fromUtf8(saved), true)) << saved.toStdString();
        Responder().prompts.clear();
        CloseQuietly(*w);
    }
}

// A layout whose elements carry prefixed attributes, declared on the top
// element, on the element itself or on one above it, edited in the node
// editor as the user does it: the node clicked (in the tree, or its row in
// the list), Edit > Popup Edit Node, a box's text typed anew, OK. A prefix
// declared where the node stands goes in, as one undo step; one declared
// nowhere is refused with a box that says why, the dialog still holding
// what was typed, and Cancel leaves the text and the undo steps as they
// were. The other kinds of node below the prefixed elements, a schema's
// elements and its document type of a prefixed name go in too.
TEST(EditNodes, PrefixesDeclaredWhereTheNodeStandsAreTakenAndOthersRefusedInWords)
{
    enum Box { Name, Attrs, Text };
    const char* const schema = "<?xml version=\"1.0\"?>\r\n"
                               "<!DOCTYPE xs:schema [<!ENTITY v \"1\">]>\r\n"
                               "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n"
                               "\t<xs:element name=\"a\" type=\"xs:string\"/>\r\n"
                               "</xs:schema>\r\n";
    const struct {
        const char* name;
        const char* doc;   // nullptr: the layout fixture; else a schema's text
        const char* node;  // the tree node's caption
        int nth;
        const char* row;   // list mode: the row of the node's parent's list
        Box box;
        const char* typed;
        const char* message;  // the refusal's words; "" it goes in
        const char* from;     // the text changes from this
        const char* to;       // to this
    } cases[] = {
        {"an android value changed", nullptr, "TextView", 1, nullptr, Attrs,
         "android:id=\"@+id/title\" android:text=\"Hi\"", "", "android:text=\"Hello\"", "android:text=\"Hi\""},
        {"an android attribute added", nullptr, "TextView", 1, nullptr, Attrs,
         "android:id=\"@+id/title\" android:text=\"Hello\" android:hint=\"Title\"", "",
         "android:text=\"Hello\"", "android:text=\"Hello\" android:hint=\"Title\""},
        {"an xml:lang added", nullptr, "TextView", 1, nullptr, Attrs,
         "android:id=\"@+id/title\" android:text=\"Hello\" xml:lang=\"en\"", "",
         "android:text=\"Hello\"", "android:text=\"Hello\" xml:lang=\"en\""},
        {"list: the element's row, an android value changed", nullptr, "LinearLayout", 1, "TextView", Attrs,
         "android:id=\"@+id/title\" android:text=\"Hi\"", "", "android:text=\"Hello\"", "android:text=\"Hi\""},
        {"a prefix the element declares itself", nullptr, "FrameLayout", 1, nullptr, Attrs,
         "xmlns:app=\"http://schemas.android.com/apk/res-auto\" app:layout=\"top\" app:gravity=\"end\"", "",
         "app:layout=\"top\"", "app:layout=\"top\" app:gravity=\"end\""},
        {"prefixes declared one and two elements above", nullptr, "app:Badge", 1, nullptr, Attrs,
         "android:id=\"@+id/badge\" app:count=\"4\"", "", "app:count=\"3\"", "app:count=\"4\""},
        {"a prefixed name declared above", nullptr, "app:Badge", 1, nullptr, Name, "app:Counter", "",
         "<app:Badge android:id=\"@+id/badge\" app:count=\"3\">new</app:Badge>",
         "<app:Counter android:id=\"@+id/badge\" app:count=\"3\">new</app:Counter>"},
        {"the text of a prefixed element", nullptr, "app:Badge", 1, nullptr, Text, "New &amp; hot", "",
         ">new<", ">New &amp; hot<"},
        {"a comment", nullptr, "#comment", 1, nullptr, Attrs, " start screen ", "", "<!-- main screen -->",
         "<!-- start screen -->"},
        {"an instruction below the prefixed elements", nullptr, "hint", 1, nullptr, Attrs, "drop", "",
         "<?hint keep?>", "<?hint drop?>"},
        {"a prefix declared nowhere", nullptr, "TextView", 1, nullptr, Attrs,
         "android:id=\"@+id/title\" tools:text=\"Hello\"",
         "This is not valid attributes: Namespace prefix tools for text on TextView is not defined", "", ""},
        {"list: a prefix declared nowhere", nullptr, "LinearLayout", 1, "TextView", Attrs,
         "android:id=\"@+id/title\" tools:text=\"Hello\"",
         "This is not valid attributes: Namespace prefix tools for text on TextView is not defined", "", ""},
        {"a schema's element", schema, "xs:element", 1, nullptr, Attrs, "name=\"a\" type=\"xs:int\"", "",
         "type=\"xs:string\"", "type=\"xs:int\""},
        {"a schema's document type of a prefixed name", schema, "xs:schema", 1, nullptr, Attrs,
         "xs:schema [<!ENTITY v \"2\">]", "", "<!ENTITY v \"1\">", "<!ENTITY v \"2\">"},
    };
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TestDir() + (c.doc ? QStringLiteral("/s.xsd") : QStringLiteral("/layout.xml"));
        WriteFile(path, c.doc ? QByteArray(c.doc) : ReadFile(FixturePath(QStringLiteral("namespaces/screen.xml"))));
        DocWindow* w = nullptr;
        OpenFile(path, w);
        RunPending();
        ASSERT_NE(w, nullptr);
        ClickTab(w, c.row ? QStringLiteral("listview") : QStringLiteral("textview"));
        const TreeNode node = Node(*w, QString::fromUtf8(c.node), c.nth);
        ASSERT_TRUE(node) << c.node;
        ClickTreeNode(w, node);
        if (c.row) {
            ClickListRowNamed(*w, QString::fromUtf8(c.row));
            ASSERT_EQ(w->miPopupContext, 2);
        }
        // The text as the tree writes it, so that only the edit differs.
        w->TreeChangeTextView();
        const QString text = w->rtxtXML->Text();
        const int steps = w->iUndoPointer;
        Responder().prompts.clear();
        bool asked = false;
        AnswerEditor([&](frmEditNodes& f) {
            asked = true;
            QWidget* box = c.box == Name    ? static_cast<QWidget*>(f.txtNodeName)
                           : c.box == Attrs ? static_cast<QWidget*>(f.txtNodeAttrs)
                                            : static_cast<QWidget*>(f.txtNodeText);
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QString::fromUtf8(c.typed));
            RunPending();
            QTest::mouseClick(f.cmdOk, Qt::LeftButton);
            RunPending();
            if (!*c.message) {
                EXPECT_FALSE(f.isVisible()) << S(f.lCheck->text());
                return;
            }
            EXPECT_TRUE(f.isVisible());
            EXPECT_TEXT(Refusals().join(QStringLiteral(" | ")), QString::fromUtf8(c.message));
            EXPECT_TEXT(frmEditNodes::BoxText(f.txtNodeAttrs), QString::fromUtf8(c.typed));
            EXPECT_EQ(f.focusWidget(), box);
            Responder().prompts.clear();
            QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        });
        ChooseMenuItem(main, "mnuEditPopupEditNode");
        EXPECT_TRUE(asked);
        if (*c.message) {
            EXPECT_TEXT(w->rtxtXML->Text(), text);
            EXPECT_EQ(w->iUndoPointer, steps);
        } else {
            EXPECT_TRUE(Responder().Messages().isEmpty()) << S(Refusals().join(QStringLiteral(" | ")));
            EXPECT_TEXT(w->rtxtXML->Text(), QString(text).replace(QString::fromUtf8(c.from), QString::fromUtf8(c.to)));
            EXPECT_NE(w->rtxtXML->Text(), text);
            EXPECT_EQ(w->iUndoPointer, steps + 1);
        }
        Responder().prompts.clear();
        CloseQuietly(*w);
    }
}
