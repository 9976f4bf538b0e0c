// Text typed into a pane that does not parse: no command writes the text anew
// from the old tree over it, and no save writes it without asking.

#include "support/windowhelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/xmlparse.h"
#include "docwindow/openfile.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Texts are compared as standard strings, which failures print readably.
std::string S(const QStringList& texts) { return texts.join(QStringLiteral("\n----\n")).toStdString(); }
std::string S(const QString& text) { return text.toStdString(); }

const QByteArray kDoc = "<a>\r\n\t<b>x</b>\r\n\t<c>y</c>\r\n</a>";
const QString kTyped = QStringLiteral("\r\n<broken>typed");
// Where the parser stops in kDoc with kTyped after it.
const QString kError = QStringLiteral("line 5, column 1: Extra content at the end of the document");
const QString kRefused = QStringLiteral("The text has an error at ") + kError + QStringLiteral(
                             "\r\n\r\nThe tree does not hold the text as it stands, so this command would write the "
                             "text anew from the tree and lose what was typed. Correct the text, or undo the edit, "
                             "and try again. Nothing was changed.");

// Types the text at the end of the first pane, then clicks the tree: the
// pane's focus loss parses the text, which fails ("This is not valid XML").
void TypeBrokenTextAndLeave(DocWindow* w)
{
    w->SelectTab(QStringLiteral("textview"));
    w->rtxtXML->setFocus();
    RunPending();
    w->rtxtXML->SetSelStart(w->rtxtXML->TextLength());
    w->rtxtXML->SetSelText(kTyped);
    w->tvXMLView->setFocus();
    RunPending();
    w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("b")));
    w->miPopupContext = 1;
}

}  // namespace

TEST(UnparsedText, TreeCommandsLeaveItAsTyped)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString path = TestDir() + QStringLiteral("/u.xml");
    WriteFile(path, kDoc);
    DocWindow* w = OpenFileWindow(path);
    ASSERT_NE(w, nullptr);
    TypeBrokenTextAndLeave(w);
    ASSERT_EQ(Responder().prompts.size(), 1);
    EXPECT_EQ(Responder().prompts[0].title, QStringLiteral("This is not valid XML"));
    const QString typed = w->rtxtXML->Text();
    ASSERT_TRUE(typed.endsWith(kTyped));
    const QString tree = DumpTree(w->tvXML);

    using Command = std::function<void()>;
    const struct {
        const char* name;
        Command command;
    } commands[] = {
        {"New Comment (F12)", [&] { main.mnuNewComment_Click(); }},
        {"New Node", [&] { main.mnuNewNode_Click(); }},
        {"New Child Node", [&] { main.mnuNewCNode_Click(); }},
        {"Delete", [&] { main.mnuDelete_Click(); }},
        {"Cut", [&] { main.mnuEditCut_Click(); }},
        {"Move Up", [&] { main.mnuMoveUP_Click(); }},
        {"Rename", [&] { main.mnuEditName_Click(); }},
        {"Edit Nodes", [&] { main.mnuEditPopupEditNode_Click(); }},
        {"the list bar's new comment", [&] { main.tbListEdit_ButtonClick(QStringLiteral("newcomment")); }},
        {"a rename begun in the tree", [&] { w->tvXMLView->edit(w->tvXMLModel->IndexOf(w->tvXML.SelectedItem())); }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        Responder().prompts.clear();
        w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("b")));
        w->miPopupContext = 1;
        c.command();
        RunPending();
        EXPECT_EQ(S(Responder().MessageTexts()), S(kRefused));
        EXPECT_EQ(S(w->rtxtXML->Text()), S(typed));
        EXPECT_EQ(S(DumpTree(w->tvXML)), S(tree));
    }
    // Copy changes nothing and goes on.
    Responder().prompts.clear();
    main.mnuEditCopy_Click();
    EXPECT_TRUE(Responder().prompts.isEmpty());

    // Away to another window and back: the activation keeps the text too.
    DocWindow* other = OpenTestWindow(false, QStringLiteral("other.xml"), QStringLiteral("<o/>"));
    main.MdiArea()->setActiveSubWindow(other->SubWindow());
    RunPending();
    main.MdiArea()->setActiveSubWindow(w->SubWindow());
    RunPending();
    EXPECT_EQ(S(w->rtxtXML->Text()), S(typed));

    // A change that reaches the tree by another road is not written over the
    // text either; the user learns that it did not reach the text.
    Responder().prompts.clear();
    w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("b")));
    w->AddNewTreeCommentNode();
    EXPECT_EQ(S(w->rtxtXML->Text()), S(typed));
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_TRUE(Responder().MessageTexts()[0].startsWith(QStringLiteral("The text has an error at ") + kError));
    EXPECT_TRUE(Responder().MessageTexts()[0].contains(QStringLiteral("was not written into the text")));

    // Undo takes the typing back; the text parses, and the tree's commands
    // work again.
    Responder().prompts.clear();
    main.mnuEditUndo_Click();
    RunPending();
    EXPECT_EQ(w->rtxtXML->Text(), QString::fromLatin1(kDoc));
    w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("b")));
    w->miPopupContext = 1;
    main.mnuNewComment_Click();
    EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<!---->"))) << w->rtxtXML->Text().toStdString();
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// A file that does not parse when it is opened is kept as it was read: a
// tree command does not replace it with the default nodes.
TEST(UnparsedText, AFileThatDoesNotParseIsKeptAsRead)
{
    MainWindowHolder holder;
    const QString path = TestDir() + QStringLiteral("/bad.xml");
    WriteFile(path, "<a><b></a>");
    Responder().Button(vbOK);
    DocWindow* w = OpenFileWindow(path);
    ASSERT_NE(w, nullptr);
    Responder().prompts.clear();
    w->tvXML.SetSelectedItem(w->tvXML.Root().Child());
    w->miPopupContext = 1;
    holder.main().mnuNewComment_Click();
    EXPECT_EQ(w->rtxtXML->Text(), QStringLiteral("<a><b></a>"));
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_TRUE(Responder().MessageTexts()[0].startsWith(QStringLiteral("The text has an error at line 1, column ")));

    // Mended by a replacement (the find dialog's road), no pane left since:
    // the next tree command takes the mended text first and goes on.
    Responder().prompts.clear();
    w->ChangeText(QStringLiteral("<a><b></b></a>"));
    w->tvXML.SetSelectedItem(w->tvXML.Root().Child());
    holder.main().mnuNewComment_Click();
    EXPECT_TRUE(Responder().prompts.isEmpty());
    EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<b></b>")));
    EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<!---->"))) << S(w->rtxtXML->Text());
}

