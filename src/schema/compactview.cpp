// The compact view of a schema window: its controls, the layout that the
// bars' drops make, the refresh that builds the sample anew and fills the
// list, and the navigation between the sample and the declarations of the
// main tree.
//
// The two directions do not set each other off: a selection in the sample
// selects its declaration without running the main tree's refresh hub, and
// the main tree's hub selects a sample node without selecting a declaration.

#include "schema/compactview.h"

#include "schema/compactview_p.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/treetext.h"
#include "docwindow/frmxmledit.h"
#include "listview/listeditors.h"
#include "listview/listplacement.h"
#include "listview/listrows.h"
#include "mainwindow/frmmdimain.h"
#include "platform/error.h"
#include "platform/itemeditor.h"
#include "platform/splitbar.h"
#include "platform/text.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "platform/twipgeometry.h"
#include "schema/declarations.h"
#include "textview/rtfcolor.h"

#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTreeView>

#include <cmath>

namespace {

using namespace compact;

// No bar's drop leaves either side narrower (lower) than this.
constexpr double kSplitMargin = 150;
// The list ends this far left of the pane's edge, the fragment as far left of the list's.
constexpr double kRightGap = 75;

QString ReportName(const char* procedure) { return QStringLiteral("frmSXMLEdit@") + QLatin1String(procedure); }
void Report(const char* procedure) { ReportCurrentError(ReportName(procedure)); }

// A message that names no error: the reporter shows nothing for it.
void ReportNothing(const QString& text)
{
    if (gbDebug)
        ReportError(AppError(ErrNo::None, QString()), text);
}

// The next node in pre-order below `top` (itself the first), nothing after
// the last.
TreeNode NextBelow(TreeNode node, TreeNode top)
{
    if (TreeNode child = node.Child())
        return child;
    while (node && node != top && !node.Next())
        node = node.Parent();
    return node && node != top ? node.Next() : TreeNode();
}

}  // namespace

// ------------------------------------------------------------ the controls

CompactView::CompactView(frmSXMLEdit& form, QWidget* parent) : m_form(form) { CreateCompactView(parent); }

CompactView::~CompactView()
{
    // The compact view's events go first; the tree's view and model go
    // before the tree they show.
    if (lvRes)
        lvRes->SetEvents(nullptr);
    if (m_treeControl)
        m_treeControl->SetEvents(nullptr);
    delete m_compactEvents;
    m_compactEvents = nullptr;
    delete tvResView;
}

