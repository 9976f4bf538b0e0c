#include "soakimpl.h"

#include "support/freshstate.h"

#include "core/docform.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/xmlparse.h"
#include "docwindow/docwindow.h"
#include "docwindow/frmxmledit.h"
#include "docwindow/openfile.h"
#include "docwindow/treeclipboard.h"
#include "listview/listeditors.h"
#include "listview/listview.h"
#include "mainwindow/commandtable.h"
#include "mainwindow/frmmdimain.h"
#include "mainwindow/startup.h"
#include "platform/flexgrid.h"
#include "platform/flexgridview.h"
#include "platform/listcontrol.h"
#include "platform/settingsstore.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include <Qsci/qsciscintillabase.h>
#include "platform/treemodel.h"
#include "schema/compactview.h"
#include "schema/declarations.h"
#include "tableview/tableview.h"
#include "textview/rtfcolor.h"
#include "textview/textview.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// What a user types into names, values and cells: plain words, names with
// a prefix, names outside ASCII, numbers, the characters XML escapes or
// that end a node early, fragments of markup.
const char* const kValues[] = {
    "a", "b1", "item", "x", "Name", "\xE9\x80\xB1\xE5\xA0\xB1", "caf\xC3\xA9", "p:q", "xs:element", "xml:lang",
    "xmlns:p", "1", "007", "-5.5", "1e3", "a b", " ", "", "<", ">", "&", "&amp;", "&lt;t&gt;", "\"", "'", "?>",
    "]]>", "--", "<x/>", "<x a=\"1\">t</x>", "<![CDATA[x]]>", "<!--c-->", "<?pi d?>", "\xF0\x9D\x84\x9E",
};

// What a user types into a text pane.
const char* const kPaneTexts[] = {
    "<a>", "</a>", "<b x=\"1\"/>", "text", "\n", "\n\t", "&", "<", ">", "\"", "<!-- c -->", "<?pi x?>",
    "<![CDATA[ ]]>", "\xE9\x80\xB1\xE5\xA0\xB1", " ", "x=\"2\"", "</", "/>", "&amp;", "]]>",
};

// What another program leaves on the clipboard.
const char* const kClipboard[] = {
    "<c/>", "<c a=\"1\"><d>t</d></c>", "<![CDATA[x]]>", "plain text", "<!--note-->", "<c/><c/>",
    "<p:c xmlns:p=\"urn:p\"/>", "<xs:element name=\"n\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>", "<",
    "a=\"1\"", "<?pi x?>", "",
};

const char* const kKeys[] = {
    "Return", "Tab", "Esc", "Del", "Backspace", "Up", "Down", "Left", "Right", "Home", "End", "F2",
    "Ctrl+C", "Ctrl+X", "Ctrl+V", "Ctrl+Z", "Ctrl+Y", "Ctrl+A", "Ctrl+S", "F7", "F8", "F9", "F11", "F12",
    "Shift+Down", "Shift+Up",
};

// The keys that end an in-place edit.
const char* const kEndKeys[] = {"Return", "Tab", "Esc", "Up", "Down"};

const char* const kMenuItems[] = {
    "mnuEditUndo", "mnuRedo",       "mnuEditCut",  "mnuEditCopy",   "mnuEditPaste",   "mnuDelete",
    "mnuEditName", "mnuEditValue",  "mnuMoveUP",   "mnuMoveDown",   "mnuNewCNode",    "mnuNewNode",
    "mnuNewAttr",  "mnuNewNodeText", "mnuNewComment", "mnuFileSave", "mnuSelectAll",
};

const char* const kSchemaItems[] = {
    "mnuNewSElement", "mnuNewSAttribute", "mnuNewSComplexType", "mnuNewSSeq",     "mnuNewSAnnotation",
    "mnuNewSDoc",     "mnuNewSSimpleType", "mnuNewSRestriction", "mnuNewSEnum", "mnuNewSChoice",
};

template <std::size_t N>
QString Pick(const char* const (&list)[N], uint64_t n)
{
    return QString::fromUtf8(list[n % N]);
}

// Every node of a tree, in document order.
std::vector<TreeNode> AllNodes(const TreeStore& tree)
{
    std::vector<TreeNode> out;
    for (TreeNode n = tree.Root(); n;) {
        out.push_back(n);
        if (n.Child()) {
            n = n.Child();
            continue;
        }
        while (n && !n.Next())
            n = n.Parent();
        if (n)
            n = n.Next();
    }
    return out;
}

QString Describe(TreeNode n)
{
    if (!n)
        return QStringLiteral("nothing");
    QString path;
    for (TreeNode p = n; p && p.Parent(); p = p.Parent())
        path.prepend(QLatin1Char('/') + p.Text().left(40));
    return path.isEmpty() ? QStringLiteral("the root") : path;
}

void Click(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(widget, Qt::LeftButton, modifiers, at);
    SoakPump();
}

void DoubleClick(QWidget* widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    SoakPump();
}

// The widget the keyboard reaches.
QWidget* KeyTarget(DocWindow* w)
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : w->tvXMLView;
}

// A key pressed and released, the menus' shortcuts first, as the platform
// delivers it: each event goes to the widget that has the focus at its
// moment (a command run by the press may have moved the focus, or hidden
// the widget that had it).
void PressKey(DocWindow* w, const QString& name)
{
    const QKeySequence sequence = QKeySequence::fromString(name, QKeySequence::PortableText);
    if (sequence.isEmpty())
        return;
    const QKeyCombination k = sequence[0];
    QTest::keyPress(KeyTarget(w), k.key(), k.keyboardModifiers());
    SoakPump();
    QTest::keyRelease(KeyTarget(w), k.key(), k.keyboardModifiers());
    SoakPump();
}

// Types the text key by key into whatever has the focus at each key.
int TypeText(DocWindow* w, const QString& text)
{
    int paneKeys = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QWidget* target = KeyTarget(w);
        paneKeys += qobject_cast<TextPane*>(target) != nullptr;
        const QChar ch = text[i];
        if (ch == QLatin1Char('\n')) {
            QTest::keyClick(target, Qt::Key_Return);
        } else if (ch == QLatin1Char('\t')) {
            QTest::keyClick(target, Qt::Key_Tab);
        } else {
            QString typed(ch);
            if (ch.isHighSurrogate() && i + 1 < text.size())
                typed += text[++i];
            Qt::Key key = Qt::Key_unknown;
            if (ch.unicode() < 0x80 && ch.isLetterOrNumber())
                key = Qt::Key(ch.toUpper().unicode());
            else if (ch == QLatin1Char(' '))
                key = Qt::Key_Space;
            QTest::sendKeyEvent(QTest::Press, target, key, typed, Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, target, key, typed, Qt::NoModifier);
        }
        SoakPump();
    }
    return paneKeys;
}

// Expands the node's ancestors as the user's clicks on the expanders do and
// gives the point to click on its caption, or nothing when it is not shown.
std::optional<QPoint> NodePoint(QTreeView* view, TreeStoreModel* model, TreeNode node)
{
    QList<QModelIndex> above;
    for (QModelIndex p = model->IndexOf(node).parent(); p.isValid(); p = p.parent())
        above.prepend(p);
    for (const QModelIndex& p : above)
        if (!view->isExpanded(p)) {
            view->expand(p);
            SoakPump();
        }
    const QModelIndex index = model->IndexOf(node);
    if (!index.isValid())
        return std::nullopt;
    view->scrollTo(index);
    const QRect r = view->visualRect(index);
    if (!r.isValid() || !view->viewport()->rect().contains(r.center()))
        return std::nullopt;
    return QPoint(r.left() + std::min(r.width() / 2, 30), r.center().y());
}

