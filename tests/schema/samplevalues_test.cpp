// Sample values: the pattern sampler, the built-in types, the facets of the
// schema's simple types with the facet each value links to, and the sample
// attribute strings.

#include "schemahelper.h"

#include "support/testsupport.h"

#include "schema/patternsample.h"
#include "schema/samplevalues.h"

#include <gtest/gtest.h>

// Each pair holds a pattern and the exact text the sampler must return for it. The sample is not
// checked against the pattern as a regular expression: "^abc$" must keep its "$", and
// "[0-9a-f]{4}" must come out as "0-9a-f". A change to the rewriting rules therefore shows up here
// even where the new sample would also match the pattern.
TEST(PatternSample, RewritesThePatternInFivePasses)
{
    // C++ doubles the backslashes, so the first pattern reads \d{3}-[A-Z]{2}: \d gives "1" and its
    // count makes "111", the "-" stays, the class gives "A" and its count "AA". A back reference
    // puts in the text its group captured: "(a)(b)\\2\\1" becomes "ab" followed by "b" and "a".
    const std::pair<const char*, const char*> cases[] = {
        {"\\d{3}-[A-Z]{2}", "111-AA"},
        {"[A-Z]{2}\\d+", "AA1"},
        {"\\p{Lu}\\p{Ll}*", "Aa"},
        {"(abc|de)f", "abcf"},           // the ")" goes with the alternative
        {"a|b", "a"},
        {"[xy|z]q", "xyq"},              // no ")": up to the "]"
        {"(ab)\\1", "abab"},
        {"(ab)\\2", "ab2"},              // no group 2: the pass stops
        {"(a)(b)\\2\\1", "abba"},
        {"((a)b)\\1", "aba"},            // groups do not nest: group 1 is "(a"
        {"x{0}y", "y"},
        {"{2}x", "{2}x"},                // a brace at the start stays
        {"a{2,5}b", "aab"},              // {m,n}: m times
        {"(ab){2}", "ab"},               // the ")" is repeated
        {"a{2.5}", "aa"},                // halves to even
        {"a{3.5}", "aaaa"},
        {"\\.com", ".com"},
        {"a.c", "aac"},
        {"^abc$", "abc$"},
        {"[0-9a-f]{4}", "0-9a-f"},
        {"\\w", "a_"},
        {"\\p{Pd}\\p{Pc}", "-_"},
        {"\\s\\S\\D", " aa"},
        {"\\n\\t", "\r\n\t"},
        {"[^a-zA-Z0-9]", " "},
        {"\\p{Decimal Digit Number}", "1"},
        {"a&amp;b?", "a&amp;b"},         // stored text passes through
        {"\\-", "-"},
        {"", ""},
    };
    // A mismatch does not end the loop, and the streamed pattern tells which row failed.
    for (const auto& [pattern, sample] : cases)
        EXPECT_EQ(GenerateSampleByPattern(QString::fromUtf8(pattern)), QString::fromUtf8(sample)) << pattern;
}

// The limit is the largest signed 16-bit number: a count of 32767 still repeats, 32768 does not.
// Going over it empties the whole sample, not just the repeated part, which is why "x{40000}y"
// loses its "y" too. A negative count is treated differently: it drops the repeated character and
// keeps the rest.
TEST(PatternSample, ACountBeyondSixteenBitsGivesAnEmptySample)
{
    EXPECT_EQ(GenerateSampleByPattern(QStringLiteral("a{32767}")).size(), 32767);
    // A null QString equals an empty one under ==, so this passes for either.
    EXPECT_EQ(GenerateSampleByPattern(QStringLiteral("a{32768}")), QString());
    EXPECT_EQ(GenerateSampleByPattern(QStringLiteral("x{40000}y")), QString());
    EXPECT_EQ(GenerateSampleByPattern(QStringLiteral("a{-3}b")), QStringLiteral("b"));
}

