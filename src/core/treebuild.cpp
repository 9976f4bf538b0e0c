#include "core/treebuild.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "platform/xmldom.h"
#include "core/nodenumber.h"
#include "core/settings.h"
#include "core/xmlparse.h"
#include "platform/error.h"
#include "platform/text.h"
#include "platform/textpane.h"

#include <QSet>
#include <optional>

namespace {

const QString kXsdNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");

// One batch of tree changes; the view takes it as one reset.
class TreeBatch {
public:
    explicit TreeBatch(TreeStore& tree) : m_tree(tree) { m_tree.BeginUpdate(); }
    ~TreeBatch() { m_tree.EndUpdate(); }
    TreeBatch(const TreeBatch&) = delete;
    TreeBatch& operator=(const TreeBatch&) = delete;

private:
    TreeStore& m_tree;
};

QString PaneText(const TextPane* pane) { return pane ? pane->Text() : QString(); }

// Adds the tree node of a parsed child: its key, name and type images.
TreeNode AddChildNode(TreeStore& tree, TreeNode parent, const XmlNode& c, int type)
{
    const int32_t serial = NewNodeKeySerial();
    // The image keys of each node type, made once.
    static QString images[13][2];
    QString* pair = type >= 0 && type < 13 ? images[type] : nullptr;
    if (!pair || pair[0].isEmpty()) {
        const QString typeName = c.NodeTypeString();
        if (!pair)
            return tree.AddKeyed(parent, parent ? tvwChild : tvwLast, int16_t(type), serial, c.NodeName(), typeName,
                                 QStringLiteral("open") + typeName);
        pair[0] = typeName;
        pair[1] = QStringLiteral("open") + typeName;
    }
    return tree.AddKeyed(parent, parent ? tvwChild : tvwLast, int16_t(type), serial, c.NodeName(), pair[0], pair[1]);
}

// The parser hands line breaks inside values over as LF; the document's text
// has CR LF, so a value keeps the breaks the text view shows and writes. A CR
// already before an LF (a reference "&#13;" in the text) makes no second break.
QString WithCrLf(const QString& value)
{
    if (!value.contains(QLatin1Char('\n')))
        return value;
    QString out;
    out.reserve(value.size() + value.count(QLatin1Char('\n')));
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\n') && (i == 0 || value[i - 1] != QLatin1Char('\r')))
            out += QLatin1Char('\r');
        out += value[i];
    }
    return out;
}

// The Tag of a text node: its text escaped, a carriage return (which only a
// character reference can put there) kept as a reference, line breaks as
// the document's.
QString TextTag(const XmlNode& c)
{
    QString text = convertStringToXML(c.NodeValue());
    if (text.contains(QLatin1Char('\r')))
        text.replace(QLatin1Char('\r'), QStringLiteral("&#13;"));
    return WithCrLf(text);
}

// The Tag of a non-element node, as both loaders give it. A document type
// keeps its declaration, so that the text written from the tree has it.
QString ValueTag(const XmlNode& c, int type)
{
    if (type == NODE_DOCUMENT_TYPE) {
        // The internal subset's lines end as the rest of the text's do.
        QString declaration = c.DocumentTypeDeclaration();
        declaration.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        declaration.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        return declaration;
    }
    if (type == NODE_NOTATION)
        return {};
    return WithCrLf(c.NodeValue());
}

void AddChildren(const XmlNode& node, TreeNode parent, TreeStore& tree)
{
    const bool parentIsRoot = IsTreeRoot(parent);
    bool elementSeen = false;
    for (XmlNode c = node.FirstChild(); c; c = c.NextSibling()) {
        int type = 0;
        TreeNode added;
        try {
            type = c.NodeType();
            if (parentIsRoot && !elementSeen) {
                DocForm* form = ActiveForm();
                if (!form)
                    throw AppError::FromNumber(ErrNo::ObjectNotSet);
                if (form->HaveElementNodeAtXMLRootLevel()) {
                    elementSeen = true;
                    if (type == NODE_ELEMENT || type == NODE_TEXT) {
                        NewNodeKeySerial();  // a key is made for the child the loader stops at
                        return;
                    }
                }
            }
        } catch (...) {
            ReportCurrentError(QStringLiteral("m_tvXML.XMLChildNodesToTree"));
        }
        try {
            added = AddChildNode(tree, parent, c, type);
        } catch (...) {
            ReportCurrentError(QStringLiteral("m_tvXML.XMLChildNodesToTree"));
            continue;  // nothing else of this child is added
        }
        try {
            if (type == NODE_ELEMENT) {
                added.SetTag(GenerateAttributeString(c));
                if (c.HasChildNodes())
                    AddChildren(c, added, tree);
            } else if (type == NODE_TEXT) {
                added.SetTag(TextTag(c));
                SetNodeTextFromTag(added);
            } else {
                added.SetTag(ValueTag(c, type));
            }
        } catch (...) {
            ReportCurrentError(QStringLiteral("m_tvXML.XMLChildNodesToTree"));
        }
    }
}

