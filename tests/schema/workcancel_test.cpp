// Generate Schema and Generate XML by Schema are long work on large inputs:
// cancelled halfway they make no window, ask nothing and leave the source
// document as it was; finished under the progress dialog they give what they
// gave without it.

#include "schemahelper.h"

#include "support/progressdriver.h"
#include "support/testsupport.h"

#include "core/globals.h"
#include "docwindow/openfile.h"
#include "mainwindow/frmmdimain.h"
#include "mainwindow/startup.h"
#include "platform/textpane.h"
#include "textview/textview.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

int WindowCount(frmMDIMain& main) { return int(main.MdiArea()->subWindowList().size()); }

// A source window as the user left it: its name, text, tree and undo stack,
// and whether it counts as loaded.
QString State(DocWindow& w)
{
    return w.Tag + QLatin1Char('|') + w.Caption() + QLatin1Char('|') + w.rtxtXML->Text() + QLatin1Char('|') +
           DumpTree(w.tvXML) + QStringLiteral("|%1/%2/%3").arg(w.iUndoPointer).arg(w.textView->UndoStack().size()).arg(w.bLoaded);
}

}  // namespace

TEST(GenerateSchemaCancelled, InTheInferenceOrTheNewWindowNothingIsMadeOrAsked)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    // Many names of their own: the inference walks every element.
    QString xml = QStringLiteral("<r>");
    for (int i = 0; i < 400; ++i)
        xml += QStringLiteral("<e%1 a=\"1\"/>").arg(i);
    xml += QStringLiteral("</r>");
    DocWindow* w = OpenTestWindow(false, TestDir() + QStringLiteral("/doc.xml"), xml);
    RunPending();
    const QString before = State(*w);

    for (const char* part : {"Inferring the schema", "Loading the document"}) {
        SCOPED_TRACE(part);
        ProgressDriver driver;
        driver.CancelAt(QString::fromLatin1(part), 500);
        w->XmlWindow()->GenerateSchema();
        RunPending();
        EXPECT_TRUE(driver.Pressed());
        EXPECT_EQ(WindowCount(main), 1);
        EXPECT_EQ(ActiveForm(), w);
        EXPECT_EQ(State(*w), before);
        EXPECT_TRUE(Responder().prompts.isEmpty());
    }

    // Whole: the first unnamed schema, as without the dialog.
    ProgressDriver driver;
    Responder().Cancel().Button(vbOK).Button(vbNo);
    w->XmlWindow()->GenerateSchema();
    RunPending();
    EXPECT_GE(driver.Shown(), 1);
    EXPECT_EQ(WindowCount(main), 2);
    DocWindow* schema = dynamic_cast<DocWindow*>(ActiveForm());
    ASSERT_TRUE(schema && schema != w);
    EXPECT_EQ(schema->Tag, QStringLiteral("new1.xsd"));
    EXPECT_TRUE(Decl(*schema, QStringLiteral("element"), QStringLiteral("e399")));
    EXPECT_EQ(State(*w), before);
}

TEST(GenerateXmlCancelled, WhileTheEditedSchemaIsReadAgainTheSchemaWindowStaysAsItWas)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    QString body = QStringLiteral("<xs:element name=\"r\"><xs:complexType><xs:sequence>\n");
    for (int i = 0; i < 300; ++i)
        body += QStringLiteral("<xs:element name=\"e%1\" type=\"xs:int\"/>\n").arg(i);
    body += QStringLiteral("</xs:sequence></xs:complexType></xs:element>\n");
    const QString path = TestDir() + QStringLiteral("/large.xsd");
    WriteFile(path, Xsd(body).toUtf8());
    DocWindow* w = nullptr;
    OpenFile(path, w);
    RunPending();
    ASSERT_TRUE(w);
    // An edit not saved yet: the command saves the schema and reads it again.
    TreeNode e0 = Decl(*w, QStringLiteral("element"), QStringLiteral("e0"));
    ASSERT_TRUE(e0);
    e0.SetTag(QStringLiteral("name=\"f0\" type=\"xs:int\""));
    w->mbTreeChanged = true;
    w->DoTree();
    RunPending();
    const QString before = State(*w);
    const qsizetype prompts = Responder().prompts.size();

    {
        ProgressDriver driver;
        driver.CancelAt(QStringLiteral("Loading the document"), 500);
        main.mnuSGenXML_Click();
        RunPending();
        EXPECT_TRUE(driver.Pressed());
    }
    EXPECT_TRUE(ReadFile(path).contains("name=\"f0\""));
    EXPECT_EQ(WindowCount(main), 1);
    EXPECT_EQ(ActiveForm(), w);
    EXPECT_EQ(State(*w), before);
    EXPECT_EQ(Responder().prompts.size(), prompts);

    ProgressDriver driver;
    main.mnuSGenXML_Click();
    RunPending();
    EXPECT_GE(driver.Shown(), 1);
    EXPECT_EQ(WindowCount(main), 2);
    auto* sample = dynamic_cast<DocWindow*>(ActiveForm());
    ASSERT_TRUE(sample && sample != w);
    EXPECT_EQ(sample->Tag, QStringLiteral("new1.xml"));
    EXPECT_TRUE(sample->rtxtXML->Text().contains(QStringLiteral("<f0>")));
    EXPECT_TRUE(sample->rtxtXML->Text().contains(QStringLiteral("<e299>")));
    EXPECT_EQ(State(*w), before);
}
