// Declaration edits made on the sample instance of the compact view: a new
// sample element or attribute is declared in the main tree, a new name is
// passed on to the declaration and to the references to it, a deleted
// attribute loses its declaration, and an edited attribute string becomes
// renames, additions and deletions.
//
// Each sample node's key leads to the declaration it stands for (GetRealKey);
// renames and deletions find the declaration by name instead, the first in
// document order in the whole schema, whichever sample node was edited.
// Constructs are added with the window's insertion by name, each as the last
// child of the one added before. Every edit that writes the text writes it
// once, at its end, so that it is one step for Undo.

#include "schema/schemaview.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "docwindow/frmxmledit.h"
#include "platform/error.h"
#include "platform/interaction.h"
#include "schema/declarations.h"

namespace {

const QString kElement = QStringLiteral("element");
const QString kAttribute = QStringLiteral("attribute");
const QString kComplexType = QStringLiteral("complexType");
const QString kName = QStringLiteral("name");
const QString kRef = QStringLiteral("ref");

QString LocalName(TreeNode node)
{
    QString prefix;
    return GetPureName(node.Text(), prefix);
}

QString LocalPart(const QString& name)
{
    QString prefix;
    return GetPureName(name, prefix);
}

// The text of one attribute as the attribute string holds it: attr="value".
QString Pair(const QString& attr, const QString& value)
{
    return attr + QStringLiteral("=\"") + value + QLatin1Char('"');
}

// A declaration that cannot be found, told in debug mode only.
void InternalError(const char* operation)
{
    if (gbDebug)
        MsgBox(QStringLiteral("frmSXMLEdit.") + QString::fromLatin1(operation) +
                   QStringLiteral(" System internal error"),
               vbOKOnly);
}

void ReportEditFailure(const char* operation)
{
    ReportCurrentError(QStringLiteral("frmSXMLEdit@") + QString::fromLatin1(operation));
}

// The first attribute `name` of the attribute string, found as text: where
// its name starts and where its value's closing quote ends it. False when
// the string does not hold it.
bool FindAttribute(const QString& tag, const QString& name, qsizetype& start, qsizetype& end)
{
    start = tag.indexOf(name + QStringLiteral("=\""));
    if (start < 0)
        return false;
    const qsizetype close = tag.indexOf(QLatin1Char('"'), start + name.size() + 2);
    end = close < 0 ? tag.size() : close + 1;
    return true;
}

// In the node's Tag every attr="old" becomes attr="new".
void ReplaceInTag(TreeNode node, const QString& attr, const QString& oldName, const QString& newName)
{
    const QString tag = node.Tag();
    QString changed = tag;
    changed.replace(Pair(attr, oldName), Pair(attr, newName));
    if (changed != tag)
        node.SetTag(changed);
}

// Below the schema element, in one walk in document order: the first
// declaration of the construct whose name is the old name, and every one
// whose ref names it (the local part of the old name, as the declaration
// search compares it). What a search from the top for the declaration, and
// again after each rewrite of a reference, would find, without searching the
// schema again and again; and it ends also when a rewrite cannot change a
// reference (an old name with a prefix, the reference without one).
struct NameAndReferences {
    TreeNode declaration;
    std::vector<TreeNode> references;
};

NameAndReferences FindNameAndReferences(TreeNode schema, const QString& construct, const QString& oldName)
{
    NameAndReferences found;
    if (!schema)
        return found;
    const QString sought = LocalPart(oldName);
    TreeNode node = schema.Child();
    while (node) {
        // A value the string does not hold cannot be read from it.
        if (HasLocalName(node, construct) && node.TagView().contains(sought)) {
            const QString tag = node.Tag();
            if (!found.declaration && GetAttributeValue(tag, kName) == sought)
                found.declaration = node;
            if (GetAttributeValue(tag, kRef) == sought)
                found.references.push_back(node);
        }
        // Pre-order: down, else along, else up to the next sibling of an ancestor.
        if (TreeNode child = node.Child()) {
            node = child;
            continue;
        }
        while (node && node != schema && !node.Next())
            node = node.Parent();
        node = node && node != schema ? node.Next() : TreeNode();
    }
    return found;
}

// The declaration takes the new name and the references name it.
void Rename(const NameAndReferences& found, const QString& oldName, const QString& newName)
{
    ReplaceInTag(found.declaration, kName, oldName, newName);
    for (const TreeNode& reference : found.references)
        ReplaceInTag(reference, kRef, oldName, newName);
}

// Holds the text back while a string of attribute edits runs.
struct HeldTextWrite {
    int& depth;
    explicit HeldTextWrite(int& d) : depth(d) { ++depth; }
    ~HeldTextWrite() { --depth; }
};

}  // namespace