// The local parts of every "ref" attribute's value in the document.
QSet<QString> ReferencedNames(const XmlNode& anyNode)
{
    QSet<QString> names;
    const XmlDocument doc = anyNode.OwnerDocument();
    for (const XmlNode& n : doc.SelectNodes(QStringLiteral("//*[@ref]"))) {
        QString prefix;
        names.insert(GetPureName(n.GetAttribute(QStringLiteral("ref")), prefix));
    }
    return names;
}

bool IsElementRootNodeWith(const XmlNode& c, const QSet<QString>& referenced)
{
    QString prefix;
    if (GetPureName(c.NodeName(), prefix).toLower() != QStringLiteral("element"))
        return false;
    if (!IsSchemaChild(c))
        return false;
    const QString name = c.GetAttribute(QStringLiteral("name"));
    if (name.isEmpty())
        return false;
    if (!c.GetAttribute(QStringLiteral("substitutionGroup")).isEmpty())
        return false;
    // A ref that names it exactly, or by its local part, refers to it.
    return !referenced.contains(name);
}

// `referenced` is worked out once per load, at the first element that asks.
void AddChildrenS(const XmlNode& node, TreeNode parent, bool underKey, TreeStore& tree,
                  std::optional<QSet<QString>>& referenced)
{
    bool prefixTaken = false;
    for (XmlNode c = node.FirstChild(); c; c = c.NextSibling()) {
        int type = 0;
        TreeNode added;
        try {
            type = c.NodeType();
            if (IsTreeRoot(parent)) {
                DocForm* form = ActiveForm();
                if (!form)
                    throw AppError::FromNumber(ErrNo::ObjectNotSet);
                if (form->HaveElementNodeAtXMLRootLevel() && (type == NODE_ELEMENT || type == NODE_TEXT)) {
                    NewNodeKeySerial();
                    return;
                }
            }
        } catch (const AppError& e) {
            if (e.Number() == ErrNo::NoSuchMember)
                return;
            ReportCurrentError(QStringLiteral("m_tvXML.SXMLChildNodesToTree"));
        } catch (...) {
            ReportCurrentError(QStringLiteral("m_tvXML.SXMLChildNodesToTree"));
        }
        try {
            added = AddChildNode(tree, parent, c, type);
        } catch (...) {
            ReportCurrentError(QStringLiteral("m_tvXML.SXMLChildNodesToTree"));
            continue;
        }
        try {
            if (type == NODE_ELEMENT && underKey) {
                if (!referenced)
                    referenced = ReferencedNames(c);
                if (IsElementRootNodeWith(c, *referenced)) {
                    added.SetImage(QStringLiteral("xmlrootelement"));
                    added.SetSelectedImage(QStringLiteral("openxmlrootelement"));
                }
            }
        } catch (...) {
            ReportCurrentError(QStringLiteral("m_tvXML.SXMLChildNodesToTree"));
        }
        try {
            if (type == NODE_ELEMENT) {
                if (!prefixTaken) {
                    prefixTaken = true;
                    QString prefix;
                    GetPureName(c.NodeName(), prefix);
                    DocForm* form = ActiveForm();
                    if (!form)
                        throw AppError::FromNumber(ErrNo::ObjectNotSet);
                    form->SetmsPrefix(prefix);
                }
                added.SetTag(GenerateAttributeString(c));
                if (c.HasChildNodes())
                    AddChildrenS(c, added, true, tree, referenced);
            } else if (type == NODE_TEXT) {
                added.SetTag(TextTag(c));
                added.SetText(added.Tag());
            } else {
                added.SetTag(ValueTag(c, type));
            }
        } catch (const AppError& e) {
            if (e.Number() == ErrNo::NoSuchMember)
                return;
            ReportCurrentError(QStringLiteral("m_tvXML.SXMLChildNodesToTree"));
        } catch (...) {
            ReportCurrentError(QStringLiteral("m_tvXML.SXMLChildNodesToTree"));
        }
    }
}

