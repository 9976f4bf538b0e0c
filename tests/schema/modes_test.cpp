// The SQL Server and Oracle annotation modes of schema windows: the
// namespace declarations on the schema element, switched from the Schema menu.

#include "schemahelper.h"

#include "support/testsupport.h"

#include "core/xmlparse.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "schema/annotationmodes.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

const QString kSql = QStringLiteral("xmlns:sql=\"urn:schemas-microsoft-com:mapping-schema\"");
const QString kXdb = QStringLiteral("xmlns:xdb=\"http://xmlns.oracle.com/xdb\"");

bool Parses(const QString& text)
{
    XmlDocument doc;
    return LoadXMLDocFromString(text, doc, true);
}

}  // namespace

// Switching on adds the declaration once, not where the prefix is declared
// in any text; switching off takes the program's own text away, and only it.
TEST(AnnotationModes, TheDeclarationOnAndOff)
{
    const AnnotationMode& sql = MsSqlAnnotations();
    struct Case {
        const char* name;
        QString tag;
        QString on;
        QString off;  // of `on`
    } cases[] = {
        {"no attributes", QString(), QLatin1Char(' ') + kSql, QString()},
        {"other attributes", QStringLiteral("a=\"1\""), QStringLiteral("a=\"1\" ") + kSql, QStringLiteral("a=\"1\"")},
        {"the same declaration", kSql + QStringLiteral(" a=\"1\""), kSql + QStringLiteral(" a=\"1\""),
         QStringLiteral(" a=\"1\"")},
        {"the prefix in another text", QStringLiteral("xmlns:sql='urn:other'"), QStringLiteral("xmlns:sql='urn:other'"),
         QStringLiteral("xmlns:sql='urn:other'")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TagWithAnnotationMode(c.tag, sql), c.on);
        EXPECT_EQ(TagWithoutAnnotationMode(c.on, sql), c.off);
    }
}

// From the Schema menu: each mode on its own flag, check mark and
// declaration; the text regenerated shows them and stays well-formed.
TEST(AnnotationModes, TheSwitchesOfTheSchemaMenu)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    auto* w = OpenSchema(QStringLiteral("modes.xsd"), Xsd(QStringLiteral("<xs:element name=\"a\"/>")));
    const TreeNode schema = Lookup(*w).GetSchemaNode();
    QAction* sqlItem = main.MenuItem(QStringLiteral("mnuSEnaMsSQL"));
    QAction* oraItem = main.MenuItem(QStringLiteral("mnuSEnaOra"));

    main.mnuSEnaMsSQL_Click();
    main.mnuSEnaOra_Click();
    EXPECT_TRUE(w->mbEnabledMsSQL);
    EXPECT_TRUE(w->mbEnabledOracle);
    EXPECT_TRUE(sqlItem->isChecked());
    EXPECT_TRUE(oraItem->isChecked());
    EXPECT_EQ(schema.Tag(), QStringLiteral("xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" ") + kSql +
                                QLatin1Char(' ') + kXdb);
    EXPECT_TRUE(w->rtxtXML->Text().contains(kSql + QLatin1Char(' ') + kXdb));
    EXPECT_TRUE(Parses(w->rtxtXML->Text()));

    main.mnuSEnaMsSQL_Click();
    EXPECT_FALSE(w->mbEnabledMsSQL);
    EXPECT_TRUE(w->mbEnabledOracle);
    EXPECT_FALSE(sqlItem->isChecked());
    EXPECT_EQ(schema.Tag(), QStringLiteral("xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" ") + kXdb);
    EXPECT_FALSE(w->rtxtXML->Text().contains(QStringLiteral("xmlns:sql")));
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// A schema that declares the prefix already gets no second declaration; one
// whose declarations use the prefix keeps it when the mode goes off, so the
// text still parses.
TEST(AnnotationModes, ADeclaredPrefixAndOneInUse)
{
    MainWindowHolder holder;
    auto* declared = OpenSchema(QStringLiteral("declared.xsd"),
                                Xsd(QStringLiteral("<xs:element name=\"a\"/>"), QStringLiteral("xmlns:sql='urn:x'")));
    declared->EnableMSSQL();
    EXPECT_TRUE(declared->mbEnabledMsSQL);
    EXPECT_EQ(declared->rtxtXML->Text().count(QStringLiteral("xmlns:sql")), 1);
    EXPECT_TRUE(Parses(declared->rtxtXML->Text()));

    auto* used = OpenSchema(QStringLiteral("used.xsd"),
                            Xsd(QStringLiteral("<xs:element name=\"a\" sql:relation=\"T\"/>"), kSql));
    used->EnableMSSQL();
    used->DisableMSSQL();
    EXPECT_FALSE(used->mbEnabledMsSQL);
    EXPECT_EQ(StatusBar1().PanelText(1), QStringLiteral("The declaration of the prefix sql stays: the schema uses it."));
    EXPECT_TRUE(used->rtxtXML->Text().contains(kSql));
    EXPECT_TRUE(Parses(used->rtxtXML->Text()));
    EXPECT_TRUE(Responder().prompts.isEmpty());
}