// Text that does not parse is written only after a question that says where
// it fails: No (and, closing, Cancel) leave the file and the window as they
// were.
TEST(UnparsedText, SavingItAsksFirst)
{
    const QString notWellFormed =
        QStringLiteral("The text is not well-formed XML: ") + kError +
        QStringLiteral("\r\n\r\nYes saves it as it is, not well-formed; No leaves the file as it was and the "
                       "document unsaved.");
    const QString closing = QStringLiteral("This XML file has been changed, and its text is not well-formed XML: ") +
                            kError +
                            QStringLiteral("\r\n\r\nYes saves it as it is, not well-formed; No closes the window "
                                           "without saving; Cancel keeps the window open.");
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString path = TestDir() + QStringLiteral("/s.xml");
    WriteFile(path, kDoc);
    DocWindow* w = OpenFileWindow(path);
    ASSERT_NE(w, nullptr);
    TypeBrokenTextAndLeave(w);

    // Save from the tree: asked, No, nothing written.
    Responder().prompts.clear();
    Responder().Button(vbNo);
    main.mnuFileSave_Click();
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_EQ(S(Responder().MessageTexts()), S(notWellFormed));
    EXPECT_EQ(Responder().Messages()[0].style, vbYesNo | vbExclamation);
    EXPECT_EQ(ReadFile(path), kDoc);

    // Save from the pane, the typing not yet parsed: the parse's own message,
    // then the question.
    w->SelectTab(QStringLiteral("textview"));
    w->rtxtXML->setFocus();
    RunPending();
    w->rtxtXML->SetSelStart(w->rtxtXML->TextLength());
    w->rtxtXML->SetSelText(QStringLiteral("!"));
    w->miPopupContext = 4;
    Responder().prompts.clear();
    Responder().Button(vbOK).Button(vbNo);
    main.mnuFileSave_Click();
    ASSERT_EQ(Responder().Messages().size(), 2);
    EXPECT_EQ(Responder().Messages()[0].title, QStringLiteral("This is not valid XML"));
    EXPECT_TRUE(Responder().MessageTexts()[1].startsWith(QStringLiteral("The text is not well-formed XML: ") + kError));
    EXPECT_EQ(ReadFile(path), kDoc);

    // Closing: Cancel keeps the window, No closes it without writing.
    Responder().prompts.clear();
    Responder().Button(vbCancel);
    EXPECT_FALSE(w->SubWindow()->close());
    RunPending();
    EXPECT_EQ(S(Responder().MessageTexts()), S(closing));
    EXPECT_EQ(ReadFile(path), kDoc);
    // Quitting asks the same, and Cancel keeps the program running.
    Responder().Button(vbCancel);
    EXPECT_FALSE(main.close());
    RunPending();
    EXPECT_EQ(ReadFile(path), kDoc);
    // Yes writes the text as it is.
    Responder().Button(vbYes);
    EXPECT_TRUE(w->SubWindow()->close());
    RunPending();
    EXPECT_EQ(QString::fromUtf8(ReadFile(path)), w->rtxtXML->Text() + QStringLiteral("\r\n"));
}