void CompactView::CreateCompactView(QWidget* parent)
{
    pctCompactView = new QWidget(parent);
    pctCompactView->setObjectName(QStringLiteral("pctCompactView"));
    tvResView = new QTreeView(pctCompactView);
    tvResView->setObjectName(QStringLiteral("tvRes"));
    tvResView->setHeaderHidden(true);
    tvResModel = new TreeStoreModel(tvRes, tvResView);
    tvResModel->SetImageList(&m_form.ImageList1);
    tvResView->setModel(tvResModel);
    // The list: ListView1's kind, columns and pictures.
    lvRes = new ListControl(pctCompactView);
    lvRes->setObjectName(QStringLiteral("lvRes"));
    lvRes->SetColumnHeaders({QStringLiteral("Name"), QStringLiteral("Node Attributes / Attribute Value"),
                             QStringLiteral("Node Text")});
    lvRes->SetImageList(&m_form.ImageList1);
    m_lvResEvents = std::make_unique<CompactListEvents>(*this);
    lvRes->SetEvents(m_lvResEvents.get());
    txtResLv = new ListTextBox(pctCompactView);
    txtResLv->setObjectName(QStringLiteral("txtResLv"));
    txtResLv->hide();
    cmdPop = NewEditorButton(pctCompactView);
    rtxtSeg = new TextPane(pctCompactView);
    rtxtSeg->setObjectName(QStringLiteral("rtxtSeg"));
    // Locked to the user (typing, pasting, deleting and drops change
    // nothing); the program's own writes still reach it.
    rtxtSeg->SetLocked(true);
    // The bars: light grey, 30 twips thick.
    pctCvSv = new SplitBar(true, pctCompactView);
    pctCvSv->setObjectName(QStringLiteral("pctCvSv"));
    SetTwWidth(pctCvSv, 30);
    pctCvSh = new SplitBar(false, pctCompactView);
    pctCvSh->setObjectName(QStringLiteral("pctCvSh"));
    SetTwHeight(pctCvSh, 30);
    for (SplitBar* bar : {pctCvSv, pctCvSh}) {
        QPalette grey = bar->palette();
        grey.setColor(QPalette::Window, QColor(192, 192, 192));
        bar->setPalette(grey);
    }
    pctCvSv->MouseDown = [this](int16_t b, int16_t s, float x, float y) { pctCvSv_MouseDown(b, s, x, y); };
    pctCvSv->MouseMove = [this](int16_t b, int16_t s, float x, float y) { pctCvSv_MouseMove(b, s, x, y); };
    pctCvSv->MouseUp = [this](int16_t b, int16_t s, float x, float y) { pctCvSv_MouseUp(b, s, x, y); };
    pctCvSh->MouseDown = [this](int16_t b, int16_t s, float x, float y) { pctCvSh_MouseDown(b, s, x, y); };
    pctCvSh->MouseMove = [this](int16_t b, int16_t s, float x, float y) { pctCvSh_MouseMove(b, s, x, y); };
    pctCvSh->MouseUp = [this](int16_t b, int16_t s, float x, float y) { pctCvSh_MouseUp(b, s, x, y); };
    ConnectCompactEvents();
}

// ------------------------------------------------------------ the bars

void CompactView::SetCvSVSplitPosition()
{
    try {
        const double W = TwWidth(pctCompactView);
        if (mlCvSVSplitPos < kSplitMargin)
            mlCvSVSplitPos = int32_t(kSplitMargin);
        if (W - kSplitMargin < mlCvSVSplitPos)
            mlCvSVSplitPos = CLng(std::fabs(W - kSplitMargin));
        SetTwWidth(tvResView, mlCvSVSplitPos);
        const double tree = TwWidth(tvResView);
        SetTwLeft(pctCvSv, tree);
        SetTwWidth(m_form.txtXPath, tree);
        SetTwLeft(lvRes, tree);
        SetTwWidth(lvRes, std::fabs(W - tree - kRightGap));
        SetTwLeft(rtxtSeg, TwLeft(lvRes));
        SetTwWidth(rtxtSeg, std::fabs(TwWidth(lvRes) - kRightGap));
        SetTwWidth(pctCvSh, TwWidth(rtxtSeg));
        SetTwLeft(pctCvSh, TwLeft(lvRes));
    } catch (...) {
        Report("SetCvSVSplitPosition");
    }
}

void CompactView::SetCvSHSplitPosition()
{
    try {
        const double H = TwHeight(pctCompactView);
        if (mlCvSHSplitPos < kSplitMargin)
            mlCvSHSplitPos = int32_t(kSplitMargin);
        if (H - kSplitMargin < mlCvSHSplitPos)
            mlCvSHSplitPos = CLng(std::fabs(H - kSplitMargin));
        SetTwHeight(lvRes, mlCvSHSplitPos);
        const double top = TwHeight(lvRes) + TwTop(lvRes);
        SetTwTop(rtxtSeg, top);
        // A pane lower than the list's least height leaves the fragment none.
        SetTwHeight(rtxtSeg, std::max(0.0, H - top));
        SetTwTop(pctCvSh, top);
    } catch (...) {
        Report("SetCvSHSplitPosition");
    }
}

