// Opening documents into windows, the unnamed-document names, saving, Save
// As, the close question and printing.

#include "support/windowhelper.h"

#include "support/httpserver.h"
#include "support/testsupport.h"

#include "core/globals.h"
#include "core/xmlparse.h"
#include "docwindow/openfile.h"
#include "listview/listview.h"
#include "tableview/tableview.h"
#include "platform/commondialog.h"
#include "platform/flexgrid.h"
#include "platform/flexgridview.h"
#include "platform/listcontrol.h"
#include "platform/interaction.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

int WindowCount(frmMDIMain& main) { return int(main.MdiArea()->subWindowList().size()); }

DocWindow* Active() { return dynamic_cast<DocWindow*>(ActiveForm()); }

DocWindow* Open(const QString& path)
{
    DocWindow* w = nullptr;
    OpenFile(path, w);
    RunPending();
    return w;
}

// Changes the text node "x" of the tree to "y", as an edit in the tree does.
void EditTree(DocWindow* w)
{
    for (TreeNode n = w->tvXML.Root(); n;) {
        if (n.Tag() == QStringLiteral("x")) {
            n.SetText(QStringLiteral("y"));
            n.SetTag(QStringLiteral("y"));
            w->mbTreeChanged = true;
            return;
        }
        if (n.Child()) {
            n = n.Child();
            continue;
        }
        while (n && !n.Next())
            n = n.Parent();
        if (n)
            n = n.Next();
    }
    FAIL() << "no text node x";
}

bool Closes(DocWindow* w)
{
    const bool closed = w->SubWindow()->close();
    RunPending();
    return closed;
}

const QByteArray kDoc = "<a>\r\n\t<b>x</b>\r\n</a>";

}  // namespace

TEST(OpenFile, LocalPathsChooseTheWindowByExtensionAndKeepOneWindowPerName)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString xml = TestDir() + QStringLiteral("/a.xml");
    const QString xsd = TestDir() + QStringLiteral("/s.XSD");
    const QString bak = TestDir() + QStringLiteral("/s.xsd.bak");
    const QByteArray schemaBytes = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
                                   "<xs:element name=\"e\"/></xs:schema>";
    WriteFile(xml, kDoc);
    WriteFile(xsd, schemaBytes);
    WriteFile(bak, schemaBytes);

    DocWindow* a = Open(xml);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, Active());
    EXPECT_EQ(a->ClassName(), QStringLiteral("frmXMLEdit"));
    EXPECT_EQ(a->Tag, xml);
    EXPECT_EQ(a->Caption(), xml);
    EXPECT_EQ(a->tvXML.Root().Key(), xml);
    EXPECT_EQ(a->msOpenText, a->rtxtXML->Text());
    EXPECT_EQ(a->msOpenText, QString::fromLatin1(kDoc));
    EXPECT_TRUE(a->bLoaded);
    EXPECT_EQ(main.cmbAddress->currentText(), xml);

    // A schema file is read, built and compiled, and not written back.
    DocWindow* s = Open(xsd);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ClassName(), QStringLiteral("frmSXMLEdit"));
    EXPECT_TRUE(static_cast<frmSXMLEdit*>(s)->mbIsDirectLoad);
    EXPECT_EQ(ReadFile(xsd), schemaBytes);
    EXPECT_EQ(Open(bak)->ClassName(), QStringLiteral("frmXMLEdit"));
    EXPECT_EQ(WindowCount(main), 3);

    // The same path again: the window it has comes to the front with its own
    // text, though the file changed meanwhile.
    WriteFile(xml, "<other/>");
    EXPECT_EQ(Open(xml), a);
    EXPECT_EQ(Active(), a);
    EXPECT_EQ(main.MdiArea()->activeSubWindow(), a->SubWindow());
    EXPECT_EQ(a->rtxtXML->Text(), QString::fromLatin1(kDoc));
    EXPECT_EQ(WindowCount(main), 3);
    // A name that differs in case is another document.
    const QString upper = TestDir() + QStringLiteral("/A.xml");
    WriteFile(upper, "<u/>");
    EXPECT_NE(Open(upper), a);
    EXPECT_EQ(WindowCount(main), 4);
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(OpenFile, ReloadIntoAGivenWindowMakesTheTextTheNewBaseline)
{
    MainWindowHolder holder;
    const QString xml = TestDir() + QStringLiteral("/a.xml");
    WriteFile(xml, kDoc);
    DocWindow* a = Open(xml);
    WriteFile(xml, "<c/>");
    DocWindow* same = a;
    OpenFile(xml, same);
    EXPECT_EQ(same, a);
    EXPECT_EQ(a->msOpenText, QStringLiteral("<c/>"));
    EXPECT_TRUE(a->bLoaded);
    EXPECT_EQ(a->tvXML.Root().Child().Text(), QStringLiteral("c"));

    // A reload that cannot read keeps the window as it was.
    same = a;
    Responder().Button(vbOK);  // the missing file
    OpenFile(TestDir() + QStringLiteral("/gone.xml"), same);
    EXPECT_EQ(a->Tag, xml);
    EXPECT_EQ(a->msOpenText, QStringLiteral("<c/>"));
}

