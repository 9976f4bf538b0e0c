// The data-row document: both forms to the character, the declaration, and
// values escaped so that a parser hands them back unchanged.

#include "support/testsupport.h"

#include "exchange/datarowdocument.h"
#include "platform/xmldom.h"

#include <gtest/gtest.h>

namespace {

// Records from a list, as any source gives them.
class ListRows : public DataRowSource {
public:
    explicit ListRows(QList<QStringList> rows) : m_rows(std::move(rows)) {}
    // The index starts at -1, so the first call moves to record 0 and Value() may be read only
    // after a call that returned true. With two records the calls give true, true, false.
    bool NextRow() override { return ++m_current < m_rows.size(); }
    // The view points into m_rows, so it holds only while this source lives. A record shorter than
    // the names gives a null view for the fields it lacks.
    QStringView Value(int field) override
    {
        const QStringList& row = m_rows[m_current];
        return field < row.size() ? QStringView(row[field]) : QStringView();
    }

private:
    QList<QStringList> m_rows;
    qsizetype m_current = -1;
};

// Each call builds its own source, since a ListRows runs forward once and cannot be rewound.
QString Write(const QStringList& names, const QList<QStringList>& rows, DataRowFormat format)
{
    ListRows source(rows);
    return WriteDataRowDocument(names, source, format);
}

const QStringList kNames = {QStringLiteral("id"), QStringLiteral("note")};
// The second record has one value for two names, so its "note" comes from the null view and is
// expected as an empty element or attribute, not left out.
const QList<QStringList> kRows = {{QStringLiteral("1"), QStringLiteral("a&b <c> \"d\" 'e'")}, {QStringLiteral("2")}};

}  // namespace

TEST(DataRowDocument, ElementForm)
{
    // The default format stands for elements, a tab as the indent unit and no declaration.
    EXPECT_EQ(Write(kNames, kRows, {}),
              QStringLiteral("<data>\r\n"
                             "\t<row>\r\n"
                             "\t\t<id>1</id>\r\n"
                             "\t\t<note>a&amp;b &lt;c&gt; &quot;d&quot; &apos;e&apos;</note>\r\n"
                             "\t</row>\r\n"
                             "\t<row>\r\n"
                             "\t\t<id>2</id>\r\n"
                             "\t\t<note></note>\r\n"
                             "\t</row>\r\n"
                             "</data>"));
}

TEST(DataRowDocument, AttributeFormWithDeclarationAndIndentUnit)
{
    DataRowFormat format;
    format.form = DataRowForm::Attributes;
    format.indent = QStringLiteral("  ");
    format.encoding = QStringLiteral("UTF-8");
    EXPECT_EQ(Write(kNames, kRows, format),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                             "<data>\r\n"
                             "  <row id=\"1\" note=\"a&amp;b &lt;c&gt; &quot;d&quot; &apos;e&apos;\" />\r\n"
                             "  <row id=\"2\" note=\"\" />\r\n"
                             "</data>"));
}

TEST(DataRowDocument, NoRecordsAndNamesAsGiven)
{
    EXPECT_EQ(Write(kNames, {}, {}), QStringLiteral("<data>\r\n</data>"));
    // Names are neither escaped nor checked.
    EXPECT_EQ(Write({QStringLiteral("a b&amp;")}, {{QStringLiteral("x")}}, {}),
              QStringLiteral("<data>\r\n\t<row>\r\n\t\t<a b&amp;>x</a b&amp;>\r\n\t</row>\r\n</data>"));
}

TEST(DataRowDocument, LineBreaksAndTabsComeBackFromTheParser)
{
    // A parser turns a raw CR LF or a lone CR into LF, and raw breaks and tabs in an attribute
    // into spaces. The value therefore comes back equal only if the writer escapes them; the
    // blanks at both ends must survive too.
    const QString value = QStringLiteral(" a\r\nb\rc\nd\te ");
    for (const DataRowForm form : {DataRowForm::Elements, DataRowForm::Attributes}) {
        DataRowFormat format;
        format.form = form;
        const QString text = Write({QStringLiteral("v")}, {{value}}, format);
        XmlDocument doc;
        ASSERT_TRUE(doc.LoadXml(text)) << text.toStdString();
        // This reaches the row only if the parser keeps no text node for the line break and indent
        // before it.
        const XmlNode row = doc.DocumentElement().FirstChild();
        const QString parsed =
            form == DataRowForm::Attributes ? row.GetAttribute(QStringLiteral("v")) : row.FirstChild().Text();
        EXPECT_EQ(parsed, value) << text.toStdString();
    }
}