// A click on a tree view's node. A click on the node already selected
// starts the rename after the double-click time: it is waited for, so that
// a replay meets the same editor.
QString ClickTree(QTreeView* view, TreeStoreModel* model, TreeStore& tree, uint32_t pick)
{
    const std::vector<TreeNode> nodes = AllNodes(tree);
    if (nodes.empty())
        return QStringLiteral("empty tree");
    const TreeNode node = nodes[pick % nodes.size()];
    const std::optional<QPoint> at = NodePoint(view, model, node);
    if (!at)
        return QStringLiteral("not shown: ") + Describe(node);
    const bool selected = tree.SelectedItem() == node;
    // Described before the click: the click may rebuild the tree (a text
    // edited in a pane is parsed when the pane loses the focus).
    const QString described = Describe(node);
    Click(view->viewport(), *at);
    if (selected) {
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        SoakPump();
    }
    return described;
}

// The point of a cell of a list control, brought into sight.
std::optional<QPoint> ListPoint(ListControl& list, int row, int column)
{
    QAbstractItemView* view = list.CurrentView();
    if (list.View() != lvwReport)
        column = 0;
    const QModelIndex index = list.IndexOf(list.Item(row), column);
    if (!index.isValid())
        return std::nullopt;
    view->scrollTo(index);
    const QRect r = view->visualRect(index).intersected(view->viewport()->rect());
    if (r.isEmpty())
        return std::nullopt;
    return QPoint(r.left() + std::min(r.width() / 2, 20), r.center().y());
}

QString ClickList(ListControl& list, const SoakOp& op, bool twice)
{
    if (list.Count() == 0)
        return QStringLiteral("empty list");
    const int row = int(op.a % uint32_t(list.Count())) + 1;
    const int column = int(op.b % 3);
    const std::optional<QPoint> at = ListPoint(list, row, column);
    if (!at)
        return QStringLiteral("row not shown");
    QWidget* viewport = list.CurrentView()->viewport();
    const Qt::KeyboardModifiers modifiers = op.c % 5 == 3 ? Qt::ControlModifier : op.c % 5 == 4 ? Qt::ShiftModifier
                                                                                                : Qt::NoModifier;
    const QString described = QStringLiteral("row %1 \"%2\" column %3").arg(row).arg(list.Item(row).Text()).arg(column);
    const bool selected = list.Item(row).Selected();
    if (twice)
        DoubleClick(viewport, *at);
    else
        Click(viewport, *at, modifiers);
    // A click on a selected row starts its rename after the double-click
    // time, as on the tree: waited for, so that a replay meets it too.
    if (selected && !twice) {
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        SoakPump();
    }
    return described;
}

bool IsWindowOf(const QWidget* widget, const DocWindow* w)
{
    for (const QWidget* p = widget; p; p = p->parentWidget())
        if (p == w)
            return true;
    return false;
}

}  // namespace

void SoakPump()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Answer SoakResponder::Respond(const Prompt& prompt, QDialog*)
{
    if (!quiet)
        prompts << prompt;
    Answer a;
    if (prompt.kind != Prompt::Kind::Message) {
        // Input boxes, file dialogs and forms are cancelled.
        a.cancelled = true;
        a.button = vbCancel;
        return a;
    }
    switch (prompt.style & 7) {
    case vbOKCancel: a.button = yes ? vbOK : vbCancel; break;
    case vbYesNo: a.button = yes ? vbYes : vbNo; break;
    case vbYesNoCancel: a.button = yes ? vbYes : vbNo; break;
    case vbRetryCancel: a.button = vbCancel; break;
    case vbAbortRetryIgnore: a.button = vbIgnore; break;
    default: a.button = vbOK; break;
    }
    return a;
}

SoakRunner::SoakRunner(SoakOptions options) : d(std::make_unique<Impl>())
{
    d->options = std::move(options);
}

SoakRunner::~SoakRunner()
{
    d->Close();
    SetResponder(nullptr);
}

QStringList SoakRunner::Documents()
{
    QStringList out;
    const auto add = [&](const QString& path) {
        const QFileInfo info(path);
        if (info.isFile())
            out << info.canonicalFilePath();
    };
    for (const char* name : {"iso_15924.xml", "iso_3166-1.xml", "iso_3166-2.xml", "iso_4217.xml", "iso_639-2.xml",
                             "iso_639-3.xml", "iso_639-5.xml"})
        add(QStringLiteral("/usr/share/xml/iso-codes/") + QLatin1String(name));
    add(QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml"));
    add(QStringLiteral("/etc/fonts/fonts.conf"));
    for (const char* name : {"/usr/share/xml/xmltooling/xmldsig-core-schema.xsd", "/usr/share/xml/xmltooling/xml.xsd",
                             "/usr/share/xml/xmltooling/xenc-schema.xsd", "/usr/share/xml/xmltooling/soap-envelope.xsd",
                             "/usr/lib/python3/dist-packages/xmlschema/schemas/XSD_1.0/XMLSchema.xsd",
                             "/usr/lib/python3/dist-packages/xmlschema/schemas/XSD_1.0/datatypes.xsd",
                             "/usr/lib/python3/dist-packages/xmlschema/schemas/XHTML/xhtml1-strict.xsd"})
        add(QString::fromLatin1(name));
    // A stylesheet, its names in the XSLT namespace's prefix.
    add(QStringLiteral("/usr/share/sgml/X11/xorg-xhtml.xsl"));
    QDirIterator fixtures(QStringLiteral(QN_SOAK_FIXTURES_DIR),
                          {QStringLiteral("*.xml"), QStringLiteral("*.xsd"), QStringLiteral("*.xsl"),
                           QStringLiteral("*.svg")},
                          QDir::Files, QDirIterator::Subdirectories);
    QStringList found;
    while (fixtures.hasNext())
        found << fixtures.next();
    // The conformance suite's cases, well-formed and not, read in place.
    const QString suite = qEnvironmentVariable("QN_XMLCONF_DIR", QStringLiteral(QN_SOAK_XMLCONF_DIR));
    for (const char* folder : {"xmltest/valid/sa", "xmltest/not-wf/sa", "sun/valid", "oasis", "ibm/valid/P02",
                               "ibm/valid/P43", "eduni/namespaces/1.0", "japanese"}) {
        QDirIterator cases(suite + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.xml")}, QDir::Files);
        while (cases.hasNext())
            found << cases.next();
    }
    found.sort();
    for (const QString& f : found)
        add(f);
    return out;
}

QString SoakFinding::Signature() const
{
    QString gist = detail.section(QLatin1Char('\n'), 0, 0);
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\"|'[^']*'"));
    static const QRegularExpression numbers(QStringLiteral("[0-9]+"));
    gist.replace(quoted, QStringLiteral("\"\""));
    gist.replace(numbers, QStringLiteral("#"));
    return check + QStringLiteral(": ") + gist.left(160) + QStringLiteral(" [after ") + last + QLatin1Char(']');
}