TEST(OpenFile, TheReloadedSchemaFileIsNotWrittenBackAndThePathBoxFollows)
{
    MainWindowHolder holder;
    const QString xsd = TestDir() + QStringLiteral("/s.xsd");
    WriteFile(xsd, "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n"
                   "<xs:element name=\"e\"/></xs:schema>");
    DocWindow* s = Open(xsd);
    ASSERT_NE(s, nullptr);
    // Saved, then reloaded from the file, as the schema commands do: the
    // file read is the document's text and stays as it is.
    s->SetRichText(s->rtxtXML->Text() + QStringLiteral("<!--c-->"));
    ASSERT_TRUE(s->SaveXMLFile(false));
    const QByteArray saved = ReadFile(xsd);
    DocWindow* same = s;
    OpenFile(xsd, same);
    EXPECT_EQ(ReadFile(xsd), saved);
    EXPECT_EQ(s->msOpenText, s->rtxtXML->Text());

    // An XML window's path box shows the reloaded document's selection, not
    // a node of the text it had.
    const QString xml = TestDir() + QStringLiteral("/a.xml");
    WriteFile(xml, "<a><b/><b/></a>");
    DocWindow* a = Open(xml);
    a->tvXML.Root().Child().Child().Next().SetSelected(true);
    a->ShowNodePath();
    EXPECT_EQ(a->txtXPath->text(), QStringLiteral("/a[1]/b[2]"));
    WriteFile(xml, "<c/>");
    same = a;
    OpenFile(xml, same);
    ASSERT_TRUE(a->tvXML.SelectedItem());
    EXPECT_EQ(a->txtXPathTag, a->tvXML.SelectedItem().Key());
    EXPECT_EQ(a->txtXPath->text(), a->GetXPath(a->tvXML.SelectedItem()));

    // A new window shows its selection's path before it is first activated.
    holder.main().NewXMLFile(QStringLiteral("<n><m/></n>"), QString());
    DocWindow* n = Active();
    ASSERT_TRUE(n->tvXML.SelectedItem());
    EXPECT_EQ(n->txtXPathTag, n->tvXML.SelectedItem().Key());
}

TEST(OpenFile, DocumentsFromTheWeb)
{
    MainWindowHolder holder;
    TestHttpServer server;
    server.Serve("/d.xml", TestHttpServer::Ok(kDoc, "text/xml"));
    server.Serve("/s.xsd", TestHttpServer::Ok("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                              "<xs:element name=\"e\"/></xs:schema>"));
    const QString url = server.Url(QStringLiteral("/d.xml"));
    DocWindow* d = Open(url);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Tag, url);
    EXPECT_EQ(d->msOpenText, QString::fromLatin1(kDoc));
    // The address box shows where the document came from.
    EXPECT_EQ(holder.main().cmbAddress->currentText(), url);

    // An address the server answers with an error status opens no window
    // (so none can put it into the recent files): the user reads the status
    // and is offered no new document in its place.
    for (const QString& path : {QStringLiteral("/missing.xml"), QStringLiteral("/missing.xsd")}) {
        Responder().prompts.clear();
        EXPECT_EQ(Open(server.Url(path)), nullptr);
        EXPECT_EQ(WindowCount(holder.main()), 1);
        EXPECT_EQ(Responder().MessageTexts(),
                  QStringList{server.Url(path) + QStringLiteral(" answered 404 Not Found: the document was not opened.")});
    }
    Responder().prompts.clear();

    // Saving a document from the web asks where to, proposing its address.
    Responder().Cancel();
    EditTree(d);
    EXPECT_FALSE(d->SaveXMLFile(false));
    ASSERT_EQ(Responder().prompts.size(), 1);
    EXPECT_EQ(Responder().prompts[0].kind, Prompt::Kind::SaveFile);
    EXPECT_EQ(Responder().prompts[0].defaultText, url);
    EXPECT_EQ(d->Tag, url);

    // A schema from the web asks for a file name while its window is built.
    const QString saved = TestDir() + QStringLiteral("/s.xsd");
    Responder().File(saved);
    DocWindow* s = Open(server.Url(QStringLiteral("/s.xsd")));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Responder().prompts.last().title, QStringLiteral("Save As"));
    EXPECT_EQ(s->Tag, saved);
    EXPECT_EQ(s->tvXML.Root().Key(), saved);
    EXPECT_TRUE(ReadFile(saved).startsWith("<xs:schema"));
}

TEST(OpenFile, AMissingFileOffersANewDocument)
{
    struct Case {
        const char* file;
        const char* offered;
        const char* question;
        bool schema;
    };
    const Case cases[] = {
        {"b.txt", "b.txt.xml", "Bad file name! Do you want to create new xml file with name: ", false},
        {"b.XML", "b.XML", "Bad file name! Do you want to create new xml file with name: ", false},
        {"b.xsd", "b.xsd", "Bad file name! Do you want to create new schema file with name: ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MainWindowHolder holder;
        Responder().prompts.clear();
        const QString path = TestDir() + QLatin1Char('/') + QLatin1String(c.file);
        const QString offered = TestDir() + QLatin1Char('/') + QLatin1String(c.offered);
        Responder().Button(vbOK).Button(vbNo);
        EXPECT_EQ(Open(path), nullptr);
        EXPECT_EQ(WindowCount(holder.main()), 0);
        ASSERT_EQ(Responder().prompts.size(), 2);
        EXPECT_EQ(Responder().prompts[0].text, QStringLiteral("Can not find ") + path);
        EXPECT_EQ(Responder().prompts[1].text, QLatin1String(c.question) + offered + QStringLiteral(" ?"));
        EXPECT_EQ(Responder().prompts[1].style & 0x7, vbYesNo);

        Responder().Button(vbOK).Button(vbYes);
        DocWindow* w = Open(path);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->IsSchemaWindow(), c.schema);
        EXPECT_EQ(w->Tag, offered);
        EXPECT_EQ(w->Caption(), offered);
        EXPECT_EQ(gsCurrentFile, offered);
        EXPECT_EQ(w->msOpenText, w->rtxtXML->Text());
        EXPECT_FALSE(w->rtxtXML->Text().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(offered));
    }
}

