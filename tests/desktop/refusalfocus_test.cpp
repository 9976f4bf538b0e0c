// A refused in-place edit on a desktop as the user has it: the real message
// box shows over the main window and takes the activation, Enter closes it,
// the window manager gives the main window the activation back, and the
// keys typed next go to the view whose editor it was (not to the address
// box, whose text would then name no document).

#include "support/testsupport.h"
#include "support/realboxes.h"
#include "support/windowhelper.h"

#include "docwindow/frmeditnodes.h"
#include "listview/listview.h"
#include "platform/listcontrol.h"
#include "platform/treemodel.h"
#include "schema/compactview.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

// Keys typed on the keyboard: each pressed and let go in the control that has
// the focus, as the platform hands them over (the menus' shortcuts first).
void Type(const QString& keys)
{
    for (const QChar c : keys)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

const QString kSignature = QStringLiteral("/usr/share/xml/xmltooling/xmldsig-core-schema.xsd");
const QString kCountries = QStringLiteral("/usr/share/xml/iso-codes/iso_3166-1.xml");

// Clicks as the user makes them: the nth node of the caption in the main
// tree (its first level open), the row of the name in a list, the sample
// node of the caption in the compact view.
void ClickTreeNode(DocWindow* w, const char* caption, int nth)
{
    w->tvXMLView->expandToDepth(1);
    ClickTreeNode(w, Node(*w, QString::fromLatin1(caption), nth));
}

void ClickRow(ListControl& list, const char* name)
{
    for (int i = 1; i <= list.Count(); ++i)
        if (list.Item(i).Text() == QString::fromLatin1(name)) {
            ClickItem(list.ReportView(), list.IndexOf(list.Item(i)));
            return;
        }
    ADD_FAILURE() << "no row " << name;
}

void ClickSample(DocWindow* w, const char* caption)
{
    CompactView& cv = *w->SchemaCompactView();
    ClickItem(cv.tvResView, cv.tvResModel->IndexOf(Node(cv.tvRes, QString::fromLatin1(caption))));
}

}  // namespace

// Every label edit, refused with a box (a prefix the document does not
// declare) or taken after one (a name the rule refuses becomes "Unnamed"):
// the box's words, then the focus in the view, whose keys the next ones are.
TEST(RefusedEdit, TheKeysTypedNextGoToTheViewWhoseEditorWasRefused)
{
    struct Case {
        const char* road;
        QString document;
        const char* tab;
        // Opens the editor as the user does; gives the view whose editor it is.
        std::function<QWidget*(frmMDIMain&, DocWindow*)> open;
        const char* typed;
        const char* box;
    };
    const Case cases[] = {
        {"the compact list's new attribute", kSignature, "compactview",
         [](frmMDIMain&, DocWindow* w) -> QWidget* {
             ClickSample(w, "SignatureValue");
             Press(Qt::Key_F9);
             return w->SchemaCompactView()->lvRes->ReportView();
         },
         "p:q", "Namespace prefix p for q on SignatureValue is not defined"},
        {"the compact tree's rename", kSignature, "compactview",
         [](frmMDIMain& main, DocWindow* w) -> QWidget* {
             ClickSample(w, "SignatureValue");
             ChooseMenuItem(main, "mnuEditName");
             return w->SchemaCompactView()->tvResView;
         },
         "p:q", "Namespace prefix p on q is not defined"},
        {"the list's new attribute", kCountries, "listview",
         [](frmMDIMain&, DocWindow* w) -> QWidget* {
             ClickTreeNode(w, "iso_3166_entry", 2);
             Press(Qt::Key_F9);
             return w->listView->ListView1->ReportView();
         },
         "p:q", "Namespace prefix p for q on iso_3166_entry is not defined"},
        {"the list's rename", kCountries, "listview",
         [](frmMDIMain& main, DocWindow* w) -> QWidget* {
             ClickTreeNode(w, "iso_3166_entries", 2);
             ClickRow(*w->listView->ListView1, "iso_3166_entry");
             ChooseMenuItem(main, "mnuEditName");
             return w->listView->ListView1->ReportView();
         },
         "p:q", "Namespace prefix p on q is not defined"},
        {"the tree's rename", kCountries, "listview",
         [](frmMDIMain& main, DocWindow* w) -> QWidget* {
             ClickTreeNode(w, "iso_3166_entry", 2);
             ChooseMenuItem(main, "mnuEditName");
             return w->tvXMLView;
         },
         "p:q", "Namespace prefix p on q is not defined"},
        {"the tree's rename to a name the rule refuses", kCountries, "listview",
         [](frmMDIMain& main, DocWindow* w) -> QWidget* {
             ClickTreeNode(w, "iso_3166_entry", 2);
             ChooseMenuItem(main, "mnuEditName");
             return w->tvXMLView;
         },
         "9q",
         "Sample:Abc\r\nXML node name ::= (Letter | '_' | ':') (Letter | Digit | '.' | '-' | '_' | ':' | "
         "CombiningChar | Extender)"},
    };

    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main)) << "the window manager activates the main window";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        DocWindow* w = OpenCopy(c.document);
        ASSERT_TRUE(w);
        const QString address = main.cmbAddress->currentText();
        ClickTab(w, QString::fromLatin1(c.tab));
        {
            RealBoxes boxes;
            QWidget* view = c.open(main, w);
            Type(QString::fromLatin1(c.typed));
            Press(Qt::Key_Return);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty() && main.isActiveWindow(); }))
                << "the box shows, Enter closes it and the main window is active again";
            // The Enter that answered the box is let go over the main window.
            QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
            RunPending();
            EXPECT_EQ(S(boxes.texts.join('|')), c.box);
            QWidget* focus = QApplication::focusWidget();
            EXPECT_EQ(focus, view) << "the focus is in " << (focus ? focus->metaObject()->className() : "nothing")
                                   << " " << (focus ? S(focus->objectName()) : "");
            Type(QStringLiteral("abc"));
            RunPending();
            EXPECT_EQ(S(main.cmbAddress->currentText()), S(address));
            EXPECT_EQ(boxes.texts.size(), 1) << S(boxes.texts.join('|'));
        }
        CloseQuietly(*w);
    }
}