namespace {

// Ends the process when a step runs past the limit: the step is a finding
// of the hang class, said as every finding is said (the supervisor and the
// shrinking read it so), and the session file, written before each step
// ran, ends with it. The process cannot go on: its one thread is the one
// that hangs.
class StepWatchdog {
public:
    explicit StepWatchdog(int seconds) : m_seconds(seconds)
    {
        if (m_seconds > 0)
            m_thread = std::thread([this] { Watch(); });
    }
    ~StepWatchdog()
    {
        if (!m_thread.joinable())
            return;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    StepWatchdog(const StepWatchdog&) = delete;
    StepWatchdog& operator=(const StepWatchdog&) = delete;

    void Start(int step, const QString& kind)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_step = step;
        m_kind = kind;
        m_started = std::chrono::steady_clock::now();
        m_running = true;
        m_wake.notify_all();
    }
    void Stop()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_running = false;
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        while (!m_done) {
            if (!m_running) {
                m_wake.wait(hold);
                continue;
            }
            const auto deadline = m_started + std::chrono::seconds(m_seconds);
            if (m_wake.wait_until(hold, deadline) != std::cv_status::timeout || !m_running ||
                std::chrono::steady_clock::now() < deadline)
                continue;
            SoakFinding f;
            f.check = QStringLiteral("hang");
            f.detail = QStringLiteral("a step ran past %1 seconds").arg(m_seconds);
            f.step = m_step;
            f.last = m_kind;
            std::fprintf(stdout, "FINDING %s\nafter step %d: hang: %s\nsteps %d\n", qPrintable(f.Signature()),
                         m_step + 1, qPrintable(f.detail), m_step + 1);
            std::fflush(stdout);
            std::_Exit(3);
        }
    }

    const int m_seconds;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_done = false;
    bool m_running = false;
    int m_step = 0;
    QString m_kind;
    std::chrono::steady_clock::time_point m_started;
};

}  // namespace

std::optional<SoakFinding> SoakRunner::Run(SoakSession& session, int generate, uint64_t seed, QIODevice* log)
{
    const auto write = [&](const QString& text) {
        // A comment stays on its line whatever it quotes.
        QString line = text;
        if (line.startsWith(QLatin1Char('#')))
            line.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        if (log) {
            log->write((line + QLatin1Char('\n')).toUtf8());
            if (auto* f = qobject_cast<QFile*>(log))
                f->flush();
        }
        if (d->options.verbose)
            std::fprintf(stderr, "%s\n", qPrintable(line));
    };
    d->Close();
    d->random.seed(seed);
    write(QStringLiteral("doc ") + session.doc);
    if (!session.as.isEmpty())
        write(QStringLiteral("as ") + session.as);
    const QString opened = d->Open(session.doc, session.as);
    write(QStringLiteral("# ") + opened);
    if (!d->w) {
        SoakFinding f;
        f.check = QStringLiteral("open");
        f.detail = opened;
        return f;
    }
    const std::size_t given = session.ops.size();
    StepWatchdog watchdog(d->options.stepLimit);
    for (std::size_t i = 0; i < given + std::size_t(std::max(0, generate)); ++i) {
        if (i >= given)
            session.ops.push_back(d->Generate());
        const SoakOp op = session.ops[i];
        write(FormatOp(op));
        d->Before();
        d->responder.yes = op.yes;
        watchdog.Start(int(i), StepKind(op));
        const QString met = d->Execute(op);
        watchdog.Stop();
        ++m_stepsRun;
        write(QStringLiteral("#   ") + met);
        std::optional<SoakFinding> f = d->Check(op, int(i), met);
        if (f && std::any_of(d->options.ignore.cbegin(), d->options.ignore.cend(),
                             [&](const QString& known) { return f->Signature().contains(known); })) {
            write(QStringLiteral("# known, not stopping: ") + f->check + QStringLiteral(": ") +
                  f->detail.section(QLatin1Char('\n'), 0, 0));
            f.reset();
        }
        if (f) {
            for (const QString& line : (QStringLiteral("FINDING ") + f->check + QStringLiteral(": ") + f->detail).split(QLatin1Char('\n')))
                write(QStringLiteral("# ") + line);
            session.ops.resize(i + 1);
            return f;
        }
        if (!d->w)
            break;
    }
    d->Close();
    return std::nullopt;
}

QString SoakRunner::Impl::Open(const QString& document, const QString& as)
{
    folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/qn-soak-XXXXXX"));
    QDir().mkpath(folder->path() + QStringLiteral("/settings"));
    SetSettingsFolder(folder->path() + QStringLiteral("/settings"));
    SetResponder(&responder);
    // The program as it starts, whatever sessions ran before in this process.
    ResetProgramState();
    QGuiApplication::clipboard()->clear();
    steps.clear();
    spanSteps = 0;
    spanOps.clear();

    main = std::make_unique<frmMDIMain>();
    main->MDIForm_Load();
    main->resize(1400, 950);
    main->show();
    main->activateWindow();
    SoakPump();
    // Internal errors show their box, so that the responder sees them; the
    // undo stack keeps every step of a session.
    gbDebug = true;
    giUndoSteps = 30000;

    path = folder->path() + QLatin1Char('/') + QFileInfo(document).fileName();
    // The name's extension chooses the window kind.
    const bool schemaName = path.endsWith(QStringLiteral(".xsd"), Qt::CaseInsensitive);
    if (as == QStringLiteral("schema") && !schemaName)
        path += QStringLiteral(".xsd");
    else if (as == QStringLiteral("xml") && schemaName)
        path += QStringLiteral(".xml");
    if (!QFile::copy(document, path))
        return QStringLiteral("cannot copy ") + document;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    DocWindow* window = nullptr;
    OpenFile(path, window);
    SoakPump();
    const QList<QMdiSubWindow*> subs = main->MdiArea()->subWindowList();
    w = subs.isEmpty() ? nullptr : qobject_cast<DocWindow*>(subs.front()->widget());
    if (!w)
        return QStringLiteral("no window opened for ") + document;
    w->SubWindow()->showMaximized();
    SoakPump();
    responder.prompts.clear();
    return QStringLiteral("opened %1 (%2 characters, %3 nodes) in a%4 window")
        .arg(path)
        .arg(w->rtxtXML->TextLength())
        .arg(w->tvXML.Count())
        .arg(w->IsSchemaWindow() ? QStringLiteral(" schema") : QStringLiteral("n XML"));
}

void SoakRunner::Impl::Close()
{
    if (main) {
        responder.quiet = true;
        // Closed without the save question.
        for (QMdiSubWindow* sub : main->MdiArea()->subWindowList())
            if (auto* dw = qobject_cast<DocWindow*>(sub->widget()))
                CountAsSaved(*dw);
        main->MdiArea()->closeAllSubWindows();
        SoakPump();
        main.reset();
        SoakPump();
        responder.quiet = false;
    }
    w = nullptr;
    freshList.reset();
    freshGrids.clear();
    SetActiveForm(nullptr);
    if (folder) {
        SetSettingsFolder(QString());
        folder.reset();
    }
}

