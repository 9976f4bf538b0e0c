#pragma once
// The one serialiser: a tree node and everything below it as XML text.
//
// Lines end with CR LF; elements are indented by `indent` once per level below
// the top node's children; text is written inline with the tags around it;
// comments and processing instructions start their line; an empty element is
// written with start and end tag; nothing is escaped (the nodes hold escaped
// text already); no line break at the end of the whole document.
//
// Inside an element with xml:space="preserve" (and its descendants, until an
// xml:space="default"), and between the nodes of an element with mixed
// content (one that holds text other than white space, a CDATA section or an
// entity reference), white space is content: nothing is added there, no line
// break and no indent, so that the text parses back to the same nodes.
//
// CDATA sections, entity references and the document type declaration are
// written out as well ("<![CDATA[...]]>", "&name;", "<!DOCTYPE ...>"), so that
// an edit of the tree never drops them from the document. CDATA sections and
// entity references are character data and stand inline like text.

#include "platform/treestore.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

QString GetTreeNodesXML(TreeNode node, const QString& indent);
// The same of several nodes, one after the other (a null node adds nothing).
QString GetTreeNodesXML(const std::vector<TreeNode>& nodes, const QString& indent);
// 1 for the top node and its children, 2 for theirs, and so on; 0 for nothing.
int16_t GetNodeLevel(TreeNode node);

// A document's text as the serialiser last wrote it, with the length of every
// node's part of that text, and the places of the tree changed since. It
// follows the tree as an observer of its store (directly, or passed on by the
// tree's view model). Asked for the text again, it writes only the nodes
// around the changes and takes the rest from the text it kept; the result is
// always exactly what GetTreeNodesXML writes for the same tree.
//
// A node's part of the text depends on its subtree, its level, the white space
// rule of its ancestors, and whether the nodes beside it are character data.
// So a change of a node's text or attributes writes that node again; a node
// added or removed, or one whose kind changes, writes its neighbours too; and
// when the first or last child of an element changes between character data
// and markup, the element is written again as a whole.
class TreeTextCache : public TreeStoreObserver {
public:
    // The stretch of the previous text that the new one replaced.
    struct Stretch {
        qsizetype start = 0;
        qsizetype oldLength = 0;
        qsizetype newLength = 0;
    };

    // GetTreeNodesXML(top, indent). When `shown` is the text this cache wrote
    // last, and the tree changed only below `top` since, only the nodes around
    // the changes are written; otherwise the whole text is. `changed` (when
    // given) receives the stretch of `shown` that the result replaces: the
    // whole of it after a whole writing, nothing when nothing changed.
    // `shownWellFormed` tells that `shown` is known to be well-formed (the
    // tree was built from it): after a whole writing that differs from it in
    // one stretch, CheckText then holds the nodes around that stretch.
    QString Text(TreeNode top, const QString& indent, const QString& shown, Stretch* changed = nullptr,
                 bool shownWellFormed = false);
    // Whether the last Text wrote only a part (then CheckText applies), and
    // whether it wrote the whole text (its stretch is then all of `shown`).
    bool WrotePart() const { return !m_checkParent.IsNull() || !m_checkTags.isEmpty(); }
    bool WroteWhole() const { return m_wroteWhole; }
    // For a check of the text's form after a part was written: the document's
    // declaration and document type, the start tags of the elements around the
    // part, the part, and their end tags. As the rest of the text did not
    // change, the whole text is well-formed when the previous one was and
    // this is. Empty when the part does not lie inside an element.
    // After start tags alone were written again in their places: the
    // declaration and document type, and each of those elements inside the
    // elements above it that may give it namespaces (the top one and those
    // that declare some), their start tags as written now, without the rest.
    QString CheckText() const;
    // What the check of the text last written found: the caller tells it.
    enum class Form { Unknown, WellFormed, Faulty };
    Form TextForm() const { return m_form; }
    // The form of the text written before the last one.
    Form PreviousForm() const { return m_previousForm; }
    void SetTextForm(Form form) { m_form = form; }

    // The 1-based position in `shown` of the "<" that opens the node (an
    // element, comment, processing instruction, CDATA section or document
    // type), found from the lengths kept, when `shown` is the text kept and
    // the tree has not changed since; 0 otherwise.
    int32_t OpeningPosition(TreeNode node, const QString& shown) const;

    // Everything is written again next time.
    void Invalidate();
    // The text kept (empty when nothing is kept).
    const QString& KeptText() const { return m_text; }

    // TreeStoreObserver.
    void AboutToInsert(TreeNode parent, int row) override;
    void Inserted() override {}
    void AboutToRemove(TreeNode parent, int row) override;
    void Removed() override {}
    void AboutToReset() override { Invalidate(); }
    void Reset() override { Invalidate(); }
    void Changed(TreeNode node) override;
    void ExpandedChanged(TreeNode) override {}
    void SelectionChanged(TreeNode) override {}

private:
    // The children `first` to `last` of `parent` are to be written again;
    // a missing end runs to the first or the last child.
    struct Region {
        TreeNode parent;
        TreeNode first;
        TreeNode last;
    };
    // What an element's children were like when a child was first added or
    // removed (or changed kind) since the text was written.
    struct ChildrenState {
        bool any = false;
        bool firstInline = false;
        bool lastInline = false;
    };

    QString WriteWhole(TreeNode top, const QString& indent, qsizetype sizeHint);
    // Writes the start tags of the elements in m_retagged again in their
    // places in the text kept, when nothing else changed: false (nothing
    // done) when one of them changed more than its attributes.
    bool RetagInPlace(TreeNode top, Stretch* changed);
    // The elements in m_retagged become parts to write again.
    void TouchRetagged();
    // After a whole writing: the nodes whose part of the text holds all that
    // differs from the well-formed text shown, for CheckText.
    void FindPartToCheck(const QString& shown);
    qsizetype HeadLength(TreeNode element) const;
    qsizetype FootLength(TreeNode element) const;
    void Touch(TreeNode parent, TreeNode first, TreeNode last);
    void KeepChildrenState(TreeNode parent);
    // Whether a change below `parent` matters to the text kept.
    bool Follows(TreeNode parent);
    bool InsideTop(TreeNode node) const;
    // Where a node's part starts in the text kept, from the lengths kept.
    qsizetype StartOf(TreeNode node) const;
    qsizetype Length(TreeNode node) const;

    bool m_valid = false;
    bool m_all = true;  // the whole text is to be written again
    TreeNode m_top;
    QString m_indent;
    QString m_text;
    Region m_region;
    QHash<uint32_t, ChildrenState> m_childrenBefore;
    // By node slot: the length of the node's part of the text, and whether it
    // was character data, as last written.
    std::vector<int32_t> m_length;
    std::vector<uint8_t> m_inline;
    // By element slot: whether nothing was added around its children
    // (xml:space="preserve" or mixed content), as last written.
    std::vector<uint8_t> m_flat;
    // Elements whose Tag changed since the text was written, while the
    // tree's shape has not changed since: their attributes alone may have
    // changed, and then only their start tags are written again, however many
    // and wherever they are. A change of shape makes them parts like any other.
    std::vector<TreeNode> m_retagged;
    // The part last written and the element around it, for CheckText; or the
    // check text of start tags written again.
    TreeNode m_checkParent;
    QString m_checkPart;
    QString m_checkTags;
    Form m_form = Form::Unknown;
    Form m_previousForm = Form::Unknown;
    // Since the text was written the tree changed only by whole nodes taken
    // out of element content (no character data beside them to run into
    // each other): a well-formed text stays well-formed.
    bool m_onlyRemovals = true;
    bool m_wroteWhole = false;
};
