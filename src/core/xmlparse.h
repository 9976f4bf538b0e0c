#pragma once
// Every parse of the program: LoadXMLDocFromString with its loud form (a
// message box) and quiet form (a beep and status panel 1), the last parse
// error, the text form of a parse error, moving the caret to an error, the
// escaping of text for XML, and the trial parses that check a name, an
// attribute list, a text or a value before an edit is accepted.

#include "platform/textcodec.h"
#include "platform/treestore.h"
#include "platform/xmldom.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

// The error of the last failed parse; nullptr after a successful one.
using ParseErrorRef = std::shared_ptr<const XmlParseError>;
extern ParseErrorRef goParseError;
// The pending parse error forgotten (a document window activated, or the
// focus coming to or leaving one): goParseError emptied and, while status
// panel 1 still shows that error's report, panel 1 too, so that the report
// of one document's error does not stay under another document.
void ForgetParseError();

// Parses `text` into a new document stored in `doc`. The empty text returns
// false at once and changes nothing (neither `doc`, goParseError nor the
// status bar). Success empties status panel 1 and goParseError. A failure sets
// goParseError and shows the error: quiet, a beep and panel 1 (lines joined by
// "--"); otherwise the message box "This is not valid XML".
bool LoadXMLDocFromString(const QString& text, XmlDocument& doc, bool quiet);
// The same, the document's nodes handed to `sink` as they are parsed
// (XmlDocument::StreamXml); a failed parse has called the sink's Failed()
// before the error is shown. A stream that stopped because only the
// document's tree can give the text (doc.StreamNeedsTree()) returns false
// and shows nothing.
bool LoadXMLDocStreamed(const QString& text, XmlDocument& doc, XmlStreamSink& sink, bool quiet);
// The same for a document's text as read (its UTF-8 bytes go to the parser
// as they are).
bool LoadXMLDocStreamed(const DocumentText& text, XmlDocument& doc, XmlStreamSink& sink, bool quiet);

// The seven lines "ErrorCode:", "FilePos:", "Line:", "LinePos:", "Reason:",
// "SrcText:", "Url:" joined by CR LF. The reason and the source text show no
// control characters (blanks instead), and of a long source line only about
// a line's worth around the error, cut with "...".
QString ParseErrorText(const XmlParseError& error);
// Where and why a parse failed, for a sentence of a message: "line 3, column
// 7: <reason>" (the reason cut as ParseErrorText cuts it).
QString ParseErrorPlace(const XmlParseError& error);
// ParseErrorText; with the active window's text tab shown, also points to
// the error (PointToErrorPos).
QString GetXMLParseErrorString(const XmlParseError& error);
// Status panel 2 := "Ln line , Col linepos", as the caret's place reads; selects the character at the error's
// line and column in the active window's focused text pane (by the file
// position when the window has no panes).
void PointToErrorPos(const XmlParseError& error);

// "&", "<", ">", '"' and "'" as entity references, in that order.
QString convertStringToXML(const QString& text);

// What a text dropped on the tree is: 1 a document, 100 a sequence of nodes,
// 2 an attribute list, -1 none of these. `documentType` (a document type
// declaration, or "") goes before the trial parses, so that the entities the
// document declares read as declared; the prefixes declared at `scope` (the
// element the text is dropped on: its own declarations and its ancestors')
// are declared around the nodes and beside the attributes, so that they
// read as they will there.
int16_t GetSelTextType(const QString& text, const QString& documentType = {}, TreeNode scope = {});

// Trial parses (quiet); each tells the user of a failure as its message says.
// The element's name is used without its prefix. An attribute list or a text
// given a `scope` (a tree node) may use the prefixes declared there: an
// attribute list's at the element's parent, a text's at its element (the
// element's own declarations and its ancestors'). A value that holds a raw
// double quote is refused: it would end the value early.
bool ValidateNodeName(const QString& name);
bool ValidateNodeAttributeName(const QString& attributeName, const QString& elementName);
bool ValidateNodeAttributes(const QString& attributes, const QString& elementName, bool showMessage,
                            TreeNode scope = {});
bool ValidateNodeText(const QString& text, const QString& elementName, TreeNode scope = {});
bool ValidateNodeAttributeValue(const QString& value, const QString& elementName, const QString& attributeName);
// The namespace declarations in scope at a tree node (its own xmlns
// attributes and its ancestors', the nearest of each prefix) as ' xmlns:p="uri"'
// pairs, leaving out the prefixes that `except` (an attribute list) declares;
// "" for no node.
QString NamespaceDeclarationsInScope(TreeNode node, const QString& except = {});
bool ValidateXML(const QString& text, bool quiet);

// Checks of a value or a name before it goes into the tree, as XML and the
// program's own parser require, without a message box, a beep or the status
// bar (the caller shows the verdict). Each parses a small text; the
// document's type declaration (`documentType`, "" for none) goes first where
// a value may hold entity references, so that they read as declared.
struct CheckVerdict {
    QString title;  // the message's title; empty when the check passed
    QString text;   // the message
    bool Passed() const { return title.isEmpty(); }
    bool operator==(const CheckVerdict&) const = default;
};
// The elements around a place of the document: the document type line, the
// start tags of the elements from the document element in, and their end
// tags; a name's prefix is checked where it would stand.
struct DocumentPlace {
    QString documentType;
    QString openTags;
    QString closeTags;
};
// An element's name by the name rule (ValidateNodeName's message).
CheckVerdict CheckNodeName(const QString& name);
// An element with this name and attribute string, where it stands: prefixes
// declared, attributes not repeated, references declared. `title` names the
// message of a failure.
CheckVerdict CheckElementInPlace(const QString& name, const QString& attributes, const DocumentPlace& place,
                                 const QString& title);
// An entity reference's name: an entity that `prolog` (the document's XML
// declaration and type declaration, "" for none) declares, or one of the five
// every document has; where the document's own reading lets a reference to
// an undeclared entity stand (an external subset that is not read, in a
// document that does not stand alone), so does this. A failure gives the
// parser's reason ("Entity 'zz' not defined") under `title`.
CheckVerdict CheckEntityReferenceName(const QString& name, const QString& prolog, const QString& title);
// The same for several names, read one after another in their order: the
// first that `prolog` does not declare gives the verdict.
CheckVerdict CheckEntityReferenceNames(const QStringList& names, const QString& prolog, const QString& title);
// An attribute list, an attribute's name and value by their rules, as the
// Validate functions above check them. An attribute list given a `scope`
// (the element's parent) may use the prefixes declared there, as the
// element will stand under it.
CheckVerdict CheckNodeAttributes(const QString& attributes, const QString& elementName, const QString& documentType,
                                 TreeNode scope = {});
CheckVerdict CheckNodeAttributeName(const QString& attributeName, const QString& elementName);
CheckVerdict CheckNodeAttributeValue(const QString& value, const QString& elementName, const QString& attributeName,
                                     const QString& documentType);
// A text as a text node holds it (escaped): character data and references
// to declared entities, no markup.
CheckVerdict CheckNodeText(const QString& text, const QString& documentType);
// The value of a CDATA section, a processing instruction (`name` its
// target; "xml" the XML declaration), a comment or the document type (its
// declaration after "<!DOCTYPE ", followed by an element of the name it
// declares, whose prefix, if any, counts as declared); any other kind passes.
CheckVerdict CheckNodeValue(XmlNodeType type, const QString& name, const QString& value);
