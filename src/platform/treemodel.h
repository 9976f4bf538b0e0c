#pragma once
// Shows a TreeStore in a QTreeView: one column, the node's Text as display,
// its image (SelectedImage while selected) from an ImageList as decoration.
// The model follows the store through TreeStoreObserver; a batch of changes
// between BeginUpdate and EndUpdate reaches the view as one reset, so a bulk
// build repaints once. An index holds its node's slot, read back through
// TreeStore::NodeById (nothing for a slot set free), so a view may repaint
// over a store being built, before that reset reaches it (a long parse lets
// the events through).

#include "platform/treestore.h"

#include <QAbstractItemModel>

class ImageList;

class TreeStoreModel : public QAbstractItemModel, private TreeStoreObserver {
    Q_OBJECT
public:
    explicit TreeStoreModel(TreeStore& store, QObject* parent = nullptr);
    ~TreeStoreModel() override;

    // The image list that pictures the image keys (may be none).
    void SetImageList(const ImageList* images);
    const ImageList* Images() const { return m_images; }
    // Whether a view may open its in-place editor on a node's Text (off by
    // default; the editor's delegate decides what the edit does).
    void SetEditable(bool editable) { m_editable = editable; }

    TreeStore& Store() const { return m_store; }
    // Another observer told of every change the model is told of, first
    // (a store has one observer: the model passes its notices on).
    void SetFollower(TreeStoreObserver* follower) { m_follower = follower; }
    // Whether the view's open nodes are the store's Expanded ones (its
    // window keeps them in step both ways): then a change of a node under a
    // collapsed parent reaches the follower only, since the view reads the
    // node afresh when it opens (telling the view would make it search its
    // shown rows for a node it does not show).
    void SetExpansionFollowsStore(bool follows) { m_expansionFollowsStore = follows; }

    // The drop highlight: the node a drag would drop onto, drawn as selected
    // (nothing: none). A removal or a rebuild of the store clears it.
    void SetDropHighlight(TreeNode node);
    TreeNode DropHighlight() const { return m_store.NodeById(m_dropHighlight); }
    QModelIndex IndexOf(TreeNode node) const;
    TreeNode NodeOf(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The store's Expanded flag or selection changed (the view follows them).
    void NodeExpandedChanged(const QModelIndex& index, bool expanded);
    void SelectedNodeChanged(const QModelIndex& index);

private:
    void AboutToInsert(TreeNode parent, int row) override;
    void Inserted() override;
    void AboutToRemove(TreeNode parent, int row) override;
    void Removed() override;
    void AboutToReset() override;
    void Reset() override;
    void Changed(TreeNode node) override;
    void ExpandedChanged(TreeNode node) override;
    void SelectionChanged(TreeNode node) override;

    TreeStore& m_store;
    TreeStoreObserver* m_follower = nullptr;
    const ImageList* m_images = nullptr;
    bool m_editable = false;
    bool m_expansionFollowsStore = false;
    uint32_t m_shownSelection = 0;  // the selected node's slot as last shown
    uint32_t m_dropHighlight = 0;   // the highlighted node's slot
};