frmSXMLEdit& SchemaView::SchemaForm() const
{
    auto* form = dynamic_cast<frmSXMLEdit*>(&m_form);
    if (!form)
        throw AppError::FromNumber(ErrNo::NoSuchMember);
    return *form;
}

void SchemaView::WriteSchemaText()
{
    if (m_textWriteHeld > 0) {
        m_textWriteOwed = true;
        return;
    }
    m_textWriteOwed = false;
    SchemaForm().TreeChangeTextViewS();
}

bool SchemaView::RefuseDeclarationEdit()
{
    // Text still being edited is not parsed first: the main tree built anew
    // would have new keys, and the sample's keys would name nothing.
    return m_form.RefuseTreeEdit(false);
}

TreeNode SchemaView::GetChildNodeByName(TreeNode node, const QString& name)
{
    for (TreeNode child = node ? node.Child() : TreeNode(); child; child = child.Next())
        if (LocalName(child) == name)
            return child;
    return {};
}

void SchemaView::AddNewNodeToMainTreeFromCVTree(const QString& name)
{
    try {
        if (RefuseDeclarationEdit())
            return;
        frmSXMLEdit& form = SchemaForm();
        if (tvRes.Count() == 1) {
            // The sample was empty: its one node is the root element.
            const TreeNode schema = SchemaLookup(form.tvXML, form.Tag).GetSchemaNode();
            if (!schema) {
                MsgBox(QStringLiteral("Can not find \"schema\" node. Please add it and try again."), vbOKOnly);
                return;
            }
            TreeNode added = form.tvXML.Add(schema, tvwChild, NewNodeKey(NODE_ELEMENT),
                                            form.SchemaConstructName(kElement), QStringLiteral("xmlrootelement"),
                                            QStringLiteral("openxmlrootelement"));
            added.SetTag(Pair(kName, name));
            added.SetSelected(true);
            form.mbTreeChanged = true;
            return;
        }
        const TreeNode selected = tvRes.SelectedItem();
        const TreeNode parent = selected ? selected.Parent() : TreeNode();
        if (!parent)
            return;
        AddNewElementAtMainTree(parent.Key(), name);
    } catch (...) {
        ReportEditFailure("AddNewNodeToMainTreeFromCVTree");
    }
}

void SchemaView::AddNewElementAtMainTree(const QString& parentKey, const QString& name)
{
    try {
        if (RefuseDeclarationEdit())
            return;
        frmSXMLEdit& form = SchemaForm();
        TreeNode declaration = form.tvXML.Find(GetRealKey(parentKey));
        if (!declaration) {
            InternalError("AddNewElementAtMainTree");
            return;
        }
        // Each construct goes in as the last child of the selected node and
        // is selected; a construct that did not go in ends the edit.
        const auto add = [&form](const char* construct) {
            return form.tvXML.Item(form.AddNewTreeElementByXSDName(QString::fromLatin1(construct)));
        };
        if (LocalName(declaration) == kElement) {
            TreeNode element;
            if (declaration.Children() == 0) {
                declaration.SetSelected(true);
                add("complexType");
                add("all");
                element = add("element");
            } else if (TreeNode complexType = GetChildNodeByName(declaration, kComplexType)) {
                complexType.SetSelected(true);
                TreeNode group;
                for (const char* g : {"sequence", "all", "choice"})
                    if ((group = GetChildNodeByName(complexType, QString::fromLatin1(g))))
                        break;
                if (group) {
                    group.SetSelected(true);
                    element = add("element");
                } else {
                    add("all");
                    element = add("element");
                }
            }
            if (element)
                element.SetTag(Pair(kName, name));
        }
        WriteSchemaText();
        form.ShowCompactView();
    } catch (...) {
        ReportEditFailure("AddNewElementAtMainTree");
    }
}

