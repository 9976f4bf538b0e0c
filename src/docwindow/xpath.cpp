// The path box txtXPath: the XPath of the selected node written into it, and
// the node that a typed path names selected in the tree. A path is turned
// into a node by parsing the document text, letting the XML facade's XPath
// find the node (the first in document order, with the prefixes the
// document declares) and walking the tree along that node's DomNodePath.

#include "docwindow/docwindow.h"

#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "core/treetext.h"
#include "core/xmlparse.h"
#include "docwindow/frmxmledit.h"
#include "listview/listview.h"
#include "platform/error.h"
#include "platform/inputcodes.h"
#include "platform/interaction.h"
#include "platform/listcontrol.h"
#include "platform/splitbar.h"
#include "platform/statusbar.h"
#include "platform/text.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "platform/xmldom.h"
#include "schema/compactview.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTimer>
#include <QTreeView>

namespace {

// The prefixes a path's names use ("xs" of "/xs:schema[1]"); an axis
// ("child::") is not one.
QSet<QString> PrefixesOfPath(const QString& path)
{
    static const QRegularExpression prefix(QStringLiteral("(?<![\\w.:-])([A-Za-z_][\\w.-]*):(?=[A-Za-z_*])"));
    QSet<QString> out;
    auto it = prefix.globalMatch(path);
    while (it.hasNext())
        out.insert(it.next().captured(1));
    return out;
}

// The document's bindings of the prefixes wanted, the first declaration of
// each, as selection namespaces ("xmlns:p='uri' ..."). The walk ends once
// every prefix is bound.
QString PrefixDeclarations(const XmlDocument& doc, QSet<QString> wanted)
{
    QString out;
    XmlNode n = doc.DocumentElement();
    while (n && !wanted.isEmpty()) {
        if (n.NodeType() == NODE_ELEMENT) {
            for (const XmlNode& a : n.Attributes()) {
                const QString name = a.NodeName();
                if (!name.startsWith(QStringLiteral("xmlns:")) || !wanted.remove(name.mid(6)))
                    continue;
                const QString uri = a.NodeValue();
                const QChar quote = uri.contains(QLatin1Char('\'')) ? QLatin1Char('"') : QLatin1Char('\'');
                out += name + QLatin1Char('=') + quote + uri + quote + QLatin1Char(' ');
            }
        }
        // Depth first, in document order.
        if (XmlNode c = n.FirstChild()) {
            n = c;
            continue;
        }
        while (n && !n.NextSibling()) {
            n = n.ParentNode();
            if (n && n.NodeType() == NODE_DOCUMENT)
                n = XmlNode();
        }
        if (n)
            n = n.NextSibling();
    }
    return out.trimmed();
}

// A path as the path box writes one ("/a[1]/b[2]/text()[1]") with each
// element step matched by the name as written in the document
// ("/*[name()='a'][1]/..."), or "" for any other path. In XPath an element
// name without a prefix means no namespace, so the box's own path to an
// element in a default namespace selects nothing as written.
QString ByWrittenNames(const QString& path)
{
    static const QRegularExpression step(QStringLiteral("^([^/\\[\\]()'\"\\s]+)(\\[\\d+\\])$"));
    static const QRegularExpression kindStep(QStringLiteral("^(text|comment)\\(\\)\\[\\d+\\]$"));
    if (!path.startsWith(QLatin1Char('/')) || path.size() < 2)
        return {};
    QStringList steps = path.mid(1).split(QLatin1Char('/'));
    for (QString& s : steps) {
        if (kindStep.match(s).hasMatch())
            continue;
        const QRegularExpressionMatch m = step.match(s);
        if (!m.hasMatch())
            return {};
        s = QStringLiteral("*[name()='") + m.captured(1) + QStringLiteral("']") + m.captured(2);
    }
    return QLatin1Char('/') + steps.join(QLatin1Char('/'));
}

// The first node in document order that the path selects, with the
// document's prefixes bound; an expression that does not compile raises.
// The path box's own paths select by the names as written when they select
// nothing as XPath reads them.
XmlNode SelectFirstNode(XmlDocument& doc, const QString& path)
{
    const QSet<QString> prefixes = PrefixesOfPath(path);
    if (!prefixes.isEmpty())
        doc.SetSelectionNamespaces(PrefixDeclarations(doc, prefixes));
    XmlNode node = doc.SelectSingleNode(path);
    if (!node) {
        const QString written = ByWrittenNames(Trim(path));
        if (!written.isEmpty())
            node = doc.SelectSingleNode(written);
    }
    return node;
}

// The name a tree node goes by in a DomNodePath: its caption, but "#text"
// for a text node, whose caption shows its text.
QString DomNameOf(TreeNode node) { return GetKeyType(node) == NODE_TEXT ? QStringLiteral("#text") : node.Text(); }

// Routes the path box's double-click, click and key release to the window.
class PathBoxEvents : public QObject {
public:
    PathBoxEvents(DocWindow& form, QObject* parent) : QObject(parent), m_form(form) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            // The box selects the word first; the handler extends it.
            static_cast<QObject*>(m_form.txtXPath)->event(event);
            m_form.txtXPath_DblClick();
            return true;
        case QEvent::MouseButtonRelease:
            if (frmSXMLEdit* schema = m_form.SchemaWindow())
                schema->txtXPath_Click();
            return false;
        case QEvent::KeyRelease: {
            auto* e = static_cast<QKeyEvent*>(event);
            if (e->isAutoRepeat())
                return false;
            int16_t key = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) ? kKeyEnter : int16_t(0);
            m_form.txtXPath_KeyUp(key, ShiftOf(e->modifiers()));
            return false;
        }
        default:
            return false;
        }
    }

