// "Import Text": the dialog as the Tool menu opens it, the preview and its
// reloads, the field names, what OK writes and opens, refused files, and a
// round trip of random records through the new window's tree.

#include "support/testsupport.h"
#include "support/windowhelper.h"

#include "core/docform.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/xmlparse.h"
#include "exchange/frmimporttxt.h"
#include "platform/settingsstore.h"
#include "platform/textpane.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <random>

namespace {

const QString kFilter = QStringLiteral(
    "Text Files (*.txt;*.csv;*.tab;*.asc)|*.txt;*.csv;*.tab;*.asc|All Files (*.*)|*.*");

class ImportText : public ::testing::Test {
protected:
    MainWindowHolder holder;
    frmImportTxt form{&holder.main()};

    void SetUp() override { form.Form_Load(); }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = TestDir() + QLatin1Char('/') + name;
        WriteFile(path, bytes);
        return path;
    }
    void Choose(const QString& path)
    {
        Responder().File(path);
        form.cmdOpenFile->click();
    }
    void Delimiter(int index) { form.optChoose[index]->click(); }

    // The preview as it shows: the header (when shown), then each row's cells
    // joined by "|".
    QStringList Preview() const
    {
        const QAbstractItemModel* m = form.grdSample->model();
        QStringList lines;
        if (!form.grdSample->horizontalHeader()->isHidden()) {
            QStringList names;
            for (int c = 0; c < m->columnCount(); ++c)
                names.append(m->headerData(c, Qt::Horizontal).toString());
            lines.append(QLatin1Char('[') + names.join(QLatin1Char('|')) + QLatin1Char(']'));
        }
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells.append(m->index(r, c).data().toString());
            lines.append(cells.join(QLatin1Char('|')));
        }
        return lines;
    }
};

