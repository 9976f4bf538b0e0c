/*
 * Lets tests work document windows as a user would: open them, place text and selections, find
 * tree nodes, click and type. A MainWindowHolder keeps the main window up; document windows come
 * from OpenTestWindow, which loads a text directly, or from OpenFileWindow and OpenCopy, which go
 * through OpenFile. The item, tab, grid and menu helpers finish with RunPending, so a test sees
 * the state after queued work has had its turn. SendClick and SendKey only deliver their events
 * and leave that to the caller.
 */
#include "support/windowhelper.h"

#include "core/globals.h"
#include "core/treebuild.h"
#include "core/xmlparse.h"
#include "docwindow/openfile.h"
#include "listview/listview.h"
#include "platform/listcontrol.h"
#include "platform/flexgrid.h"
#include "platform/flexgridview.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "support/freshstate.h"
#include "support/testsupport.h"
#include "tableview/tableview.h"

#include <QAbstractItemView>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QLineEdit>
#include <QKeyEvent>
#include <QAction>
#include <QMdiArea>
#include <QTabBar>
#include <QTreeView>
#include <QMdiSubWindow>
#include <cstring>
#include <functional>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <QTest>

MainWindowHolder::MainWindowHolder() : m_main(std::make_unique<frmMDIMain>())
{
    m_main->MDIForm_Load();
    m_main->resize(1200, 800);
    m_main->show();
    RunPending();
}

MainWindowHolder::~MainWindowHolder()
{
    // The windows a test leaves close without their save question.
    for (QMdiSubWindow* sub : m_main->MdiArea()->subWindowList())
        if (auto* w = qobject_cast<DocWindow*>(sub->widget()))
            CountAsSaved(*w);
    m_main->MdiArea()->closeAllSubWindows();
    RunPending();
}

