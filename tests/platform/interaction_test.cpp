/*
 * Plays through message boxes, input boxes, file and colour dialogs and a modal form with nobody
 * at the screen, and checks the twip conversions at the end. A test first queues answers on
 * Responder(), then makes the calls that use them up one by one, and then reads the prompts
 * recorded there. The order of the queue must therefore match the order of the calls.
 */
#include "platform/commondialog.h"
#include "platform/error.h"
#include "platform/interaction.h"
#include "platform/units.h"
#include "support/testsupport.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace {

TEST(Interaction, ResponderAnswersInOrderAndRecordsPrompts)
{
    // vbNo goes to the first message box, "typed" to the first input box and the cancel to the
    // second, which then returns an empty string.
    Responder().Button(vbNo).Text(QStringLiteral("typed")).Cancel();
    EXPECT_EQ(MsgBox(QStringLiteral("Save?"), vbYesNoCancel | vbQuestion, QStringLiteral("Title")), vbNo);
    EXPECT_EQ(InputBox(QStringLiteral("Name:"), QString(), QStringLiteral("def")), QStringLiteral("typed"));
    EXPECT_EQ(InputBox(QStringLiteral("Again:")), QString());
    EXPECT_EQ(MsgBox(QStringLiteral("Just so you know")), vbOK);  // OK-only boxes need no script
    Beep();

    const QList<Prompt>& p = Responder().prompts;
    // Three scripted answers but four prompts: the unscripted OK box is recorded too, while the
    // beep is only counted. The check is fatal because the lines below index up to p[3].
    ASSERT_EQ(p.size(), 4);
    EXPECT_EQ(p[0].text, QStringLiteral("Save?"));
    EXPECT_EQ(p[0].title, QStringLiteral("Title"));
    EXPECT_EQ(p[0].style, vbYesNoCancel | vbQuestion);
    EXPECT_EQ(p[1].defaultText, QStringLiteral("def"));
    EXPECT_EQ(p[1].title, QStringLiteral("Quillnode"));  // the application's title by default
    EXPECT_EQ(p[3].kind, Prompt::Kind::Message);
    EXPECT_EQ(Responder().beeps, 1);
}

TEST(Interaction, CommonDialogKeepsItsPropertiesAndRaisesCancel)
{
    CommonDialog dlg;
    dlg.DialogTitle = QStringLiteral("Save file as");
    dlg.Filter = QStringLiteral("XML Files (*.xml)|*.xml|All Files|*.*");
    dlg.FileName = QStringLiteral("new1.xml");
    dlg.CancelError = true;
    Responder().File(QStringLiteral("/tmp/out/a.xml"), 2).Cancel();

    dlg.ShowSave();
    EXPECT_EQ(dlg.FileName, QStringLiteral("/tmp/out/a.xml"));
    EXPECT_EQ(dlg.FileTitle, QStringLiteral("a.xml"));
    EXPECT_EQ(dlg.FilterIndex, 2);
    // The prompt holds the name offered when the dialog opened; FileName itself has been
    // overwritten by the answer by now.
    EXPECT_EQ(Responder().prompts[0].defaultText, QStringLiteral("new1.xml"));
    EXPECT_EQ(Responder().prompts[0].kind, Prompt::Kind::SaveFile);

    try {
        dlg.ShowOpen();
        ADD_FAILURE() << "cancel raised nothing";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), ErrNo::Cancel);
    }
    // What the last user left stays for the next.
    EXPECT_EQ(dlg.DialogTitle, QStringLiteral("Save file as"));
    EXPECT_EQ(dlg.FileName, QStringLiteral("/tmp/out/a.xml"));
    EXPECT_EQ(Responder().prompts[1].title, QStringLiteral("Save file as"));

    dlg.CancelError = false;
    Responder().Cancel();
    EXPECT_NO_THROW(dlg.ShowColor());
}

TEST(Interaction, FiltersTranslateToQtNameFilters)
{
    // Descriptions and patterns alternate between the bars. "Text" has no brackets, so its
    // "*.txt;*.csv" is appended as "(*.txt *.csv)"; "*.*" becomes "*".
    EXPECT_EQ(CommonDialog::QtNameFilters(QStringLiteral("XML Files (*.xml)|*.xml|Text|*.txt;*.csv|All Files (*.*)|*.*")),
              QStringList({QStringLiteral("XML Files (*.xml)"), QStringLiteral("Text (*.txt *.csv)"),
                           QStringLiteral("All Files (*)")}));
    // Patterns in the description's brackets are separated the way Qt reads them.
    EXPECT_EQ(CommonDialog::QtNameFilters(QStringLiteral("XML;Schema; etc.(*.xml;*.xsd)|*.xml;*.xsd")),
              QStringList{QStringLiteral("XML;Schema; etc.(*.xml *.xsd)")});
    EXPECT_TRUE(CommonDialog::QtNameFilters(QString()).isEmpty());
}

TEST(Interaction, ModalFormsRunTheScriptedAction)
{
    QDialog form;
    form.setObjectName(QStringLiteral("frmOptions"));
    form.setWindowTitle(QStringLiteral("Options"));
    Responder().Form([](QDialog& d) {
        d.setProperty("touched", true);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(ShowModalForm(form), QDialog::Accepted);
    EXPECT_TRUE(form.property("touched").toBool());
    // A form is recorded under its object name, not its window title "Options".
    EXPECT_EQ(Responder().prompts[0].text, QStringLiteral("frmOptions"));
}

TEST(Units, TwipsAndPixels)
{
    // The offscreen screen has 96 logical DPI: 15 twips to the pixel.
    EXPECT_DOUBLE_EQ(TwipsPerPixelX(), 15.0);
    EXPECT_EQ(TwipsToPixelsX(3000), 200);
    EXPECT_EQ(TwipsToPixelsY(60), 4);
    EXPECT_DOUBLE_EQ(PixelsToTwipsX(200), 3000.0);
    // 123 pixels are 1845 twips and come back as 123: whole pixels survive the round trip.
    EXPECT_EQ(TwipsToPixelsX(PixelsToTwipsX(123)), 123);
}

}  // namespace