// Picks an item of a drop-down list as the user does: the list opened, the
// item clicked.
void PickFromList(QComboBox* combo, const QString& text)
{
    const int row = combo->findText(text);
    ASSERT_GE(row, 0) << text.toStdString();
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    const QModelIndex item = combo->model()->index(row, 0);
    view->scrollTo(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
    EXPECT_FALSE(view->isVisible());
}

// A text as a parser reads it: line breaks as LF, then references to
// characters and the predefined entities replaced. (The tree holds a text
// node's line breaks as the document's CR LF, a carriage return of the value
// as a reference.)
QString Unescape(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    static const QRegularExpression reference(QStringLiteral("&(#x?[0-9A-Fa-f]+|amp|lt|gt|quot|apos);"));
    QString out;
    qsizetype from = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        const QString r = m.captured(1);
        if (r.startsWith(QLatin1String("#x")))
            out += QChar(char16_t(r.mid(2).toUInt(nullptr, 16)));
        else if (r.startsWith(QLatin1Char('#')))
            out += QChar(char16_t(r.mid(1).toUInt()));
        else
            out += r == QLatin1String("amp") ? QStringLiteral("&") : r == QLatin1String("lt") ? QStringLiteral("<")
                   : r == QLatin1String("gt") ? QStringLiteral(">") : r == QLatin1String("quot") ? QStringLiteral("\"")
                                                                                            : QStringLiteral("'");
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

// The records of a data-row document as the window's tree holds them: per
// row, its fields' names and values.
QList<QList<std::pair<QString, QString>>> TreeRecords(DocForm& w, bool attributes)
{
    QList<QList<std::pair<QString, QString>>> records;
    const TreeNode data = w.tvXML.Root().Child();
    for (TreeNode row = data.Child(); row; row = row.Next()) {
        QList<std::pair<QString, QString>> fields;
        if (attributes) {
            QStringList names, values;
            GetAllAttributesNameAndValue(row.Tag(), names, values);
            for (int i = 0; i < names.size(); ++i)
                fields.append({names[i], Unescape(values[i])});
        } else {
            for (TreeNode field = row.Child(); field; field = field.Next())
                fields.append({field.Text(), field.Child() ? Unescape(field.Child().Tag()) : QString()});
        }
        records.append(fields);
    }
    return records;
}

}  // namespace

TEST_F(ImportText, TheToolMenuOpensTheDialogAsLoaded)
{
    bool looked = false;
    Responder().Form([&looked](QDialog& d) {
        auto* f = dynamic_cast<frmImportTxt*>(&d);
        if (!f)
            return int(QDialog::Rejected);
        looked = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Import Text"));
        EXPECT_EQ(f->cmdOpenFile->text(), QStringLiteral("Choose File"));
        QStringList options;
        for (QRadioButton* o : f->optChoose)
            options.append(o->text() + (o->isChecked() ? QStringLiteral("*") : QString()));
        EXPECT_EQ(options, QStringList({"Tab*", "Semicolon", "Comma", "Space", "Other:"}));
        EXPECT_EQ(f->txtOther->maxLength(), 1);
        EXPECT_EQ(f->Label1->text(), QStringLiteral("Text Qualifier:"));
        QStringList qualifiers;
        for (int i = 0; i < f->cmbQualifier->count(); ++i)
            qualifiers.append(f->cmbQualifier->itemText(i));
        EXPECT_EQ(qualifiers, QStringList({"\"", "'", " "}));
        EXPECT_EQ(f->cmbQualifier->currentText(), QStringLiteral("\""));
        EXPECT_EQ(f->chkFirst->text(), QStringLiteral("First &Row As Field Names"));
        EXPECT_FALSE(f->chkFirst->isChecked());
        EXPECT_EQ(f->chkUseAttr->text(), QStringLiteral("Fill Data As Attribute Value"));
        EXPECT_FALSE(f->chkUseAttr->isChecked());
        EXPECT_EQ(f->grdSample->model()->rowCount(), 0);
        EXPECT_EQ(f->grdSample->model()->columnCount(), 1);
        f->CancelButton->click();
        return f->result();
    });
    holder.main().MenuItem(QStringLiteral("mnuTImpText"))->trigger();
    EXPECT_TRUE(looked);
    EXPECT_EQ(ActiveForm(), nullptr);
}

TEST_F(ImportText, ThePreviewReloadsOnEachTrigger)
{
    const QString path = Write(QStringLiteral("people.csv"), "name,town;n\r\n\"Ann, B\",'Oslo;x',3\r\n");
    Responder().Cancel();
    form.cmdOpenFile->click();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Import Text"));
    Choose(path);
    const Prompt& open = Responder().prompts.last();
    EXPECT_EQ(open.title, QStringLiteral("Open file"));
    EXPECT_EQ(open.filter, kFilter);
    EXPECT_EQ(form.windowTitle(), path);
    // Tab: each line is one field.
    EXPECT_EQ(Preview(), QStringList({"name,town;n", "Ann, B,&apos;Oslo;x&apos;,3"}));
    Delimiter(2);
    EXPECT_EQ(Preview(), QStringList({"name|town;n|", "Ann, B|&apos;Oslo;x&apos;|3"}));
    Delimiter(1);
    EXPECT_EQ(Preview(), QStringList({"name,town|n", "Ann, B,&apos;Oslo|x&apos;,3"}));
    Delimiter(2);
    // The qualifier counts from the next reload on.
    form.cmbQualifier->setCurrentText(QStringLiteral("'"));
    EXPECT_EQ(Preview(), QStringList({"name|town;n|", "Ann, B|&apos;Oslo;x&apos;|3"}));
    form.chkFirst->click();
    EXPECT_EQ(Preview(), QStringList({"[name|town;n|field1|field2]", "&quot;Ann| B&quot;|Oslo;x|3"}));
    form.chkFirst->click();
    EXPECT_EQ(Preview().size(), 2);
    // "Other:" with an empty box: one field a line; then the typed delimiter.
    form.cmbQualifier->setCurrentText(QStringLiteral("\""));
    Delimiter(4);
    EXPECT_EQ(Preview(), QStringList({"name,town;n", "Ann, B,&apos;Oslo;x&apos;,3"}));
    form.txtOther->setText(QStringLiteral(","));
    EXPECT_EQ(Preview(), QStringList({"name|town;n|", "Ann, B|&apos;Oslo;x&apos;|3"}));
    // The blank entry quotes nothing.
    form.cmbQualifier->setCurrentIndex(2);
    form.txtOther->setText(QStringLiteral(";"));
    EXPECT_EQ(Preview(), QStringList({"name,town|n", "&quot;Ann, B&quot;,&apos;Oslo|x&apos;,3"}));
}

TEST_F(ImportText, FieldNamesFromTheHeaderRow)
{
    const struct {
        const char* text;
        QStringList names;
    } cases[] = {
        // Generated names keep clear of the file's first line.
        {"a,,field1\r\n1,2,3", {"a", "field2", "field1"}},
        {"first name,,\r\n1,2,3,4", {"first_name", "field1", "field2", "field3"}},
        {"\r\nfield1,,x&y\r\n1", {"field1", "field1", "x&amp;y"}},
    };
    int i = 0;
    for (const auto& c : cases) {
        Choose(Write(QStringLiteral("names%1.csv").arg(++i), c.text));
        Delimiter(2);
        if (!form.chkFirst->isChecked())
            form.chkFirst->click();
        EXPECT_EQ(form.GetFieldName(), c.names) << c.text;
        EXPECT_EQ(Preview().first(), QLatin1Char('[') + c.names.join(QLatin1Char('|')) + QLatin1Char(']'));
    }
    form.chkFirst->click();
    EXPECT_EQ(form.GetFieldName(), QStringList({"field1", "field2", "field3"}));
}

TEST_F(ImportText, OkWritesThePreviewAndOpensItAsANewDocument)
{
    // Before any file is read: a document with no records.
    EXPECT_EQ(form.GetResXML(QStringLiteral("\t")), QStringLiteral("<data>\r\n</data>"));

    Choose(Write(QStringLiteral("t.csv"), "id,note\r\n1,\"a & b\"\r\n\r\n2\r\n"));
    Delimiter(2);
    form.chkFirst->click();
    // A short record's missing field is written empty.
    const QString elements = QStringLiteral(
        "<data>\r\n\t<row>\r\n\t\t<id>1</id>\r\n\t\t<note>a &amp; b</note>\r\n\t</row>\r\n"
        "\t<row>\r\n\t\t<id>2</id>\r\n\t\t<note></note>\r\n\t</row>\r\n</data>");
    EXPECT_EQ(form.GetResXML(QStringLiteral("\t")), elements);
    form.chkUseAttr->click();
    EXPECT_EQ(form.GetResXML(QStringLiteral("\t")),
              QStringLiteral("<data>\r\n\t<row id=\"1\" note=\"a &amp; b\" />\r\n\t<row id=\"2\" note=\"\" />\r\n</data>"));
    form.chkUseAttr->click();

    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    auto* w = dynamic_cast<DocWindow*>(ActiveForm());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Tag, QStringLiteral("new1.xml"));
    EXPECT_EQ(w->rtxtXML->Text(), elements);
    EXPECT_EQ(TreeRecords(*w, false).size(), 2);

    // Only the header row: no records.
    frmImportTxt again(&holder.main());
    again.Form_Load();
    Responder().File(Write(QStringLiteral("h.csv"), "a,b\r\n"));
    again.cmdOpenFile->click();
    again.chkFirst->click();
    EXPECT_EQ(again.GetResXML(QStringLiteral("\t")), QStringLiteral("<data>\r\n</data>"));
}

