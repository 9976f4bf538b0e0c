#pragma once
// Building a document window's tree from document text. XMLToTree (XML
// windows) and SXMLToTree (schema windows) parse the text and rebuild the
// whole tree; a failed parse keeps the last good tree and points the text view
// at the error. Below them, XMLChildNodesToTree and SXMLChildNodesToTree add
// the children of a parsed node under a tree node, recursively.
//
// A whole document (XMLToTree, SXMLToTree) goes into the tree as it is
// parsed, with no document tree in between: the parser hands its nodes over
// one by one (XmlDocument::StreamXml) and the window's new tree grows from
// them, while its old tree waits aside until the parse is known to be good.
// Fragments (a paste, a drop, the validators' snippets) are parsed into a
// document tree and added from it. Both roads add every node through the same
// rules. The view takes a new tree as one reset.

#include "core/docform.h"
#include "platform/treestore.h"
#include "platform/textcodec.h"
#include "platform/xmldom.h"

#include <QString>
#include <cstdint>

// The comment a new document starts with; the schema window's ends in a blank.
QString CreditComment(bool schemaWindow);

// Removes the tree's root with everything below it.
void RemoveAllNodes(TreeStore& tree);
// Starts the window's tree anew with its root, keyed and named by the window's
// Tag (gsCurrentFile while the window has none); with `addDefaults`, the
// declaration and the credit comment (selected).
void AddTreeRoot(DocForm& form, bool addDefaults);
// The same for a schema window; its defaults end with the schema element and
// nothing is selected.
void AddTreeRootS(DocForm& form, bool addDefaults);

// Gives a schema window's tree the root element images the loader gives
// (the global element declarations no "ref" names, by its whole value or
// its local part), taking them from those that a reference now names or
// that no longer qualify (a name lost, a substitution group given): the
// marks of a tree edited since it was loaded, renewed in place.
void RenewRootElementMarks(TreeStore& tree);

// The road a whole document takes into a window's tree. As parsed wherever
// every rule holds so (always, but where the tree has a second top-level node,
// or a schema loads while the active window's prefix cannot be read back);
// through a document tree when asked (to compare the two).
enum class DocumentRoad { AsParsed, ThroughDocumentTree };
void SetDocumentRoad(DocumentRoad road);
// The road XMLToTree (schema false) or SXMLToTree would take now.
DocumentRoad DocumentRoadFor(DocForm& form, bool schema);

// Loads the text into an XML window's tree and selects the node with the
// given number below the root (expanded). Returns the parsed document
// element, or nothing (blank text, failed parse): its name, attributes and
// namespace declarations (loaded as parsed, it holds none of its content).
XmlNode XMLToTree(const QString& text, DocForm& form, int32_t nodeNumber);
// The same for a document's text as read (its UTF-8 bytes parsed as they are).
XmlNode XMLToTree(const DocumentText& text, DocForm& form, int32_t nodeNumber);
// The same for a schema window; after a successful parse the window saves
// the document and compiles the saved schema.
void SXMLToTree(const QString& text, DocForm& form, int32_t nodeNumber);

// Adds the children of `node` under the tree node with the key `parentKey`
// (at the top level for ""). Stops at an element or text when the parent is
// the root and the document already has its element.
void XMLChildNodesToTree(const XmlNode& node, const QString& parentKey, TreeStore& tree);
// The schema window's: asks about the root element for every child, marks
// global elements that nothing refers to, and sets the window's msPrefix.
void SXMLChildNodesToTree(const XmlNode& node, const QString& parentKey, TreeStore& tree);

// True for an element declaration, a child of the schema element, with a
// name, without a substitution group, that no declaration's ref names.
bool IsElementRootNode(const XmlNode& node);
// The Tag of a text node from its parsed value: the text escaped, a
// carriage return (which only a character reference can put there) kept as
// a reference, line breaks as the document's (CR LF).
QString TextTag(const QString& value);
// The node's direct text children joined, unescaped.
QString GetXmlNodeAllNodeText(const XmlNode& node);