// A bar's press shows the ghost over it, in the window's coordinates: the
// bar's place in the pane, the pane's in the right panel, the panel's in the
// window.
void CompactView::pctCvSv_MouseDown(int16_t, int16_t, float x, float y)
{
    try {
        m_form.SavePos(x, y, pctCvSv, CLng(TwLeft(pctCompactView) + TwLeft(m_form.pctRight)),
                       CLng(TwTop(pctCompactView) + TwTop(m_form.pctRight)), false);
    } catch (...) {
        Report("pctCvSv_MouseDown");
    }
}

void CompactView::pctCvSv_MouseMove(int16_t, int16_t, float x, float)
{
    try {
        if (m_form.mbSplitMoving)
            SetTwLeft(m_form.pctMove, x - m_form.mlSplitStartX +
                                          (TwLeft(pctCompactView) + TwLeft(m_form.pctRight) + TwLeft(pctCvSv)));
    } catch (...) {
        Report("pctCvSv_MouseMove");
    }
}

void CompactView::pctCvSv_MouseUp(int16_t, int16_t, float x, float)
{
    try {
        mlCvSVSplitPos = CLng(x - m_form.mlSplitStartX + TwLeft(pctCvSv));
        SetCvSVSplitPosition();
        m_form.ClearPos();
    } catch (...) {
        Report("pctCvSv_MouseUp");
    }
}

void CompactView::pctCvSh_MouseDown(int16_t, int16_t, float x, float y)
{
    try {
        m_form.SavePos(x, y, pctCvSh, CLng(TwLeft(pctCompactView) + TwLeft(m_form.pctRight)),
                       CLng(TwTop(pctCompactView) + TwTop(m_form.pctRight)), true);
    } catch (...) {
        Report("pctCvSh_MouseDown");
    }
}

void CompactView::pctCvSh_MouseMove(int16_t, int16_t, float, float y)
{
    try {
        if (m_form.mbSplitMoving)
            SetTwTop(m_form.pctMoveH,
                     y - m_form.mlSplitStartY + (TwTop(pctCompactView) + TwTop(m_form.pctRight) + TwTop(pctCvSh)));
    } catch (...) {
        Report("pctCvSh_MouseMove");
    }
}

void CompactView::pctCvSh_MouseUp(int16_t, int16_t, float, float y)
{
    try {
        mlCvSHSplitPos = CLng(y - m_form.mlSplitStartY + TwTop(pctCvSh));
        SetCvSHSplitPosition();
        m_form.ClearPos();
    } catch (...) {
        Report("pctCvSh_MouseUp");
    }
}

// ------------------------------------------------------------ the refresh

void CompactView::ShowCompactView()
{
    try {
        TreeToCompactTree();
        // The main tree's root selected and refreshed (which selects the
        // sample node of its first declaration that has one), then the
        // sample root selected.
        m_form.ExpandRoot();
        ShowCompactListView();
        // The declaration pane and the path box follow the rebuild.
        ShowSelectedDeclaration();
        m_form.ShowNodePath(nullptr, false);
    } catch (...) {
        Report("ShowCompactView");
    }
}

CompactView::SampleInHand CompactView::KeptSample() const
{
    SampleInHand kept;
    const TreeNode selected = tvRes.SelectedItem();
    if (!selected)
        return kept;
    kept.key = selected.Key();
    for (TreeNode n = selected; n; n = n.Parent())
        kept.rows.insert(kept.rows.begin(), n.Row());
    kept.name = selected.Text();
    if (const auto* editor = qobject_cast<const QLineEdit*>(OpenItemEditor(tvResView)))
        kept.name = editor->text();
    kept.listShows = lvRes->Tag;
    kept.place = lvRes->KeptPlace();
    const TreeNode declaration = m_form.tvXML.SelectedItem();
    kept.declarationShown = declaration && declaration.Key() == GetRealKey(kept.key);
    return kept;
}

