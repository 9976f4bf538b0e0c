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

#include "schema/compactview.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "docwindow/frmxmledit.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/interaction.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "platform/xmldom.h"
#include "schema/declarations.h"
#include "schema/samplevalues.h"

#include <QTimer>
#include <functional>

namespace {

const QString kElement = QStringLiteral("element");
const QString kAttribute = QStringLiteral("attribute");
const QString kComplexType = QStringLiteral("complexType");
const QString kName = QStringLiteral("name");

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

QString EditFailureName(const char* operation)
{
    return QStringLiteral("frmSXMLEdit@") + QString::fromLatin1(operation);
}

void ReportEditFailure(const char* operation) { ReportCurrentError(EditFailureName(operation)); }

// The first attribute `name` of the attribute string: where its name starts
// and where its value's closing quote ends it. False when the string does
// not hold it.
bool FindAttribute(const QString& tag, const QString& name, qsizetype& start, qsizetype& end)
{
    const std::optional<AttributePairPlace> pair = FindAttributePair(tag, name);
    if (!pair)
        return false;
    start = pair->name;
    end = pair->close + 1;
    return true;
}

// The value of the node's attribute `attr` made by `change`, the pair kept
// where it stands; the first pair of that name.
template <typename F>
void ChangeAttributeValue(TreeNode node, const QString& attr, F&& change)
{
    const QString tag = node.Tag();
    for (const AttributePairPlace& pair : ReadAttributePairPlaces(tag)) {
        if (pair.Name(tag) != attr)
            continue;
        const QString value = change(pair.Value(tag));
        if (value != pair.Value(tag))
            node.SetTag(tag.left(pair.open + 1) + value + tag.mid(pair.close));
        return;
    }
}

// The declaration takes the new name, and the references to it name it:
// through whatever prefix they write the target namespace with. A local
// declaration is not what a reference names: the references follow it only
// where no global declaration of the old name is left for them to name.
void Rename(TreeNode schema, const QString& construct, const DeclarationAndReferences& found, const QString& oldName,
            const QString& newName)
{
    // No declaration is named with a prefix: such an old name renames nothing.
    const QString old = LocalPart(oldName);
    if (old != oldName)
        return;
    ChangeAttributeValue(found.declaration, kName, [&](QStringView value) {
        return value == old ? newName : value.toString();
    });
    if (found.declaration.Parent() != schema)
        for (TreeNode global = schema.Child(); global; global = global.Next())
            if (HasLocalName(global, construct) && GetAttributeValue(global.Tag(), kName) == old)
                return;
    const QString targetNamespace = TargetNamespace(schema);
    for (const DeclarationReference& reference : found.references)
        ChangeAttributeValue(reference.node, reference.attribute, [&](QStringView value) {
            return ReferenceRenamed(reference.node, value, old, newName, targetNamespace);
        });
}

// Where a new declaration goes: below `parent`, before `before` (last when
// nothing is given), inside a new `group` ("all" or "sequence") made there
// first when one is named; or nowhere, and `refusal` says why.
struct Placement {
    TreeNode parent;
    TreeNode before;
    QString group;
    QString refusal;
};

// The complex type whose content takes what is declared under an element
// declaration: its named type when that is a complex type of this schema
// (`typeName` as the declaration writes it), else its own complex type;
// nothing when it has neither, and `refusal` says why. `described` names it
// in a refusal of the placement.
struct ContentType {
    TreeNode node;
    QString typeName;
    QString described;
    QString refusal;
};

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// The first child that is one of the constructs; nothing when none is.
TreeNode FirstChildOf(TreeNode node, std::initializer_list<const char*> constructs)
{
    for (TreeNode child = node ? node.Child() : TreeNode(); child; child = child.Next())
        for (const char* construct : constructs)
            if (HasLocalName(child, QString::fromLatin1(construct)))
                return child;
    return {};
}

bool HasType(TreeNode declaration) { return !GetAttributeValue(declaration.Tag(), QStringLiteral("type")).isEmpty(); }

ContentType ContentTypeOf(const SchemaLookup& lookup, TreeNode declaration)
{
    ContentType content;
    const QString tag = declaration.Tag();
    const QString name = GetAttributeValue(tag, kName);
    const QString type = GetAttributeValue(tag, QStringLiteral("type"));
    const QString nothing = QStringLiteral("Nothing was declared: ");
    if (!type.isEmpty()) {
        // Every element of the type gets what goes into it; a type that is
        // not a complex type of this schema takes nothing.
        if (NamesTargetNamespace(declaration, type, TargetNamespace(lookup.GetSchemaNode())))
            content.node = lookup.GetRefTypeNode(type);
        if (!content.node) {
            content.refusal = nothing + QStringLiteral("the type ") + Quoted(type) + QStringLiteral(" of ") +
                              Quoted(name) + QStringLiteral(" is not a complex type of this schema.");
            return content;
        }
        content.typeName = type;
        content.described = QStringLiteral("the type ") + Quoted(type);
        return content;
    }
    content.node = FirstChildOf(declaration, {"complexType"});
    content.described = QStringLiteral("the type of ") + Quoted(name);
    if (!content.node)
        content.refusal = nothing + Quoted(name) + QStringLiteral(" has no complex type to hold it.");
    return content;
}

// The attribute declaration (or reference) named `name` in the content
// type of an element declaration: its own complex type or the named type it
// uses, the elements declared inside left out, as their attributes are
// theirs. None when the element gets the attribute some other way.
TreeNode OwnAttributeDeclaration(const SchemaLookup& lookup, TreeNode declaration, const QString& name)
{
    if (!declaration || LocalPart(declaration.Text()) != kElement)
        return {};
    const ContentType content = ContentTypeOf(lookup, declaration);
    const QString local = LocalPart(name);
    TreeNode found;
    const std::function<void(TreeNode)> walk = [&](TreeNode parent) {
        for (TreeNode n = parent.Child(); n && !found; n = n.Next()) {
            const QString construct = LocalPart(n.Text());
            if (construct == kElement)
                continue;
            if (construct == kAttribute) {
                const QString tag = n.Tag();
                const QString named = GetAttributeValue(tag, kName);
                if ((named.isEmpty() ? LocalPart(GetAttributeValue(tag, QStringLiteral("ref"))) : named) == local)
                    found = n;
                continue;
            }
            walk(n);
        }
    };
    if (content.node)
        walk(content.node);
    return found;
}

// What the status bar says of a declaration added (or not) to the content:
// why nothing was declared, or that every element of a named type gets it.
QString EditNote(const ContentType& content, const QString& name, const Placement& place)
{
    if (!content.node)
        return content.refusal;
    if (!place.parent)
        return place.refusal;
    if (content.typeName.isEmpty())
        return QString();
    return Quoted(name) + QStringLiteral(" was declared in the type ") + content.typeName +
           QStringLiteral(": every element of that type gets it.");
}

// Adds the construct below `parent`, before `before` or, when nothing is
// given, as its last child, and selects it, as the insertion by construct
// name does (which makes the last child).
TreeNode AddConstruct(frmSXMLEdit& form, TreeNode parent, const QString& construct, TreeNode before = {})
{
    if (!before) {
        parent.SetSelected(true);
        return form.tvXML.Item(form.AddNewTreeElementByXSDName(construct));
    }
    TreeNode added = form.tvXML.Add(before, tvwPrevious, NewNodeKey(NODE_ELEMENT), form.SchemaConstructName(construct),
                                    QStringLiteral("element"), QStringLiteral("openelement"));
    added.SetSelected(true);
    form.mbTreeChanged = true;
    form.DoTree(false);
    return added;
}

// Where a new element goes in a complex type: into its sequence, all or
// choice (of its extension, for a complex content); without one, into a
// new all (sequence, in an extension) before the attributes. Nowhere in a
// type of simple content, one that restricts another or whose content is a
// group reference.
Placement ElementPlace(const ContentType& content)
{
    const auto refuse = [&](const char* why) {
        return Placement{{}, {}, {}, QStringLiteral("Nothing was declared: ") + content.described + QLatin1String(why)};
    };
    TreeNode holder = content.node;
    if (FirstChildOf(holder, {"simpleContent"}))
        return refuse(" holds text only.");
    if (const TreeNode complexContent = FirstChildOf(holder, {"complexContent"})) {
        holder = FirstChildOf(complexContent, {"extension"});
        if (!holder)
            return refuse(" restricts another type.");
    }
    for (const char* group : {"sequence", "all", "choice"})
        if (const TreeNode found = FirstChildOf(holder, {group}))
            return {found, {}, {}, {}};
    if (FirstChildOf(holder, {"group"}))
        return refuse(" takes its content from a group.");
    return {holder, FirstChildOf(holder, {"attribute", "attributeGroup", "anyAttribute"}),
            QString::fromLatin1(holder == content.node ? "all" : "sequence"), {}};
}

// Where a new attribute goes in a complex type: last among its attributes
// (of its extension, for a simple or complex content), before a wildcard.
// Nowhere in a type that restricts another.
Placement AttributePlace(const ContentType& content)
{
    TreeNode holder = content.node;
    if (const TreeNode contentModel = FirstChildOf(holder, {"simpleContent", "complexContent"})) {
        holder = FirstChildOf(contentModel, {"extension"});
        if (!holder)
            return {{}, {}, {}, QStringLiteral("Nothing was declared: ") + content.described +
                                    QStringLiteral(" restricts another type.")};
    }
    return {holder, FirstChildOf(holder, {"anyAttribute"}), {}, {}};
}

}  // namespace