void CloseQuietly(DocWindow& w)
{
    CountAsSaved(w);
    w.SubWindow()->close();
    RunPending();
    // processEvents alone does not carry out deferred deletes, so they are sent by hand. The
    // window may be gone afterwards, and the caller must not use `w` again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void RunPending()
{
    // Several passes, because handling one event can queue another. A longer chain, or a timer not
    // yet due, may still be outstanding afterwards.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

DocWindow* OpenTestWindow(bool schemaWindow, const QString& name, const QString& text)
{
    DocWindow* w = CreateDocWindow(schemaWindow);
    w->Tag = name;
    w->SetCaption(name);
    gsCurrentFile = name;
    // The document counts as saved: its text is the baseline from the start,
    // so the schema window's save after the parse writes and asks nothing.
    w->SetRichText(text);
    // Read back from the pane instead of copied from `text`, so the baseline is exactly what a
    // later comparison with the pane will see.
    w->msOpenText = w->rtxtXML->Text();
    if (schemaWindow) {
        // The cast is unchecked and relies on CreateDocWindow(true) having made a frmSXMLEdit. The
        // flag is set before the load starts.
        static_cast<frmSXMLEdit*>(w)->mbIsDirectLoad = true;
        const qsizetype before = Responder().prompts.size();
        SXMLToTree(text, *w, 0);
        // A window named without a file of its own says, as its schema is
        // compiled, that the name is no saved file: that report is taken off
        // the record, as the document counts as saved here.
        for (qsizetype i = Responder().prompts.size() - 1; i >= before; --i) {
            // Going backwards keeps the indexes still to come valid after a removal, and stopping
            // at `before` spares prompts from earlier in the test. Title and ending must both
            // match, so other schema errors stay on record.
            const Prompt& p = Responder().prompts.at(i);
            if (p.title == QStringLiteral("Schema error!") && p.text.endsWith(QStringLiteral(" is not a saved file.")))
                Responder().prompts.removeAt(i);
        }
    } else {
        XMLToTree(text, *w, 0);
    }
    // Taken once more, in case the load changed the pane's text; otherwise the window would count
    // as edited from the start.
    w->msOpenText = w->rtxtXML->Text();
    w->bLoaded = true;
    RunPending();
    return w;
}

// Expects bare "\n" line ends: a "\r\n" in the input would come out as "\r\r\n".
QString Crlf(const char* text) { return QString::fromUtf8(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }

// "ab|c" puts "abc" in the pane with the caret at 2. "a[bc]d" puts "abcd" there with start 1 and
// length 2: once "[" is gone, "]" stands at 3, and 3 - 1 is 2. A "|" takes precedence, and
// brackets are then ordinary text. Positions count a line end as two characters, since Crlf runs
// first.
void PutMarked(TextPane* pane, const char* marked)
{
    QString text = Crlf(marked);
    int start = 0;
    int length = 0;
    if (const qsizetype caret = text.indexOf(QLatin1Char('|')); caret >= 0) {
        text.remove(caret, 1);
        start = int(caret);
    } else if (const qsizetype open = text.indexOf(QLatin1Char('[')); open >= 0) {
        text.remove(open, 1);
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        text.remove(close, 1);
        start = int(open);
        length = int(close - open);
    }
    pane->SetText(text);
    pane->SetSelStart(start);
    pane->SetSelLength(length);
}

QString Marked(const TextPane* pane)
{
    QString text = pane->Text();
    if (pane->SelLength() == 0)
        return text.insert(pane->SelStart(), QLatin1Char('|'));
    // The closing mark goes in first, as inserting the opening one would shift the end: "abcd"
    // with start 1 and length 2 becomes "abc]d", then "a[bc]d".
    text.insert(pane->SelStart() + pane->SelLength(), QLatin1Char(']'));
    return text.insert(pane->SelStart(), QLatin1Char('['));
}

TreeNode Node(const TreeStore& tree, const QString& text, int nth)
{
    if (text.isEmpty())
        return tree.Root();
    std::function<TreeNode(TreeNode)> find = [&](TreeNode n) -> TreeNode {
        for (; n; n = n.Next()) {
            // Counts down only on a match, and the one counter is shared by the recursive calls.
            // So nth counts from 1 in document order, a parent before its children, and too few
            // matches give a null node.
            if (n.Text() == text && --nth == 0)
                return n;
            if (TreeNode hit = find(n.Child()))
                return hit;
        }
        return {};
    };
    return find(tree.Root());
}

TreeNode Node(DocWindow& w, const QString& text, int nth) { return Node(w.tvXML, text, nth); }

namespace {
void DumpNode(TreeNode n, int depth, QString& out)
{
    out += QString(depth, QLatin1Char(' ')) + n.Key() + QLatin1Char(' ') + n.Text() + QStringLiteral(" [") +
           n.Image() + QLatin1Char('/') + n.SelectedImage() + QStringLiteral("] ") + n.Tag() + QLatin1Char('\n');
    for (TreeNode c = n.Child(); c; c = c.Next())
        DumpNode(c, depth + 1, out);
}
}  // namespace

QString DumpTree(const TreeStore& tree)
{
    QString out;
    for (TreeNode n = tree.Root(); n; n = n.Next())
        DumpNode(n, 0, out);
    return out;
}

// Delivered straight to the widget, past the window system, so the click itself moves no focus.
// The release names the button but reports none as held, as Qt does for a real one.
void SendClick(QWidget* widget, const QPoint& at, Qt::MouseButton button)
{
    const QPointF global = widget->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The events carry no text, so this suits keys that act by their code, not typing letters into an
// editor.
void SendKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

// Returns null when OpenFile sets no window.
DocWindow* OpenFileWindow(const QString& path)
{
    DocWindow* w = nullptr;
    OpenFile(path, w);
    RunPending();
    return w;
}

DocWindow* OpenCopy(const QString& source, const QString& name)
{
    const QString path = TestDir() + QLatin1Char('/') + (name.isEmpty() ? QFileInfo(source).fileName() : name);
    // QFile::copy refuses to overwrite, so a copy from earlier in the test has to go first.
    QFile::remove(path);
    if (!QFile::copy(source, path)) {
        ADD_FAILURE() << "cannot copy " << source.toStdString()
                      << " (scripts/setup.sh installs the packages whose documents the tests read)";
        return nullptr;
    }
    // The copy takes over the source's permissions, and a read-only source would otherwise give a
    // document that cannot be saved.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return OpenFileWindow(path);
}

void ClickItem(QAbstractItemView* view, const QModelIndex& index)
{
    // Scrolled first, because the click goes to the centre of the item's rectangle, which has to
    // lie in the viewport.
    view->scrollTo(index);
    // A press gives the focus to a view that takes it by clicks, as the
    // window system's press does (an event sent to a window that is not the
    // active one gives none).
    if (view->focusPolicy() & Qt::ClickFocus)
        view->setFocus(Qt::MouseFocusReason);
    SendClick(view->viewport(), view->visualRect(index).center());
    RunPending();
}

// Finds the tab by the key kept in its data, not by its label.
void ClickTab(DocWindow* w, const QString& key)
{
    for (int i = 0; i < w->tbsXML->count(); ++i) {
        if (w->tbsXML->tabData(i).toString() == key) {
            SendClick(w->tbsXML, w->tbsXML->tabRect(i).center());
            RunPending();
            return;
        }
    }
    ADD_FAILURE() << "no tab " << key.toStdString();
}

void ChooseMenuItem(frmMDIMain& main, const char* item)
{
    QAction* action = main.MenuItem(QString::fromLatin1(item));
    ASSERT_TRUE(action) << item;
    // Triggering a disabled action does nothing and says nothing, so that case is made a failure.
    // The assertion leaves only this function.
    ASSERT_TRUE(action->isEnabled()) << item << " is not enabled";
    action->trigger();
    RunPending();
}

void ClickTreeNode(DocWindow* w, TreeNode node)
{
    ClickItem(w->tvXMLView, w->tvXMLModel->IndexOf(node));
}

void ClickListRow(DocWindow* w, const QString& name, int column)
{
    ListControl& list = *w->listView->ListView1;
    // List items count from 1, so Count() itself is a valid index.
    for (int i = 1; i <= list.Count(); ++i) {
        if (list.Item(i).Text() == name) {
            ClickItem(list.ReportView(), list.IndexOf(list.Item(i), column));
            return;
        }
    }
    ADD_FAILURE() << "no list row " << name.toStdString();
}

// Does not scroll, unlike ClickItem: the cell must already be in view.
void ClickGridCell(DocWindow* w, int grid, int row, int col)
{
    FlexGridView* view = w->tableView->GridView(grid);
    const QModelIndex index = view->Grid().index(row, col);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
    RunPending();
}

void Stroke(int key, Qt::KeyboardModifiers modifiers, bool ctrlFirst)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    const Qt::KeyboardModifiers others = modifiers & ~Qt::ControlModifier;
    // Looks up the focus for each event, since a press can move it or close the widget that had
    // it. Without a focus widget the event is dropped.
    const auto send = [](bool press, int k, Qt::KeyboardModifiers m) {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            return;
        QTest::simulateEvent(target, press, k, m, QString(), false);
        RunPending();
    };
    if (ctrl)
        send(true, Qt::Key_Control, others);
    send(true, key, modifiers);
    // Ctrl+X normally goes Ctrl down, X down, X up, Ctrl up. With `ctrlFirst` Ctrl comes up before
    // X, whose release then arrives without the Ctrl modifier. Shift and Alt get no events of
    // their own and only show in the modifiers.
    if (ctrl && ctrlFirst) {
        send(false, Qt::Key_Control, others);
        send(false, key, others);
    } else {
        send(false, key, modifiers);
        if (ctrl)
            send(false, Qt::Key_Control, others);
    }
}

// Two names stand for key strokes, sent to whatever has the focus; any other is taken as a menu
// item's name and fails in ChooseMenuItem if there is none.
void TakeRoad(frmMDIMain& main, const char* road)
{
    if (!std::strcmp(road, "Delete"))
        Stroke(Qt::Key_Delete);
    else if (!std::strcmp(road, "Ctrl+X"))
        Stroke(Qt::Key_X, Qt::ControlModifier);
    else
        ChooseMenuItem(main, road);
}

QLineEdit* OpenLabelEditor(QAbstractItemView* view)
{
    // A closed editor can linger as a hidden child until it is deleted, so only a visible one
    // counts as open.
    for (QLineEdit* line : view->viewport()->findChildren<QLineEdit*>())
        if (line->isVisible())
            return line;
    return nullptr;
}