QWidget* SoakRunner::Impl::OpenEditor() const
{
    if (!w)
        return nullptr;
    const auto shown = [](QWidget* widget) { return widget && widget->isVisible() ? widget : nullptr; };
    const auto labelEditor = [](QWidget* viewport) -> QWidget* {
        for (QLineEdit* line : viewport->findChildren<QLineEdit*>())
            if (line->isVisible())
                return line;
        return nullptr;
    };
    for (QWidget* e : {shown(w->listView->txtListView), shown(w->listView->cmbValue), shown(w->listView->cmbLVSAC),
                       shown(w->tableView->txtTView), shown(w->tableView->txtTViewHeader), shown(w->tableView->cmbSum),
                       labelEditor(w->tvXMLView->viewport()),
                       labelEditor(w->listView->ListView1->CurrentView()->viewport())})
        if (e)
            return e;
    if (w->IsSchemaWindow()) {
        CompactView& s = *w->SchemaCompactView();
        for (QWidget* e : {shown(s.txtResLv), labelEditor(s.tvResView->viewport()),
                           labelEditor(s.lvRes->CurrentView()->viewport())})
            if (e)
                return e;
    }
    return nullptr;
}

bool SoakRunner::Impl::Quiet() const
{
    return w && !OpenEditor() && !w->IsAddingNewNode() && !w->textView->Parsing();
}

SoakOp SoakRunner::Impl::Generate()
{
    SoakOp op;
    op.a = uint32_t(random());
    op.b = uint32_t(random());
    op.c = uint32_t(random());
    op.yes = random() % 4 != 0;
    const QString front = w->SelectedTabKey();
    QWidget* focus = QApplication::focusWidget();
    const bool inPane = qobject_cast<TextPane*>(focus) && IsWindowOf(focus, w);
    struct Choice {
        QString kind;
        int weight;
        QString text;
    };
    std::vector<Choice> choices;
    const auto offer = [&](const QString& kind, int weight, const QString& text = {}) {
        const QString named = text.isEmpty() ? kind : kind + QLatin1Char(' ') + text;
        if (!options.leaveOut.contains(kind) && !options.leaveOut.contains(named))
            choices.push_back({kind, weight, text});
    };
    if (OpenEditor()) {
        offer(QStringLiteral("type"), 12, Pick(kValues, random()));
        for (int i = 0; i < 5; ++i)
            offer(QStringLiteral("key"), i < 2 ? 4 : 1, Pick(kEndKeys, uint64_t(i)));
        offer(QStringLiteral("tree.click"), 2);
        offer(QStringLiteral("menu"), 1, Pick(kMenuItems, random()));
        // Undo and Redo commit the editor first, as the window's gate does.
        offer(QStringLiteral("undoredo.all"), 1);
    } else {
        offer(QStringLiteral("tab"), 5);
        offer(QStringLiteral("tree.click"), 12);
        offer(QStringLiteral("menu"), 20, Pick(kMenuItems, random()));
        if (w->IsSchemaWindow())
            offer(QStringLiteral("menu"), 4, Pick(kSchemaItems, random()));
        offer(QStringLiteral("key"), 12, Pick(kKeys, random()));
        offer(QStringLiteral("undoredo"), 4);
        offer(QStringLiteral("undoredo.all"), 2);
        offer(QStringLiteral("clip"), 1, Pick(kClipboard, random()));
        // A node put elsewhere in the document, where a click on the tree
        // has nothing to write first.
        if (!w->mbTreeChanged && !w->textView->HoldsUnparsedText())
            offer(QStringLiteral("tree.paste"), 6);
        if (front == TabKey::kList) {
            offer(QStringLiteral("list.click"), 14);
            offer(QStringLiteral("list.dblclick"), 2);
        } else if (front == TabKey::kTable) {
            offer(QStringLiteral("grid.click"), 8);
            offer(QStringLiteral("grid.shiftclick"), 3);
            offer(QStringLiteral("grid.dblclick"), 6);
            offer(QStringLiteral("grid.deletetwice"), 2);
        } else if (front == TabKey::kCompact) {
            offer(QStringLiteral("cv.tree.click"), 7);
            offer(QStringLiteral("cv.list.click"), 9);
        } else if (front == TabKey::kText) {
            offer(QStringLiteral("text.click"), 8);
            offer(QStringLiteral("text.shiftclick"), 2);
        }
        if (inPane) {
            offer(QStringLiteral("type"), 14, Pick(kPaneTexts, random()));
            offer(QStringLiteral("key"), 6, QString::fromLatin1(random() % 2 ? "Backspace" : "Del"));
        }
    }
    if (choices.empty()) {
        op.kind = QStringLiteral("tree.click");
        return op;
    }
    int total = 0;
    for (const Choice& c : choices)
        total += c.weight;
    int at = int(random() % uint64_t(total));
    for (const Choice& c : choices) {
        if (at < c.weight) {
            op.kind = c.kind;
            op.text = c.text;
            break;
        }
        at -= c.weight;
    }
    return op;
}

SoakRunner::Impl::EditedItem SoakRunner::Impl::NoteEditedItem() const
{
    EditedItem e;
    QWidget* editor = OpenEditor();
    if (!w || !editor)
        return e;
    e.code = w->miPopupContext;
    const auto typed = [](QWidget* widget) {
        if (auto* line = qobject_cast<QLineEdit*>(widget))
            return line->text().trimmed();
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            return combo->currentText().trimmed();
        return QString();
    };
    const auto within = [editor](QWidget* view) { return view && view->isAncestorOf(editor); };
    NodeListView& lv = *w->listView;
    TableView& t = *w->tableView;
    if (within(w->tvXMLView)) {
        const TreeNode node = w->tvXML.SelectedItem();
        e.view = EditedItem::View::Tree;
        e.key = node ? node.Key() : QString();
        e.name = node ? node.Text() : QString();
        e.typed = typed(editor);
    } else if (within(lv.ListView1) || editor == lv.txtListView || editor == lv.cmbValue || editor == lv.cmbLVSAC) {
        const bool label = within(lv.ListView1) || editor == lv.cmbLVSAC;
        const ListItem row = label || !lv.moEditItem.Exists() ? lv.ListView1->SelectedItem() : lv.moEditItem;
        e.view = EditedItem::View::List;
        e.key = row ? row.Key() : QString();
        e.name = row ? row.Text() : QString();
        if (label)
            e.typed = typed(editor);
    } else if (editor == t.txtTView || editor == t.txtTViewHeader || editor == t.cmbSum) {
        e.view = EditedItem::View::Table;
        e.grid = t.miEditGridIndex;
        if (e.grid >= 0 && e.grid < t.GridCount()) {
            const FlexGrid& grid = t.hfgrdTableView(e.grid);
            e.row = grid.Row();
            e.col = grid.Col();
        }
    } else if (CompactView* c = w->SchemaCompactView()) {
        e.part = w->SchemaWindow()->miCVPopupContext;
        const TreeNode sample = c->tvRes.SelectedItem();
        e.sampleKey = sample ? sample.Key() : QString();
        const TreeNode declaration = w->tvXML.SelectedItem();
        e.declarationShown = sample && declaration && declaration.Key() == GetRealKey(sample.Key());
        if (within(c->tvResView)) {
            e.view = EditedItem::View::Sample;
            e.key = e.sampleKey;
            e.name = sample ? sample.Text() : QString();
            e.parentName = sample && sample.Parent() ? sample.Parent().Text() : QString();
            e.typed = typed(editor);
        } else {
            const bool label = within(c->lvRes);
            const ListItem row = label || !c->moEditItem.Exists() ? c->lvRes->SelectedItem() : c->moEditItem;
            e.view = EditedItem::View::SampleList;
            e.key = row ? row.Key() : QString();
            e.name = row ? row.Text() : QString();
            if (label)
                e.typed = typed(editor);
        }
    }
    return e;
}