CompactView::DeclarationCommand::DeclarationCommand(CompactView& view) : m_view(view)
{
    m_outermost = m_view.m_commandDepth++ == 0;
    if (m_outermost) {
        m_view.m_editNote.clear();
        m_textBefore = m_view.m_form.rtxtXML->Text();
    }
}

CompactView::DeclarationCommand::~DeclarationCommand()
{
    --m_view.m_commandDepth;
    if (!m_outermost)
        return;
    try {
        CompactView& view = m_view;
        view.m_compileNote = view.m_editNote;
        view.m_editNote.clear();
        if (!view.m_compileNote.isEmpty())
            StatusBar1().SetPanelText(1, view.m_compileNote);
        if (view.m_form.rtxtXML->Text() == m_textBefore || view.m_compileCheckPending)
            return;
        // Compiled once the events waiting have run: the command's result is
        // on screen first, and commands in a row are compiled once.
        view.m_compileCheckPending = true;
        QTimer::singleShot(0, &view.m_form, [&view] { view.CheckCompiles(); });
    } catch (...) {
        ReportEditFailure("DeclarationCommand");
    }
}

void CompactView::CheckCompiles()
{
    try {
        m_compileCheckPending = false;
        if (!SchemaLookup(m_form.tvXML, m_form.Tag).GetSchemaNode())
            return;
        const SchemaCompileResult compiled =
            CompileSchemaText(m_form.rtxtXML->Text(), IsDrivePath(m_form.Tag) ? m_form.Tag : QString());
        if (compiled.compiled)
            return;
        StatusBar1().SetPanelText(1, m_compileNote + (m_compileNote.isEmpty() ? QString() : QStringLiteral(" ")) +
                                         QStringLiteral("The schema does not compile: ") +
                                         QString(compiled.description).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    } catch (...) {
        ReportEditFailure("CheckCompiles");
    }
}

bool CompactView::RefuseDeclarationEdit()
{
    // Text still being edited is not parsed first: the main tree built anew
    // would have new keys, and the sample's keys would name nothing.
    return m_form.RefuseTreeEdit(false);
}

void CompactView::AddNewNodeToMainTreeFromCVTree(const QString& name)
{
    try {
        if (RefuseDeclarationEdit())
            return;
        frmSXMLEdit& form = m_form;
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

void CompactView::AddNewElementAtMainTree(const QString& parentKey, const QString& name)
{
    try {
        if (RefuseDeclarationEdit())
            return;
        frmSXMLEdit& form = m_form;
        TreeNode declaration = form.tvXML.Find(GetRealKey(parentKey));
        if (!declaration) {
            InternalError("AddNewElementAtMainTree");
            return;
        }
        if (LocalPart(declaration.Text()) == kElement) {
            TreeNode element;
            if (declaration.Children() == 0 && !HasType(declaration)) {
                // A content of its own: a complex type holding an all.
                const TreeNode complexType = AddConstruct(form, declaration, kComplexType);
                element = AddConstruct(form, AddConstruct(form, complexType, QStringLiteral("all")), kElement);
            } else {
                const ContentType content = ContentTypeOf(SchemaLookup(form.tvXML, form.Tag), declaration);
                const Placement place = content.node ? ElementPlace(content) : Placement{};
                if (place.parent) {
                    const TreeNode parent = place.group.isEmpty()
                                                ? place.parent
                                                : AddConstruct(form, place.parent, place.group, place.before);
                    element = AddConstruct(form, parent, kElement, place.group.isEmpty() ? place.before : TreeNode());
                }
                Note(EditNote(content, name, place));
            }
            if (element)
                element.SetTag(Pair(kName, name));
        }
        m_form.TreeChangeTextView();
        form.ShowCompactView();
    } catch (...) {
        ReportEditFailure("AddNewElementAtMainTree");
    }
}

void CompactView::AddNewAttrAtMainTree(const QString& key, const QString& name)
{
    try {
        if (RefuseDeclarationEdit())
            return;
        frmSXMLEdit& form = m_form;
        TreeNode sample = tvRes.Find(key);
        if (!sample)
            return;
        sample.SetTag(sample.Tag() + QLatin1Char(' ') + name + QStringLiteral("=\"\""));
        TreeNode declaration = form.tvXML.Find(GetRealKey(key));
        if (!declaration)
            return;
        if (LocalPart(declaration.Text()) == kElement) {
            TreeNode attribute;
            if (declaration.Children() == 0 && !HasType(declaration)) {
                attribute = AddConstruct(form, AddConstruct(form, declaration, kComplexType), kAttribute);
            } else {
                const ContentType content = ContentTypeOf(SchemaLookup(form.tvXML, form.Tag), declaration);
                const Placement place = content.node ? AttributePlace(content) : Placement{};
                if (place.parent)
                    attribute = AddConstruct(form, place.parent, kAttribute, place.before);
                Note(EditNote(content, name, place));
            }
            if (attribute)
                attribute.SetTag(Pair(kName, name));
        }
        m_form.TreeChangeTextView();
    } catch (...) {
        ReportEditFailure("AddNewAttrAtMainTree");
    }
}

void CompactView::Note(const QString& note)
{
    if (note.isEmpty())
        return;
    m_editNote += (m_editNote.isEmpty() ? QString() : QStringLiteral(" ")) + note;
    StatusBar1().SetPanelText(1, m_editNote);
}

void CompactView::ChangeMainTreeElementByName(const QString&, const QString& newName, const QString& oldName)
{
    try {
        if (RefuseDeclarationEdit())
            return;
        frmSXMLEdit& form = m_form;
        const TreeNode schema = SchemaLookup(form.tvXML, form.Tag).GetSchemaNode();
        const DeclarationAndReferences found = FindDeclarationAndReferences(schema, kElement, LocalPart(oldName));
        if (!found.declaration) {
            InternalError("ChangeMainTreeElementByName");
            return;
        }
        Rename(schema, kElement, found, oldName, newName);
        form.mbTreeChanged = true;
        m_form.TreeChangeTextView();
    } catch (...) {
        ReportEditFailure("ChangeMainTreeElementByName");
    }
}

void CompactView::ChangeMainTreeAttributeByAttrName(const QString& key, const QString& newName, const QString& oldName)
{
    try {
        if (RefuseDeclarationEdit())
            return;
        frmSXMLEdit& form = m_form;
        TreeNode sample = tvRes.Item(key);
        const QString tag = sample.Tag();
        qsizetype start = 0, end = 0;
        if (FindAttribute(tag, oldName, start, end))
            sample.SetTag(tag.left(start) + newName + QStringLiteral("=\"\"") + tag.mid(end));
        const TreeNode schema = SchemaLookup(form.tvXML, form.Tag).GetSchemaNode();
        const DeclarationAndReferences found = FindDeclarationAndReferences(schema, kAttribute, LocalPart(oldName));
        if (!found.declaration) {
            InternalError("ChangeMainTreeAttributeByAttrName");
            return;
        }
        Rename(schema, kAttribute, found, oldName, newName);
        // The caller writes the text.
        form.mbTreeChanged = true;
    } catch (...) {
        ReportEditFailure("ChangeMainTreeAttributeByAttrName");
    }
}

void CompactView::DeletePropNameValueByKeyAtCV(const QString& key, const QString& name)
{
    try {
        if (RefuseDeclarationEdit())
            return;
        frmSXMLEdit& form = m_form;
        // The pair leaves the sample first; it stays out when no declaration
        // is found (an attribute that none stands for, such as the sample
        // root's namespace and location attributes, is the sample's alone).
        TreeNode sample = tvRes.Item(key);
        const QString tag = sample.Tag();
        qsizetype start = 0, end = 0;
        if (FindAttribute(tag, name, start, end))
            sample.SetTag(tag.left(start) + tag.mid(end));
        // The declaration the element's own type holds; only an attribute
        // it gets some other way (a group, a base type) is searched for in
        // the whole schema, so that the Id of one element does not take
        // away the Id of another.
        const SchemaLookup lookup(form.tvXML, form.Tag);
        TreeNode declaration = OwnAttributeDeclaration(lookup, form.tvXML.Find(key), name);
        if (!declaration)
            declaration = lookup.GetAnyNodeByNNameAttrNameAttrValue({}, name, kAttribute, kName);
        if (!declaration) {
            InternalError("DeletePropNameValueByKeyAtCV");
            return;
        }
        form.tvXML.Remove(declaration);
        form.mbTreeChanged = true;
        m_form.TreeChangeTextView();
    } catch (...) {
        ReportEditFailure("DeletePropNameValueByKeyAtCV");
    }
}

void CompactView::ChangeMainTreeAttributesByAttrString(const QString& key, const QString& newString,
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
        // The names the element's declaration gives it already, through its
        // type, groups and bases: one typed into the string takes its value
        // in the sample and is declared no second time.
        QStringList declared;
        if (const TreeNode declaration = m_form.tvXML.Find(GetRealKey(key)))
            GetAllAttributesNameAndValue(
                GetRealXMLNodeAttributesString(SchemaLookup(m_form.tvXML, m_form.Tag), declaration), declared, values);
        {
            // The attributes' edits write the text once, at the end.
            OneRegeneration once(m_form);
            // Each step stands alone: one that fails is reported and the next runs.
            ReportAndGoOn step(EditFailureName("ChangeMainTreeAttributesByAttrString"));
            const auto add = [&](qsizetype at, bool always) {
                if ((always || !oldNames.contains(newNames[at])) && !declared.contains(newNames[at]))
                    step([&] { AddNewAttrAtMainTree(key, newNames[at]); });
            };
            // A name is renamed only where the user typed another in its
            // place: one the new string still holds was kept (a name typed
            // before it moved it along), and the name typed is a new one. No
            // rename gives a declaration a name the element has already.
            const auto rename = [&](qsizetype from, qsizetype to) {
                if (oldNames[from] == newNames[to])
                    return;
                if (newNames.contains(oldNames[from]))
                    add(to, false);
                else if (!declared.contains(newNames[to]))
                    step([&] { ChangeMainTreeAttributeByAttrName(key, newNames[to], oldNames[from]); });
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
            once.Finish();
        }
    } catch (...) {
        ReportEditFailure("ChangeMainTreeAttributesByAttrString");
    }
}