void SchemaView::AddNewAttrAtMainTree(const QString& key, const QString& name)
{
    try {
        if (RefuseDeclarationEdit())
            return;
        frmSXMLEdit& form = SchemaForm();
        TreeNode sample = tvRes.Find(key);
        if (!sample)
            return;
        sample.SetTag(sample.Tag() + QLatin1Char(' ') + name + QStringLiteral("=\"\""));
        TreeNode declaration = form.tvXML.Find(GetRealKey(key));
        if (!declaration)
            return;
        if (LocalName(declaration) == kElement) {
            TreeNode complexType;
            if (declaration.Children() == 0) {
                declaration.SetSelected(true);
                complexType = form.tvXML.Item(form.AddNewTreeElementByXSDName(kComplexType));
            } else {
                complexType = GetChildNodeByName(declaration, kComplexType);
                if (complexType)
                    complexType.SetSelected(true);
            }
            if (complexType)
                form.tvXML.Item(form.AddNewTreeElementByXSDName(kAttribute)).SetTag(Pair(kName, name));
        }
        WriteSchemaText();
    } catch (...) {
        ReportEditFailure("AddNewAttrAtMainTree");
    }
}

void SchemaView::ChangeMainTreeElementByName(const QString&, const QString& newName, const QString& oldName)
{
    try {
        if (RefuseDeclarationEdit())
            return;
        frmSXMLEdit& form = SchemaForm();
        const NameAndReferences found =
            FindNameAndReferences(SchemaLookup(form.tvXML, form.Tag).GetSchemaNode(), kElement, oldName);
        if (!found.declaration) {
            InternalError("ChangeMainTreeElementByName");
            return;
        }
        Rename(found, oldName, newName);
        form.mbTreeChanged = true;
        WriteSchemaText();
    } catch (...) {
        ReportEditFailure("ChangeMainTreeElementByName");
    }
}

void SchemaView::ChangeMainTreeAttributeByAttrName(const QString& key, const QString& newName, const QString& oldName)
{
    try {
        if (RefuseDeclarationEdit())
            return;
        frmSXMLEdit& form = SchemaForm();
        TreeNode sample = tvRes.Item(key);
        const QString tag = sample.Tag();
        qsizetype start = 0, end = 0;
        if (FindAttribute(tag, oldName, start, end))
            sample.SetTag(tag.left(start) + newName + QStringLiteral("=\"\"") + tag.mid(end));
        const NameAndReferences found =
            FindNameAndReferences(SchemaLookup(form.tvXML, form.Tag).GetSchemaNode(), kAttribute, oldName);
        if (!found.declaration) {
            InternalError("ChangeMainTreeAttributeByAttrName");
            return;
        }
        Rename(found, oldName, newName);
        // The caller writes the text.
        form.mbTreeChanged = true;
    } catch (...) {
        ReportEditFailure("ChangeMainTreeAttributeByAttrName");
    }
}

