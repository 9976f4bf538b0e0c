// The File menu's commands and dialogs, the recent files written by closing
// windows and reopened from the File menu, and the address box, on real
// document windows.

#include "support/windowhelper.h"

#include "support/httpserver.h"
#include "support/testsupport.h"

#include "core/globals.h"
#include "docwindow/openfile.h"
#include "platform/commondialog.h"
#include "platform/settingsstore.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>

namespace {

DocWindow* Active() { return dynamic_cast<DocWindow*>(ActiveForm()); }

QStringList OpenTags(frmMDIMain& main)
{
    QStringList tags;
    for (QMdiSubWindow* sub : main.MdiArea()->subWindowList(QMdiArea::CreationOrder))
        tags << qobject_cast<DocWindow*>(sub->widget())->Tag;
    return tags;
}

// A file in the test's folder holding a small document.
QString Doc(const QString& name)
{
    const QString path = TestDir() + QLatin1Char('/') + name;
    WriteFile(path, "<a>\r\n\t<b>x</b>\r\n</a>");
    return path;
}

DocWindow* Open(const QString& path)
{
    DocWindow* w = nullptr;
    OpenFile(path, w);
    RunPending();
    return w;
}

// The document counts as changed: its text differs from what was saved.
void MarkChanged(DocWindow* w) { w->msOpenText.clear(); }

QStringList ListItems(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Types into the address box and presses Enter, as the keyboard does.
void TypeAndEnter(frmMDIMain& main, const QString& text)
{
    QLineEdit* edit = main.cmbAddress->lineEdit();
    edit->setFocus();
    edit->setText(text);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(edit, &press);
    QApplication::sendEvent(edit, &release);
    RunPending();
}

const QString kOpenPatterns = QStringLiteral(
    "*.xml;*.xsd;*.wsdl;*.uddi;*.biz;*.svg;*.tsd;*.vml;*.vxml;*.xdr;*.xsl;*.xslt;*.wml;*.cml;*.dtd;*.dcd;"
    "*.xhtml;*.html;*.html;*.txt;*.csv;*.asp;*.jsp;*.aspx;*.css;*.fo;*.mml;*.math;*.mtx;*.rdf;*.smil");

}  // namespace

TEST(FileDialogs, EachDialogSetsItsTitleFilterAndFlagsOnTheSharedDialog)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    CommonDialog& dialog = main.dlgCommonDialog;
    gbDebug = true;  // a Cancel is never reported
    const struct {
        const char* what;
        std::function<QString()> ask;
        bool choose;
        Prompt::Kind kind;
        const char* title;
        QString filter;
        int flags;  // -1: as the previous user left them
        const char* proposed;
    } cases[] = {
        {"GetFileName", [&] { return main.GetFileName(QStringLiteral("xsd")); }, true, Prompt::Kind::OpenFile,
         "Open file", QStringLiteral("All Files (*.xsd)|*.xsd"), 0x80000, ""},
        {"GetFileName, Cancel", [&] { return main.GetFileName(QStringLiteral("xsd")); }, false,
         Prompt::Kind::OpenFile, "Open file", QStringLiteral("All Files (*.xsd)|*.xsd"), 0x80000, ""},
        {"GetFileNameByFilter, no filter", [&] { return main.GetFileNameByFilter(QString()); }, true,
         Prompt::Kind::OpenFile, "Open file", QStringLiteral("All Files (*.*)|*.*"), 0x80000, ""},
        {"GetFileNameByFilter, text import",
         [&] {
             return main.GetFileNameByFilter(
                 QStringLiteral("Text Files (*.txt;*.csv;*.tab;*.asc)|*.txt;*.csv;*.tab;*.asc"));
         },
         true, Prompt::Kind::OpenFile, "Open file",
         QStringLiteral("Text Files (*.txt;*.csv;*.tab;*.asc)|*.txt;*.csv;*.tab;*.asc|All Files (*.*)|*.*"), 0x80000,
         ""},
        {"GetSaveFileAs, text export",
         [&] { return main.GetSaveFileAs(QString(), QStringLiteral("Text file (*.txt)|*.txt")); }, true,
         Prompt::Kind::SaveFile, "Save As", QStringLiteral("Text file (*.txt)|*.txt|All Files (*.*)|*.*"), -1, ""},
        {"GetSaveFileAs, Cancel", [&] { return main.GetSaveFileAs(QStringLiteral("/d/a.xml")); }, false,
         Prompt::Kind::SaveFile, "Save As", QStringLiteral("All Files (*.*)|*.*"), -1, "/d/a.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialog.Flags = 0x2;
        dialog.FileName = QStringLiteral("left by someone");
        const int before = int(Responder().prompts.size());
        if (c.choose)
            Responder().File(QStringLiteral("/d/chosen"));
        else
            Responder().Cancel();
        EXPECT_EQ(c.ask(), c.choose ? QStringLiteral("/d/chosen") : QString());
        ASSERT_EQ(Responder().prompts.size(), before + 1);
        const Prompt& p = Responder().prompts.last();
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.title, QString::fromLatin1(c.title));
        EXPECT_EQ(p.filter, c.filter);
        EXPECT_EQ(p.flags, c.flags < 0 ? 0x2 : c.flags);
        EXPECT_EQ(p.defaultText, QString::fromLatin1(c.proposed));
        EXPECT_TRUE(dialog.CancelError);
    }