TEST_F(ImportText, ANameThatIsNoXmlNameIsReportedByTheNewWindow)
{
    Choose(Write(QStringLiteral("bad.csv"), "a&b,c d\r\n1,2\r\n"));
    Delimiter(2);
    form.chkFirst->click();
    form.OKButton->click();
    const QString written = QStringLiteral(
        "<data>\r\n\t<row>\r\n\t\t<a&amp;b>1</a&amp;b>\r\n\t\t<c_d>2</c_d>\r\n\t</row>\r\n</data>");
    auto* w = dynamic_cast<DocWindow*>(ActiveForm());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->rtxtXML->Text(), written);
    EXPECT_TRUE(goParseError);
    ASSERT_FALSE(Responder().Messages().isEmpty());
    EXPECT_EQ(Responder().Messages().last().title, QStringLiteral("This is not valid XML"));
}

TEST_F(ImportText, RefusedAndUnreadableFilesReadNothing)
{
    Choose(Write(QStringLiteral("good.csv"), "a\r\nb\r\n"));
    const QStringList shown = Preview();
    ASSERT_EQ(shown, QStringList({"a", "b"}));

    // 0x81 is no character of windows-1252, the encoding in use before the
    // user chose one.
    const QString ansi = Write(QStringLiteral("ansi.csv"), "name\r\nCaf\x81\r\n");
    Choose(ansi);
    EXPECT_EQ(form.windowTitle(), ansi);
    ASSERT_FALSE(Responder().MessageTexts().isEmpty());
    EXPECT_EQ(Responder().MessageTexts().last(),
              QStringLiteral("The file is not 1252 text: the byte at line 2, column 4 cannot be read as 1252. Nothing "
                             "was imported; choose the encoding the file is written in."));
    EXPECT_TRUE(form.msFileText.isEmpty());
    // The preview of the file before goes with it: OK cannot write that
    // file's records under the refused file's name.
    EXPECT_TRUE(Preview().isEmpty());
    Delimiter(2);
    EXPECT_TRUE(Preview().isEmpty());

    Choose(Write(QStringLiteral("ctl.csv"), "a,b\r\nc,d\x02\r\n"));
    EXPECT_EQ(Responder().MessageTexts().last(),
              QStringLiteral("Line 2, column 4 of the file holds the character U+0002, which an XML document cannot "
                             "hold. Nothing was imported."));
    EXPECT_TRUE(Preview().isEmpty());

    const QString missing = TestDir() + QStringLiteral("/missing.csv");
    Choose(missing);
    EXPECT_EQ(Responder().MessageTexts().last(), QStringLiteral("Can not find ") + missing);

    const int messages = int(Responder().MessageTexts().size());
    Choose(Write(QStringLiteral("empty.csv"), ""));
    Choose(Write(QStringLiteral("blank.csv"), "  \r\n   \r\n"));
    EXPECT_EQ(Responder().MessageTexts().size(), messages);
    EXPECT_TRUE(Preview().isEmpty());
}

