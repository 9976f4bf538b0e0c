// Writing the node editor's boxes back into the active document window: the
// tree node the dialog shows (tree mode) or the list's selected item and the
// tree node behind it (list mode). Every change sets the window's
// mbTreeChanged; the save ends with one regeneration of the text when the
// tree has changed. Keys never change.

#include "docwindow/frmeditnodes.h"

#include "core/docform.h"
#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "docwindow/docwindow.h"
#include "listview/listview.h"
#include "platform/error.h"
#include "platform/text.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

bool Blank(const QString& s) { return Trim(s).isEmpty(); }

// A document type's caption is the name its declaration starts with.
void TakeDocumentTypeName(TreeNode node)
{
    const QString name = DocumentTypeName(node.Tag());
    if (!name.isEmpty())
        node.SetText(name);
}

// One step of the save: a failing step is skipped and the next one runs. A
// missing member (438) passes silently; anything else is reported.
template <class F>
void SaveStep(F&& body)
{
    ReportAndGoOn step(QStringLiteral("frmEditNodes.SaveCurrentNode"));
    step.PassOver(ErrNo::NoSuchMember);
    step(std::forward<F>(body));
}

}  // namespace

void frmEditNodes::SaveCurrentNode()
{
    auto* w = ActiveWindow();
    if (!w) {
        SaveStep([] { throw AppError::FromNumber(ErrNo::ObjectNotSet); });
        return;
    }
    const QString name = txtNodeName->text();
    // A tab or line break typed or pasted into a value goes as its character
    // reference.
    QString attrs = BoxText(txtNodeAttrs);
    if (miDisplayType == NODE_ELEMENT)
        attrs = AttributeStringWithReferences(attrs);
    else if (miDisplayType == NODE_ATTRIBUTE)
        attrs = AttributeValueWithReferences(attrs);
    const QString text = BoxText(txtNodeText);
    const bool list = w->miPopupContext == PopupContext::kList;

    if (miDisplayType == NODE_INVALID) {
        // The document root: only its name, in tree mode; no regeneration.
        // In list mode type 0 only remains from a list that gave no node.
        if (!list) {
            SaveStep([&] {
                if (name != w->tvXML.SelectedItem().Text())
                    w->ChangeTreeRootText(name);
            });
            // The views that showed the document under its old name follow.
            SaveStep([&] { w->FollowTreeChanges(); });
        }
        return;
    }
    const bool saved = list ? SaveListItem(*w, name, attrs, text) : SaveTreeNode(*w, name, attrs, text);
    SaveStep([&] {
        // A list that shows the content of the node just saved follows it.
        if (saved && !list && w->SelectedTabKey() == TabKey::kList)
            w->ShowListView();
    });
    SaveStep([&] {
        // The edit is written at once, as its own undo step. A regeneration
        // held back (an element still without a name) leaves the change
        // pending, so the next regeneration writes it.
        if (w->mbTreeChanged && w->TreeChangeTextView())
            w->mbTreeChanged = false;
    });
    // The view shown (the grids, a list of another node) and the path box
    // follow the change.
    SaveStep([&] { w->FollowTreeChanges(); });
}

QString frmEditNodes::WithAttribute(const QString& tag, const QString& oldName, const QString& newName,
                                   const QString& value)
{
    // Every other attribute stays as written (either quote, an empty value
    // included).
    QList<AttributePair> pairs = ReadAttributePairs(tag);
    bool found = false;
    for (AttributePair& p : pairs) {
        if (p.name != oldName)
            continue;
        p.name = newName;
        if (p.value != value) {
            p.value = value;
            p.quote = QLatin1Char('"');  // the value was checked between double quotes
        }
        found = true;
        break;
    }
    // A schema window's list also shows attributes the element does not
    // have, with no value: one given a value is added.
    if (!found && !value.isEmpty())
        pairs << AttributePair{newName, QLatin1Char('"'), value};
    return WriteAttributePairs(pairs);
}