TEST(NewDocuments, EachKindCountsItsOwnNames)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    main.mnuFileNew_Click();
    EXPECT_EQ(Active()->Tag, QStringLiteral("new1.xml"));
    main.tbFileEdit_ButtonClick(QStringLiteral("newfile"));
    DocWindow* second = Active();
    EXPECT_EQ(second->Tag, QStringLiteral("new2.xml"));
    main.mnuNewschema_Click();
    DocWindow* schema = Active();
    RunPending();
    EXPECT_EQ(schema->Tag, QStringLiteral("new1.xsd"));
    EXPECT_EQ(schema->Caption(), QStringLiteral("new1.xsd"));
    EXPECT_TRUE(static_cast<frmSXMLEdit*>(schema)->mbIsDirectLoad);
    // A new empty document counts as unchanged: it closes without a word,
    // and its name is not given again.
    EXPECT_FALSE(second->mbTreeChanged);
    EXPECT_EQ(second->msOpenText, second->rtxtXML->Text());
    EXPECT_TRUE(Closes(second));
    EXPECT_TRUE(Closes(schema));
    main.mnuFileNew_Click();
    EXPECT_EQ(Active()->Tag, QStringLiteral("new3.xml"));
    EXPECT_TRUE(Responder().prompts.isEmpty());

    // A generated text without a name counts as changed from the start.
    main.NewXMLFile(QStringLiteral("<g/>"), QString());
    DocWindow* generated = Active();
    EXPECT_EQ(generated->Tag, QStringLiteral("new4.xml"));
    EXPECT_TRUE(generated->msOpenText.isEmpty());
    Responder().Button(vbNo);
    EXPECT_TRUE(Closes(generated));
    EXPECT_EQ(Responder().MessageTexts(),
              QStringList{QStringLiteral("This XML file has been changed. Do you want to save it?")});
}

TEST(AddressBox, GoAndEnterOpenTheTypedPath)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString a = TestDir() + QStringLiteral("/a.xml");
    const QString b = TestDir() + QStringLiteral("/b.xml");
    WriteFile(a, "<a/>");
    WriteFile(b, "<b/>");
    const int listed = main.cmbAddress->count();
    main.cmbAddress->setEditText(a);
    main.tbNavigate_ButtonClick(QStringLiteral("go"));
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->Tag, a);
    EXPECT_EQ(main.cmbAddress->count(), listed);

    main.cmbAddress->setEditText(b);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(main.cmbAddress, &press);
    QApplication::sendEvent(main.cmbAddress, &release);
    RunPending();
    EXPECT_EQ(Active()->Tag, b);
    EXPECT_GE(main.cmbAddress->findText(b, Qt::MatchExactly), 0);
}

TEST(Saving, WritesTheTextAndTakesItAsTheBaselineOnlyOnceWritten)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString path = TestDir() + QStringLiteral("/a.xml");
    WriteFile(path, kDoc);
    DocWindow* w = Open(path);

    // Unchanged: nothing is written.
    QFile::remove(path);
    main.mnuFileSave_Click();
    EXPECT_FALSE(QFileInfo::exists(path));

    EditTree(w);
    main.mnuFileSave_Click();
    const QByteArray written = ReadFile(path);
    EXPECT_TRUE(written.contains("<b>y</b>"));
    EXPECT_TRUE(written.endsWith("</a>\r\n"));
    EXPECT_EQ(w->msOpenText.toUtf8() + "\r\n", written);
    EXPECT_FALSE(w->mbTreeChanged);
    EXPECT_FALSE(w->mbTextChange);
    EXPECT_TRUE(Responder().prompts.isEmpty());

    // A write that fails says why and leaves the document changed: here the
    // declared encoding cannot hold a character of a comment.
    const QString before = w->msOpenText;
    const QString unwritable = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<a><!--\u2713--></a>");
    w->SetRichText(unwritable);
    w->miPopupContext = 1;
    EXPECT_FALSE(w->SaveXMLFile(false));
    EXPECT_EQ(w->msOpenText, before);
    EXPECT_EQ(Responder().prompts.size(), 1);  // the write's own message
    EXPECT_EQ(ReadFile(path), written);
    // Closing then asks, and a Yes that cannot write keeps the window open.
    Responder().Button(vbYes);
    EXPECT_FALSE(Closes(w));
    EXPECT_EQ(Active(), w);
    w->SetRichText(QStringLiteral("<a><b>z</b></a>"));
    Responder().Button(vbYes);
    EXPECT_TRUE(Closes(w));
    EXPECT_EQ(ReadFile(path), QByteArray("<a><b>z</b></a>\r\n"));
}

// An edit made in the second pane is what gets saved, not the first pane's
// older text.
TEST(Saving, AnEditInTheSecondPaneIsSaved)
{
    MainWindowHolder holder;
    const QString path = TestDir() + QStringLiteral("/second.xml");
    WriteFile(path, kDoc);
    DocWindow* w = Open(path);
    ASSERT_NE(w, nullptr);
    w->SelectTab(QStringLiteral("textview"));
    w->SetbrtxtXML2Focus(true);
    w->miPopupContext = 0;
    w->rtxtXML2->SetSelStart(int(kDoc.indexOf("x")));
    w->rtxtXML2->SetSelText(QStringLiteral("Z"));
    ASSERT_TRUE(w->mbTextChange);
    EXPECT_TRUE(w->SaveXMLFile(false));
    EXPECT_TRUE(ReadFile(path).startsWith("<a>\r\n\t<b>Zx</b>\r\n</a>"));
    EXPECT_EQ(w->rtxtXML->Text(), w->rtxtXML2->Text());
}