// A spreadsheet's export in windows-1252 is read in the encoding the user
// chose, 1252 before any choice; the preview follows a new choice; a file
// whose bytes are UTF-8 is read as UTF-8 whatever was chosen, without
// changing the choice; OK writes what was read.
TEST_F(ImportText, FilesInOtherEncodingsAreReadInTheEncodingChosen)
{
    const QString countries = Write(QStringLiteral("countries.csv"),
                                    "name,code\r\n\"\xC5land Islands\",AX\r\n\"C\xF4te d'Ivoire\",CI\r\n\"\x80uro, \"\"zone\"\"\",EU\r\n");
    const QStringList in1252 = {"name|code", "Åland Islands|AX", "Côte d&apos;Ivoire|CI", "€uro, &quot;zone&quot;|EU"};
    const QStringList in8859_2 = {"name|code", "Ĺland Islands|AX", "Côte d&apos;Ivoire|CI",
                                  QStringLiteral("\u0080uro, &quot;zone&quot;|EU")};
    Delimiter(2);
    EXPECT_EQ(form.lblEncoding->text(), QStringLiteral("&Encoding:"));
    EXPECT_EQ(form.cmbEncoding->count(), 14);
    Choose(countries);
    EXPECT_EQ(form.cmbEncoding->currentText(), QStringLiteral("1252"));
    EXPECT_EQ(Preview(), in1252);

    // UTF-8 refuses the file where it cannot read it.
    PickFromList(form.cmbEncoding, QStringLiteral("UTF-8"));
    EXPECT_EQ(form.cmbEncoding->currentText(), QStringLiteral("UTF-8"));
    EXPECT_EQ(Responder().MessageTexts().last(),
              QStringLiteral("The file is not UTF-8 text: the byte at line 2, column 2 cannot be read as UTF-8. "
                             "Nothing was imported; choose the encoding the file is written in."));
    EXPECT_TRUE(Preview().isEmpty());
    PickFromList(form.cmbEncoding, QStringLiteral("8859-2"));
    EXPECT_EQ(Preview(), in8859_2);

    // UTF-8 bytes show UTF-8 but leave the choice as it was.
    Choose(Write(QStringLiteral("utf8.csv"), "name\r\n\xC3\x85land\r\n"));
    EXPECT_EQ(form.cmbEncoding->currentText(), QStringLiteral("UTF-8"));
    EXPECT_EQ(form.msFileText, QStringLiteral("name\r\nÅland\r\n"));
    Choose(countries);
    EXPECT_EQ(form.cmbEncoding->currentText(), QStringLiteral("8859-2"));
    EXPECT_EQ(Preview(), in8859_2);

    PickFromList(form.cmbEncoding, QStringLiteral("1252"));
    EXPECT_EQ(form.cmbEncoding->currentText(), QStringLiteral("1252"));
    form.chkFirst->click();
    form.OKButton->click();
    auto* w = dynamic_cast<DocWindow*>(ActiveForm());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->rtxtXML->Text(), QStringLiteral(
        "<data>\r\n\t<row>\r\n\t\t<name>Åland Islands</name>\r\n\t\t<code>AX</code>\r\n\t</row>\r\n"
        "\t<row>\r\n\t\t<name>Côte d&apos;Ivoire</name>\r\n\t\t<code>CI</code>\r\n\t</row>\r\n"
        "\t<row>\r\n\t\t<name>€uro, &quot;zone&quot;</name>\r\n\t\t<code>EU</code>\r\n\t</row>\r\n</data>"));
    EXPECT_EQ(Responder().problems, QStringList());
}