TreeNode CompactView::SampleNodeAgain(const SampleInHand& kept) const
{
    if (kept.rows.empty())
        return {};
    // The node at the rows, and the one it stood under (nothing at the top
    // level); `under` tells whether that one is still there.
    TreeNode parent;
    TreeNode atRows;
    bool under = true;
    TreeNode level = tvRes.Root();
    for (std::size_t depth = 0; depth < kept.rows.size(); ++depth) {
        TreeNode n = level;
        for (int i = 0; n && i < kept.rows[depth]; ++i)
            n = n.Next();
        const bool last = depth + 1 == kept.rows.size();
        if (!n) {
            under = last;
            break;
        }
        (last ? atRows : parent) = n;
        level = n.Child();
    }
    const QString real = GetRealKey(kept.key);
    if (atRows && GetRealKey(atRows.Key()) == real)
        return atRows;
    if (const TreeNode first = real.isEmpty() ? TreeNode() : tvRes.Find(real))
        return first;
    if (under && !kept.name.isEmpty())
        for (TreeNode n = parent ? parent.Child() : tvRes.Root(); n; n = n.Next())
            if (n.Text() == kept.name)
                return n;
    return {};
}

void CompactView::ReturnToSample(const SampleInHand& kept)
{
    const TreeNode again = SampleNodeAgain(kept);
    if (!again)
        return;
    if (again != tvRes.SelectedItem()) {
        tvRes.SetSelectedItem(again);
        DoTreeS();
        NavToRelatedMainTreeNode(again);
    } else if (kept.declarationShown) {
        // The main tree back on the node's declaration: a sample built anew
        // leaves it on the document, also where the node in hand is the
        // sample's root, which the rebuild selects anyway.
        const TreeNode shown = m_form.tvXML.SelectedItem();
        if (!shown || shown.Key() != GetRealKey(again.Key()))
            NavToRelatedMainTreeNode(again);
    }
    ReturnToRows(kept);
}

void CompactView::ReturnToRows(const SampleInHand& kept)
{
    const TreeNode shown = tvRes.SelectedItem();
    if (shown && kept.listShows == kept.key && lvRes->Tag == shown.Key() && lvRes->KeptPlace() != kept.place &&
        SampleNodeAgain(kept) == shown)
        lvRes->ReturnToPlace(kept.place);
}

bool CompactView::CompactShowsTreeAsItIs() const { return m_sampleBuiltAt == m_form.tvXML.ChangeVersion(); }

bool CompactView::RenewStaleCompactView()
{
    if (CompactShowsTreeAsItIs())
        return false;
    try {
        // Within the refresh hub the document is not saved and read again
        // for want of a marked root element: without one the sample is empty
        // (choosing the tab again looks for one as it always does).
        // The sample node in hand stays selected where the new sample has
        // it (the compact view's own command changed the declarations: the
        // user stays where the command left them), else the root is.
        const SampleInHand kept = KeptSample();
        TreeToCompactTree(false);
        if (TreeNode first = tvRes.Root()) {
            first.SetExpanded(true);
            const TreeNode again = SampleNodeAgain(kept);
            tvRes.SetSelectedItem(again ? again : first);
        }
        DoTreeS();
        ReturnToRows(kept);
    } catch (...) {
        Report("RenewStaleCompactView");
    }
    return true;
}

void CompactView::ShowCompactListView()
{
    if (!lvRes)
        return;
    ListControl& list = *lvRes;
    // A step that finds no element goes on with the next; any other error
    // is reported and the next step runs too.
    ReportAndGoOn step(ReportName("ShowCompactListView"));
    step.PassOver(ErrNo::ElementNotFound);
    QString keptKey;
    bool kept = false;
    step([&] {
        if (const ListItem selected = list.SelectedItem()) {
            keptKey = selected.Key();
            kept = true;
        }
    });
    // The whole fill reaches the view as one change.
    list.BeginUpdate();
    step([&] {
        list.Clear();
        list.setEnabled(true);
    });
    step([&] { listrows::AddAllSubNodesToListView(m_form, list, tvRes); });
    step([&] { listrows::AddAllPropertiesToListView(m_form, list, tvRes); });
    list.EndUpdate();
    step([&] {
        list.SetColumnWidth(ListColumn::Name, 1500);
        list.SetColumnWidth(ListColumn::Value, 4000);
        list.SetColumnWidth(ListColumn::Text, 3000);
    });
    step([&] {
        if (kept && listrows::HaveItemByKey(m_form, list, keptKey))
            list.SetSelectedItem(list.Item(keptKey));
    });
}