TEST(PatternSample, CapturedGroupsAndRepeats)
{
    // The list starts with an entry so that two outcomes can be told apart: without a match it
    // must stay untouched, with one its old content must be gone.
    QStringList groups{QStringLiteral("kept")};
    EXPECT_EQ(GetCapturedMatch(QStringLiteral("no groups"), groups), 0);
    EXPECT_EQ(groups, QStringList{QStringLiteral("kept")});
    // A group runs from a "(" to the next ")", with no counting of inner brackets. So the scan
    // takes "a", then "b(c", which stops at the bracket closing "(c"; the last "(e" is never
    // closed and does not count, hence 2.
    EXPECT_EQ(GetCapturedMatch(QStringLiteral("(a)x(b(c)d)(e"), groups), 2);
    EXPECT_EQ(groups, (QStringList{QStringLiteral("a"), QStringLiteral("b(c")}));
    EXPECT_EQ(RepeatString(3, QStringLiteral("ab")), QStringLiteral("ababab"));
    EXPECT_EQ(RepeatString(0, QStringLiteral("ab")), QString());
    EXPECT_EQ(RepeatString(-2, QStringLiteral("ab")), QString());
}

namespace {

// One simple type "T" per case, each in a schema of its own.
struct FacetCase {
    // Goes unescaped between the tags of type T, so it must be well-formed XML. It can also be a
    // list instead of a restriction.
    const char* restriction;  // the simpleType's content
    // Compared exactly: the leading blank in " 11" is part of the expected value.
    const char* sample;
    const char* link;         // DeclName of the facet linked, "" for none
};

}  // namespace

TEST(SampleValues, BuiltInTypesAndTheSchemasSimpleTypes)
{
    MainWindowHolder holder;
    // Both types test the order of lookup. NMTOKEN2 only begins like a built-in name and must be
    // found in the schema; "string" has the same local name as a built-in type, so its value
    // "never" must not turn up as a sample.
    DocWindow* w = OpenSchema(QStringLiteral("types.xsd"),
                              Xsd(QStringLiteral("<xs:simpleType name=\"NMTOKEN2\"><xs:restriction base=\"xs:NMTOKEN\">"
                                                 "<xs:enumeration value=\"k\"/></xs:restriction></xs:simpleType>"
                                                 "<xs:simpleType name=\"string\"><xs:restriction base=\"xs:string\">"
                                                 "<xs:enumeration value=\"never\"/></xs:restriction></xs:simpleType>")));
    const SchemaLookup look = Lookup(*w);
    // The names are passed without a prefix, and case matters: "date" has a sample while "Date"
    // gives an empty one.
    const std::pair<const char*, const char*> cases[] = {
        {"date", "1999-05-31"}, {"time", "13:20:00"}, {"dateTime", "1999-05-31T13:20:00"},
        {"gMonth", "--05--"}, {"gYear", "1999"}, {"gYearMonth", "1999-02"}, {"gDay", "21"},
        {"gMonthDay", "--05-31"}, {"token", "Abc"}, {"unsignedShort", "2"}, {"nonPositiveInteger", "-2"},
        {"double", "1.1"}, {"boolean", "1"}, {"duration", "P1Y2M3DT10H30M12.3S"}, {"Name", "shipTo"},
        {"anyURI", "http://www.example.com/"}, {"language", "en-US"},
        {"string", "Abc"},        // a built-in type wins over the schema's type of that name
        // The built-in types without a sample of their own get an empty one.
        {"NMTOKEN", ""}, {"NMTOKENS", ""}, {"NCName", ""}, {"ENTITY", ""}, {"ENTITIES", ""},
        {"ID", ""}, {"IDREF", ""}, {"IDREFS", ""}, {"QName", ""}, {"Date", ""}, {"hexBinary", ""},
        {"NMTOKEN2", "k"},
    };
    for (const auto& [type, sample] : cases) {
        // A fresh node for each type, so that a facet linked by one lookup cannot be taken for the
        // result of the next.
        TreeNode link;
        EXPECT_EQ(GetSampleData(look, QString::fromLatin1(type), link), QString::fromLatin1(sample)) << type;
    }
    TreeNode link;
    // Called for the link alone; the loop above has already checked the value.
    GetSampleData(look, QStringLiteral("NMTOKEN2"), link);
    EXPECT_EQ(DeclName(link), QStringLiteral("enumeration:k"));
}