bool frmEditNodes::SaveListItem(DocWindow& w, const QString& name, const QString& attrs, const QString& text)
{
    NodeListView& lv = *w.listView;
    const int row = SelectedRow(lv);
    if (row < 0)
        return false;
    bool changed = false;
    const auto markChanged = [&w, &changed] {
        w.mbTreeChanged = true;
        changed = true;
    };
    if (miDisplayType == NODE_ELEMENT) {
        // An element item: its key is its tree node's.
        QString key;
        SaveStep([&] { key = lv.ItemKey(row); });
        SaveStep([&] {
            if (m_nameRefused || name == lv.ItemText(row, ListColumn::Name))
                return;
            SetItemText(lv, row, ListColumn::Name, name);
            w.tvXML.Item(key).SetText(name);
            markChanged();
        });
        SaveStep([&] {
            if (m_attrsRefused || attrs == lv.ItemText(row, ListColumn::Value))
                return;
            SetItemText(lv, row, ListColumn::Value, attrs);
            w.tvXML.Item(key).SetTag(attrs);
            markChanged();
        });
        SaveStep([&] {
            if (m_textRefused || text == lv.ItemText(row, ListColumn::Text))
                return;
            SetItemText(lv, row, ListColumn::Text, text);
            QString textKey;
            w.GetFirstNodeText(w.tvXML.Item(key), textKey);
            if (!Blank(textKey)) {
                TreeNode t = w.tvXML.Item(textKey);
                t.SetTag(text);
                SetNodeTextFromTag(t);
                markChanged();
            } else if (!Blank(text)) {
                w.tvXML.Item(key).SetSelected(true);
                textKey = w.AddNewTreeNodeText(true, true, text);
                if (Blank(textKey))
                    return;
                // Back to the node whose content the list shows; the list is
                // filled anew and the element's item selected again.
                w.tvXML.SelectedItem().Parent().SetSelected(true);
                markChanged();
                w.DoTree();
                w.miPopupContext = PopupContext::kList;
                const QString elementKey = w.tvXML.Item(textKey).Parent().Key();
                for (int r = 0; r < lv.ItemCount(); ++r) {
                    if (lv.ItemKey(r) == elementKey) {
                        SelectRow(lv, r);
                        break;
                    }
                }
            }
        });
        return changed;
    }
    // Any other item: an attribute, a text, CDATA, a comment, an instruction.
    SaveStep([&] {
        const QString oldName = lv.ItemText(row, ListColumn::Name);
        const QString oldValue = lv.ItemText(row, ListColumn::Value);
        const QString newName = m_nameRefused ? oldName : name;
        const QString newValue = m_attrsRefused ? oldValue : attrs;
        if (newName == oldName && newValue == oldValue)
            return;
        SetItemText(lv, row, ListColumn::Name, newName);
        SetItemText(lv, row, ListColumn::Value, newValue);
        if (miDisplayType == NODE_ATTRIBUTE) {
            // The element whose content the list shows: this attribute takes
            // its new name and value where it stands.
            TreeNode element = w.tvXML.SelectedItem();
            element.SetTag(WithAttribute(element.Tag(), oldName, newName, newValue));
        } else {
            TreeNode n = w.tvXML.Item(lv.ItemKey(row));
            n.SetTag(newValue);
            if (miDisplayType == NODE_TEXT)
                SetNodeTextFromTag(n);
            else if (miDisplayType == NODE_DOCUMENT_TYPE)
                TakeDocumentTypeName(n);
        }
        markChanged();
    });
    return changed;
}

bool frmEditNodes::SaveTreeNode(DocWindow& w, const QString& name, const QString& attrs, const QString& text)
{
    const TreeNode node = w.tvXML.SelectedItem();
    if (!node)
        return false;
    bool changed = false;
    const auto markChanged = [&w, &changed] {
        w.mbTreeChanged = true;
        changed = true;
    };
    // Only an element's name is written back; the other kinds show a label
    // or their own caption there.
    if (miDisplayType == NODE_ELEMENT) {
        SaveStep([&] {
            if (m_nameRefused || name == node.Text())
                return;
            TreeNode(node).SetText(name);
            markChanged();
        });
    }
    SaveStep([&] {
        if (m_attrsRefused || attrs == node.Tag())
            return;
        TreeNode(node).SetTag(attrs);
        if (miDisplayType == NODE_TEXT)
            SetNodeTextFromTag(node);
        else if (miDisplayType == NODE_DOCUMENT_TYPE)
            TakeDocumentTypeName(node);
        markChanged();
    });
    if (miDisplayType != NODE_ELEMENT)
        return changed;
    SaveStep([&] {
        if (m_textRefused)
            return;
        QString textKey;
        w.GetFirstNodeText(node, textKey);
        if (!Blank(textKey)) {
            TreeNode t = w.tvXML.Item(textKey);
            if (text == t.Tag())
                return;
            t.SetTag(text);
            SetNodeTextFromTag(t);
            markChanged();
        } else if (!Blank(text)) {
            // The text goes in as the element's last child.
            w.AddNewTreeNodeText(true, true, text);
            markChanged();
        }
    });
    return changed;
}