// ------------------------------------------------------------ navigation

void CompactView::DoTreeS()
{
    ReportAndGoOn step(ReportName("DoTreeS"));
    QString key;
    step([&] {
        const TreeNode selected = tvRes.SelectedItem();
        key = selected ? selected.Key() : QString();
        lvRes->Tag = key;
    });
    m_sampleKeyShown = key;
    step([&] { ShowCompactListView(); });
    step([&] { m_form.ShowNodePath(nullptr, true); });
    step([&] { FollowDeclaration(); });
}

namespace {

// The declaration's XSD text, one blank a level, coloured, in the fragment
// pane; the declaration selected in the main tree (and in sight) without its
// refresh hub. The compact view stays the view in command: the main tree's
// expand event, when its folders open to show the node, does not take the
// commands to the main tree.
void ShowDeclaration(CompactView& view, DocWindow& form, TreeNode declaration)
{
    {
        QScopedValueRollback code(form.miPopupContext);
        form.tvXML.SetSelectedItem(declaration);
        form.tvXMLView->scrollTo(form.tvXMLModel->IndexOf(declaration));
    }
    view.ShowDeclarationText(declaration, true);
}

}  // namespace

void CompactView::ShowDeclarationText(TreeNode node, bool coloured)
{
    if (!rtxtSeg)
        return;
    m_segmentKey = node ? node.Key() : QString();
    m_segmentAt = m_form.tvXML.ChangeVersion();
    m_segmentColoured = coloured;
    rtxtSeg->SetText(node ? GetTreeNodesXML(node, QStringLiteral(" ")) : QString());
    if (coloured)
        setRichTextXMLColor(rtxtSeg, 0);
}

void CompactView::FollowDeclaration()
{
    try {
        if (!rtxtSeg || m_segmentAt == m_form.tvXML.ChangeVersion())
            return;
        const TreeNode node = m_segmentKey.isEmpty() ? TreeNode() : m_form.tvXML.Find(m_segmentKey);
        const QString text = node ? GetTreeNodesXML(node, QStringLiteral(" ")) : QString();
        if (rtxtSeg->Text() == text) {
            m_segmentAt = m_form.tvXML.ChangeVersion();
            return;
        }
        ShowDeclarationText(node, m_segmentColoured);
    } catch (...) {
        Report("FollowDeclaration");
    }
}

void CompactView::ShowSelectedDeclaration()
{
    try {
        const TreeNode sample = tvRes.SelectedItem();
        const TreeNode declaration = sample ? m_form.tvXML.Find(GetRealKey(sample.Key())) : TreeNode();
        if (declaration)
            ShowDeclarationText(declaration, true);
        else
            FollowDeclaration();
    } catch (...) {
        Report("ShowSelectedDeclaration");
    }
}

void CompactView::DocumentRenamed(const QString& oldKey, const QString& newKey, uint64_t before)
{
    if (!oldKey.isEmpty() && m_segmentKey == oldKey)
        m_segmentKey = newKey;
    const uint64_t now = m_form.tvXML.ChangeVersion();
    if (m_segmentAt == before)
        m_segmentAt = now;
    if (m_sampleBuiltAt == before)
        m_sampleBuiltAt = now;
}

void CompactView::NavToRelatedMainTreeNode(TreeNode node)
{
    try {
        if (!node || !rtxtSeg)
            return;
        const QString key = node.Key();
        TreeNode declaration;
        if (key.contains(QLatin1Char('='))) {
            declaration = m_form.tvXML.Find(GetRealKey(key));
            if (!declaration) {
                ReportNothing(QStringLiteral("frmSXMLEdit.NavToRelatedMainTreeNode can not find node by destination tree!"));
                return;
            }
        } else {
            declaration = m_form.tvXML.Find(key);
            if (!declaration)
                return;
        }
        ShowDeclaration(*this, m_form, declaration);
    } catch (...) {
        Report("NavToRelatedMainTreeNode");
    }
}