    // Page set-up: the title is left on the shared dialog; Cancel says nothing.
    Responder().Cancel();
    main.mnuFilePageSetup_Click();
    EXPECT_EQ(Responder().prompts.last().kind, Prompt::Kind::Printer);
    EXPECT_EQ(Responder().prompts.last().title, QStringLiteral("Page Setup"));
    EXPECT_EQ(dialog.DialogTitle, QStringLiteral("Page Setup"));
    EXPECT_TRUE(Responder().MessageTexts().isEmpty());
}

TEST(FileOpen, OpensADocumentOnceAndDropsFilesThatAreNotText)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString a = Doc(QStringLiteral("a.xml"));
    const QString picture = Doc(QStringLiteral("photo.JPG"));
    const QString program = Doc(QStringLiteral("tool.exe"));

    Responder().Cancel();
    gsCurrentFile = QStringLiteral("before");
    main.mnuFileOpen_Click();
    EXPECT_EQ(Responder().prompts.last().filter,
              QStringLiteral("XML;Schema; etc.(") + kOpenPatterns + QStringLiteral(")|") + kOpenPatterns +
                  QStringLiteral("|XML File (*.xml)|*.xml|Schema File (*.xsd)|*.xsd|All Files (*.*)|*.*"));
    EXPECT_EQ(Responder().prompts.last().title, QStringLiteral("Open file"));
    EXPECT_TRUE(gsCurrentFile.isEmpty());
    EXPECT_TRUE(OpenTags(main).isEmpty());

    for (const QString& binary : {picture, program}) {
        Responder().File(binary);
        main.mnuFileOpen_Click();
        RunPending();
        EXPECT_EQ(gsCurrentFile, binary);
        EXPECT_TRUE(OpenTags(main).isEmpty());
    }

    // The File bar's button opens too; a second Open brings the same window forward.
    Responder().File(a);
    main.tbFileEdit_ButtonClick(QStringLiteral("openfile"));
    RunPending();
    Responder().File(a);
    main.mnuFileOpen_Click();
    RunPending();
    EXPECT_EQ(OpenTags(main), QStringList{a});
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->Tag, a);
    EXPECT_TRUE(Responder().MessageTexts().isEmpty());
}

