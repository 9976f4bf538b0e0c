// The options dialog: what it shows, what Apply and OK store, and the font
// and colours given to the active document window.

#include "support/testsupport.h"

#include "core/docform.h"
#include "core/globals.h"
#include "core/settings.h"
#include "docwindow/docwindow.h"
#include "mainwindow/frmmdimain.h"
#include "mainwindow/frmoptions.h"
#include "platform/commondialog.h"
#include "platform/settingsstore.h"
#include "platform/textpane.h"
#include "platform/units.h"
#include "textview/rtfcolor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <gtest/gtest.h>

namespace {

const QString kApp = QStringLiteral("Quillnode");

QString Stored(const char* key) { return GetSetting(kApp, kAppInternal, QString::fromLatin1(key), QStringLiteral("<none>")); }
void Store(const char* key, const QString& value) { SaveSetting(kApp, kAppInternal, QString::fromLatin1(key), value); }

QStringList StoredKeys()
{
    QStringList keys;
    for (const SettingPair& p : GetAllSettings(kApp, kAppInternal))
        keys << p.first;
    return keys;
}

class Options : public ::testing::Test {
protected:
    void SetUp() override { gsAppName = kApp; }

    // A dialog loaded as the Tool menu opens it; `editorFormat` shows the
    // page of the colours and the font.
    std::unique_ptr<frmOptions> Open(bool editorFormat = false)
    {
        auto f = std::make_unique<frmOptions>(dialog);
        f->Form_Load();
        if (editorFormat)
            f->tbsOptions->setCurrentIndex(1);
        return f;
    }

    CommonDialog dialog;
};

}  // namespace