// The node editor's OK refused (an attribute whose prefix no element
// declares): the real box says why over the dialog, Enter closes it, the
// window manager gives the dialog the activation back, and the keys typed
// next go on into the attributes box, which still holds what was typed.
TEST(RefusedEdit, TheNodeEditorsRefusedOkSaysWhyAndItsBoxTakesTheNextKeys)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main)) << "the window manager activates the main window";
    DocWindow* w = OpenCopy(FixturePath(QStringLiteral("namespaces/screen.xml")));
    ASSERT_TRUE(w);
    ClickTab(w, QStringLiteral("textview"));
    w->tvXMLView->expandToDepth(1);
    ClickTreeNode(w, Node(*w, QStringLiteral("TextView")));
    const QString text = w->rtxtXML->Text();
    RealBoxes boxes;
    bool drove = false;
    QString typed;
    // The name of the control with the focus: the dialog and its controls
    // are gone once Cancel closed it.
    QString focus = QStringLiteral("nothing");
    // The editor is shown modally: it is driven from the event loop that
    // shows it, once the window manager has made it the active window.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* f = qobject_cast<frmEditNodes*>(QApplication::activeModalWidget());
        if (drove || !f || !f->isActiveWindow())
            return;
        drove = true;
        QTest::mouseClick(f->txtNodeAttrs, Qt::LeftButton);
        QTest::keyClick(f->txtNodeAttrs, Qt::Key_End, Qt::ControlModifier);
        Type(QStringLiteral(" tools:text=\"x\""));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return f->isActiveWindow(); })) << "the editor is active again";
        // The Enter that answered the box is let go over the editor.
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
        RunPending();
        if (QWidget* now = QApplication::focusWidget())
            focus = now->objectName();
        Type(QStringLiteral("yz"));
        typed = frmEditNodes::BoxText(f->txtNodeAttrs);
        QTest::mouseClick(f->cmdCancel, Qt::LeftButton);
    });
    look.start(10);
    ChooseMenuItem(main, "mnuEditPopupEditNode");
    look.stop();
    ASSERT_TRUE(drove) << "the editor was shown";
    EXPECT_EQ(S(boxes.texts.join('|')), "Namespace prefix tools for text on TextView is not defined");
    EXPECT_EQ(S(focus), "txtNodeAttrs") << "the control with the focus";
    EXPECT_TRUE(typed.endsWith(QStringLiteral("android:text=\"Hello\" tools:text=\"x\"yz"))) << S(typed);
    EXPECT_EQ(S(w->rtxtXML->Text()), S(text));
    CloseQuietly(*w);
}

