#pragma once
// Tree node keys, attribute strings and the small tests on tree nodes and
// parsed nodes that every part of the document core uses.
//
// A node key is "<" type ">" serial, e.g. "<1>57" for an element. The serial
// is one program-wide counter shared by every window and tree; the first key
// of a run has serial 1. The root node's key is the document path instead.
// A compact-view key may carry another key and "=" in front; only the text
// after the last "=" is then read.
//
// An attribute string holds an element's attributes as name="value" pairs,
// values escaped by convertStringToXML, with tab, line feed and carriage
// return as character references and entity references kept as written
// ("&name;"), so that a parse of the pair gives the value back. The loader
// writes them separated by one blank (no blank before the first); the list
// view writes a blank before every pair, and a string typed into it may hold
// a value between single quotes, as XML allows. Every reader of a string
// reads it one way, XML's (ForEachAttributePair): both forms, either quote,
// names matched whole; values are returned as stored.

#include "platform/treestore.h"
#include "platform/xmldom.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

class ImageList;

// The program-wide key serial (0 at start; the last serial handed out).
extern int32_t lNodeKeySerial;

// A new key for a node of the given kind. Raises error 6 when the serial
// would pass 2147483647 (no key is made and the serial keeps its value).
QString NewNodeKey(XmlNodeType nodeType);
// The same step for builders that add nodes with TreeStore::AddKeyed: the new
// serial (the key is "<" nodeType ">" serial).
int32_t NewNodeKeySerial();

// The node kind a key carries; NODE_INVALID for the root's key, an empty key,
// or a key without "<". Errors are reported (debug mode) and give
// NODE_INVALID.
XmlNodeType GetKeyType(const QString& key);
// The same for a tree node, without making its key string when it has the
// "<type>serial" form. A document's root is NODE_INVALID whatever its name
// holds.
XmlNodeType GetKeyType(TreeNode node);

// A parsed attribute's value as an attribute string holds it: text escaped by
// convertStringToXML, with tab, line feed and carriage return as character
// references (a parser reads them as blanks where they stand raw in a
// value), and references to entities kept as they were written.
QString AttributeValueText(const QList<XmlValuePart>& parts);
// A value typed or pasted into an attribute, as an attribute string stores
// it: each tab, line feed and carriage return as its character reference
// ("&#9;", "&#10;", "&#13;"), which a parser hands back unchanged where it
// reads the raw characters as blanks; the rest as it stands (already escaped).
QString AttributeValueWithReferences(const QString& value);
// The same inside each quoted value of an attribute list; the blanks and line
// breaks between the pairs stay as they are.
QString AttributeStringWithReferences(const QString& attributes);
// An element's attributes in the loader form; "" for nothing or no attributes.
QString GenerateAttributeString(const XmlNode& node);
// The same of attributes as a streamed parse hands them over, written into
// `out` (its room kept): a loader writes every element's attributes of a
// document this way, with no string of their own.
void WriteAttributeString(std::span<const XmlStreamAttribute> attributes, QString& out);

// How a value is escaped where a Tag holds it (AppendTagEscaped).
enum class TagEscape {
    Text,            // a text node's Tag (TextTag): CR as "&#13;", each LF as CR LF
    AttributeValue,  // a value in an attribute string (AttributeValueText): tab, LF, CR as references
};
// Appends the value escaped as a Tag holds it: "&", "<", ">", '"' and "'" as
// convertStringToXML writes them, and the line breaks (and tab) by `kind`;
// the same as those procedures one after another, in one pass.
void AppendTagEscaped(QString& out, QStringView value, TagEscape kind);
// The same written at `at`: what `out` held from there on goes.
void WriteTagEscaped(QString& out, qsizetype at, QStringView value, TagEscape kind);
// The value stored for `name` (still escaped), or "": the first pair of
// that whole name (ReadAttributePairPlaces), its value in either quote.
QString GetAttributeValue(const QString& attributeString, const QString& name);
// Fills `names` and `values` with the pairs (index 0 up, values in either
// quote) and returns twice the number of pairs; 0 when there is none (the
// lists are then left untouched).
int GetAllAttributesNameAndValue(const QString& attributeString, QStringList& names, QStringList& values);