TEST(Saving, SaveAsAndTheReplaceQuestion)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString path = TestDir() + QStringLiteral("/a.xml");
    const QString other = TestDir() + QStringLiteral("/other.xml");
    WriteFile(path, kDoc);
    WriteFile(other, "old");
    DocWindow* w = Open(path);

    // Save As asks even for an unchanged document; No to replacing writes
    // nothing and keeps the name.
    Responder().File(other).Button(vbNo);
    main.mnuFileSaveAs_Click();
    ASSERT_EQ(Responder().prompts.size(), 2);
    const Prompt dialog = Responder().prompts[0];
    EXPECT_EQ(dialog.title, QStringLiteral("Save As"));
    EXPECT_EQ(dialog.defaultText, path);
    EXPECT_EQ(dialog.filter, QStringLiteral("XML File (*.xml)|*.xml|Schema File (*.xsd)|*.xsd|All files (*.*)|*.*"));
    const Prompt replace = Responder().prompts[1];
    EXPECT_EQ(replace.text, other + QStringLiteral(" already exists. Do you want to replace it?"));
    EXPECT_EQ(replace.title, QStringLiteral("Save file ..."));
    EXPECT_EQ(replace.style, vbYesNo | vbInformation);
    EXPECT_EQ(ReadFile(other), QByteArray("old"));
    EXPECT_EQ(w->Tag, path);

    Responder().File(other).Button(vbYes);
    main.mnuFileSaveAs_Click();
    EXPECT_EQ(ReadFile(other), kDoc + "\r\n");
    EXPECT_EQ(w->Tag, other);
    EXPECT_EQ(w->Caption(), other);
    EXPECT_EQ(w->tvXML.Root().Key(), other);
    EXPECT_EQ(w->tvXML.Root().Text(), other);
    EXPECT_EQ(gsCurrentFile, other);
    EXPECT_EQ(main.cmbAddress->currentText(), other);
    EXPECT_TRUE(main.HaveSameNameForm(other, false, true));
    EXPECT_FALSE(main.HaveSameNameForm(path, false, true));

    // An unnamed schema proposes its name with the schema filters; Cancel
    // writes nothing and keeps the name.
    main.mnuNewschema_Click();
    DocWindow* s = Active();
    Responder().Cancel();
    s->SaveAs();
    EXPECT_EQ(Responder().prompts.last().defaultText, QStringLiteral("new1.xsd"));
    EXPECT_EQ(Responder().prompts.last().filter,
              QStringLiteral("Schema File (*.xsd)|*.xsd|XML File (*.xml)|*.xml|All files (*.*)|*.*"));
    EXPECT_EQ(s->Tag, QStringLiteral("new1.xsd"));
}

TEST(Closing, TheQuestionAndEachAnswer)
{
    struct Case {
        const char* what;
        bool named;         // a file of its own, else an unnamed document
        int answer;         // to the close question
        int dialog;         // 0 none, 1 a new file, 2 an existing file refused, 3 cancelled
        bool closes;
        bool written;
    };
    const Case cases[] = {
        {"Yes writes and closes", true, vbYes, 0, true, true},
        {"No closes without writing", true, vbNo, 0, true, false},
        {"Cancel keeps it open", true, vbCancel, 0, false, false},
        {"Yes, then a name: written and closed", false, vbYes, 1, true, true},
        {"Yes, then the dialog cancelled: kept open", false, vbYes, 3, false, false},
        {"Yes, then No to replacing: kept open", false, vbYes, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindowHolder holder;
        Responder().prompts.clear();
        const QString path = TestDir() + QStringLiteral("/c.xml");
        const QString chosen = TestDir() + QStringLiteral("/chosen.xml");
        QFile::remove(chosen);
        WriteFile(path, kDoc);
        DocWindow* w = nullptr;
        if (c.named) {
            w = Open(path);
        } else {
            holder.main().NewXMLFile(QString::fromLatin1(kDoc), QString());
            w = Active();
        }
        EditTree(w);
        Responder().Button(c.answer);
        if (c.dialog == 1)
            Responder().File(chosen);
        if (c.dialog == 2) {
            WriteFile(chosen, "old");
            Responder().File(chosen).Button(vbNo);
        }
        if (c.dialog == 3)
            Responder().Cancel();
        EXPECT_EQ(Closes(w), c.closes);
        EXPECT_EQ(Responder().prompts[0].text, QStringLiteral("This XML file has been changed. Do you want to save it?"));
        EXPECT_EQ(Responder().prompts[0].style & 0x7, vbYesNoCancel);
        const QString target = c.named ? path : chosen;
        EXPECT_EQ(ReadFile(target).contains("<b>y</b>"), c.written);
        if (!c.closes) {
            // Kept open with its flags cleared: the next close asks again.
            Responder().Button(vbNo);
            EXPECT_TRUE(Closes(w));
            EXPECT_EQ(Responder().MessageTexts().last(),
                      QStringLiteral("This XML file has been changed. Do you want to save it?"));
        }
    }
}

TEST(Printing, ThePaneTextGoesToThePrinter)
{
    MainWindowHolder holder;
    const QString path = TestDir() + QStringLiteral("/a.xml");
    WriteFile(path, kDoc);
    Open(path);
    const QString pdf = TestDir() + QStringLiteral("/out.pdf");
    QPrinter& printer = ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    holder.main().mnuFilePrint_Click();
    printer.setOutputFileName(QString());
    const QByteArray bytes = ReadFile(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 500);
    EXPECT_TRUE(Responder().prompts.isEmpty());

    // With nothing to print on the user is told, not left guessing.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
    holder.main().mnuFilePrint_Click();
    const QString unwritable = TestDir() + QStringLiteral("/folder.pdf");
    ASSERT_TRUE(QDir().mkpath(unwritable));
    printer.setOutputFileName(unwritable);
    holder.main().mnuFilePrint_Click();
    printer.setOutputFileName(QString());
    ASSERT_EQ(Responder().Messages().size(), 2);
    EXPECT_EQ(Responder().Messages()[0].text, QStringLiteral("No printer is set up, so the document was not printed."));
    EXPECT_EQ(Responder().Messages()[0].style, vbExclamation);
    EXPECT_EQ(Responder().Messages()[1].text, QStringLiteral("The document could not be printed on ") + unwritable +
                                                  QLatin1Char('.'));
}

TEST(OpenFile, ANewWindowKeepsItsOwnNameBesideAMaximisedOne)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    QApplication::setActiveWindow(&main);
    const QString a = TestDir() + QStringLiteral("/A.xml");
    const QString b = TestDir() + QStringLiteral("/B.xml");
    WriteFile(a, "<a>x</a>");
    WriteFile(b, "<b>x</b>");
    DocWindow* wa = Open(a);
    wa->SubWindow()->showMaximized();
    main.cmbAddress->setFocus();
    RunPending();

    // Showing B's window passes the focus through A's on the way.
    DocWindow* wb = Open(b);
    ASSERT_NE(wb, wa);
    for (const auto& [w, path] : {std::pair{wa, a}, std::pair{wb, b}}) {
        EXPECT_EQ(w->Tag, path);
        EXPECT_EQ(w->Caption(), path);
        EXPECT_EQ(w->tvXML.Root().Key(), path);
        EXPECT_EQ(w->tvXML.Root().Text(), path);
    }
    EXPECT_EQ(gsCurrentFile, b);
    // B's edits go to B's file; A's file is as it was.
    EditTree(wb);
    main.mnuFileSave_Click();
    EXPECT_EQ(ReadFile(a), QByteArray("<a>x</a>"));
    EXPECT_EQ(ReadFile(b), QByteArray("<b>y</b>\r\n"));
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(OpenFile, ANameWithBlanksAroundItIsTheFileItNames)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString path = TestDir() + QStringLiteral("/a.xml");
    WriteFile(path, kDoc);
    DocWindow* w = Open(QStringLiteral(" ") + path + QStringLiteral("  "));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Tag, path);
    EXPECT_EQ(w->tvXML.Root().Key(), path);
    EXPECT_EQ(Open(path), w);  // the same document, not a second window

    EditTree(w);
    main.mnuFileSave_Click();
    EXPECT_TRUE(ReadFile(path).contains("<b>y</b>"));
    EXPECT_EQ(QDir(TestDir()).entryList(QDir::Files), QStringList{QStringLiteral("a.xml")});
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(Saving, AWriteThatFailsAlwaysSaysWhy)
{
    MainWindowHolder holder;
    const QString folder = TestDir() + QStringLiteral("/gone");
    const QString path = folder + QStringLiteral("/a.xml");
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteFile(path, kDoc);
    DocWindow* w = Open(path);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EditTree(w);
    ASSERT_FALSE(gbDebug);
    // Yes at the close question: the write fails, the user is told why and
    // the window stays open with its edits.
    Responder().Button(vbYes);
    EXPECT_FALSE(Closes(w));
    const QStringList texts = Responder().MessageTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[1], path + QStringLiteral(" could not be written.\r\nPath not found"));
    EXPECT_TRUE(w->mbTreeChanged || w->rtxtXML->Text() != w->msOpenText);
    Responder().Button(vbNo);
    EXPECT_TRUE(Closes(w));
}