// The same question for a text written anew from a tree that holds what XML
// does not allow (here a comment with "--" in it), whichever view saves.
TEST(UnparsedText, ATreeWrittenAsTextThatDoesNotParseIsSavedOnlyAfterAYes)
{
    MainWindowHolder holder;
    const QString path = TestDir() + QStringLiteral("/c.xml");
    WriteFile(path, "<a><!--c--></a>");
    DocWindow* w = OpenFileWindow(path);
    ASSERT_NE(w, nullptr);
    Node(*w, QStringLiteral("#comment")).SetTag(QStringLiteral("x -- y"));
    w->mbTreeChanged = true;
    w->miPopupContext = 1;
    Responder().Button(vbNo);
    holder.main().mnuFileSave_Click();
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_TRUE(Responder().MessageTexts()[0].startsWith(QStringLiteral("The text is not well-formed XML: line 2, column 7: Double hyphen within comment")))
        << S(Responder().MessageTexts()[0]);
    EXPECT_EQ(ReadFile(path), QByteArray("<a><!--c--></a>"));
    Responder().Button(vbYes);
    holder.main().mnuFileSave_Click();
    EXPECT_TRUE(ReadFile(path).contains("<!--x -- y-->"));
}

// A text the tree writes without its document element is not well-formed,
// also when the text before it was checked and only whole nodes went: the
// save asks. (The comment's removal first leaves a text known to be
// well-formed, so the second regeneration is the one that must notice. A
// document type whose entities the text uses is not deleted at all.)
TEST(UnparsedText, ATextLeftWithoutItsDocumentElementIsSavedOnlyAfterAYes)
{
    const struct {
        const char* doc;
        const char* removed;  // the caption of the node deleted second
        const char* left;     // the text then
    } cases[] = {
        {"<?xml version=\"1.0\"?>\r\n<!--c-->\r\n<a>\r\n\t<b>x</b>\r\n</a>", "a", "<?xml version=\"1.0\"?>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc);
        MainWindowHolder holder;
        const QString path = TestDir() + QStringLiteral("/e.xml");
        WriteFile(path, c.doc);
        DocWindow* w = OpenFileWindow(path);
        ASSERT_NE(w, nullptr);
        ClickTab(w, QStringLiteral("textview"));
        // A click on the node (the focus goes to the tree), then Delete.
        const auto deleteNode = [&](const QString& caption) {
            ClickItem(w->tvXMLView, w->tvXMLModel->IndexOf(Node(*w, caption)));
            QTest::keyClick(w->tvXMLView, Qt::Key_Delete);
            RunPending();
        };
        deleteNode(QStringLiteral("#comment"));
        deleteNode(QString::fromUtf8(c.removed));
        EXPECT_EQ(S(w->rtxtXML->Text()), S(QString::fromUtf8(c.left)));
        Responder().prompts.clear();
        Responder().Button(vbNo);
        holder.main().MenuItem(QStringLiteral("mnuFileSave"))->trigger();
        RunPending();
        ASSERT_EQ(Responder().Messages().size(), 1);
        EXPECT_TRUE(Responder().MessageTexts()[0].startsWith(QStringLiteral("The text is not well-formed XML: ")))
            << S(Responder().MessageTexts()[0]);
        EXPECT_EQ(ReadFile(path), QByteArray(c.doc));
        CloseQuietly(*w);
    }
}

// The same said on the way back from another window. The typing does not
// parse; a click in another window leaves the pane (the parser's box), the
// Window menu brings the window back with its pane in use, and the tree's
// command is chosen from the keyboard (F12, New Comment): the text stays, and
// the user learns why nothing was done, as after a click on the tree.
TEST(UnparsedText, AfterAnotherWindowATreeCommandSaysWhyItDidNothing)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    QApplication::setActiveWindow(&main);
    const QString path = TestDir() + QStringLiteral("/u.xml");
    WriteFile(path, kDoc);
    DocWindow* w = OpenFileWindow(path);
    ASSERT_NE(w, nullptr);
    DocWindow* other = OpenTestWindow(false, QStringLiteral("other.xml"), QStringLiteral("<o><p/></o>"));
    main.MdiArea()->tileSubWindows();
    main.MdiArea()->setActiveSubWindow(w->SubWindow());
    w->SelectTab(QStringLiteral("textview"));
    RunPending();
    QTest::mouseClick(w->rtxtXML->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    Stroke(Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("<broken>"));
    const QString typed = w->rtxtXML->Text();
    ASSERT_TRUE(typed.endsWith(QStringLiteral("<broken>")));

    const QRect p = other->tvXMLView->visualRect(other->tvXMLModel->IndexOf(Node(*other, QStringLiteral("p"))));
    QTest::mouseClick(other->tvXMLView->viewport(), Qt::LeftButton, Qt::NoModifier, p.center());
    RunPending();
    ASSERT_EQ(Responder().prompts.size(), 1);
    EXPECT_EQ(Responder().prompts[0].title, QStringLiteral("This is not valid XML"));

    // Back by the Window menu's item.
    Responder().prompts.clear();
    main.MdiArea()->setActiveSubWindow(w->SubWindow());
    RunPending();
    ASSERT_EQ(main.MdiArea()->activeSubWindow(), w->SubWindow());
    Stroke(Qt::Key_F12);
    RunPending();
    EXPECT_EQ(S(w->rtxtXML->Text()), S(typed));
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_TRUE(Responder().MessageTexts()[0].startsWith(QStringLiteral("The text has an error at line 4, column 5:")))
        << S(Responder().MessageTexts()[0]);
    EXPECT_TRUE(Responder().MessageTexts()[0].endsWith(QStringLiteral("Nothing was changed.")));

    // Mended in the pane, the command with the text in use does nothing and
    // says nothing, as for any text.
    Responder().prompts.clear();
    ASSERT_EQ(QApplication::focusWidget(), w->rtxtXML);
    Stroke(Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < 8; ++i)
        Stroke(Qt::Key_Backspace);
    Stroke(Qt::Key_F12);
    RunPending();
    EXPECT_EQ(S(w->rtxtXML->Text()), S(QString::fromLatin1(kDoc)));
    EXPECT_TRUE(Responder().prompts.isEmpty()) << S(Responder().MessageTexts());
}

// A text whose parse must give up its stream (blank text held back turns out
// to be content) right where a start tag with attributes begins, and that
// ends inside that tag: the parser has let go of its input by the time the
// tag's attributes are read. Opened from a file, and typed over a window's
// whole text then left for the tree, it is shown as it is, with the parser's
// error, and the tree stays as it was.
const QByteArray kStopsInATag = "<t l=\"\" e=\"\">\t<g></ s<t l=\"a\" ";

TEST(UnparsedText, ATextWhoseParseStopsAtAStartTagOpensAsRead)
{
    ASSERT_EQ(kStopsInATag.size(), 30);
    MainWindowHolder holder;
    const QString path = TestDir() + QStringLiteral("/stops.xml");
    WriteFile(path, kStopsInATag);
    DocWindow* w = OpenFileWindow(path);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_EQ(Responder().Messages()[0].title, QStringLiteral("This is not valid XML"));
    EXPECT_TRUE(Responder().MessageTexts()[0].contains(QStringLiteral("\r\nLine:1\r\nLinePos:21\r\n")))
        << S(Responder().MessageTexts()[0]);
    EXPECT_EQ(w->rtxtXML->Text(), QString::fromLatin1(kStopsInATag));
    EXPECT_FALSE(Node(*w, QStringLiteral("t")));
}

TEST(UnparsedText, ATextWhoseParseStopsAtAStartTagTypedOverTheWholeText)
{
    MainWindowHolder holder;
    QApplication::setActiveWindow(&holder.main());
    DocWindow* w = OpenTestWindow(false, QStringLiteral("typed.xml"), QString::fromLatin1(kDoc));
    const QString tree = DumpTree(w->tvXML);
    w->SelectTab(QStringLiteral("textview"));
    w->rtxtXML->setFocus(Qt::MouseFocusReason);
    RunPending();
    QApplication::clipboard()->setText(QString::fromLatin1(kStopsInATag));
    Stroke(Qt::Key_A, Qt::ControlModifier);
    Stroke(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(w->rtxtXML->Text(), QString::fromLatin1(kStopsInATag));

    Responder().prompts.clear();
    w->tvXMLView->expandAll();
    w->tvXMLView->setFocus(Qt::MouseFocusReason);
    const QModelIndex b = w->tvXMLModel->IndexOf(Node(*w, QStringLiteral("b")));
    SendClick(w->tvXMLView->viewport(), w->tvXMLView->visualRect(b).center());
    RunPending();
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_EQ(Responder().Messages()[0].title, QStringLiteral("This is not valid XML"));
    EXPECT_EQ(w->rtxtXML->Text(), QString::fromLatin1(kStopsInATag));
    EXPECT_EQ(S(DumpTree(w->tvXML)), S(tree));
    w->mbTextChange = false;
    CloseQuietly(*w);
}