TEST_F(Options, OpeningShowsTheValuesInForce)
{
    Store("Encoding", QStringLiteral("UTF-16"));
    Store("TreeToolTipShowLength", QStringLiteral("12"));
    Store("TreeNodeTextShowLength", QStringLiteral("-3"));
    Store("TextSize", QStringLiteral("14"));
    Store("TextName", QStringLiteral("DejaVu Sans Mono"));
    Store("CommentColor", QStringLiteral(" 255"));
    auto f = Open();

    EXPECT_EQ(f->windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(f->cmbEnc->currentText(), QStringLiteral("UTF-16"));
    EXPECT_EQ(f->cmbEnc->count(), 14);
    EXPECT_EQ(f->txtTTLen->text(), QStringLiteral("12"));
    EXPECT_EQ(f->txtTNTLen->text(), QStringLiteral("-3"));
    EXPECT_EQ(f->txtUndoSteps->text(), QStringLiteral("16"));
    EXPECT_TRUE(f->txtUndoSteps->isHidden());
    EXPECT_EQ(f->cmbSize->currentText(), QStringLiteral("14"));
    EXPECT_EQ(f->cmbSize->count(), 9);
    EXPECT_EQ(f->txtFontName->text(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(f->SampleColor(0), 255);
    EXPECT_EQ(f->SampleColor(1), 50 + 256 * 200 + 65536 * 50);
    EXPECT_EQ(f->SampleColor(2), 65536 * 255);
    EXPECT_EQ(f->SampleColor(3), 255 + 256 * 50 + 65536 * 50);
    EXPECT_EQ(f->txtComment->text(), QStringLiteral("<!-- xyz -->"));

    // The General page is shown; the other is out of sight and disabled.
    EXPECT_EQ(f->tbsOptions->currentIndex(), 0);
    EXPECT_EQ(f->picOptions[0]->x(), TwipsToPixelsX(210));
    EXPECT_TRUE(f->picOptions[0]->isEnabled());
    EXPECT_LT(f->picOptions[1]->x(), 0);
    EXPECT_FALSE(f->picOptions[1]->isEnabled());
    f->tbsOptions->setCurrentIndex(1);
    EXPECT_EQ(f->picOptions[1]->x(), TwipsToPixelsX(210));
    EXPECT_FALSE(f->picOptions[0]->isEnabled());
}

TEST_F(Options, ValuesOutsideTheListsAreShownAndKept)
{
    Store("Encoding", QStringLiteral("utf-8"));
    Store("TextSize", QStringLiteral("9.5"));
    auto f = Open();
    EXPECT_EQ(f->cmbEnc->currentText(), QStringLiteral("utf-8"));
    EXPECT_EQ(f->cmbSize->currentText(), QStringLiteral("9.5"));
    EXPECT_EQ(f->cmbSize->itemText(f->cmbSize->currentIndex() + 1), QStringLiteral("10"));
    ASSERT_TRUE(f->cmdApply_Click());
    EXPECT_EQ(Stored("Encoding"), QStringLiteral("utf-8"));
    EXPECT_EQ(Stored("TextSize"), QStringLiteral("9.5"));
    EXPECT_EQ(gdTextSize, 9.5);
}

TEST_F(Options, ApplyWithNothingChangedRewritesOnlyTheFourAlwaysWritten)
{
    auto f = Open();
    ASSERT_TRUE(f->cmdApply_Click());
    EXPECT_EQ(StoredKeys(), (QStringList{QStringLiteral("Encoding"), QStringLiteral("TreeNodeTextShowLength"),
                                         QStringLiteral("TreeToolTipShowLength"), QStringLiteral("Steps")}));
    EXPECT_EQ(Stored("Encoding"), QStringLiteral("UTF-8"));
    EXPECT_EQ(Stored("TreeNodeTextShowLength"), QStringLiteral("16"));
    EXPECT_EQ(Stored("TreeToolTipShowLength"), QStringLiteral("64"));
    EXPECT_EQ(Stored("Steps"), QStringLiteral("16"));
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST_F(Options, NumbersAreReadLeniently)
{
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"12abc", "12"}, {"abc", "0"}, {"2.5", "2"}, {"3.5", "4"}, {"  -7 ", "-7"},
                 {"1 2", "12"},   {"0", "0"},   {"32767", "32767"}, {"-32768", "-32768"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto f = Open();
        f->txtTTLen->setText(QString::fromLatin1(c.typed));
        ASSERT_TRUE(f->cmdApply_Click());
        EXPECT_EQ(Stored("TreeToolTipShowLength"), QString::fromLatin1(c.stored));
        EXPECT_EQ(giTreeToolTipShowLength, QString::fromLatin1(c.stored).toInt());
    }
}

TEST_F(Options, ANumberOutOfRangeStoresNothingAndKeepsTheDialogOpen)
{
    const struct {
        QLineEdit* frmOptions::*box;
        const char* typed;
        const char* message;
    } cases[] = {
        {&frmOptions::txtTTLen, "40000", "Tree Tool Tip Length must be a whole number from -32768 to 32767."},
        {&frmOptions::txtTTLen, "32767.5", "Tree Tool Tip Length must be a whole number from -32768 to 32767."},
        {&frmOptions::txtTNTLen, "-32769", "Tree Node Text Length must be a whole number from -32768 to 32767."},
        {&frmOptions::txtTNTLen, "1e9", "Tree Node Text Length must be a whole number from -32768 to 32767."},
        // Too large even for the number reading itself.
        {&frmOptions::txtTTLen, "1e999", "Tree Tool Tip Length must be a whole number from -32768 to 32767."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Responder().prompts.clear();
        auto f = Open();
        int finished = 0;
        QObject::connect(f.get(), &QDialog::finished, [&finished] { ++finished; });
        // Values before the bad one, and after it, changed too.
        f->cmbEnc->setCurrentText(QStringLiteral("UTF-16"));
        f->SetSampleColor(0, 255);
        f->txtFontName->setText(QStringLiteral("DejaVu Serif"));
        f->cmbSize->setCurrentText(QStringLiteral("12"));
        (f.get()->*c.box)->setText(QString::fromLatin1(c.typed));

        f->cmdOK_Click();
        EXPECT_EQ(finished, 0);
        EXPECT_TRUE(StoredKeys().isEmpty());
        EXPECT_EQ(gsEncoding, QStringLiteral("UTF-8"));
        EXPECT_EQ(glCommentColor, 180 + 256 * 180 + 65536 * 180);
        EXPECT_EQ(gsTextName, QStringLiteral("Courier New"));
        EXPECT_EQ(gdTextSize, 10);
        EXPECT_EQ(Responder().MessageTexts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(Responder().Messages().front().style & 0x70, int(vbExclamation));

        // Put right, OK stores everything and closes.
        (f.get()->*c.box)->setText(QStringLiteral("20"));
        f->cmdOK_Click();
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(Stored("Encoding"), QStringLiteral("UTF-16"));
        EXPECT_EQ(Stored("CommentColor"), QStringLiteral(" 255"));
        EXPECT_EQ(Stored("TextName"), QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(Stored("TextSize"), QStringLiteral("12"));
        for (const SettingPair& p : GetAllSettings(kApp, kAppInternal))
            DeleteSetting(kApp, kAppInternal, p.first);
        LoadSettings();
    }
}

TEST_F(Options, ColoursAreStoredWithASignPositionOnlyWhenChanged)
{
    const struct {
        int sample;
        int colour;
        const char* key;
        const char* stored;
    } cases[] = {{0, 255, "CommentColor", " 255"},
                 {1, 65536 * 255, "SlashColor", " 16711680"},
                 {2, 0, "GLColor", " 0"},
                 {3, 255 + 256 * 50 + 65536 * 50, "EqualColor", "<none>"}};  // the colour in force
    auto f = Open(true);
    for (const auto& c : cases) {
        Responder().Colour(c.colour);
        f->cmdColor[c.sample]->click();
        EXPECT_EQ(f->SampleColor(c.sample), c.colour);
    }
    // Nothing is stored before Apply.
    EXPECT_TRUE(StoredKeys().isEmpty());
    ASSERT_TRUE(f->cmdApply_Click());
    for (const auto& c : cases)
        EXPECT_EQ(Stored(c.key), QString::fromLatin1(c.stored)) << c.key;
    EXPECT_EQ(glCommentColor, 255);
    EXPECT_EQ(glGLColor, 0);
    EXPECT_EQ(gsCommentColorRTF, QStringLiteral("\\red255\\green0\\blue0"));
    EXPECT_EQ(gsSlashColorRTF, QStringLiteral("\\red0\\green0\\blue255"));
}

TEST_F(Options, ColourDialogStartsFromTheColourInForceAndCancelKeepsTheSample)
{
    dialog.CancelError = false;
    auto f = Open(true);
    Responder().Colour(255).Colour(256).Cancel();
    f->cmdColor[0]->click();
    f->cmdColor[0]->click();
    f->cmdColor[0]->click();
    EXPECT_EQ(f->SampleColor(0), 256);
    EXPECT_FALSE(dialog.CancelError);
    const QString inForce = QString::number(180 + 256 * 180 + 65536 * 180);
    ASSERT_EQ(Responder().prompts.size(), 3);
    for (const Prompt& p : Responder().prompts) {
        EXPECT_EQ(p.kind, Prompt::Kind::Color);
        EXPECT_EQ(p.defaultText, inForce);
        EXPECT_EQ(p.flags, 3);
    }

    // Cancel on the dialog stores nothing; the next opening shows the colour in force.
    f->cmdCancel->click();
    EXPECT_TRUE(StoredKeys().isEmpty());
    EXPECT_EQ(Open()->SampleColor(0), 180 + 256 * 180 + 65536 * 180);
}

TEST_F(Options, FontDialogGivesTheNameAndCancelPutsTheNameInForceBack)
{
    auto f = Open(true);
    f->txtFontName->setText(QStringLiteral("Typed By Hand"));
    Responder().Cancel();
    f->cmdFont->click();
    EXPECT_EQ(f->txtFontName->text(), QStringLiteral("Courier New"));
    EXPECT_EQ(Responder().prompts.back().defaultText, QStringLiteral("Courier New"));

    Responder().Text(QStringLiteral("DejaVu Serif"));
    f->cmdFont->click();
    EXPECT_EQ(f->txtFontName->text(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(dialog.Flags, 3);

    // Cancel even where the shared dialog raises an error for it.
    dialog.CancelError = true;
    Responder().Cancel();
    f->cmdFont->click();
    EXPECT_EQ(f->txtFontName->text(), QStringLiteral("Courier New"));
}

TEST_F(Options, ApplyGivesTheActiveWindowsPanesTheFont)
{
    frmMDIMain main;
    main.MDIForm_Load();
    main.show();
    DocWindow* w = CreateDocWindow(false);
    w->SetRichText(QStringLiteral("<a x=\"1\"/>"));
    w->msOpenText = w->rtxtXML->Text();
    QApplication::processEvents();
    ASSERT_EQ(ActiveForm(), static_cast<DocForm*>(w));

    // The Tool menu opens a fresh dialog, shown modally.
    Responder().Form([](QDialog& d) {
        auto& f = static_cast<frmOptions&>(d);
        f.txtFontName->setText(QStringLiteral("DejaVu Serif"));
        f.cmbSize->setCurrentText(QStringLiteral("18"));
        f.cmdOK->click();
        return f.result();
    });
    main.MenuItem(QStringLiteral("mnuToolOptions"))->trigger();
    ASSERT_EQ(Responder().prompts.size(), 1);
    EXPECT_EQ(Responder().prompts.front().text, QStringLiteral("frmOptions"));

    for (TextPane* pane : {w->rtxtXML, w->rtxtXML2}) {
        EXPECT_EQ(pane->FontName(), QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(pane->FontSize(), 18);
    }
    EXPECT_EQ(w->rtxtXML->Text(), QStringLiteral("<a x=\"1\"/>"));
    EXPECT_FALSE(w->bControlChange);
    EXPECT_EQ(Stored("TextSize"), QStringLiteral("18"));
}