TEST(Saving, TheFileKeepsItsLineBreaksAndUtf8Mark)
{
    const struct {
        const char* what;
        QByteArray file;
        QByteArray saved;
    } cases[] = {
        {"LF only", "<a>\n\t<b>x</b>\n</a>\n", "<a>\n\t<b>y</b>\n</a>\n"},
        {"CR LF", "<a>\r\n\t<b>x</b>\r\n</a>", "<a>\r\n\t<b>y</b>\r\n</a>\r\n"},
        {"no line break", "<a><b>x</b></a>", "<a>\r\n\t<b>y</b>\r\n</a>\r\n"},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF<a>\n\t<b>x</b>\n</a>\n", "\xEF\xBB\xBF<a>\n\t<b>y</b>\n</a>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindowHolder holder;
        const QString path = TestDir() + QStringLiteral("/lines.xml");
        WriteFile(path, c.file);
        DocWindow* w = Open(path);
        ASSERT_NE(w, nullptr);
        EditTree(w);
        holder.main().mnuFileSave_Click();
        EXPECT_EQ(ReadFile(path), c.saved);
        // Save As keeps the file's line breaks too.
        const QString other = TestDir() + QStringLiteral("/other.xml");
        QFile::remove(other);
        Responder().File(other);
        holder.main().mnuFileSaveAs_Click();
        EXPECT_EQ(ReadFile(other), c.saved);
    }
    // A text edited as the file was written keeps the file's one last line
    // break, save after save.
    {
        MainWindowHolder holder;
        const QString path = TestDir() + QStringLiteral("/typed.xml");
        WriteFile(path, "<a>\n\t<b>x</b>\n</a>\n\n");
        DocWindow* w = Open(path);
        ASSERT_NE(w, nullptr);
        w->SelectTab(QStringLiteral("textview"));
        w->miPopupContext = 0;
        for (const char* typed : {"Z", "Y"}) {
            w->rtxtXML->SetSelStart(int(w->rtxtXML->Text().indexOf(QLatin1Char('x'))));
            w->rtxtXML->SetSelText(QString::fromLatin1(typed));
            ASSERT_TRUE(w->SaveXMLFile(false));
        }
        EXPECT_EQ(ReadFile(path), QByteArray("<a>\n\t<b>ZYx</b>\n</a>\n\n"));
    }
    // A new document is written with CR LF.
    MainWindowHolder holder;
    holder.main().NewXMLFile(QStringLiteral("<a>\n<b>x</b></a>"), QString());
    const QString chosen = TestDir() + QStringLiteral("/new.xml");
    Responder().File(chosen);
    Active()->SaveXMLFile(false);
    EXPECT_TRUE(ReadFile(chosen).endsWith("</a>\r\n"));
    EXPECT_FALSE(ReadFile(chosen).replace("\r\n", "").contains('\n'));
}