// Precedence does not follow document order: with maxInclusive 3 written before minInclusive 10,
// the sample is still "10" and the link goes to minInclusive. A facet can be linked without
// supplying the value: an empty minInclusive on xs:int gives "2" and a maxLength of 0 on xs:string
// gives "Abc", the samples of the base types.
TEST(SampleValues, TheFirstFacetThatAppliesGivesTheValueAndTheLink)
{
    MainWindowHolder holder;
    // Exclusive bounds move by one from the number the value starts with: 10 gives 11 or 9, and
    // the date 2000-01-01 counts as 2000 and gives 1999. Results that are not negative carry a
    // leading blank, "-4" does not. Lengths repeat "1", with 2.5 rounded to 2. With totalDigits 5
    // and fractionDigits 2, 5 - 2 = 3 digits stand before the point, "111.11"; with no total, or
    // one below the fraction digits, a single digit does.
    const FacetCase cases[] = {
        {"<xs:restriction base=\"xs:string\"><xs:pattern value=\"\\d{3}-[A-Z]{2}\"/><xs:enumeration value=\"x\"/>"
         "</xs:restriction>", "111-AA", "pattern:\\d{3}-[A-Z]{2}"},
        {"<xs:restriction base=\"xs:string\"><xs:enumeration value=\"red\"/><xs:enumeration value=\"green\"/>"
         "</xs:restriction>", "red", "enumeration:red"},
        {"<xs:restriction base=\"xs:int\"><xs:maxInclusive value=\"3\"/><xs:minInclusive value=\"10\"/>"
         "</xs:restriction>", "10", "minInclusive:10"},
        {"<xs:restriction base=\"xs:int\"><xs:minInclusive value=\"\"/></xs:restriction>", "2", "minInclusive"},
        {"<xs:restriction base=\"xs:int\"><xs:minExclusive value=\"10\"/></xs:restriction>", " 11", "minExclusive:10"},
        {"<xs:restriction base=\"xs:int\"><xs:minExclusive value=\"-5\"/></xs:restriction>", "-4", "minExclusive:-5"},
        {"<xs:restriction base=\"xs:decimal\"><xs:minExclusive value=\"-.5\"/></xs:restriction>", " .5", "minExclusive:-.5"},
        {"<xs:restriction base=\"xs:int\"><xs:maxExclusive value=\"10\"/></xs:restriction>", " 9", "maxExclusive:10"},
        {"<xs:restriction base=\"xs:date\"><xs:maxExclusive value=\"2000-01-01\"/></xs:restriction>", " 1999",
         "maxExclusive:2000-01-01"},
        {"<xs:restriction base=\"xs:date\"><xs:maxInclusive value=\"2000-01-01\"/></xs:restriction>", "2000-01-01",
         "maxInclusive:2000-01-01"},
        {"<xs:restriction base=\"xs:string\"><xs:length value=\"3\"/></xs:restriction>", "111", "length:3"},
        {"<xs:restriction base=\"xs:string\"><xs:maxLength value=\"2.5\"/></xs:restriction>", "11", "maxLength:2.5"},
        {"<xs:restriction base=\"xs:string\"><xs:maxLength value=\"0\"/></xs:restriction>", "Abc", "maxLength:0"},
        {"<xs:restriction base=\"xs:string\"><xs:minLength value=\"40000\"/></xs:restriction>", "", "minLength:40000"},
        {"<xs:restriction base=\"xs:decimal\"><xs:totalDigits value=\"5\"/><xs:fractionDigits value=\"2\"/>"
         "</xs:restriction>", "111.11", "fractionDigits:2"},
        {"<xs:restriction base=\"xs:decimal\"><xs:fractionDigits value=\"2\"/></xs:restriction>", "1.11",
         "fractionDigits:2"},
        {"<xs:restriction base=\"xs:decimal\"><xs:fractionDigits value=\"0\"/></xs:restriction>", "1.", "fractionDigits:0"},
        {"<xs:restriction base=\"xs:decimal\"><xs:fractionDigits value=\"3\"/><xs:totalDigits value=\"2\"/>"
         "</xs:restriction>", "1.111", "fractionDigits:3"},
        {"<xs:restriction base=\"xs:decimal\"><xs:totalDigits value=\"3\"/></xs:restriction>", "111", "totalDigits:3"},
        {"<xs:restriction base=\"xs:decimal\"><xs:whiteSpace value=\"collapse\"/></xs:restriction>", "1.1", ""},
        {"<xs:restriction><xs:maxLength value=\"4\"/></xs:restriction>", "", ""},  // no base
        {"<xs:list itemType=\"xs:int\"/>", "", ""},
        {"<xs:restriction base=\"U\"/>", "u", ""},  // through another simple type, unlinked
    };
    for (const FacetCase& c : cases) {
        // Type U is in every schema although only the last case refers to it, so that all cases
        // share one frame.
        DocWindow* w = OpenSchema(QStringLiteral("facets.xsd"),
                                  Xsd(QStringLiteral("<xs:simpleType name=\"T\">") + QString::fromLatin1(c.restriction) +
                                      QStringLiteral("</xs:simpleType><xs:simpleType name=\"U\"><xs:restriction "
                                                     "base=\"xs:string\"><xs:enumeration value=\"u\"/>"
                                                     "</xs:restriction></xs:simpleType>")));
        TreeNode link;
        EXPECT_EQ(GetSampleData(Lookup(*w), QStringLiteral("T"), link), QString::fromLatin1(c.sample)) << c.restriction;
        // The link is tested first because DeclName reads the node's text without checking that
        // there is a node; no link is compared as "".
        EXPECT_EQ(link ? DeclName(link) : QString(), QString::fromLatin1(c.link)) << c.restriction;
        // Each case opens its own window under the same name, so it is closed before the next one
        // opens.
        CloseQuietly(*w);
    }
}