QString SoakRunner::Impl::GateLeftItem(const EditedItem& e) const
{
    using View = EditedItem::View;
    if (e.view == View::None || !w || OpenEditor())
        return QString();
    if (w->miPopupContext != e.code)
        return QStringLiteral("the view code went from %1 to %2").arg(e.code).arg(w->miPopupContext);
    const auto named = [&e](const QString& text) { return text == e.name || (!e.typed.isEmpty() && text == e.typed); };
    // A list's row: by its key or by the name it now has; nothing to say
    // when the list holds neither (a new row left without a name goes).
    const auto rowLeft = [&](const ListControl& list, const char* which) -> QString {
        const ListItem selected = list.SelectedItem();
        if (selected && (selected.Key() == e.key || named(selected.Text())))
            return QString();
        bool there = false;
        for (int i = 1; i <= list.Count() && !there; ++i)
            there = list.Item(i).Key() == e.key || named(list.Item(i).Text());
        if (!there)
            return QString();
        return QStringLiteral("%1 row \"%2\" was edited; the gate left %3").arg(QString::fromLatin1(which), e.name,
                 selected ? QStringLiteral("row \"%1\" selected").arg(selected.Text()) : QStringLiteral("no row selected"));
    };
    switch (e.view) {
    case View::Tree: {
        const TreeNode node = w->tvXML.Find(e.key);
        const TreeNode selected = w->tvXML.SelectedItem();
        if (node && node != selected)
            return QStringLiteral("the tree's node \"%1\" was edited; the gate left \"%2\" selected")
                .arg(e.name, selected ? selected.Text() : QString());
        return QString();
    }
    case View::List:
        return rowLeft(*w->listView->ListView1, "the list's");
    case View::Table: {
        TableView& t = *w->tableView;
        if (e.grid < 0 || e.grid >= t.GridCount())
            return QString();
        if (w->miTableViewIndex != e.grid)
            return QStringLiteral("grid %1 was edited; the gate left grid %2 in use").arg(e.grid).arg(w->miTableViewIndex);
        const FlexGrid& grid = t.hfgrdTableView(e.grid);
        if (e.row < grid.Rows() && e.col < grid.Cols() && (grid.Row() != e.row || grid.Col() != e.col))
            return QStringLiteral("cell %1,%2 of grid %3 was edited; the gate left cell %4,%5")
                .arg(e.row).arg(e.col).arg(e.grid).arg(grid.Row()).arg(grid.Col());
        return QString();
    }
    case View::Sample:
    case View::SampleList: {
        CompactView* c = w->SchemaCompactView();
        if (!c)
            return QString();
        if (w->SchemaWindow()->miCVPopupContext != e.part)
            return QStringLiteral("the compact view's part went from %1 to %2")
                .arg(e.part).arg(w->SchemaWindow()->miCVPopupContext);
        const TreeNode selected = c->tvRes.SelectedItem();
        if (e.view == View::SampleList) {
            if (c->tvRes.Find(e.sampleKey) && (!selected || selected.Key() != e.sampleKey))
                return QStringLiteral("the compact list of \"%1\" was edited; the gate left \"%2\" in the sample")
                    .arg(e.sampleKey, selected ? selected.Text() : QString());
            if (const QString left = rowLeft(*c->lvRes, "the compact list's"); !left.isEmpty())
                return left;
        } else {
            // The node by the name it has now, under the node it stood under
            // (at the top, for the sample's root): its key changes as the
            // sample is built anew. None such: a new node left without a name.
            const auto isIt = [&](TreeNode n) {
                return n && named(n.Text()) &&
                       (n.Parent() ? n.Parent().Text() == e.parentName : e.parentName.isEmpty());
            };
            if (!isIt(selected)) {
                for (const TreeNode& n : AllNodes(c->tvRes))
                    if (isIt(n))
                        return QStringLiteral("the sample node \"%1\" was edited; the gate left \"%2\" selected")
                            .arg(e.name, selected ? selected.Text() : QString());
                return QString();
            }
        }
        const TreeNode declaration = w->tvXML.SelectedItem();
        if (e.declarationShown && selected && (!declaration || declaration.Key() != GetRealKey(selected.Key())))
            return QStringLiteral("the main tree left the declaration of the sample node \"%1\" for \"%2\"")
                .arg(selected.Text(), declaration ? declaration.Text() : QString());
        return QString();
    }
    case View::None:
        break;
    }
    return QString();
}

void SoakRunner::Impl::CommitBeforeCommand(const QString& command)
{
    if (!w || !(OpenEditor() || w->IsAddingNewNode()))
        return;
    const int before = w->iUndoPointer;
    const EditedItem edited = NoteEditedItem();
    if (command.isEmpty())
        w->CommitOpenEditors();
    else
        main->BeforeCommand(CommandByName(command));
    SoakPump();
    gateFinding = GateLeftItem(edited);
    const int after = w->iUndoPointer;
    const QString text = w->rtxtXML->Text();
    if (after == before) {
        // The commit joined the step on top (a new node and what was typed
        // into its editor are one step): that step ends with this text now.
        if (const auto step = steps.find(after); step != steps.end() && text != textBefore)
            step->second.second = text;
    } else if (after == before + 1) {
        steps.erase(steps.upper_bound(before), steps.end());
        steps[after] = {textBefore, text};
    } else {
        steps.clear();
    }
    pointerBefore = after;
    textBefore = text;
}

void SoakRunner::Impl::NotePieceTarget(TreeNode target, const QSet<QString>& needed)
{
    piece.targetKey = target.Key();
    piece.childrenBefore = 0;
    for (TreeNode c = target.Child(); c; c = c.Next())
        ++piece.childrenBefore;
    piece.undeclared = QStringList((needed - PrefixesInScope(target)).values());
    piece.undeclared.sort();
}