void CompactView::NavToRelatedMainTreeAttrNode(const QString& name)
{
    try {
        const TreeNode schema = SchemaLookup(m_form.tvXML, m_form.Tag).GetSchemaNode();
        if (!schema)
            return;
        const TreeNode declaration = GetAttributeNodeByNameValue(name, schema);
        if (!declaration)
            return;
        ShowDeclaration(*this, m_form, declaration);
    } catch (...) {
        Report("NavToRelatedMainTreeAttrNode");
    }
}

bool CompactView::NavToRelatedCVNode(TreeNode node)
{
    try {
        if (!node || !lvRes)
            return false;
        const QString kind = LocalPart(node.Text());
        const QString tag = node.Tag();
        const bool element = kind == QStringLiteral("element");
        if (element || kind == QStringLiteral("attribute")) {
            const QString name = GetAttributeValue(tag, QStringLiteral("name"));
            if (!name.isEmpty()) {
                const TreeNode sample = element ? tvRes.Find(node.Key()) : GetNodeByAttribute(name, tvRes.Root());
                if (!sample)
                    return false;
                tvRes.SetSelectedItem(sample);
                DoTreeS();
                if (!element) {
                    if (const ListItem row = listrows::FindAttributeAtListView(*lvRes, name)) {
                        ClearListViewSelected(*lvRes);
                        lvRes->SetSelectedItem(row);
                    }
                }
                return true;
            }
            const QString ref = GetAttributeValue(tag, QStringLiteral("ref"));
            if (ref.isEmpty())
                return false;
            const TreeNode target = SchemaLookup(m_form.tvXML, m_form.Tag).GetRefNode(ref, kind);
            return target && NavToRelatedCVNode(target);
        }
        // Any other construct: the first of its children, depth first, that
        // has a sample counterpart.
        if (node.Children() == 0)
            return false;
        return NavToRelatedCVNodes(node.Child());
    } catch (...) {
        Report("NavToRelatedCVNode");
    }
    return false;
}

bool CompactView::NavToRelatedCVNodes(TreeNode node)
{
    try {
        for (; node; node = node.Next())
            if (NavToRelatedCVNode(node))
                return true;
    } catch (...) {
        Report("NavToRelatedCVNodes");
    }
    return false;
}

TreeNode CompactView::GetNodeByAttribute(const QString& name, TreeNode start)
{
    try {
        for (TreeNode node = start; node; node = NextBelow(node, start)) {
            const TreeTagView tag = node.TagView();
            if (!tag.isEmpty() && TagAttributeValue(tag, name))
                return node;
        }
    } catch (...) {
        Report("GetNodeByAttribute");
    }
    return {};
}

TreeNode CompactView::GetAttributeNodeByNameValue(const QString& name, TreeNode start)
{
    try {
        for (TreeNode node = start; node; node = NextBelow(node, start)) {
            const TreeTagView tag = node.TagView();
            if (!tag.isEmpty() && TagAttributeValue(tag, u"name") == name && HasLocalName(node, u"attribute"))
                return node;
        }
    } catch (...) {
        Report("GetAttributeNodeByNameValue");
    }
    return {};
}

bool CompactView::IsSpecialNode(TreeNode i_oNode)
{
    try {
        return m_form.IsSpecialNodeByName(i_oNode.Text());
    } catch (...) {
        Report("IsSpecialNode");
    }
    return false;
}

void CompactView::DoMenu()
{
    try {
        if (m_form.miPopupContext == PopupContext::kCompact)
            frmMDIMain::Current().EnableMenuSCV();
    } catch (...) {
        Report("DoMenu");
    }
}