// A feed in KOI8-R whose references stand for characters KOI8-R lacks: the
// tree holds the characters, and the save writes them as references again.
TEST(Saving, CharactersTheEncodingLacksAreWrittenAsReferences)
{
    MainWindowHolder holder;
    const QString path = TestDir() + QStringLiteral("/feed.xml");
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"KOI8-R\"?>\n";
    WriteFile(path, declaration + "<rss><title n=\"&#1030;\">\xF0\xD2\xC9 &#8230; &#8470;1</title><b>x</b></rss>\n");
    DocWindow* w = Open(path);
    ASSERT_NE(w, nullptr);
    EditTree(w);
    holder.main().mnuFileSave_Click();
    EXPECT_TRUE(Responder().prompts.isEmpty());
    EXPECT_EQ(ReadFile(path), declaration + "<rss>\n\t<title n=\"&#1030;\">\xF0\xD2\xC9 &#8230; &#8470;1</title>\n"
                                            "\t<b>y</b>\n</rss>\n");
    ASSERT_TRUE(Closes(w));
    DocWindow* again = Open(path);
    EXPECT_TRUE(again->rtxtXML->Text().contains(QStringLiteral("\u041f\u0440\u0438 &#8230;")));
}

// A file that does not parse: the caret stands at the error's line and
// column, whatever line breaks the file has, and the text pane has the focus.
TEST(OpenFile, AParseErrorPutsTheCaretAtItsLineAndColumnInTheFocusedPane)
{
    for (const char* lineBreak : {"\n", "\r\n"}) {
        SCOPED_TRACE(lineBreak[0] == '\n' ? "LF" : "CR LF");
        MainWindowHolder holder;
        QApplication::setActiveWindow(&holder.main());
        Responder().prompts.clear();
        const QString path = TestDir() + QStringLiteral("/bad.xml");
        QByteArray bytes;
        for (int i = 0; i < 40; ++i)
            bytes += "\t<e n=\"" + QByteArray::number(i) + "\"/>" + lineBreak;
        WriteFile(path, "<r>" + QByteArray(lineBreak) + bytes + "\t<e n=\"a & b\"/>" + lineBreak + "</r>");
        DocWindow* w = Open(path);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(Responder().Messages().size(), 1);
        EXPECT_TRUE(Responder().MessageTexts()[0].contains(QStringLiteral("\r\nLine:42\r\nLinePos:11\r\n")));
        EXPECT_EQ(StatusBar1().PanelText(2), QStringLiteral("Ln 42 , Col 11"));
        EXPECT_EQ(w->SelectedTabKey(), QStringLiteral("textview"));
        const int caret = w->rtxtXML->SelStart();
        EXPECT_EQ(w->rtxtXML->GetLineFromChar(caret), 41);
        EXPECT_EQ(caret - w->rtxtXML->LineStart(41), 10);
        EXPECT_EQ(w->rtxtXML->SelText(), QStringLiteral(" "));  // after the "&"
        EXPECT_TRUE(w->rtxtXML->HasFocus());
    }
}