void SchemaView::DeletePropNameValueByKeyAtCV(const QString& key, const QString& name)
{
    try {
        if (RefuseDeclarationEdit())
            return;
        frmSXMLEdit& form = SchemaForm();
        TreeNode sample = tvRes.Item(key);
        const QString tag = sample.Tag();
        qsizetype start = 0, end = 0;
        if (FindAttribute(tag, name, start, end))
            sample.SetTag(tag.left(start) + tag.mid(end));
        const TreeNode declaration =
            SchemaLookup(form.tvXML, form.Tag).GetAnyNodeByNNameAttrNameAttrValue({}, name, kAttribute, kName);
        if (!declaration) {
            InternalError("DeletePropNameValueByKeyAtCV");
            return;
        }
        form.tvXML.Remove(declaration);
        form.mbTreeChanged = true;
        WriteSchemaText();
    } catch (...) {
        ReportEditFailure("DeletePropNameValueByKeyAtCV");
    }
}

void SchemaView::ChangeMainTreeAttributesByAttrString(const QString& key, const QString& newString,
                                                      const QString& oldString)
{
    try {
        if (RefuseDeclarationEdit())
            return;
        QStringList oldNames, newNames, values;
        GetAllAttributesNameAndValue(oldString, oldNames, values);
        GetAllAttributesNameAndValue(newString, newNames, values);
        const qsizetype oldCount = oldNames.size();
        const qsizetype newCount = newNames.size();
        {
            const HeldTextWrite held(m_textWriteHeld);
            // Each step stands alone: one that fails is reported and the next runs.
            const auto step = [](auto&& body) {
                try {
                    body();
                } catch (...) {
                    ReportEditFailure("ChangeMainTreeAttributesByAttrString");
                }
            };
            const auto rename = [&](qsizetype from, qsizetype to) {
                if (oldNames[from] != newNames[to])
                    step([&] { ChangeMainTreeAttributeByAttrName(key, newNames[to], oldNames[from]); });
            };
            const auto add = [&](qsizetype at, bool always) {
                if (always || !oldNames.contains(newNames[at]))
                    step([&] { AddNewAttrAtMainTree(key, newNames[at]); });
            };
            const auto remove = [&](qsizetype at, bool always) {
                if (always || !newNames.contains(oldNames[at]))
                    step([&] { DeletePropNameValueByKeyAtCV(GetRealKey(key), oldNames[at]); });
            };
            if (newCount == oldCount) {
                for (qsizetype i = 0; i < newCount; ++i)
                    rename(i, i);
            } else if (newCount < oldCount) {
                const qsizetype d = oldCount - newCount;
                if (newCount == 0) {
                    for (qsizetype i = 0; i < oldCount; ++i)
                        remove(i, true);
                } else if (oldNames.first() == newNames.first()) {
                    for (qsizetype i = 0; i < newCount; ++i)
                        rename(i, i);
                    for (qsizetype i = newCount; i < oldCount; ++i)
                        remove(i, false);
                } else if (oldNames.last() == newNames.last()) {
                    // Aligned at their ends.
                    for (qsizetype i = 0; i < newCount; ++i)
                        rename(i + d, i);
                    for (qsizetype i = 0; i < d; ++i)
                        remove(i, false);
                }
            } else {
                const qsizetype d = newCount - oldCount;
                if (oldCount == 0) {
                    for (qsizetype i = 0; i < newCount; ++i)
                        add(i, true);
                } else if (oldNames.first() == newNames.first()) {
                    for (qsizetype i = 0; i < oldCount; ++i)
                        rename(i, i);
                    for (qsizetype i = oldCount; i < newCount; ++i)
                        add(i, false);
                } else if (oldNames.last() == newNames.last()) {
                    for (qsizetype i = 0; i < oldCount; ++i)
                        rename(i, i + d);
                    for (qsizetype i = 0; i < d; ++i)
                        add(i, false);
                }
            }
            // Neither end agreeing, no declaration changes.
        }
        if (m_textWriteOwed && m_textWriteHeld == 0)
            WriteSchemaText();
    } catch (...) {
        ReportEditFailure("ChangeMainTreeAttributesByAttrString");
    }
}