// The name a window's root takes: the window's own, since other windows'
// focus handlers may have changed gsCurrentFile while this one was being
// made; the document in hand only for a window not named yet.
const QString& DocumentName(const DocForm& form) { return form.Tag.isEmpty() ? gsCurrentFile : form.Tag; }

void AddRootNode(DocForm& form)
{
    RemoveAllNodes(form.tvXML);
    const QString& name = DocumentName(form);
    form.tvXML.Add(TreeNode(), tvwLast, name, name, QStringLiteral("xmlroot"), QStringLiteral("openxmlroot"));
}

TreeNode AddDefaultNode(TreeStore& tree, int type, const QString& text, const QString& image,
                        const QString& selectedImage, const QString& tag)
{
    TreeNode n = tree.AddKeyed(tree.Root(), tvwChild, int16_t(type), NewNodeKeySerial(), text, image, selectedImage);
    n.SetTag(tag);
    return n;
}

TreeNode AddDeclarationAndCredit(DocForm& form, bool schemaWindow)
{
    AddDefaultNode(form.tvXML, 7, QStringLiteral("xml"), QStringLiteral("processinginstruction"),
                   QStringLiteral("processinginstruction"),
                   QStringLiteral("version=\"1.0\" encoding=\"") + gsEncoding + QLatin1Char('"'));
    return AddDefaultNode(form.tvXML, NODE_COMMENT, QStringLiteral("#comment"), QStringLiteral("comment"),
                          QStringLiteral("comment"), CreditComment(schemaWindow));
}

// What both loaders do after a failed parse, once the tree is as it stays.
void ShowParseFailure(const QString& text, DocForm& form, const XmlDocument& doc)
{
    TreeNode root = form.tvXML.Root();
    if (root && root.Text() != DocumentName(form))
        root.SetText(DocumentName(form));
    if (Trim(PaneText(form.rtxtXML)).isEmpty() && form.rtxtXML) {
        form.bControlChange = true;
        form.rtxtXML->SetText(text);
        if (form.rtxtXML2)
            form.rtxtXML2->SetText(text);
        form.SetTreeXMLColor();
        form.bControlChange = false;
    }
    form.SelectTab(QStringLiteral("textview"));
    if (!doc.IsLoaded() && doc.ParseError().errorCode != 0) {
        PointToErrorPos(doc.ParseError());
        // A document that does not parse as it is opened: the keyboard focus
        // goes to the pane with the caret at the error, so the fix typed
        // lands there.
        if (TextPane* pane = form.brtxtXML2Focus() ? form.rtxtXML2 : form.rtxtXML; pane && !form.bLoaded)
            pane->SetFocus();
    }
}

void SelectByNumber(DocForm& form, int32_t nodeNumber)
{
    TreeNode n = GetNodeByNumber(nodeNumber, form.tvXML.Root());
    if (n) {
        n.SetSelected(true);
        n.SetExpanded(true);
    }
}

}  // namespace

QString CreditComment(bool schemaWindow)
{
    QString text = QStringLiteral("edited with Quillnode v2.0 by Tallowick (") + WebAddress() + QLatin1Char(')');
    if (schemaWindow)
        text += QLatin1Char(' ');
    return text;
}

void RemoveAllNodes(TreeStore& tree)
{
    try {
        if (tree.Count() >= 1)
            tree.Remove(tree.Root());
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@RemoveAllNodes"));
    }
}

void AddTreeRoot(DocForm& form, bool addDefaults)
{
    try {
        AddRootNode(form);
        if (addDefaults)
            AddDeclarationAndCredit(form, false).SetSelected(true);
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXmlEdit.AddTreeRoot"));
    }
}