// However a file's path is spelt ("." in it, a folder reached through a link),
// it is opened under one name, in one window.
TEST(OpenFile, EverySpellingOfAFileIsOneWindow)
{
    MainWindowHolder holder;
    ASSERT_TRUE(QDir(TestDir()).mkpath(QStringLiteral("work")));
    ASSERT_TRUE(QFile::link(TestDir() + QStringLiteral("/work"), TestDir() + QStringLiteral("/linked")));
    const QString path = TestDir() + QStringLiteral("/work/f2.xml");
    WriteFile(path, kDoc);
    DocWindow* w = Open(TestDir() + QStringLiteral("/linked/./f2.xml"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Tag, path);
    EXPECT_EQ(w->tvXML.Root().Key(), path);
    EXPECT_EQ(Open(TestDir() + QStringLiteral("/work/./f2.xml")), w);
    EXPECT_EQ(Open(path), w);
    EXPECT_EQ(WindowCount(holder.main()), 1);
    EXPECT_EQ(holder.main().cmbAddress->currentText(), path);
}

// A save writes over its file only while the file holds what this window
// read or last wrote; a change by another program is asked about first, and
// No leaves the file and keeps the document unsaved (its window open).
TEST(Saving, AFileAnotherProgramChangedIsOnlyOverwrittenAfterAYes)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString path = TestDir() + QStringLiteral("/f.xml");
    const QString changed = path + QStringLiteral(" has been changed by another program since it was opened or last "
                                                  "saved here.\r\n\r\nYes writes this document over it, and those "
                                                  "changes are lost; No leaves the file as it is and this document "
                                                  "unsaved.");
    WriteFile(path, kDoc);
    DocWindow* w = Open(path);
    ASSERT_NE(w, nullptr);
    const QByteArray theirs = "<a>\r\n\t<b>o</b>\r\n</a>";  // the same size, at once
    WriteFile(path, theirs);
    EditTree(w);
    Responder().Button(vbNo);
    main.mnuFileSave_Click();
    EXPECT_EQ(Responder().MessageTexts(), QStringList{changed});
    EXPECT_EQ(ReadFile(path), theirs);
    EXPECT_NE(w->msOpenText, w->rtxtXML->Text());
    // Closing: Yes to saving, No to writing over their change: kept open.
    Responder().Button(vbYes).Button(vbNo);
    EXPECT_FALSE(Closes(w));
    EXPECT_EQ(ReadFile(path), theirs);
    Responder().Button(vbYes);
    main.mnuFileSave_Click();
    EXPECT_TRUE(ReadFile(path).contains("<b>y</b>"));

    // Once written, the file is this window's again: the next save asks
    // nothing, nor does one after the file was only touched.
    Responder().prompts.clear();
    w->miPopupContext = 1;
    w->SetRichText(QStringLiteral("<a><b>z</b></a>"));
    QFile touched(path);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    touched.close();
    main.mnuFileSave_Click();
    EXPECT_EQ(ReadFile(path), QByteArray("<a><b>z</b></a>\r\n"));
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// Save As onto a file that another window shows would make two windows of one
// file, each saving over the other's work: it is refused, and said so.
// Save As gives the document a new name, which the tree's root takes as its
// caption and key. The views go on showing the document as the user left
// them: the list showing the root shows it under the new key, the list and
// the grids keep the two rows selected in them (neither is filled anew for a
// name it does not show), and Edit > Delete then takes both rows.
TEST(Saving, SaveAsLeavesTheViewsAsTheUserLeftThem)
{
    struct Case {
        const char* name;
        const char* tab;
        const char* node;  // the node clicked in the tree, "" for the root
        int first;         // the rows selected: a click, then a second one
        int second;
        QStringList gone;  // what Delete takes out of the text
        QStringList kept;
    };
    const Case cases[] = {
        {"the list showing the root", "listview", "", 2, 3, {"<!--a-->", "<!--b-->"}, {"<r>", "n=\"1\""}},
        {"the list showing an element", "listview", "r", 1, 2, {"n=\"1\"", "n=\"2\""}, {"<!--a-->", "n=\"3\""}},
        {"the grids", "tableview", "e", 1, 2, {"n=\"1\"", "n=\"2\""}, {"<!--a-->", "n=\"3\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        const QString path = TestDir() + QStringLiteral("/a.xml");
        const QString other = TestDir() + QStringLiteral("/b.xml");
        QFile::remove(other);
        WriteFile(path, "<?xml version=\"1.0\"?>\r\n<!--a-->\r\n<!--b-->\r\n<r>\r\n\t<e n=\"1\"></e>\r\n"
                        "\t<e n=\"2\"></e>\r\n\t<e n=\"3\"></e>\r\n</r>");
        DocWindow* w = Open(path);
        ASSERT_TRUE(w);
        w->SubWindow()->resize(1000, 700);
        RunPending();
        const QString tab = QString::fromLatin1(c.tab);
        ClickTab(w, tab);
        ClickTreeNode(w, Node(*w, QString::fromLatin1(c.node)));
        const TreeNode shown = w->tvXML.SelectedItem();
        ListControl& list = *w->listView->ListView1;
        const auto selectedRows = [&] {
            QStringList rows;
            if (tab == QStringLiteral("listview")) {
                for (const ListItem& row : list.SelectedItems())
                    rows << row.Key();
            } else {
                const FlexGrid& g = w->tableView->hfgrdTableView(0);
                for (int r = std::min(g.Row(), g.RowSel()); r <= std::max(g.Row(), g.RowSel()); ++r)
                    rows << g.TextMatrix(r, 0);
            }
            return rows;
        };
        if (tab == QStringLiteral("listview")) {
            QAbstractItemView* report = list.ReportView();
            ClickItem(report, list.IndexOf(list.Item(c.first), 0));
            QTest::mouseClick(report->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              report->visualRect(list.IndexOf(list.Item(c.second), 0)).center());
        } else {
            // The label column selects whole rows.
            FlexGridView* view = w->tableView->GridView(0);
            const FlexGrid& g = view->Grid();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                              view->visualRect(g.index(c.first, 1)).center());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                              view->visualRect(g.index(c.second, 1)).center());
        }
        RunPending();
        const QStringList selected = selectedRows();
        ASSERT_EQ(selected.size(), 2);

        Responder().File(other);
        ChooseMenuItem(main, "mnuFileSaveAs");
        ASSERT_EQ(w->Tag, other);
        ASSERT_EQ(w->tvXML.Root().Key(), other);
        EXPECT_EQ(w->tvXML.SelectedItem(), shown);
        if (tab == QStringLiteral("listview")) {
            EXPECT_EQ(list.Tag, shown.Key());
        }
        EXPECT_EQ(selectedRows(), selected);

        ChooseMenuItem(main, "mnuDelete");
        const QString text = w->rtxtXML->Text();
        for (const QString& part : c.gone)
            EXPECT_FALSE(text.contains(part)) << S(part) << " in " << S(text);
        for (const QString& part : c.kept)
            EXPECT_TRUE(text.contains(part)) << S(part) << " not in " << S(text);
        CloseQuietly(*w);
    }
}

TEST(Saving, SaveAsOntoAFileOpenInAnotherWindowIsRefused)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString a = TestDir() + QStringLiteral("/A.xml");
    const QString b = TestDir() + QStringLiteral("/B.xml");
    WriteFile(a, kDoc);
    WriteFile(b, "<b/>");
    ASSERT_TRUE(QFile::link(a, TestDir() + QStringLiteral("/alias.xml")));
    DocWindow* wa = Open(a);
    DocWindow* wb = Open(b);
    ASSERT_TRUE(wa && wb);
    for (const QString& chosen : {a, TestDir() + QStringLiteral("/alias.xml")}) {
        Responder().prompts.clear();
        Responder().File(chosen);
        main.mnuFileSaveAs_Click();
        EXPECT_EQ(Responder().MessageTexts(),
                  QStringList{a + QStringLiteral(" is open in another window. Saving this document over it would leave "
                                                 "two windows on one file, each saving over the other's changes. "
                                                 "Close that window first, or choose another name. Nothing was "
                                                 "saved.")});
        EXPECT_EQ(ReadFile(a), kDoc);
        EXPECT_EQ(wb->Tag, b);
    }
    // With that window closed, the file may be replaced.
    CloseQuietly(*wa);
    Responder().prompts.clear();
    Responder().File(a).Button(vbYes);
    main.mnuFileSaveAs_Click();
    EXPECT_EQ(ReadFile(a), QByteArray("<b/>\r\n"));
    EXPECT_EQ(wb->Tag, a);
}