QString SoakRunner::Impl::PutPiece(const SoakOp& op)
{
    piece = PieceMoved();
    // Only where a click on the tree writes nothing (a change of the tree
    // still to be written would be a step of its own) and the text parses.
    const auto unfit = [this] { return !Quiet() || w->mbTreeChanged || w->textView->HoldsUnparsedText(); };
    if (unfit())
        return QStringLiteral("not run: a change of the tree is still to be written, or the text does not parse");
    TreeStore& tree = w->tvXML;
    QTreeView* view = w->tvXMLView;
    const auto elements = [&tree] {
        std::vector<TreeNode> out;
        for (const TreeNode& n : AllNodes(tree))
            if (n.Parent() && GetKeyType(n) == NODE_ELEMENT)
                out.push_back(n);
        return out;
    };
    // A click that selects an element, as the user picks it: one on the
    // node already selected would start its rename, so then the root is
    // clicked first. The click may parse a text edited in a pane first,
    // which builds the tree anew: the node is the one selected after it.
    QString missed;  // why no element was selected
    const auto select = [&](uint32_t pick) -> TreeNode {
        const std::vector<TreeNode> nodes = elements();
        if (nodes.empty()) {
            missed = QStringLiteral("no element");
            return {};
        }
        TreeNode node = nodes[pick % nodes.size()];
        const int32_t before = w->iUndoPointer;
        if (tree.SelectedItem() == node) {
            const QString key = node.Key();
            if (const std::optional<QPoint> root = NodePoint(view, w->tvXMLModel, tree.Root()))
                Click(view->viewport(), *root);
            // That click may have parsed a text edited in a pane, which
            // builds the tree anew under other keys.
            node = tree.Find(key);
            if (!node) {
                missed = QStringLiteral("the click on the top built the tree anew");
                return {};
            }
        }
        const std::optional<QPoint> at = NodePoint(view, w->tvXMLModel, node);
        if (!at) {
            missed = QStringLiteral("not shown: ") + Describe(node);
            return {};
        }
        Click(view->viewport(), *at);
        piece.clickSteps += std::max(0, w->iUndoPointer - before);
        // A text edited in a pane is parsed as the pane is left, and a
        // schema window then writes it anew from the tree (a step of the
        // click's) and saves it: that file is checked now, the paste's text
        // later.
        if (const std::optional<SoakFinding> saved = CheckSave()) {
            missed = QStringLiteral("FAIL save: after the click on the tree, ") + saved->detail;
            return {};
        }
        ReadDocumentFile(path, &fileBefore);
        const TreeNode selected = tree.SelectedItem();
        if (unfit()) {
            missed = QStringLiteral("the click left a change to write, an editor open or a text that does not parse");
            return {};
        }
        if (!selected || !selected.Parent() || GetKeyType(selected) != NODE_ELEMENT) {
            missed = QStringLiteral("the click selected no element");
            return {};
        }
        return selected;
    };
    // By the Edit menu's items or by the keys: Copy or Cut, then Paste.
    const bool keys = op.c % 2 == 1;
    const bool cut = (op.c / 2) % 2 == 1;
    const auto command = [&](const char* item, const char* key) {
        if (keys) {
            PressKey(w, QString::fromLatin1(key));
            return true;
        }
        QAction* action = main->MenuItem(QString::fromLatin1(item));
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        SoakPump();
        return true;
    };
    const TreeNode source = select(op.a);
    if (!source)
        return missed.startsWith(QStringLiteral("FAIL ")) ? missed : QStringLiteral("nothing to copy: ") + missed;
    const QString from = Describe(source);
    const QString sourceKey = source.Key();
    const QSet<QString> tokenized = TokenizedAttributes(w->rtxtXML->Text());
    const QStringList lines = SubtreeLines(source, &tokenized);
    const QSet<QString> needed = PrefixesNeeded(source);
    const QString copied = ClipboardXML(source);
    if (!(cut ? command("mnuEditCut", "Ctrl+X") : command("mnuEditCopy", "Ctrl+C")))
        return QStringLiteral("Copy or Cut not enabled on ") + from;
    // A Cut that keeps the node (a document type's entities still used in
    // it) copies nothing: the clipboard's text is not the node's.
    piece.cut = cut && !tree.Find(sourceKey);
    if (QGuiApplication::clipboard()->text() != copied || (cut && !piece.cut))
        return QStringLiteral("not copied: ") + from;
    const TreeNode target = select(op.b);
    if (!target)
        return missed.startsWith(QStringLiteral("FAIL ")) ? missed : from + QStringLiteral(": nowhere to paste: ") + missed;
    const QString described = from + (cut ? QStringLiteral(" cut") : QStringLiteral(" copied")) +
                              QStringLiteral(" and pasted into ") + Describe(target) +
                              (keys ? QStringLiteral(" by the keys") : QStringLiteral(" by the menu"));
    NotePieceTarget(target, needed);
    piece.lines = lines;
    piece.tokenized = tokenized;
    piece.made = command("mnuEditPaste", "Ctrl+V");
    return piece.made ? described : QStringLiteral("Paste not enabled: ") + described;
}

QString SoakRunner::Impl::BeginUndo(bool nothingToWrite)
{
    undoOrRedo = true;
    CommitBeforeCommand();
    if (!main->MenuItem(QStringLiteral("mnuEditUndo"))->isEnabled())
        return QStringLiteral("nothing to undo");
    // A tree change the refresh hub has still to write becomes a step of its
    // own as Undo starts.
    if (w->mbTreeChanged && !(nothingToWrite && TreeWritesShownText()))
        return QStringLiteral("a refresh is pending: not undone");
    return QString();
}

