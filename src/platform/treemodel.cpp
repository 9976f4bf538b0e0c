/*
 * Presents a TreeStore to Qt's item views by turning store slots into model indexes and store
 * notices into model signals. IndexOf and NodeOf are the two directions of that mapping, and
 * parent, rowCount and data read through them. The constructor makes the model the store's
 * observer and the destructor takes it off again, so the store has to outlive the model. A notice
 * goes to the follower first and then to the views. The about-to notices open an insertion,
 * removal or reset that the matching later notice closes, so they have to come in pairs.
 */
#include "platform/treemodel.h"

#include "platform/imagelist.h"

#include <QGuiApplication>
#include <QPalette>

TreeStoreModel::TreeStoreModel(TreeStore& store, QObject* parent) : QAbstractItemModel(parent), m_store(store)
{
    m_store.SetObserver(this);
}

TreeStoreModel::~TreeStoreModel() { m_store.SetObserver(nullptr); }

void TreeStoreModel::SetImageList(const ImageList* images)
{
    m_images = images;
    if (m_store.Count() > 0)
        emit dataChanged(index(0, 0), index(m_store.ChildCount(TreeNode()) - 1, 0), {Qt::DecorationRole});
}

QModelIndex TreeStoreModel::IndexOf(TreeNode node) const
{
    if (node.IsNull() || node.Store() != &m_store)
        return {};
    // The row is worked out afresh here, so an index made before a change among the siblings may
    // carry an old row. Row throws when the node is gone.
    return createIndex(node.Row(), 0, quintptr(node.Id()));
}

TreeNode TreeStoreModel::NodeOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    // The internal id is the node's slot in the store.
    return m_store.NodeById(uint32_t(index.internalId()));
}

QModelIndex TreeStoreModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    TreeNode p;
    if (parent.isValid()) {
        // An invalid parent leaves p null, which the store reads as the level of the top nodes; a
        // valid parent whose slot was freed gives no index instead of falling back to that level.
        p = NodeOf(parent);
        if (p.IsNull())
            return {};
    }
    TreeNode n = m_store.ChildAt(p, row);
    return n.IsNull() ? QModelIndex() : createIndex(row, 0, quintptr(n.Id()));
}

QModelIndex TreeStoreModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    TreeNode n = NodeOf(child);
    if (n.IsNull())
        return {};
    return IndexOf(n.Parent());
}

int TreeStoreModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return m_store.ChildCount(TreeNode());
    TreeNode p = NodeOf(parent);
    return p.IsNull() ? 0 : p.Children();
}

int TreeStoreModel::columnCount(const QModelIndex&) const { return 1; }

bool TreeStoreModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

Qt::ItemFlags TreeStoreModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractItemModel::flags(index);
    if (m_editable && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TreeStoreModel::data(const QModelIndex& index, int role) const
{
    TreeNode n = NodeOf(index);
    if (n.IsNull())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return n.Text();
    case Qt::DecorationRole:
        if (!m_images)
            return {};
        return m_images->PictureOrNone(n.Selected() && !n.SelectedImage().isEmpty() ? n.SelectedImage() : n.Image());
    case Qt::BackgroundRole:
        if (m_dropHighlight != 0 && n.Id() == m_dropHighlight)
            return QGuiApplication::palette().brush(QPalette::Highlight);
        return {};
    case Qt::ForegroundRole:
        if (m_dropHighlight != 0 && n.Id() == m_dropHighlight)
            return QGuiApplication::palette().brush(QPalette::HighlightedText);
        return {};
    default:
        return {};
    }
}

void TreeStoreModel::AboutToInsert(TreeNode parent, int row)
{
    if (m_follower)
        m_follower->AboutToInsert(parent, row);
    beginInsertRows(IndexOf(parent), row, row);
}

void TreeStoreModel::Inserted()
{
    if (m_follower)
        m_follower->Inserted();
    endInsertRows();
}

void TreeStoreModel::SetDropHighlight(TreeNode node)
{
    // A null node or one of another store becomes 0, the value that means no highlight.
    const uint32_t id = node.IsNull() || node.Store() != &m_store ? 0 : node.Id();
    if (id == m_dropHighlight)
        return;
    // Read before m_dropHighlight changes, so that both the node losing the highlight and the one
    // gaining it are repainted.
    const TreeNode old = DropHighlight();
    m_dropHighlight = id;
    for (const TreeNode& n : {old, node}) {
        const QModelIndex i = IndexOf(n);
        if (i.isValid())
            emit dataChanged(i, i, {Qt::BackgroundRole, Qt::ForegroundRole});
    }
}

void TreeStoreModel::AboutToRemove(TreeNode parent, int row)
{
    if (m_follower)
        m_follower->AboutToRemove(parent, row);
    // The freed slot may be given to a later node, which would then be drawn highlighted.
    m_dropHighlight = 0;
    beginRemoveRows(IndexOf(parent), row, row);
}
void TreeStoreModel::Removed()
{
    if (m_follower)
        m_follower->Removed();
    endRemoveRows();
}
void TreeStoreModel::AboutToReset()
{
    if (m_follower)
        m_follower->AboutToReset();
    m_dropHighlight = 0;
    beginResetModel();
}

void TreeStoreModel::Reset()
{
    if (m_follower)
        m_follower->Reset();
    // After a rebuild the old slot may belong to another node, which SelectionChanged would
    // repaint as the former selection.
    m_shownSelection = 0;
    endResetModel();
}

void TreeStoreModel::Changed(TreeNode node)
{
    if (m_follower)
        m_follower->Changed(node);
    if (m_expansionFollowsStore) {
        const TreeNode parent = node.Parent();
        if (parent && !parent.Expanded())
            return;
    }
    const QModelIndex i = IndexOf(node);
    emit dataChanged(i, i);
}

void TreeStoreModel::ExpandedChanged(TreeNode node)
{
    if (m_follower)
        m_follower->ExpandedChanged(node);
    emit NodeExpandedChanged(IndexOf(node), node.Expanded());
}

void TreeStoreModel::SelectionChanged(TreeNode node)
{
    if (m_follower)
        m_follower->SelectionChanged(node);
    // The old and the new selection change pictures (image / selected image).
    const TreeNode old = m_store.NodeById(m_shownSelection);
    // The old node was looked up by slot first: when the selection moved because its node was
    // removed, that lookup gives nothing and the repaint below is skipped.
    m_shownSelection = node.IsNull() ? 0 : node.Id();
    if (old && old != node) {
        const QModelIndex i = IndexOf(old);
        emit dataChanged(i, i, {Qt::DecorationRole});
    }
    const QModelIndex i = IndexOf(node);
    if (i.isValid())
        emit dataChanged(i, i, {Qt::DecorationRole});
    emit SelectedNodeChanged(i);
}