// One attribute of an attribute string as written: its name, its quote (" or
// ') and its value as it stands between them (still escaped).
struct AttributePair {
    QString name;
    QChar quote;
    QString value;
    bool operator==(const AttributePair&) const = default;
};
// The pairs of an attribute string in order, each in either quote; reading
// stops at what is no name="value" or name='value' pair.
QList<AttributePair> ReadAttributePairs(const QString& attributeString);
// Where those pairs stand in the string, without copying them: the name's
// first character and length, and the value's opening and closing quotes.
struct AttributePairPlace {
    qsizetype name = 0;
    qsizetype nameLength = 0;
    qsizetype open = 0;
    qsizetype close = 0;
    QStringView Name(QStringView s) const { return s.mid(name, nameLength); }
    QStringView Value(QStringView s) const { return s.mid(open + 1, close - open - 1); }
};
QList<AttributePairPlace> ReadAttributePairPlaces(QStringView attributeString);
// The same pairs handed to f one at a time, with nothing copied: the one
// reading of an attribute string, XML's (blanks around the "=" allowed). An
// f that returns a bool ends the reading with false.
template <class View, class F>
void ForEachAttributePair(View s, F&& f)
{
    const auto blank = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    };
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (true) {
        while (i < n && blank(s[i]))
            ++i;
        if (i >= n)
            return;
        const qsizetype nameStart = i;
        while (i < n && !blank(s[i]) && s[i] != QLatin1Char('='))
            ++i;
        const qsizetype nameLength = i - nameStart;
        while (i < n && blank(s[i]))
            ++i;
        if (nameLength == 0 || i >= n || s[i] != QLatin1Char('='))
            return;
        ++i;
        while (i < n && blank(s[i]))
            ++i;
        if (i >= n || (s[i] != QLatin1Char('"') && s[i] != QLatin1Char('\'')))
            return;
        const qsizetype end = s.indexOf(s[i], i + 1);
        if (end < 0)
            return;
        const AttributePairPlace pair{nameStart, nameLength, i, end};
        if constexpr (std::is_same_v<decltype(f(pair)), bool>) {
            if (!f(pair))
                return;
        } else {
            f(pair);
        }
        i = end + 1;
    }
}
// The first pair of that whole name, if any.
std::optional<AttributePairPlace> FindAttributePair(QStringView attributeString, QStringView name);
// The value stored for `name` in a node's Tag (an attribute string) read
// where the tree keeps it; none when no pair has that name.
std::optional<QString> TagAttributeValue(TreeTagView tag, QStringView name);
// The list form of pairs: a blank before each, each in its own quote.
QString WriteAttributePairs(const QList<AttributePair>& pairs);

// The local part of a qualified name; the part before the first ":" goes to
// `prefix` (left as it was when the name has no ":" or is blank).
QString GetPureName(const QString& name, QString& prefix);
// The local part alone (a node's: of its caption, LocalPart(node.Text())).
QString LocalPart(const QString& name);

// A document type's declaration as its node's Tag holds it (what follows
// "<!DOCTYPE "): the name it starts with, and the declaration with that name
// replaced by another, the rest kept as written.
QString DocumentTypeName(const QString& declaration);
QString RenamedDocumentType(const QString& declaration, const QString& name);

// True for the top-level node of its tree (the document root).
bool IsTreeRoot(TreeNode node);
// True when the parsed node's parent is named "schema" (any prefix, any case).
bool IsSchemaChild(const XmlNode& node);
// True for the name "schema" with any prefix, in any case.
bool IsSchemaElementName(const QString& name);
// The first element among the node's siblings (the node itself included),
// from its first sibling on; `found` is left as it was when there is none.
bool HaveElementNode(TreeNode node, TreeNode& found);
// The node's first child that is a text (its Tag is the node's text as the
// list, the table and the node editor show it), or nothing.
TreeNode FirstTextChild(TreeNode node);
// The first `length` characters and "..." when the text is longer.
QString Truncate(const QString& text, int32_t length);
// The node's Text := its Tag cut to giTreeNodeTextShowLength characters.
void SetNodeTextFromTag(TreeNode node);
// True when some element of the list equals `name` exactly.
bool HaveSameNameNode(const QStringList& names, const QString& name);

// The image keys of a document window's image list, in their fixed order:
// 19 in XML windows, 21 in schema windows.
QStringList NodeImageKeys(bool schemaWindow);
void FillNodeImageList(ImageList& images, bool schemaWindow);
