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
#include <QToolButton>
#include <QTreeView>
#include <functional>
#include <string>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }
#define EXPECT_TEXT(actual, expected) EXPECT_EQ(S(actual), S(expected))

// As the tree writes it: a has an attribute, an element with mixed content,
// an empty element, a CDATA section and an instruction.
const char* const kDoc = "<?xml version=\"1.0\"?>\n"
                         "<!--c-->\n"
                         "<a x=\"1\">\n"
                         "\t<b y=\"2\">t<i>u</i>v</b>\n"
                         "\t<c></c><![CDATA[d]]><?p q?>\n"
                         "</a>";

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
    w->RegenerateText();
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
        if (list.ItemText(r, column) == text)
            return r;
    }
    return -1;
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
                EXPECT_EQ(list.ItemText(row, 1), c.saved ? QStringLiteral("y=\"3\" z=\"4\"") : QStringLiteral("y=\"2\""));
                EXPECT_EQ(list.ItemText(row, 2), c.saved ? QStringLiteral("t2") : QStringLiteral("t"));
            } else {
                // The list shows b's content: its attributes and children.
                ASSERT_EQ(list.ListView1->Tag, key);
                EXPECT_EQ(list.ItemText(Row(list, QStringLiteral("y")), 1), c.saved ? "3" : "2");
                EXPECT_EQ(Row(list, QStringLiteral("z")) >= 0, c.saved);
                EXPECT_EQ(list.ItemText(Row(list, QStringLiteral("Node Text")), 1), c.saved ? "t2" : "t");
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

TEST(EditNodes, AValueThatFailsItsCheckIsRefusedAndTheRestIsSaved)
{
    const QString kNameRule = QStringLiteral("XML node name fomula");
    struct Case {
        const char* name;
        const char* select;
        const char* item;
        Drive edit;
        QString message;  // the title of the one message box ("" none)
        const char* focus;  // the box the focus is put back into
        const char* from;   // the document's text changes from this
        const char* to;     // to this ("" nothing changes)
    };
    const std::vector<Case> cases = {
        {"'<' in an element's name; the attributes are saved", "b", nullptr,
         [](frmEditNodes& f) {
             f.txtNodeName->setText(QStringLiteral("b<"));
             frmEditNodes::SetBoxText(f.txtNodeAttrs, QStringLiteral("y=\"9\""));
         },
         kNameRule, "txtNodeName", "<b y=\"2\">", "<b y=\"9\">"},
        {"an emptied element name", "b", nullptr, [](frmEditNodes& f) { f.txtNodeName->clear(); }, {}, "txtNodeName",
         "", ""},
        {"a lone '<' in an element's text", "b", nullptr,
         [](frmEditNodes& f) { frmEditNodes::SetBoxText(f.txtNodeText, QStringLiteral("t<")); },
         QStringLiteral("This is not a validate node text"), "txtNodeText", "", ""},
        {"list: a blank in an attribute's name", "a", "x",
         [](frmEditNodes& f) { f.txtNodeName->setText(QStringLiteral("x y")); },
         QStringLiteral("This is not a validate attribute name"), "txtNodeName", "", ""},
        {"list: a quote in an attribute's value", "a", "x",
         [](frmEditNodes& f) { frmEditNodes::SetBoxText(f.txtNodeAttrs, QStringLiteral("1\"")); },
         QStringLiteral("This is not a validate attribute value"), "txtNodeAttrs", "", ""},
        {"attributes that are no list: status bar, then a message on leaving the box", "b", nullptr,
         [](frmEditNodes& f) {
             f.txtNodeAttrs->setFocus();
             RunPending();
             frmEditNodes::SetBoxText(f.txtNodeAttrs, QStringLiteral("y="));
             EXPECT_TRUE(Responder().Messages().isEmpty());
             EXPECT_FALSE(StatusBar1().PanelText(1).isEmpty());
             f.txtNodeName->setFocus(Qt::TabFocusReason);
             RunPending();
         },
         QStringLiteral("This is not valid attributes"), "txtNodeAttrs", "", ""},
    };
    MainWindowHolder holder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow& w = Open(c.select, c.item);
        const QString treeBefore = DumpTree(w.tvXML);
        const QString textBefore = w.rtxtXML->Text();
        Edit(holder.main(), [&](frmEditNodes& f) {
            c.edit(f);
            RunPending();
            ASSERT_TRUE(f.focusWidget());
            EXPECT_TEXT(f.focusWidget()->objectName(), c.focus);
            f.cmdOk->click();
        });
        const QList<Prompt> messages = Responder().Messages();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty());
        } else {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_EQ(messages[0].title, c.message);
        }
        if (*c.to == '\0') {
            EXPECT_TEXT(DumpTree(w.tvXML), treeBefore);
            EXPECT_TEXT(w.rtxtXML->Text(), textBefore);
        } else {
            EXPECT_TEXT(w.rtxtXML->Text(), QString(textBefore).replace(QString::fromUtf8(c.from), QString::fromUtf8(c.to)));
        }
        CloseQuietly(w);
    }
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
        bool pending = false;  // the tree's change waits for the next regeneration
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
        // A child without a caption holds the regeneration back while its
        // parent is selected; the change stays pending until then.
        {"an emptied text leaves an empty text child", "b", nullptr,
         [](frmEditNodes& f) { frmEditNodes::SetBoxText(f.txtNodeText, QString()); }, "", nullptr,
         [](DocWindow& w) {
             const TreeNode first = Node(w, QStringLiteral("b")).Child();
             EXPECT_EQ(GetKeyType(first), 3);
             EXPECT_EQ(first.Tag(), QString());
             EXPECT_TRUE(w.mbTreeChanged);
             const QString before = w.rtxtXML->Text();
             w.tvXML.SetSelectedItem(Node(w, QStringLiteral("c")));
             w.DoTree();
             EXPECT_TEXT(w.rtxtXML->Text(), QString(before).replace(QStringLiteral(">t<i>"), QStringLiteral("><i>")));
         },
         true},
        {"text typed into an element without one goes in as its last child", "c", nullptr,
         [](frmEditNodes& f) { frmEditNodes::SetBoxText(f.txtNodeText, QStringLiteral("n")); }, "<c></c>",
         "<c>n</c>", noCheck},
        {"line breaks typed into a comment are the document's", "#comment", nullptr,
         [](frmEditNodes& f) { f.txtNodeAttrs->setPlainText(QStringLiteral("c\n\u00a0d")); }, "<!--c-->",
         "<!--c\n\u00a0d-->", noCheck},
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
             EXPECT_EQ(w.listView->ItemText(row, 2), QStringLiteral("n"));
         }},
        {"list: a renamed attribute rebuilds the element's attributes", "a", "x",
         [](frmEditNodes& f) { f.txtNodeName->setText(QStringLiteral("xx")); }, "<a x=\"1\">", "<a  xx=\"1\">",
         [](DocWindow& w) { EXPECT_EQ(Node(w, QStringLiteral("a")).Tag(), QStringLiteral(" xx=\"1\"")); }},
        {"list: a text item's value", "b", "Node Text",
         [](frmEditNodes& f) { frmEditNodes::SetBoxText(f.txtNodeAttrs, QStringLiteral("t2")); },
         // The element takes its attributes in the list's form, a blank before each.
         "<b y=\"2\">t<i>", "<b  y=\"2\">t2<i>",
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
        EXPECT_EQ(w.mbTreeChanged, c.pending);
        c.check(w);
        CloseQuietly(w);
    }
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
        EXPECT_NEAR(frmEditNodes::TwipsGeometry(&f).height(), 7275 - 285, 15);
        EXPECT_TEXT(frmEditNodes::BoxText(f.txtNodeText), "t");
        frmEditNodes::SetBoxText(f.txtNodeText, QStringLiteral("t2"));
        Key(f.txtNodeText, Qt::Key_Escape, Qt::NoModifier);
    });
    EXPECT_TEXT(w.rtxtXML->Text(), QString(textBefore).replace(QStringLiteral(">t<"), QStringLiteral(">t2<")));
    CloseQuietly(w);
}

// An emptied text leaves an empty text child, which holds the text view's
// regeneration back while its element is selected; saving then still writes
// the tree's text, and the window closes without asking again.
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