TEST(FileClose, CloseAndCloseAllAskEachChangedDocumentAndCloseAllStopsAtOneThatStays)
{
    const struct {
        const char* why;
        bool changed[3];
        std::function<void()> answers;
        int questions;
        QStringList left;  // names of a.xml, b.xml, c.xml (opened in that order) still open
    } cases[] = {
        {"nothing changed: all close unasked", {false, false, false}, [] {}, 0, {}},
        {"No to each: all close",
         {true, true, true},
         [] { Responder().Button(vbNo).Button(vbNo).Button(vbNo); },
         3,
         {}},
        {"Cancel in the second: it stays active and the third is not asked",
         {true, true, true},
         [] { Responder().Button(vbNo).Button(vbCancel); },
         2,
         {"a.xml", "b.xml"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        const char* names[] = {"a.xml", "b.xml", "c.xml"};
        for (int i = 0; i < 3; ++i) {
            DocWindow* w = Open(Doc(QString::fromLatin1(names[i])));
            if (c.changed[i])
                MarkChanged(w);
        }
        c.answers();
        const int before = int(Responder().prompts.size());
        main.mnuCloseAll_Click();
        RunPending();
        EXPECT_EQ(Responder().prompts.size() - before, c.questions);
        QStringList left;
        for (const QString& tag : OpenTags(main))
            left << QFileInfo(tag).fileName();
        EXPECT_EQ(left, c.left);
        if (!c.left.isEmpty()) {
            ASSERT_NE(Active(), nullptr);
            EXPECT_TRUE(c.left.contains(QFileInfo(Active()->Tag).fileName()));
        } else {
            EXPECT_EQ(Active(), nullptr);
        }
    }
}

TEST(FileClose, CloseAllStopsAtAWindowWhoseSaveDidNotHappen)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    Open(Doc(QStringLiteral("a.xml")));
    main.mnuFileNew_Click();
    RunPending();
    DocWindow* unnamed = Active();
    MarkChanged(unnamed);
    // Yes to saving, then Cancel in the dialog that asks for its name: the
    // document is not saved, so its window stays, and Close All ends there.
    Responder().Button(vbYes).Cancel();
    main.mnuCloseAll_Click();
    RunPending();
    EXPECT_EQ(OpenTags(main).size(), 2);
    EXPECT_EQ(Active(), unnamed);

    // File > Close closes the active window alone; with none open, nothing happens.
    unnamed->msOpenText = unnamed->rtxtXML->Text();
    main.mnuFileClose_Click();
    RunPending();
    EXPECT_EQ(OpenTags(main).size(), 1);
    main.mnuFileClose_Click();
    RunPending();
    EXPECT_TRUE(OpenTags(main).isEmpty());
    main.mnuFileClose_Click();
    main.mnuCloseAll_Click();
    main.mnuFileSaveAll_Click();
}

TEST(FileSave, SaveAllWritesEveryChangedDocumentAndLeavesTheActiveOnesName)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString a = Doc(QStringLiteral("a.xml"));
    const QString b = Doc(QStringLiteral("b.xml"));
    const QString named = TestDir() + QStringLiteral("/named.xml");
    DocWindow* wa = Open(a);
    main.mnuFileNew_Click();
    RunPending();
    DocWindow* unnamed = Active();
    Open(b);
    MarkChanged(wa);
    MarkChanged(unnamed);
    QFile::remove(a);
    QFile::remove(b);
    // The new document, a declaration and a comment, has no element yet: it
    // is saved as it is after a Yes.
    Responder().Button(vbYes).File(named);
    main.mnuFileSaveAll_Click();
    RunPending();
    // A save ends the file with a line break.
    EXPECT_EQ(QString::fromUtf8(ReadFile(a)), wa->rtxtXML->Text() + QStringLiteral("\r\n"));
    EXPECT_EQ(QString::fromUtf8(ReadFile(named)), unnamed->rtxtXML->Text() + QStringLiteral("\r\n"));
    EXPECT_EQ(unnamed->Tag, named);
    EXPECT_FALSE(QFileInfo::exists(b));  // unchanged, not written
    EXPECT_EQ(gsCurrentFile, b);
}