// Each use of Import Text from the Tool menu starts at 1252, whatever an
// earlier use chose: the choice is the use's own, and no setting is read or
// written.
TEST_F(ImportText, EachUseStartsAt1252AndNoSettingIsKept)
{
    const QString key = QStringLiteral("ImportTextEncoding");
    SaveSetting(gsAppName, kAppInternal, key, QStringLiteral("8859-2"));
    const QString file = Write(QStringLiteral("c.csv"), "name\r\n\xC5land\r\n");
    QStringList shown;
    for (const char* pick : {"8859-1", "850"}) {
        Responder().Form([&](QDialog& d) {
            auto* f = dynamic_cast<frmImportTxt*>(&d);
            if (!f)
                return int(QDialog::Rejected);
            shown << f->cmbEncoding->currentText();
            Responder().File(file);
            f->cmdOpenFile->click();
            shown << f->cmbEncoding->currentText();
            PickFromList(f->cmbEncoding, QString::fromLatin1(pick));
            shown << f->cmbEncoding->currentText();
            f->CancelButton->click();
            return f->result();
        });
        ChooseMenuItem(holder.main(), "mnuTImpText");
    }
    EXPECT_EQ(shown, QStringList({"1252", "1252", "8859-1", "1252", "1252", "850"}));
    EXPECT_EQ(GetSetting(gsAppName, kAppInternal, key), QStringLiteral("8859-2"));
    EXPECT_EQ(Responder().Pending(), 0u);
}

TEST_F(ImportText, AQuotedFieldNeverClosedIsShownWithItsLine)
{
    Choose(Write(QStringLiteral("open.csv"), "a,b\nc,\"d\ne,f\n"));
    Delimiter(2);
    EXPECT_EQ(Preview(), QStringList({"a|b", "c|d\ne,f\n"}));
    EXPECT_EQ(form.lblQuoteNote->text(),
              QStringLiteral("The quoted field that opens at line 2 is never closed: it holds the rest of the file."));
    form.cmbQualifier->setCurrentText(QStringLiteral("'"));
    Delimiter(2);
    EXPECT_EQ(form.lblQuoteNote->text(), QString());
}

// Records written by an RFC 4180 writer of our own, with random fields that
// hold delimiters, qualifiers, line breaks, tabs, markup characters and
// characters beyond ASCII, come back field for field from the new window's
// tree, in both forms.
TEST_F(ImportText, RandomRecordsComeBackFromTheNewWindowsTree)
{
    std::mt19937 random(4180);
    const QStringList pieces = {"a", "b", "Z", " ", ",", "\"", "\"\"", "\r", "\n", "\r\n", "\t", "&", "<", ">",
                                "'", "é", "中", "😀", "&amp;", "]]>"};
    auto field = [&] {
        QString f;
        for (int n = int(random() % 7); n > 0; --n)
            f += pieces[int(random() % pieces.size())];
        return f;
    };
    const QStringList names = {"c1", "c2", "c3", "c4"};
    QList<QStringList> records;
    QString csv = names.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (int r = 0; r < 60; ++r) {
        QStringList record;
        QStringList written;
        for (int c = 0; c < names.size(); ++c) {
            const QString f = field();
            record.append(f);
            const bool quote = f.contains(QRegularExpression(QStringLiteral("[,\"\r\n]"))) || random() % 4 == 0;
            written.append(quote ? QLatin1Char('"') + QString(f).replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
                                       QLatin1Char('"')
                                 : f);
        }
        records.append(record);
        csv += written.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    const QString path = Write(QStringLiteral("random.csv"), csv.toUtf8());

    for (const bool attributes : {false, true}) {
        frmImportTxt f(&holder.main());
        f.Form_Load();
        Responder().File(path);
        f.cmdOpenFile->click();
        f.optChoose[2]->click();
        f.chkFirst->click();
        if (attributes)
            f.chkUseAttr->click();
        f.OKButton->click();
        auto* w = ActiveForm();
        ASSERT_NE(w, nullptr);
        ASSERT_FALSE(goParseError) << "attributes " << attributes;
        const auto back = TreeRecords(*w, attributes);
        ASSERT_EQ(back.size(), records.size()) << "attributes " << attributes;
        for (int r = 0; r < records.size(); ++r) {
            ASSERT_EQ(back[r].size(), names.size()) << "record " << r;
            for (int c = 0; c < names.size(); ++c) {
                QString expected = records[r][c];
                // The document model holds no text node of white space alone.
                if (!attributes && expected.trimmed().isEmpty())
                    expected.clear();
                EXPECT_EQ(back[r][c].first, names[c]);
                EXPECT_EQ(back[r][c].second, expected) << "attributes " << attributes << ", record " << r << ", field "
                                                       << c;
            }
        }
    }
}
