// The trial fragments that check an edit: a value may not close its own
// quotes, and an attribute list or a text may use the prefixes declared
// where it will stand in the document.

#include "support/testsupport.h"

#include "core/nodekeys.h"
#include "core/xmlparse.h"
#include "platform/statusbar.h"
#include "platform/treestore.h"

#include <gtest/gtest.h>

namespace {

const QString kValueTitle = QStringLiteral("This is not a validate attribute value");

}  // namespace

TEST(FragmentChecks, AValueWithARawQuoteIsRefusedHoweverItsQuotesBalance)
{
    const struct {
        const char* value;
        bool ok;
    } cases[] = {
        {"1\" b=\"2", false},  // would parse as a second attribute
        {"1\" a=\"2", false},  // would repeat the attribute
        {"1\"", false},
        {"&quot;q&quot;", true},
        {"it's", true},
        {"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Responder().prompts.clear();
        EXPECT_EQ(ValidateNodeAttributeValue(QString::fromUtf8(c.value), QStringLiteral("p:e"), QStringLiteral("a")),
                  c.ok);
        if (c.ok) {
            EXPECT_TRUE(Responder().prompts.isEmpty());
            continue;
        }
        ASSERT_EQ(Responder().Messages().size(), 1);
        EXPECT_EQ(Responder().Messages()[0].title, kValueTitle);
        // The error is pending and told as a parse error is: the box, the
        // beep and status panel 1, at the quote's column.
        ASSERT_TRUE(goParseError);
        EXPECT_EQ(goParseError->linePos, long(QStringLiteral("<e a=\"1").size() + 1));
        EXPECT_EQ(Responder().Messages()[0].text, ParseErrorText(*goParseError));
        EXPECT_TRUE(StatusBar1().PanelText(1).contains(QStringLiteral("Unescaped '\"'")));
    }
    EXPECT_EQ(Responder().beeps, 3);
    // The node editor's check, which tells nothing itself, says the same.
    EXPECT_FALSE(CheckNodeAttributeValue(QStringLiteral("1\" b=\"2"), QStringLiteral("e"), QStringLiteral("a"), {})
                     .Passed());
    EXPECT_TRUE(CheckNodeAttributeValue(QStringLiteral("&quot;"), QStringLiteral("e"), QStringLiteral("a"), {}).Passed());
}

TEST(FragmentChecks, ListsAndTextsMayUseThePrefixesInScopeAtTheirNode)
{
    // <r xmlns:p="urn:p" xmlns="urn:d"><s xmlns:p="urn:q" xmlns:x="urn:x"><e/></s></r>
    TreeStore tree;
    const TreeNode root = tree.Add({}, tvwLast, QStringLiteral("doc.xml"), QStringLiteral("doc.xml"));
    TreeNode r = tree.Add(root, tvwChild, NewNodeKey(NODE_ELEMENT), QStringLiteral("r"));
    r.SetTag(QStringLiteral("xmlns:p=\"urn:p\" xmlns=\"urn:d\""));
    TreeNode s = tree.Add(r, tvwChild, NewNodeKey(NODE_ELEMENT), QStringLiteral("s"));
    s.SetTag(QStringLiteral(" xmlns:p=\"urn:q\" xmlns:x=\"urn:x\" id=\"1\""));
    const TreeNode e = tree.Add(s, tvwChild, NewNodeKey(NODE_ELEMENT), QStringLiteral("x:e"));

    // The nearest declaration of a prefix counts once; other attributes are
    // not declarations.
    EXPECT_EQ(NamespaceDeclarationsInScope(e),
              QStringLiteral(" xmlns:p=\"urn:q\" xmlns:x=\"urn:x\" xmlns=\"urn:d\""));
    EXPECT_EQ(NamespaceDeclarationsInScope(e, QStringLiteral("xmlns:x=\"urn:y\"")),
              QStringLiteral(" xmlns:p=\"urn:q\" xmlns=\"urn:d\""));
    EXPECT_EQ(NamespaceDeclarationsInScope(TreeNode()), QString());

    const struct {
        const char* name;
        std::function<bool()> check;
        bool ok;
    } cases[] = {
        {"a list with a prefix in scope", [&] { return ValidateNodeAttributes("x:a=\"1\" p:b=\"2\"", "x:e", true, e); },
         true},
        {"a list declaring a prefix in scope again",
         [&] { return ValidateNodeAttributes("xmlns:x=\"urn:z\" x:a=\"1\"", "x:e", true, e); }, true},
        {"a list with a prefix no one declares", [&] { return ValidateNodeAttributes("q:a=\"1\"", "x:e", true, e); },
         false},
        {"a list without a scope", [&] { return ValidateNodeAttributes("x:a=\"1\"", "x:e", true); }, false},
        {"a text with an element of a prefix in scope", [&] { return ValidateNodeText("t <x:b/>", "x:e", e); }, true},
        {"a text with a prefix no one declares", [&] { return ValidateNodeText("t <q:b/>", "x:e", e); }, false},
        {"a text with the xml prefix", [&] { return ValidateNodeText("<b xml:lang=\"en\"/>", "x:e", e); }, true},
        {"a text that closes its element", [&] { return ValidateNodeText("t</e><e>", "x:e", e); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Responder().prompts.clear();
        EXPECT_EQ(c.check(), c.ok);
        EXPECT_EQ(Responder().Messages().size(), c.ok ? 0 : 1);
    }
}