QString SoakRunner::Impl::Execute(const SoakOp& op)
{
    undoOrRedo = false;
    paneKeys = 0;
    if (!w)
        return QStringLiteral("no window");
    const QString& kind = op.kind;
    if (kind == QStringLiteral("tab")) {
        QTabBar* tabs = w->tbsXML;
        QList<int> usable;
        for (int i = 0; i < tabs->count(); ++i) {
            const QString key = tabs->tabData(i).toString();
            // The browser's engine and a schema read from the web are no part of the soak.
            if (key != TabKey::kBrowser && key != TabKey::kSchema)
                usable << i;
        }
        const int index = usable.at(int(op.a % uint32_t(usable.size())));
        Click(tabs, tabs->tabRect(index).center());
        return QStringLiteral("tab ") + tabs->tabData(index).toString();
    }
    if (kind == QStringLiteral("tree.click"))
        return QStringLiteral("tree node ") + ClickTree(w->tvXMLView, w->tvXMLModel, w->tvXML, op.a);
    if (kind == QStringLiteral("cv.tree.click")) {
        if (!w->IsSchemaWindow() || !w->SchemaCompactView()->tvResView->isVisible())
            return QStringLiteral("no compact view shown");
        CompactView& s = *w->SchemaCompactView();
        return QStringLiteral("sample node ") + ClickTree(s.tvResView, s.tvResModel, s.tvRes, op.a);
    }
    if (kind == QStringLiteral("list.click") || kind == QStringLiteral("list.dblclick")) {
        if (!w->listView->ListView1->isVisible())
            return QStringLiteral("no list shown");
        return ClickList(*w->listView->ListView1, op, kind == QStringLiteral("list.dblclick"));
    }
    if (kind == QStringLiteral("cv.list.click")) {
        if (!w->IsSchemaWindow() || !w->SchemaCompactView()->lvRes->isVisible())
            return QStringLiteral("no compact list shown");
        return ClickList(*w->SchemaCompactView()->lvRes, op, false);
    }
    if (kind.startsWith(QStringLiteral("grid."))) {
        TableView& t = *w->tableView;
        if (!t.pctTableView->isVisible())
            return QStringLiteral("no table shown");
        const int index = int(op.a % uint32_t(t.GridCount()));
        FlexGridView* view = t.GridView(index);
        FlexGrid& grid = view->Grid();
        if (!view->isVisible() || grid.Rows() == 0 || grid.Cols() < 2)
            return QStringLiteral("grid %1 empty").arg(index);
        // Delete twice: on a cell of an element's attribute or text (not a
        // label, not the header, not the calculation row).
        const bool deleteTwice = kind == QStringLiteral("grid.deletetwice");
        const int dataRows = grid.Rows() - 1 - (w->IsSchemaWindow() ? 0 : 1);
        if (deleteTwice && (OpenEditor() || dataRows < 1 || grid.Cols() < 3))
            return QStringLiteral("not run: an editor open, or grid %1 without an element's cell").arg(index);
        const int row = deleteTwice ? 1 + int(op.b % uint32_t(dataRows)) : int(op.b % uint32_t(grid.Rows()));
        const int col =
            deleteTwice ? 2 + int(op.c % uint32_t(grid.Cols() - 2)) : 1 + int(op.c % uint32_t(grid.Cols() - 1));
        if (row > 0)
            t.ScrollRowIntoView(index, row);
        SoakPump();
        const QRect r = view->visualRect(grid.index(row, col));
        const QPoint at(r.left() + std::min(r.width() / 2, 20), r.center().y());
        const QPoint inViewport = view->viewport()->mapTo(t.pctTableView, at);
        if (!r.isValid() || !t.pctTableView->rect().contains(inViewport))
            return QStringLiteral("cell %1,%2 of grid %3 not shown").arg(row).arg(col).arg(index);
        const QString described =
            QStringLiteral("grid %1 cell %2,%3 \"%4\"").arg(index).arg(row).arg(col).arg(grid.TextMatrix(row, col).left(40));
        if (kind == QStringLiteral("grid.dblclick"))
            DoubleClick(view->viewport(), at);
        else
            Click(view->viewport(), at, kind == QStringLiteral("grid.shiftclick") ? Qt::ShiftModifier : Qt::NoModifier);
        if (!deleteTwice)
            return described;
        // The cell alone selected, then Delete given twice, each by the key
        // or by Edit > Delete. Emptying a cell takes nothing else: the row's
        // element stays. Each Delete is a command of its own, of one undo
        // step at most, of none when the text stays as it was; the grids are
        // compared with a fresh build after the second. The click may have
        // built the grids anew (a text edited in a pane parsed as the pane
        // is left): the grid is taken again.
        const FlexGrid* clicked = index < t.GridCount() ? &t.hfgrdTableView(index) : nullptr;
        const QString key = clicked && row < clicked->Rows() ? clicked->TextMatrix(row, 0) : QString();
        if (key.isEmpty() || !w->tvXML.Find(key) || clicked->Row() != row || clicked->Col() != col ||
            clicked->RowSel() != row || clicked->ColSel() != col)
            return described + QStringLiteral(": the click did not select the element's cell alone");
        // A grid of one row without a calculation row (a schema window's):
        // its cell is its whole column, whose Delete takes the attribute out.
        if (t.HaveColsSelected(*clicked))
            return described + QStringLiteral(": the cell is a whole column");
        // The steps of the click and of each Delete, accounted for as the
        // gate's commits are, each Delete's judged.
        const auto settle = [&](bool judged) -> QString {
            const int made = w->iUndoPointer - pointerBefore;
            const QString text = w->rtxtXML->Text();
            if (judged && made > 1)
                return QStringLiteral("FAIL undo-steps: one Delete on a cell made %1 undo steps").arg(made);
            if (judged && made == 1 && text == textBefore)
                return QStringLiteral("FAIL undo-steps: a Delete on a cell left the text as it was and made a step");
            if (made == 1) {
                steps.erase(steps.upper_bound(pointerBefore), steps.end());
                steps[w->iUndoPointer] = {textBefore, text};
            } else if (made != 0) {
                steps.clear();
            }
            pointerBefore = w->iUndoPointer;
            textBefore = text;
            return QString();
        };
        for (int time = 1; time <= 2; ++time) {
            if (const QString fault = settle(time == 2); !fault.isEmpty())
                return fault;
            // The key reaches the grid only where the click gave it the
            // focus: offscreen, a click that activates the document's
            // subwindow hands the focus back to the control that had it last
            // (a desktop gives it to the grid); Edit > Delete then stands for
            // the key.
            const bool gridFocused = QApplication::focusWidget() == t.GridView(index);
            if ((op.a >> (15 + time)) % 2 == 0 && gridFocused) {
                PressKey(w, QStringLiteral("Del"));
            } else {
                QAction* action = main->MenuItem(QStringLiteral("mnuDelete"));
                if (!action || !action->isEnabled())
                    return described + QStringLiteral(": Edit > Delete not enabled");
                action->trigger();
                SoakPump();
            }
            if (!w->tvXML.Find(key))
                return QStringLiteral("FAIL grid-delete: Delete %1 on cell %2,%3 deleted the row's element")
                    .arg(time)
                    .arg(row)
                    .arg(col);
        }
        if (const QString fault = settle(true); !fault.isEmpty())
            return fault;
        return described + QStringLiteral(", Delete given twice");
    }
    if (kind == QStringLiteral("text.click") || kind == QStringLiteral("text.shiftclick")) {
        // A click on a character of the first pane: its line scrolled into
        // sight, the point worked out just before the press, so the caret
        // lands where a replay puts it too.
        TextPane* pane = w->rtxtXML;
        if (!pane->isVisible())
            return QStringLiteral("no text pane shown");
        const int offset = int(op.b % uint32_t(pane->TextLength() + 1));
        const long position = pane->PositionFromOffset(offset);
        const long line = pane->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position);
        pane->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, std::max(0L, line - 2));
        pane->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 0L);
        SoakPump();
        QWidget* viewport = pane->viewport();
        int x = int(pane->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position));
        if (x >= viewport->width() - 4) {
            pane->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, long(x - viewport->width() / 2));
            SoakPump();
            x = int(pane->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position));
        }
        const int y = int(pane->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position)) +
                      int(pane->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, line)) / 2;
        if (!viewport->rect().contains(QPoint(x, y)))
            return QStringLiteral("character %1 not shown").arg(offset);
        Click(viewport, QPoint(x, y), kind == QStringLiteral("text.shiftclick") ? Qt::ShiftModifier : Qt::NoModifier);
        return QStringLiteral("text at character %1 (selection %2+%3)").arg(offset).arg(pane->SelStart()).arg(pane->SelLength());
    }
    if (kind == QStringLiteral("type")) {
        QWidget* target = KeyTarget(w);
        const QString into = target->metaObject()->className();
        // Letters typed on a tree or list search its captions, joined while
        // they come within the keyboard interval: how fast a run goes would
        // choose the node. Text is typed into editors and panes only.
        if (qobject_cast<QAbstractItemView*>(target))
            return QStringLiteral("not typed: the focus is on a view (") + into + QLatin1Char(')');
        paneKeys = TypeText(w, op.text);
        return QStringLiteral("typed into ") + into;
    }
    if (kind == QStringLiteral("key")) {
        QWidget* target = KeyTarget(w);
        const QString into = target->metaObject()->className() + (target->objectName().isEmpty() ? QString() : QLatin1Char(' ') + target->objectName());
        const bool pane = qobject_cast<TextPane*>(target) != nullptr;
        // The tab bar's arrow keys choose a tab, which the tab step does
        // (the browser's engine is no part of the soak).
        if (target == w->tbsXML && (op.text == QStringLiteral("Left") || op.text == QStringLiteral("Right") ||
                                    op.text == QStringLiteral("Home") || op.text == QStringLiteral("End")))
            return QStringLiteral("not pressed: a key of the tab bar (") + op.text + QLatin1Char(')');
        if (op.text == QStringLiteral("Ctrl+Z") || op.text == QStringLiteral("Ctrl+Y")) {
            undoOrRedo = true;
            // An editor's own keys undo its typing; elsewhere the key is the
            // window's Undo or Redo.
            if (!OpenEditor())
                CommitBeforeCommand();
        }
        PressKey(w, op.text);
        if (pane && (op.text == QStringLiteral("Backspace") || op.text == QStringLiteral("Del") ||
                     op.text == QStringLiteral("Return") || op.text == QStringLiteral("Tab") ||
                     op.text == QStringLiteral("Ctrl+X") || op.text == QStringLiteral("Ctrl+V")))
            paneKeys = 1;
        return QStringLiteral("key to ") + into;
    }
    if (kind == QStringLiteral("menu")) {
        QAction* action = main->MenuItem(op.text);
        if (!action)
            return QStringLiteral("no such item");
        // Only an item the user can reach: enabled, in a menu of the bar that shows.
        bool reachable = action->isVisible() && action->isEnabled();
        for (QObject* o : action->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(o))
                reachable = reachable && menu->menuAction()->isVisible() && menu->menuAction()->isEnabled();
        if (!reachable)
            return QStringLiteral("item not enabled");
        undoOrRedo = op.text == QStringLiteral("mnuEditUndo") || op.text == QStringLiteral("mnuRedo");
        gateFinding.clear();
        CommitBeforeCommand(op.text);
        if (!gateFinding.isEmpty())
            return QStringLiteral("FAIL gate: before ") + op.text + QStringLiteral(", ") + gateFinding;
        action->trigger();
        SoakPump();
        return QStringLiteral("item chosen");
    }
    if (kind == QStringLiteral("tree.paste"))
        return PutPiece(op);
    if (kind == QStringLiteral("clip")) {
        QGuiApplication::clipboard()->setText(op.text);
        SoakPump();
        return QStringLiteral("clipboard set");
    }
    if (kind == QStringLiteral("undoredo")) {
        // Undo, then Redo: the checks compare both texts with those of the step.
        QAction* undo = main->MenuItem(QStringLiteral("mnuEditUndo"));
        QAction* redo = main->MenuItem(QStringLiteral("mnuRedo"));
        // The pair is made where no refresh is pending.
        if (const QString stop = BeginUndo(false); !stop.isEmpty())
            return stop;
        const int pointer = w->iUndoPointer;
        const QString text = w->rtxtXML->Text();
        undo->trigger();
        SoakPump();
        // A schema window saves what its Undo parsed: that file is checked
        // now, the Redo's later.
        if (const std::optional<SoakFinding> saved = CheckSave())
            return QStringLiteral("FAIL save: after the Undo, ") + saved->detail;
        ReadDocumentFile(path, &fileBefore);
        const QString undone = w->rtxtXML->Text();
        const int afterUndo = w->iUndoPointer;
        const auto step = steps.find(pointer);
        if (step != steps.end() && afterUndo == pointer - 1 && undone != step->second.first)
            return QStringLiteral("FAIL undo: Undo did not give back the text before step %1").arg(pointer);
        if (!redo->isEnabled())
            return QStringLiteral("FAIL redo: Redo is not enabled after an Undo (pointer %1 -> %2)").arg(pointer).arg(afterUndo);
        redo->trigger();
        SoakPump();
        if (w->iUndoPointer != pointer)
            return QStringLiteral("FAIL redo: Undo then Redo left the pointer at %1, not %2").arg(w->iUndoPointer).arg(pointer);
        if (w->rtxtXML->Text() != text)
            return QStringLiteral("FAIL redo: Undo then Redo did not give back the text: ") +
                   TextDifference(text, w->rtxtXML->Text(), QStringLiteral("before"), QStringLiteral("redone"));
        return QStringLiteral("undone and redone (step %1)").arg(pointer);
    }
    if (kind == QStringLiteral("undoredo.all")) {
        // Every step undone, one Undo after another, then every one redone:
        // each Undo and Redo gives back its step's texts, and at the end the
        // text is what it was. Each of them parses the whole text it gives
        // back: on a large document, only as many steps as a few parses of it
        // allow. The budget goes by the texts the Undos give back (a Redo's
        // is of the same size), not by the text at the start, which a Cut may
        // have made small: at least two steps, then as many as the texts
        // still to parse leave room for.
        QAction* undo = main->MenuItem(QStringLiteral("mnuEditUndo"));
        QAction* redo = main->MenuItem(QStringLiteral("mnuRedo"));
        // Where the tree holds what the text says, laid out as the tree
        // writes it, a pending refresh has nothing to write: the first Undo
        // takes back the last step, and the text comes back.
        if (const QString stop = BeginUndo(true); !stop.isEmpty())
            return stop;
        const int top = w->iUndoPointer;
        const QString text = w->rtxtXML->Text();
        constexpr qsizetype budget = 6'000'000;
        qsizetype parsed = 0;
        while (undo->isEnabled()) {
            const int pointer = w->iUndoPointer;
            // The text this Undo gives back, where the step's texts are known;
            // else one of the size of the text in the pane.
            const auto known = steps.find(pointer);
            const qsizetype next = known != steps.end() ? known->second.first.size() : w->rtxtXML->Text().size();
            if (top - pointer >= 2 && parsed + next > budget)
                break;
            parsed += next;
            undo->trigger();
            SoakPump();
            if (const std::optional<SoakFinding> saved = CheckSave())
                return QStringLiteral("FAIL save: after an Undo of all, ") + saved->detail;
            ReadDocumentFile(path, &fileBefore);
            if (w->iUndoPointer != pointer - 1)
                return QStringLiteral("FAIL undo: Undo moved the pointer from %1 to %2").arg(pointer).arg(w->iUndoPointer);
            const auto step = steps.find(pointer);
            if (step != steps.end() && w->rtxtXML->Text() != step->second.first)
                return QStringLiteral("FAIL undo: Undo of all did not give back the text before step %1: ").arg(pointer) +
                       TextDifference(step->second.first, w->rtxtXML->Text(), QStringLiteral("before"),
                                      QStringLiteral("undone"));
        }
        const int bottom = w->iUndoPointer;
        while (w->iUndoPointer < top) {
            const int pointer = w->iUndoPointer;
            if (!redo->isEnabled())
                return QStringLiteral("FAIL redo: Redo is not enabled at step %1 of %2 undone").arg(pointer).arg(top);
            redo->trigger();
            SoakPump();
            if (const std::optional<SoakFinding> saved = CheckSave())
                return QStringLiteral("FAIL save: after a Redo of all, ") + saved->detail;
            ReadDocumentFile(path, &fileBefore);
            if (w->iUndoPointer != pointer + 1)
                return QStringLiteral("FAIL redo: Redo moved the pointer from %1 to %2").arg(pointer).arg(w->iUndoPointer);
            const auto step = steps.find(pointer + 1);
            if (step != steps.end() && w->rtxtXML->Text() != step->second.second)
                return QStringLiteral("FAIL redo: Redo of all did not give back the text after step %1: ").arg(pointer + 1) +
                       TextDifference(step->second.second, w->rtxtXML->Text(), QStringLiteral("after"),
                                      QStringLiteral("redone"));
        }
        if (w->rtxtXML->Text() != text)
            return QStringLiteral("FAIL redo: Undo of all then Redo of all did not give back the text: ") +
                   TextDifference(text, w->rtxtXML->Text(), QStringLiteral("before"), QStringLiteral("redone"));
        if (w->rtxtXML2->Text() != text)
            return QStringLiteral("FAIL redo: Undo of all then Redo of all did not give the second pane back the text: ") +
                   TextDifference(text, w->rtxtXML2->Text(), QStringLiteral("before"), QStringLiteral("second pane"));
        return QStringLiteral("all undone and redone (steps %1 to %2)").arg(bottom + 1).arg(top);
    }
    return QStringLiteral("unknown step");
}