// The Enter that ends a rename in a list as a keyboard gives it on a desktop:
// pressed in the label edit, which then commits; let go where the activation
// is by then. A name taken without a box: the release is the list's, whose
// Enter gives the tree the focus. A name refused with the real box: the
// release goes to the box, the Enter that answers the box goes down in it and
// is let go over the main window once the box has closed, and the list keeps
// the focus and the keys typed next.
TEST(RefusedEdit, TheEnterThatEndsARenameInAListIsTheListsKeyUnlessABoxCameBetween)
{
    struct Case {
        const char* road;
        QString document;
        const char* tab;
        // Opens the list's label edit as the user does.
        std::function<void(frmMDIMain&, DocWindow*)> open;
        const char* typed;
        const char* box;  // "" none
        // The list and the tree beside it.
        std::function<QWidget*(DocWindow*)> list;
        std::function<QWidget*(DocWindow*)> tree;
    };
    const auto listRename = [](frmMDIMain& main, DocWindow* w) {
        ClickTreeNode(w, "iso_3166_entries", 2);
        ClickRow(*w->listView->ListView1, "iso_3166_entry");
        ChooseMenuItem(main, "mnuEditName");
    };
    const auto compactNewAttribute = [](frmMDIMain&, DocWindow* w) {
        ClickSample(w, "SignatureValue");
        Press(Qt::Key_F9);
    };
    const auto nodeList = [](DocWindow* w) -> QWidget* { return w->listView->ListView1->ReportView(); };
    const auto mainTree = [](DocWindow* w) -> QWidget* { return w->tvXMLView; };
    const auto compactList = [](DocWindow* w) -> QWidget* { return w->SchemaCompactView()->lvRes->ReportView(); };
    const auto sampleTree = [](DocWindow* w) -> QWidget* { return w->SchemaCompactView()->tvResView; };
    const Case cases[] = {
        {"the list's rename taken", kCountries, "listview", listRename, "entry", "", nodeList, mainTree},
        {"the list's rename refused", kCountries, "listview", listRename, "p:q", "Namespace prefix p on q is not defined",
         nodeList, mainTree},
        {"the compact list's new attribute taken", kSignature, "compactview", compactNewAttribute, "size", "",
         compactList, sampleTree},
        {"the compact list's new attribute refused", kSignature, "compactview", compactNewAttribute, "p:q",
         "Namespace prefix p for q on SignatureValue is not defined", compactList, sampleTree},
    };

    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main)) << "the window manager activates the main window";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        DocWindow* w = OpenCopy(c.document);
        ASSERT_TRUE(w);
        const QString address = main.cmbAddress->currentText();
        ClickTab(w, QString::fromLatin1(c.tab));
        {
            RealBoxes boxes(true);
            c.open(main, w);
            ASSERT_TRUE(OpenLabelEditor(static_cast<QAbstractItemView*>(c.list(w))));
            Type(QString::fromLatin1(c.typed));
            QTest::keyPress(main.windowHandle(), Qt::Key_Return);
            const bool refused = *c.box != 0;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                return !OpenLabelEditor(static_cast<QAbstractItemView*>(c.list(w))) &&
                       (!refused || !boxes.texts.isEmpty()) && main.isActiveWindow();
            })) << "the edit commits (a box shows, Enter closes it) and the main window is active";
            RunPending();
            QTest::keyRelease(main.windowHandle(), Qt::Key_Return);
            RunPending();
            EXPECT_EQ(S(boxes.texts.join('|')), c.box);
            QWidget* focus = QApplication::focusWidget();
            QWidget* expected = refused ? c.list(w) : c.tree(w);
            EXPECT_EQ(focus, expected) << "the focus is in " << (focus ? focus->metaObject()->className() : "nothing")
                                       << " " << (focus ? S(focus->objectName()) : "");
            Type(QStringLiteral("abc"));
            RunPending();
            EXPECT_EQ(QApplication::focusWidget(), expected);
            EXPECT_EQ(S(main.cmbAddress->currentText()), S(address));
        }
        CloseQuietly(*w);
    }
}