private:
    DocWindow& m_form;
};

}  // namespace

void DocWindow::ConnectPathBoxEvents()
{
    txtXPath->installEventFilter(new PathBoxEvents(*this, txtXPath));
    if (!IsSchemaWindow()) {
        txtXPath->setToolTip(QStringLiteral("XML Node XPath"));
        // The box names the tree's selection, and the list's row with it,
        // however they came to change.
        connect(tvXMLModel, &TreeStoreModel::SelectedNodeChanged, this, [this] { PathBoxFollows(); });
        connect(listView->ListView1->ReportView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { PathBoxFollows(); });
        connect(listView->ListView1->ReportView()->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this] { PathBoxFollows(); });
        // The list's row counts only while the list is shown.
        connect(tbsXML, &QTabBar::currentChanged, this, [this] { PathBoxFollows(); });
    } else {
        txtXPath->setText(QStringLiteral("XML Node XPath"));
    }
}

void DocWindow::PathBoxFollows()
{
    // Once the events at hand have run: a command that moves the selection
    // many times writes the box once.
    if (m_pathPending)
        return;
    m_pathPending = true;
    QTimer::singleShot(0, this, [this] { PathBoxNow(); });
}

void DocWindow::PathBoxNow()
{
    if (!m_pathPending)
        return;
    m_pathPending = false;
    // While the window's unload runs it is still shown (its close question,
    // a close cancelled): the box names what it shows.
    if (m_discarded)
        return;
    try {
        const CompactView* compact = SchemaCompactView();
        const TreeNode selected = compact ? compact->tvRes.SelectedItem() : tvXML.SelectedItem();
        if (selected)
            ShowNodePath(nullptr, SelectedTabKey() == TabKey::kList);
    } catch (...) {
        ReportFailure("ShowNodePath");
    }
}

// ------------------------------------------------------------ showing a path

void DocWindow::ShowNodePath(StatusBarModel*, bool i_bIsListview)
{
    if (CompactView* compact = SchemaCompactView()) {
        // The compact view's selection. A node or item that is not there
        // ends it quietly; any other failure is reported and the next step runs.
        ReportAndGoOn step(FailureName("ShowNodePath"));
        step.EndQuietlyOn(ErrNo::ElementNotFound);
        TreeStore& tvRes = compact->tvRes;
        const TreeNode node = tvRes.SelectedItem();
        if (!node)
            return;
        QString path;
        step([&] { txtXPathTag = node.Key(); });
        step([&] { path = GetXPath(node); });
        step([&] {
            const ListItem row = compact->lvRes->SelectedItem();
            if (!row)
                return;
            const XmlNodeType icon = row.SmallIcon();
            if (icon == NODE_ELEMENT)
                path += QLatin1Char('/') + GetThisNodeXPath(tvRes.Item(row.Key()));
            else if (icon == NODE_ATTRIBUTE)
                path += QStringLiteral("/@") + row.Text();
        });
        step([&] { txtXPath->setText(path); });
        m_pathAt = tvXML.ChangeVersion();
        return;
    }
    try {
        const TreeNode node = tvXML.SelectedItem();
        if (!node)
            return;
        txtXPathTag = node.Key();
        QString path = GetXPath(node);
        // The list's row is named only while the list shows the node
        // selected: a key that moves the tree's selection refills the list
        // when it is released, and a write in between would name a row of
        // the node left. A row whose node the tree no longer holds (the
        // text emptied, then the list tab: the root keeps its key) is named
        // by nothing; the list's refill comes next.
        if (SelectedTabKey() == TabKey::kList && i_bIsListview && listView->ListView1->Tag == node.Key()) {
            const int row = listView->SelectedRow();
            if (row >= 0) {
                const XmlNodeType icon = listView->ItemSmallIcon(row);
                if (icon == NODE_ELEMENT) {
                    if (const TreeNode element = tvXML.Find(listView->ItemKey(row)))
                        path += QLatin1Char('/') + GetThisNodeXPath(element);
                } else if (icon == NODE_ATTRIBUTE) {
                    path += QStringLiteral("/@") + listView->ItemText(row);
                }
            }
        }
        txtXPath->setText(path);
        m_pathAt = tvXML.ChangeVersion();
    } catch (...) {
        ReportFailure("ShowNodePath");
    }
}