TEST(RecentFiles, ClosingWritesTheListAndTheFileMenuReopensFromIt)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString a = Doc(QStringLiteral("a.xml")), b = Doc(QStringLiteral("b.xml")), c = Doc(QStringLiteral("c.xml"));
    for (const QString& path : {a, b, c}) {
        Open(path);
        main.mnuFileClose_Click();
        RunPending();
    }
    const auto stored = [] {
        QStringList values;
        for (const SettingPair& e : GetAllSettings(QStringLiteral("Quillnode"), QStringLiteral("Recent Files")))
            values << e.second;
        return values;
    };
    EXPECT_EQ(stored(), (QStringList{c, b, a}));
    EXPECT_EQ(main.mnuFileMRU(1)->text(), c);
    EXPECT_EQ(main.mnuFileMRU(2)->text(), b);
    EXPECT_EQ(main.mnuFileMRU(3)->text(), a);
    EXPECT_FALSE(main.mnuFileMRU(4)->isVisible());
    EXPECT_EQ(ListItems(main.cmbAddress), (QStringList{a, b, c}));

    // Reopening from the menu writes nothing; closing B again puts it first.
    main.mnuFileMRU(2)->trigger();
    RunPending();
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->Tag, b);
    EXPECT_EQ(gsCurrentFile, b);
    EXPECT_EQ(stored(), (QStringList{c, b, a}));
    main.mnuFileClose_Click();
    RunPending();
    EXPECT_EQ(stored(), (QStringList{b, c, a}));
    EXPECT_EQ(main.mnuFileMRU(1)->text(), b);
    EXPECT_EQ(ListItems(main.cmbAddress), (QStringList{a, b, c}));
}

TEST(AddressBox, EnterOpensAPathOrAWebAddressAndListsWhatWasTyped)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    TestHttpServer server;
    server.Serve("/doc.xml", TestHttpServer::Ok("<feed><entry/></feed>", "application/xml"));
    const QString a = Doc(QStringLiteral("a.xml"));
    QAction* go = main.ToolButton(main.tbNavigate, QStringLiteral("go"));

    TypeAndEnter(main, a);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->Tag, a);
    EXPECT_EQ(ListItems(main.cmbAddress), QStringList{a});
    EXPECT_TRUE(go->isEnabled());

    // A web address with a user name and password: the document opens by the
    // address as typed; the list, the Window menu and, once it is closed, the
    // recent files show it without them.
    const QString url = server.Url(QStringLiteral("/doc.xml"));
    const QString withCredentials = QString(url).replace(QStringLiteral("http://"), QStringLiteral("http://me:pw@"));
    TypeAndEnter(main, withCredentials);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->Tag, withCredentials);
    EXPECT_TRUE(Active()->rtxtXML->Text().contains(QStringLiteral("<entry")));
    EXPECT_EQ(ListItems(main.cmbAddress), (QStringList{a, url}));
    emit main.mnuWindow->aboutToShow();
    QStringList windowMenu;
    for (QAction* item : main.mnuWindow->actions())
        windowMenu << item->text();
    EXPECT_FALSE(windowMenu.join(QLatin1Char(' ')).contains(QStringLiteral("pw@")));
    EXPECT_TRUE(windowMenu.join(QLatin1Char(' ')).contains(url));
    main.mnuFileClose_Click();
    RunPending();
    EXPECT_EQ(main.mnuFileMRU(1)->text(), url);
    EXPECT_EQ(GetSetting(QStringLiteral("Quillnode"), QStringLiteral("Recent Files"), QStringLiteral("RecentFile1")),
              url);

    // Blanks open nothing but join the list, and "go" goes off with them.
    const int windows = int(OpenTags(main).size());
    TypeAndEnter(main, QStringLiteral("   "));
    EXPECT_EQ(OpenTags(main).size(), windows);
    EXPECT_EQ(ListItems(main.cmbAddress).last(), QStringLiteral("   "));
    EXPECT_FALSE(go->isEnabled());
    EXPECT_TRUE(Responder().MessageTexts().isEmpty());
}