// A disk that fills up while a document is saved: the file keeps what it
// held, the user is told why, and the document stays changed, so closing
// still asks and a Yes that cannot write keeps the window open.
TEST(Saving, ADiskThatFillsUpKeepsTheFileAndTheEdits)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString path = TestDir() + QStringLiteral("/full.xml");
    WriteFile(path, kDoc);
    DocWindow* w = Open(path);
    ASSERT_NE(w, nullptr);
    EditTree(w);
    w->miPopupContext = 1;
    {
        FileSizeLimit full(8);
        main.mnuFileSave_Click();
    }
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_TRUE(Responder().MessageTexts()[0].startsWith(path + QStringLiteral(" could not be written.\r\n")));
    EXPECT_EQ(ReadFile(path), kDoc);
    EXPECT_NE(w->msOpenText, w->rtxtXML->Text());
    Responder().Button(vbYes);
    {
        FileSizeLimit full(8);
        EXPECT_FALSE(Closes(w));
    }
    EXPECT_EQ(ReadFile(path), kDoc);
    Responder().Button(vbYes);
    EXPECT_TRUE(Closes(w));
    EXPECT_TRUE(ReadFile(path).contains("<b>y</b>"));
}

// A new element named with Enter, then a new text left empty: the element is
// in the tree only until the text is named, and still it is what Save writes
// and what Close asks about.
TEST(Saving, ANewElementWhoseTextWasLeftEmptyIsSavedAndAskedAbout)
{
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "Close" : "Save");
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        const QString path = TestDir() + QStringLiteral("/n.xml");
        WriteFile(path, kDoc);
        DocWindow* w = Open(path);
        ASSERT_NE(w, nullptr);
        w->tvXMLView->expandAll();
        w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("b")));
        w->miPopupContext = 1;
        main.mnuNewNode_Click();
        RunPending();
        auto* editor = qobject_cast<QLineEdit*>(w->tvXMLView->indexWidget(w->tvXMLModel->IndexOf(w->tvXML.SelectedItem())));
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("n"));
        SendKey(editor, Qt::Key_Return);
        RunPending();
        main.mnuNewNodeText_Click();
        RunPending();
        if (close) {
            Responder().Button(vbYes);
            EXPECT_TRUE(Closes(w));
            EXPECT_EQ(Responder().MessageTexts(),
                      QStringList{QStringLiteral("This XML file has been changed. Do you want to save it?")});
        } else {
            main.mnuFileSave_Click();
        }
        EXPECT_TRUE(ReadFile(path).contains("<n></n>")) << ReadFile(path).toStdString();
    }
}

// A schema window's parse of an edited text saves the document itself, and
// asks what the save asks; the Save or the close that started the parse
// takes that answer and asks nothing again. The compile that follows the
// parse tells that an unnamed schema is not a saved file.
TEST(Saving, AnEditedSchemaTextIsAskedAboutOnce)
{
    const QString kChanged = QStringLiteral("This XML file has been changed. Do you want to save it?");
    const QString kNotSaved = QStringLiteral("The schema cannot be compiled: newN.xsd is not a saved file.");
    struct Case {
        const char* name;
        bool named;
        const char* command;
        std::function<void()> answers;
        QStringList asked;  // the messages and dialogs, in order
        bool open;          // the window stays open
    };
    const std::vector<Case> cases = {
        {"Save of an unnamed schema, its name dialog cancelled", false, "mnuFileSave",
         [] { Responder().Cancel(); }, {QStringLiteral("dialog Save As"), kNotSaved}, true},
        {"Close of an unnamed schema, No", false, "mnuFileClose", [] { Responder().Button(vbNo); },
         {kChanged, kNotSaved}, false},
        {"Close of an unnamed schema, Yes, its name dialog cancelled", false, "mnuFileClose",
         [] { Responder().Button(vbYes).Cancel(); }, {kChanged, QStringLiteral("dialog Save As"), kNotSaved}, true},
        {"Close of a saved schema, No", true, "mnuFileClose", [] { Responder().Button(vbNo); }, {kChanged}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        const QString path = TestDir() + QStringLiteral("/s.xsd");
        const QByteArray saved = "<schema xmlns=\"http://www.w3.org/2001/XMLSchema\">\r\n"
                                 "<element name=\"a\" type=\"string\"/>\r\n</schema>";
        WriteFile(path, saved);
        DocWindow* w = nullptr;
        if (c.named) {
            w = OpenFileWindow(path);
        } else {
            ChooseMenuItem(main, "mnuNewschema");
            w = Active();
        }
        ASSERT_TRUE(w);
        ClickTab(w, QStringLiteral("textview"));
        const QString text = w->rtxtXML->Text();
        const int end = int(text.lastIndexOf(QStringLiteral("</")));
        ASSERT_GT(end, 0);
        w->rtxtXML->SetFocus();
        RunPending();
        w->rtxtXML->SetSelStart(end);
        QTest::keyClicks(w->rtxtXML, QStringLiteral("<element name=\"b\"/>"));
        Responder().prompts.clear();
        c.answers();
        QPointer<QWidget> sub = w->SubWindow();
        ChooseMenuItem(main, c.command);
        QStringList asked;
        for (const Prompt& p : Responder().prompts)
            asked << (p.kind == Prompt::Kind::Message
                          ? QString(p.text).replace(QRegularExpression(QStringLiteral("new\\d+\\.xsd")),
                                                    QStringLiteral("newN.xsd"))
                          : QStringLiteral("dialog ") + p.title);
        EXPECT_EQ(S(asked.join(QStringLiteral(" | "))), S(c.asked.join(QStringLiteral(" | "))));
        EXPECT_EQ(!sub.isNull() && sub->isVisible(), c.open);
        EXPECT_EQ(ReadFile(path), saved) << "the file is as it was";
        if (c.open) {
            EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("name=\"b\""))) << "the edit is kept";
            Responder().Button(vbNo);
            EXPECT_TRUE(Closes(w));
        }
    }
}