QString DocWindow::GetXPath(TreeNode node)
{
    try {
        // One step per node below the root (the compact tree: from its top
        // level); the steps are gathered upwards.
        QStringList steps;
        for (TreeNode n = node; n; n = n.Parent()) {
            if (IsTreeRoot(n)) {
                if (IsSchemaWindow())
                    steps.prepend(GetThisNodeXPath(n));
                break;
            }
            steps.prepend(GetThisNodeXPath(n));
        }
        return steps.isEmpty() ? QString() : QLatin1Char('/') + steps.join(QLatin1Char('/'));
    } catch (...) {
        ReportFailure("GetXPath");
    }
    return {};
}

QString DocWindow::GetThisNodeXPath(TreeNode node)
{
    try {
        const QString n = QLatin1Char('[') + QString::number(GetSameNodeOrder(node)) + QLatin1Char(']');
        switch (GetKeyType(node)) {
        case NODE_ELEMENT:
            return Trim(node.Text()) + n;
        case NODE_TEXT:
            return QStringLiteral("text()") + n;
        case NODE_COMMENT:
            return QStringLiteral("comment()") + n;
        default:
            return {};
        }
    } catch (...) {
        ReportFailure("GetThisNodeXPath");
    }
    return {};
}

int16_t DocWindow::GetSameNodeOrder(TreeNode node)
{
    try {
        // Siblings of another kind are not counted: a document type named
        // like the root element, or an element named like a text. A CDATA
        // section counts with the texts, as XPath's text() takes both.
        const auto kindOf = [](TreeNode n) {
            const XmlNodeType k = GetKeyType(n);
            return k == NODE_CDATA_SECTION ? NODE_TEXT : k;
        };
        const XmlNodeType kind = kindOf(node);
        const bool byName = kind == NODE_ELEMENT;
        const QString text = node.Text();
        int32_t count = 0;
        for (TreeNode s = node.FirstSibling(); s; s = s.Next()) {
            if (kindOf(s) == kind && (!byName || s.Text() == text))
                ++count;
            if (s == node)
                break;
        }
        if (count > 32767)
            throw AppError::FromNumber(ErrNo::Overflow);
        return int16_t(count);
    } catch (...) {
        ReportFailure("GetSameNodeOrder");
    }
    return 0;
}

// ------------------------------------------------------------ selecting by path

QString DocWindow::GetTreeNodePathByDomNode(const XmlNode& domNode)
{
    try {
        XmlNode n = domNode;
        // An attribute is shown with its element: the path goes there.
        if (n && n.NodeType() == NODE_ATTRIBUTE)
            n = n.SelectSingleNode(QStringLiteral(".."));
        QStringList steps;
        while (n) {
            const QString name = n.NodeName();
            int32_t before = 0;
            for (XmlNode p = n.PreviousSibling(); p; p = p.PreviousSibling())
                if (p.NodeName() == name)
                    ++before;
            steps.prepend(QLatin1Char('/') + name + QLatin1Char('(') + QString::number(before) + QLatin1Char(')'));
            const XmlNode parent = n.ParentNode();
            if (!parent || parent.NodeType() == NODE_DOCUMENT)
                break;
            n = parent;
        }
        return steps.join(QString());
    } catch (...) {
        ReportFailure("GetTreeNodePathByDomNode");
    }
    return {};
}

TreeNode DocWindow::FindTreeNodeByDomNode(const XmlNode& domNode, TreeStore& tree, bool compactTop)
{
    TreeNode cur = tree.Root();
    if (!cur)
        return {};
    const QStringList pieces = GetTreeNodePathByDomNode(domNode).split(QLatin1Char('/'));
    for (int i = 1; i < pieces.size(); ++i) {
        if (!cur)
            break;
        const QString& piece = pieces[i];
        const int open = piece.lastIndexOf(QLatin1Char('('));
        const QString name = piece.left(open);
        const int n = piece.mid(open + 1, piece.size() - open - 2).toInt();
        TreeNode candidate;
        if (compactTop && i == 1)
            candidate = cur.FirstSibling();  // the compact tree has no document node
        else if (cur.Children() > 0)
            candidate = cur.Child();
        else
            continue;  // the walk stays at a node without children
        int count = -1;
        TreeNode found;
        for (; candidate; candidate = candidate.Next()) {
            if (DomNameOf(candidate) == name && ++count == n) {
                found = candidate;
                break;
            }
        }
        cur = found;
    }
    return cur;
}