TEST(AddressBox, AMissingFileTypedAsAListedNameIsAskedAboutOnce)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString a = Doc(QStringLiteral("a.xml"));
    const QString missing = TestDir() + QStringLiteral("/gone.xml");
    main.AddToList(a);
    main.AddToList(missing);
    Responder().Button(vbOK).Button(vbNo);
    TypeAndEnter(main, missing);
    EXPECT_EQ(Responder().MessageTexts(),
              (QStringList{QStringLiteral("Can not find ") + missing,
                           QStringLiteral("Bad file name! Do you want to create new xml file with name: ") + missing +
                               QStringLiteral(" ?")}));
    EXPECT_TRUE(OpenTags(main).isEmpty());
    EXPECT_EQ(ListItems(main.cmbAddress), (QStringList{a, missing}));

    // Choosing an item from the list opens what it names.
    main.cmbAddress->setCurrentIndex(0);
    emit main.cmbAddress->activated(0);
    RunPending();
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->Tag, a);
}

TEST(AddressBox, OnlyAnEnterPressedInTheBoxOpensItsText)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString a = Doc(QStringLiteral("a.xml"));
    QLineEdit* edit = main.cmbAddress->lineEdit();
    edit->setFocus();
    edit->setText(a);
    const auto release = [&](bool autoRepeat) {
        QKeyEvent e(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), autoRepeat);
        QApplication::sendEvent(edit, &e);
        RunPending();
    };
    // The Enter that answered a message box is let go in the box once the
    // message has closed: that opens nothing (else answering "No" to
    // creating a missing file by the keyboard would ask again and again).
    release(false);
    EXPECT_TRUE(OpenTags(main).isEmpty());
    EXPECT_TRUE(ListItems(main.cmbAddress).isEmpty());
    // Held down, the key repeats; the text is opened once, when it is let go.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(edit, &press);
    release(true);
    EXPECT_TRUE(OpenTags(main).isEmpty());
    release(false);
    EXPECT_EQ(OpenTags(main), QStringList{a});
    EXPECT_EQ(ListItems(main.cmbAddress), QStringList{a});
}

TEST(AddressBox, AFailedDownloadIsReportedWithoutTheUserNameAndPassword)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    RefusingPort port;
    const QString url = port.Url(QStringLiteral("/x.xml"));
    const QString withCredentials = QString(url).replace(QStringLiteral("http://"), QStringLiteral("http://me:pw@"));
    Responder().Button(vbNo);  // to creating a new document of that name
    main.cmbAddress->setEditText(withCredentials);
    main.tbNavigate_ButtonClick(QStringLiteral("go"));
    EXPECT_EQ(StatusBar1().PanelText(1), url + QStringLiteral("Http connect error!"));
}

TEST(AddressBox, BackAndForwardSendTheActiveWindowBehindTheOthers)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    main.tbNavigate_ButtonClick(QStringLiteral("back"));  // no window: nothing
    DocWindow* a = Open(Doc(QStringLiteral("a.xml")));
    Open(Doc(QStringLiteral("b.xml")));
    Open(Doc(QStringLiteral("c.xml")));
    const auto bottom = [&] { return main.MdiArea()->subWindowList(QMdiArea::StackingOrder).first(); };
    for (const char* key : {"back", "forward"}) {
        DocWindow* before = Active();
        main.tbNavigate_ButtonClick(QString::fromLatin1(key));
        RunPending();
        EXPECT_EQ(bottom(), before->SubWindow()) << key;
        EXPECT_NE(Active(), before) << key;
    }
    EXPECT_EQ(Active(), a);  // c went back, then b, so a is in front
}