// A and B lead to each other, and S leads to itself. S also has an empty minInclusive, which by
// the rule tested above falls back on the base's sample, here S again. If the lookup did not
// notice a type it is already working on, this test would recurse without end instead of failing
// with a message.
TEST(SampleValues, ARestrictionThatLeadsBackToItselfEndsEmpty)
{
    MainWindowHolder holder;
    DocWindow* w = OpenSchema(
        QStringLiteral("cycle.xsd"),
        Xsd(QStringLiteral("<xs:simpleType name=\"A\"><xs:restriction base=\"B\"/></xs:simpleType>"
                           "<xs:simpleType name=\"B\"><xs:restriction base=\"A\"/></xs:simpleType>"
                           "<xs:simpleType name=\"S\"><xs:restriction base=\"S\"><xs:minInclusive value=\"\"/>"
                           "</xs:restriction></xs:simpleType>")));
    for (const char* type : {"A", "B", "S"}) {
        TreeNode link;
        EXPECT_EQ(GetSampleData(Lookup(*w), QString::fromLatin1(type), link), QString()) << type;
    }
}

// Order is part of what is checked. An extension of B (a, b) that declares c and then a gives a,
// b, c: the new a takes the old one's place and its boolean sample "1", and c is added at the end.
TEST(SampleValues, AttributeStringsThroughTypesBasesGroupsAndReferences)
{
    MainWindowHolder holder;
    // The first string is the whole content of the schema element, the second the expected
    // attributes, where every pair ends with a blank, the last one included. In the circular case,
    // G1 gives a, then G2 gives b and stops at G1; the extension of X first goes to its base Y,
    // which stops at X and gives y, then come x and the element's own z.
    const std::pair<const char*, const char*> cases[] = {
        // A named complex type: its attributes, each with its sample.
        {"<xs:element name=\"e\" type=\"T\"/><xs:complexType name=\"T\"><xs:attribute name=\"id\" type=\"xs:int\"/>"
         "<xs:attribute name=\"lang\" type=\"xs:language\"/></xs:complexType>",
         "id=\"2\" lang=\"en-US\" "},
        // An anonymous simple type; a type without a sample; use, default and fixed not read.
        {"<xs:element name=\"e\"><xs:complexType><xs:attribute name=\"c\"><xs:simpleType>"
         "<xs:restriction base=\"xs:string\"><xs:enumeration value=\"a\"/><xs:enumeration value=\"b\"/>"
         "</xs:restriction></xs:simpleType></xs:attribute><xs:attribute name=\"k\" type=\"xs:ID\"/>"
         "<xs:attribute name=\"p\" type=\"xs:int\" use=\"prohibited\" default=\"7\"/>"
         "<xs:attribute name=\"f\" fixed=\"z\"/></xs:complexType></xs:element>",
         "c=\"a\" k=\"\" p=\"2\" f=\"\" "},
        // An extension: the base's attributes first.
        {"<xs:complexType name=\"B\"><xs:attribute name=\"b\" type=\"xs:string\"/></xs:complexType>"
         "<xs:element name=\"e\"><xs:complexType><xs:complexContent><xs:extension base=\"B\">"
         "<xs:attribute name=\"x\" type=\"xs:boolean\"/></xs:extension></xs:complexContent></xs:complexType>"
         "</xs:element>",
         "b=\"Abc\" x=\"1\" "},
        // References to a global attribute and to a group of two, in document order.
        {"<xs:attribute name=\"g\" type=\"xs:gYear\"/><xs:attributeGroup name=\"G\">"
         "<xs:attribute name=\"m\" type=\"xs:date\"/><xs:attribute name=\"n\" type=\"xs:time\"/></xs:attributeGroup>"
         "<xs:element name=\"e\"><xs:complexType><xs:attribute ref=\"tns:g\"/><xs:attributeGroup ref=\"G\"/>"
         "<xs:attribute name=\"o\" type=\"xs:gDay\"/></xs:complexType></xs:element>",
         "g=\"1999\" m=\"1999-05-31\" n=\"13:20:00\" o=\"21\" "},
        // A complex type after an annotation is not looked at.
        {"<xs:element name=\"e\"><xs:annotation/><xs:complexType><xs:attribute name=\"a\"/></xs:complexType>"
         "</xs:element>",
         ""},
        // A name a restriction or an extension declares again is one pair,
        // the derived declaration's in the base's place; references to
        // nothing give nothing.
        {"<xs:complexType name=\"B\"><xs:attribute name=\"a\" type=\"xs:int\"/>"
         "<xs:attribute name=\"b\" type=\"xs:int\"/></xs:complexType>"
         "<xs:element name=\"e\"><xs:complexType><xs:complexContent><xs:restriction base=\"B\">"
         "<xs:attribute name=\"b\" type=\"xs:int\"/><xs:attribute name=\"a\" type=\"xs:date\"/>"
         "<xs:attribute ref=\"none\"/><xs:attributeGroup ref=\"none\"/>"
         "</xs:restriction></xs:complexContent></xs:complexType></xs:element>",
         "a=\"1999-05-31\" b=\"2\" "},
        {"<xs:complexType name=\"B\"><xs:attribute name=\"a\" type=\"xs:int\"/>"
         "<xs:attribute name=\"b\" type=\"xs:int\"/></xs:complexType>"
         "<xs:complexType name=\"D\"><xs:complexContent><xs:extension base=\"B\">"
         "<xs:attribute name=\"c\" type=\"xs:string\"/><xs:attribute name=\"a\" type=\"xs:boolean\"/>"
         "</xs:extension></xs:complexContent></xs:complexType><xs:element name=\"e\" type=\"D\"/>",
         "a=\"1\" b=\"2\" c=\"Abc\" "},
        // Circular groups and a circular extension end where they come again.
        {"<xs:attributeGroup name=\"G1\"><xs:attribute name=\"a\"/><xs:attributeGroup ref=\"G2\"/></xs:attributeGroup>"
         "<xs:attributeGroup name=\"G2\"><xs:attribute name=\"b\"/><xs:attributeGroup ref=\"G1\"/></xs:attributeGroup>"
         "<xs:complexType name=\"X\"><xs:complexContent><xs:extension base=\"Y\"><xs:attribute name=\"x\"/>"
         "</xs:extension></xs:complexContent></xs:complexType>"
         "<xs:complexType name=\"Y\"><xs:complexContent><xs:extension base=\"X\"><xs:attribute name=\"y\"/>"
         "</xs:extension></xs:complexContent></xs:complexType>"
         "<xs:element name=\"e\"><xs:complexType><xs:attributeGroup ref=\"G1\"/><xs:complexContent>"
         "<xs:extension base=\"X\"><xs:attribute name=\"z\"/></xs:extension></xs:complexContent></xs:complexType>"
         "</xs:element>",
         "a=\"\" b=\"\" y=\"\" x=\"\" z=\"\" "},
    };
    // Xsd is called without attributes, so no "tns" prefix is declared in these schemas; the
    // reference to "tns:g" must find the attribute g all the same.
    for (const auto& [body, attributes] : cases) {
        DocWindow* w = OpenSchema(QStringLiteral("attributes.xsd"), Xsd(QString::fromLatin1(body)));
        // Every body declares exactly one element named "e", which is the node looked up here, so
        // its place among the types and groups does not matter.
        EXPECT_EQ(GetRealXMLNodeAttributesString(Lookup(*w), Decl(*w, QStringLiteral("element"), QStringLiteral("e"))),
                  QString::fromLatin1(attributes))
            << body;
        CloseQuietly(*w);
    }
}