void frmXMLEdit::SelectTreeNodeByDomNode(const XmlNode& domNode)
{
    try {
        TreeNode node = FindTreeNodeByDomNode(domNode, tvXML, false);
        if (!node)
            return;
        tvXML.SetSelectedItem(node);
        DoTree();  // also rewrites the path box
    } catch (...) {
        ReportFailure("SelectTreeNodeByDomNode");
    }
}

void frmSXMLEdit::SelectTreeNodeByDomNode(const XmlNode& domNode, TreeStore*& tree)
{
    try {
        if (!tree)
            tree = &tvXML;
        TreeNode node = FindTreeNodeByDomNode(domNode, *tree, tree == &compactView->tvRes);
        if (!node)
            return;
        tree->SetSelectedItem(node);
        DoTree(true);
    } catch (...) {
        ReportFailure("SelectTreeNodeByDomNode");
    }
}

void frmXMLEdit::SelectTreeNodeByXPath(const QString& i_sPath)
{
    // A failing step is passed over: a path that does not compile ends like
    // one that finds nothing.
    if (Trim(i_sPath).isEmpty())
        return;
    XmlDocument doc;
    bool parsed = false;
    try {
        parsed = LoadXMLDocFromString(rtxtXML->Text(), doc, true);
    } catch (...) {
    }
    if (!parsed)
        return;  // the quiet parse has beeped and said why
    XmlNode node;
    try {
        node = SelectFirstNode(doc, i_sPath);
    } catch (...) {
    }
    if (!node) {
        Beep();
        StatusBar1().SetPanelText(1, QStringLiteral("Can not find any node by path:") + i_sPath);
        return;
    }
    SelectTreeNodeByDomNode(node);
}

void frmSXMLEdit::SelectTreeNodeByXPath(const QString& i_sPath)
{
    try {
        TreeStore& tvRes = compactView->tvRes;
        if (tvRes.Count() < 1 || Trim(i_sPath).isEmpty())
            return;
        // The compact tree's sample instance.
        XmlDocument doc;
        if (!LoadXMLDocFromString(GetTreeNodesXML(tvRes.Root(), QStringLiteral("\t")), doc, true))
            return;
        const XmlNode node = SelectFirstNode(doc, i_sPath);
        if (!node) {
            StatusBar1().SetPanelText(1, QStringLiteral("Can not find any node by path: ") + i_sPath);
            return;
        }
        TreeStore* tree = &tvRes;
        SelectTreeNodeByDomNode(node, tree);
    } catch (...) {
        ReportFailure("SelectTreeNodeByXPath");
    }
}

void frmSXMLEdit::SelectMainTreeNodeByXPath(const QString& path)
{
    try {
        XmlDocument doc;
        const bool parsed = LoadXMLDocFromString(rtxtXML->Text(), doc, false);
        if (path.isEmpty() || !parsed)
            return;
        if (!msPrefix.isEmpty())
            doc.SetSelectionNamespaces(QStringLiteral("xmlns:") + msPrefix +
                                       QStringLiteral("='http://www.w3.org/2001/XMLSchema'"));
        const XmlNode node = doc.SelectSingleNode(path);
        if (!node)
            return;
        TreeStore* tree = nullptr;
        SelectTreeNodeByDomNode(node, tree);
    } catch (...) {
        ReportFailure("SelectMainTreeNodeByXPath");
    }
}

// ------------------------------------------------------------ the box's events

void frmSXMLEdit::txtXPath_Click()
{
    try {
        miPopupContext = PopupContext::kCompact;
    } catch (...) {
        ReportFailure("txtXPath_Click");
    }
}

void DocWindow::txtXPath_DblClick()
{
    try {
        // From where the double-click put the selection's start to the end.
        const int start = txtXPath->hasSelectedText() ? txtXPath->selectionStart() : txtXPath->cursorPosition();
        txtXPath->setSelection(start, int(txtXPath->text().size()));
    } catch (...) {
        ReportFailure("txtXPath_DblClick");
    }
}

void DocWindow::txtXPath_KeyUp(int16_t& KeyCode, int16_t)
{
    try {
        if (KeyCode != kKeyEnter)
            return;
        SelectTreeNodeByXPath(txtXPath->text());
        if (CompactView* compact = SchemaCompactView())
            compact->NavToRelatedMainTreeNode(compact->tvRes.SelectedItem());
    } catch (...) {
        ReportFailure("txtXPath_KeyUp");
    }
}