void AddTreeRootS(DocForm& form, bool addDefaults)
{
    try {
        AddRootNode(form);
        if (addDefaults) {
            AddDeclarationAndCredit(form, true);
            AddDefaultNode(form.tvXML, NODE_ELEMENT, QStringLiteral("schema"), QStringLiteral("element"),
                           QStringLiteral("openelement"),
                           QStringLiteral("xmlns=\"") + kXsdNamespace + QLatin1Char('"'));
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXmlEdit.AddTreeRootS"));
    }
}

XmlNode XMLToTree(const QString& text, DocForm& form, int32_t nodeNumber)
{
    XmlNode result;
    try {
        if (Trim(text).isEmpty()) {
            AddTreeRoot(form, false);
            return {};
        }
        XmlDocument doc;
        if (LoadXMLDocFromString(text, doc, form.mbUndoRedo)) {
            result = doc.DocumentElement();
            {
                TreeBatch batch(form.tvXML);
                AddTreeRoot(form, false);
                XMLChildNodesToTree(doc.DocumentNode(), DocumentName(form), form.tvXML);
            }
            doc.Release();
            if (Trim(PaneText(form.rtxtXML)).isEmpty() && form.SelectedTabKey() == QStringLiteral("textview"))
                form.TreeChangeTextView();
            SelectByNumber(form, nodeNumber);
        } else {
            if (form.tvXML.Count() <= 1)
                AddTreeRoot(form, true);
            ShowParseFailure(text, form, doc);
        }
    } catch (...) {
        form.mbUndoRedo = false;
        ReportCurrentError(QStringLiteral("mXMLEdit.XMLToTree"));
        return result;
    }
    form.mbUndoRedo = false;
    return result;
}

void SXMLToTree(const QString& text, DocForm& form, int32_t nodeNumber)
{
    try {
        if (Trim(text).isEmpty()) {
            AddTreeRootS(form, false);
            return;
        }
        XmlDocument doc;
        if (LoadXMLDocFromString(text, doc, form.mbUndoRedo)) {
            const QStringList namespaces = doc.Namespaces();
            {
                TreeBatch batch(form.tvXML);
                AddTreeRootS(form, false);
                SXMLChildNodesToTree(doc.DocumentNode(), DocumentName(form), form.tvXML);
            }
            doc.Release();
            // An undo or redo leaves the panes with its step's own text: that
            // text written again from the tree would be a step of its own,
            // which would drop the steps to redo, and the next undo would only
            // take back that rewriting, never the edit before it.
            if (form.SelectedTabKey() == QStringLiteral("textview") && !form.mbUndoRedo)
                form.TreeChangeTextViewS();
            SelectByNumber(form, nodeNumber);
            form.SaveXMLFile(false);
            const TreeNode root = form.tvXML.Root();
            form.ValidateSchema(root ? root.Text() : QString(), namespaces);
        } else {
            if (form.tvXML.Count() <= 1)
                AddTreeRootS(form, false);
            ShowParseFailure(text, form, doc);
        }
    } catch (...) {
        form.mbUndoRedo = false;
        ReportCurrentError(QStringLiteral("mXMLEdit.SXMLToTree"));
        return;
    }
    form.mbUndoRedo = false;
}

void XMLChildNodesToTree(const XmlNode& node, const QString& parentKey, TreeStore& tree)
{
    try {
        if (node.IsNull())
            return;
        const TreeNode parent = parentKey.isEmpty() ? TreeNode() : tree.Item(parentKey);
        AddChildren(node, parent, tree);
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML.XMLChildNodesToTree"));
    }
}

void SXMLChildNodesToTree(const XmlNode& node, const QString& parentKey, TreeStore& tree)
{
    try {
        if (node.IsNull())
            return;
        const TreeNode parent = parentKey.isEmpty() ? TreeNode() : tree.Item(parentKey);
        std::optional<QSet<QString>> referenced;
        AddChildrenS(node, parent, !parentKey.isEmpty(), tree, referenced);
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML.SXMLChildNodesToTree"));
    }
}

bool IsElementRootNode(const XmlNode& node)
{
    try {
        if (node.IsNull())
            return false;
        return IsElementRootNodeWith(node, ReferencedNames(node));
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML.IsElementRootNode"));
    }
    return false;
}

QString GetXmlNodeAllNodeText(const XmlNode& node)
{
    QString result;
    try {
        if (node.IsNull())
            return result;
        for (XmlNode c = node.FirstChild(); c; c = c.NextSibling()) {
            if (c.NodeType() == NODE_TEXT)
                result += c.NodeValue();
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@GetXmlNodeAllNodeText"));
        return QString();
    }
    return result;
}
