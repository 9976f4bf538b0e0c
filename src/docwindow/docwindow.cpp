#include "docwindow/docwindow.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/sources.h"
#include "core/xmlparse.h"
#include "docwindow/browserview.h"
#include "docwindow/frmxmledit.h"
#include "listview/listeditors.h"
#include "listview/listview.h"
#include "mainwindow/frmmdimain.h"
#include "mainwindow/menuflags.h"
#include "platform/error.h"
#include "platform/itemeditor.h"
#include "platform/statusbar.h"
#include "platform/text.h"
#include "platform/textpane.h"
#include "platform/treecontrol.h"
#include "platform/treemodel.h"
#include "platform/splitbar.h"
#include "platform/twipgeometry.h"
#include "platform/units.h"
#include "schema/compactview.h"
#include "tableview/tableview.h"
#include "textview/caret.h"
#include "textview/textview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QPalette>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The node pictures: the tree's image keys with the main window's pictures
// where it has one for the kind.
void FillNodePictures(ImageList& images, bool schemaWindow)
{
    images.Clear();
    const frmMDIMain* main = frmMDIMain::Instance();
    for (const QString& key : NodeImageKeys(schemaWindow)) {
        QString kind = key.startsWith(QStringLiteral("open")) ? key.mid(4) : key;
        if (kind == QStringLiteral("xmlrootelement"))
            kind = QStringLiteral("element");
        else if (kind == QStringLiteral("processinginstruction") || kind == QStringLiteral("documenttype"))
            kind = QStringLiteral("comment2");
        else if (kind == QStringLiteral("xmlroot"))
            kind = QStringLiteral("quillnode");
        else if (kind == QStringLiteral("cdatasection") || kind == QStringLiteral("entityreference"))
            kind = QStringLiteral("text");
        images.Add(key, main && main->ImageList1.HasKey(kind) ? main->ImageList1.Icon(kind) : QIcon());
    }
}

// The left panel's height as the window is drawn: where the XML window's
// chart bar starts (its load puts the bar at the panel's height).
constexpr double kLeftPanelDesignHeight = 4500;

}  // namespace

DocWindow::DocWindow(bool schemaWindow, QWidget* parent) : QWidget(parent), m_schemaWindow(schemaWindow)
{
    FillNodePictures(ImageList1, schemaWindow);

    // The panels and bars sit directly on the window; the layout procedures
    // place them and what they hold.
    pctLeft = new QWidget(this);
    pctLeft->setObjectName(QStringLiteral("pctLeft"));
    pctSplit = new SplitBar(true, this);
    pctSplit->setObjectName(QStringLiteral("pctSplit"));
    pctRight = new QWidget(this);
    pctRight->setObjectName(QStringLiteral("pctRight"));

    tvXMLView = new QTreeView(pctLeft);
    tvXMLView->setObjectName(QStringLiteral("tvXML"));
    tvXMLView->setHeaderHidden(true);
    tvXMLView->setUniformRowHeights(true);
    tvXMLModel = new TreeStoreModel(tvXML, this);
    tvXMLModel->SetImageList(&ImageList1);
    tvXMLView->setModel(tvXMLModel);
    txtXPath = new QLineEdit(pctLeft);
    txtXPath->setObjectName(QStringLiteral("txtXPath"));
    connect(tvXMLView, &QTreeView::clicked, this, &DocWindow::OnTreeClicked);
    tvXMLModel->SetExpansionFollowsStore(true);

    tbsXML = new QTabBar(pctRight);
    tbsXML->setObjectName(QStringLiteral("tbsXML"));
    tbsXML->setShape(QTabBar::RoundedSouth);
    tbsXML->setExpanding(false);
    tbsXML->setDrawBase(false);

    textView = std::make_unique<TextView>(*this, pctRight);
    rtxtXML = textView->rtxtXML;
    rtxtXML2 = textView->rtxtXML2;
    // The text written from the tree follows the tree's changes.
    tvXMLModel->SetFollower(&textView->TextCache());
    listView = std::make_unique<NodeListView>(*this, pctRight);
    tableView = std::make_unique<TableView>(*this, pctRight);
    browserView = std::make_unique<BrowserView>(pctRight);
    IE = browserView->IE;

    AddTab(QStringLiteral("List View"), TabKey::kList, listView->ListView1);
    AddTab(QStringLiteral("Text View"), TabKey::kText, textView->pctText);
    AddTab(QStringLiteral("Table View"), TabKey::kTable, tableView->pctTableView);
    AddTab(QStringLiteral("Browser View"), TabKey::kBrowser, IE);
    connect(tbsXML, &QTabBar::currentChanged, this, [this] { tbsXML_Click(); });

    // The ghosts lie over everything while a bar is dragged, hidden otherwise.
    for (QWidget** ghost : {&pctMove, &pctMoveH}) {
        *ghost = new QWidget(this);
        (*ghost)->setAutoFillBackground(true);
        (*ghost)->setBackgroundRole(QPalette::Dark);  // the workspace colour
        (*ghost)->setAttribute(Qt::WA_TransparentForMouseEvents);
        (*ghost)->hide();
    }
    pctMove->setObjectName(QStringLiteral("pctMove"));
    pctMoveH->setObjectName(QStringLiteral("pctMoveH"));

    // Design sizes: the left panel as the window is drawn, before it first
    // takes its place; the path box's height, or what its font needs.
    SetTwGeometry(pctLeft, 0, 0, 3000, kLeftPanelDesignHeight);
    SetPathBoxDesignHeight(schemaWindow ? 345 : 350);

    connect(qApp, &QApplication::focusChanged, this, &DocWindow::OnFocusChanged);
    ConnectTreeEvents();
    ConnectTreeDragDrop();
    ConnectLayoutEvents();
    ConnectPathBoxEvents();
    ConnectNodeEditor();
}

DocWindow::~DocWindow()
{
    // Events that reach the tree while its widgets go must not run handlers
    // of a window that is gone.
    DisconnectTreeEvents();
    // The widget's own destructor still moves the focus away.
    disconnect(qApp, nullptr, this, nullptr);
    if (ActiveForm() == this)
        SetActiveForm(nullptr);
    // The views' widgets are children of this window; the components go first.
    browserView.reset();
    tableView.reset();
    listView.reset();
    rtxtXML = rtxtXML2 = nullptr;
    tvXMLModel->SetFollower(nullptr);
    textView.reset();
}

void DocWindow::AddTab(const QString& caption, const QString& key, QWidget* view, int index)
{
    index = tbsXML->insertTab(index, caption);
    tbsXML->setTabData(index, key);
    m_viewByKey.insert(key, view);
    // The first tab's view is in front; the others wait behind it.
    if (!m_frontView)
        m_frontView = view;
    else
        view->hide();
}

SchemaView* DocWindow::XmlSchemaView() const
{
    const frmXMLEdit* xml = XmlWindow();
    return xml ? xml->schemaView.get() : nullptr;
}

CompactView* DocWindow::SchemaCompactView() const
{
    const frmSXMLEdit* schema = SchemaWindow();
    return schema ? schema->compactView.get() : nullptr;
}

QString DocWindow::Caption() const { return windowTitle(); }

void DocWindow::SetCaption(const QString& caption)
{
    setWindowTitle(caption);
    if (QMdiSubWindow* sub = SubWindow())
        sub->setWindowTitle(caption);
}

QMdiSubWindow* DocWindow::SubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

void DocWindow::ReportFailure(const char* procedure) const { ReportCurrentError(FailureName(procedure)); }

QString DocWindow::FailureName(const char* procedure) const
{
    return ClassName() + QLatin1Char('@') + QString::fromLatin1(procedure);
}

// ------------------------------------------------------------ DocForm

QString DocWindow::SelectedTabKey() const
{
    const int index = tbsXML->currentIndex();
    return index < 0 ? QString() : tbsXML->tabData(index).toString();
}

void DocWindow::SetTextPaneSelection(int pane, long selStart, long selLength)
{
    TextPane* p = pane == 2 ? rtxtXML2 : rtxtXML;
    p->SetSelStart(int(selStart));
    p->SetSelLength(int(selLength));
}

void DocWindow::SelectTab(const QString& key)
{
    for (int i = 0; i < tbsXML->count(); ++i) {
        if (tbsXML->tabData(i).toString() != key)
            continue;
        if (tbsXML->currentIndex() == i)
            ShowSelectedView();
        else
            tbsXML->setCurrentIndex(i);  // runs tbsXML_Click
        return;
    }
    throw AppError::FromNumber(ErrNo::ElementNotFound);
}

void DocWindow::SetTreeXMLColor()
{
    try {
        textView->SetTreeXMLColor();
    } catch (...) {
        ReportFailure("SetTreeXMLColor");
    }
}

bool DocWindow::HaveElementNodeAtXMLRootLevel()
{
    const TreeNode root = tvXML.Root();
    if (!root)
        return false;
    for (TreeNode c = root.Child(); c; c = c.Next()) {
        if (GetKeyType(c) == NODE_ELEMENT)
            return true;
    }
    return false;
}

// ------------------------------------------------------------ life cycle

void DocWindow::Form_Load()
{
    try {
        rtxtXML->SetFontName(gsTextName);
        rtxtXML->SetFontSize(gdTextSize);
        rtxtXML2->SetFontName(gsTextName);
        rtxtXML2->SetFontSize(gdTextSize);
        mbUndoRedo = false;
        mbCancelUnload = false;
        mbUnloading = false;
        msOpenText.clear();
        mbTreeChanged = false;
        textView->ResetState();
        iLeftPanelWidth = 3000;
        iLeftTextWidth = 1000000;
        miPopupContext = PopupContext::kTree;
        bLoaded = false;
        listView->SetColumnWidth(ListColumn::Name, 2000);
        listView->SetColumnWidth(ListColumn::Value, 6000);
        listView->SetColumnWidth(ListColumn::Text, 4000);
        mbSplitMoving = false;
        mlSplitStartX = 0;
        mlSplitStartY = 0;
        BringToFront(listView->ListView1);
    } catch (...) {
        ReportFailure("Form_Load");
    }
}

void DocWindow::TakeDocumentName()
{
    if (tvXML.Count() >= 1)
        gsCurrentFile = tvXML.Root().Text();
    Tag = gsCurrentFile;
    SetCaption(Tag);
    if (mbTreeChanged)
        TreeToTextView();
}

void DocWindow::ExpandAndSelectRoot()
{
    if (tvXML.Count() >= 1) {
        TreeNode root = tvXML.Root();
        root.SetExpanded(true);
        root.SetSelected(true);
        DoTree();  // the schema window's runs with i_bNeedChange set
    }
}

DocWindow::KeptSelection DocWindow::KeepSelection() const
{
    KeptSelection kept;
    kept.tree = PlaceOfNode(tvXML.SelectedItem());
    if (const CompactView* compact = SchemaCompactView())
        kept.sample = PlaceOfNode(compact->tvRes.SelectedItem());
    return kept;
}

void DocWindow::SelectAgain(const KeptSelection& kept)
{
    if (const TreeNode node = NodeAtPlace(tvXML, kept.tree))
        tvXML.SetSelectedItem(node);
    DoTree();  // the schema window's with i_bNeedChange set
    // The compact view, built anew by the hub, shows its sample node again,
    // as its selection shows one: with its declaration.
    CompactView* compact = SchemaCompactView();
    if (compact && SelectedTabKey() == TabKey::kCompact) {
        TreeStore& sample = compact->tvRes;
        if (const TreeNode node = NodeAtPlace(sample, kept.sample); node && !node.Selected()) {
            sample.SetSelectedItem(node);
            compact->DoTreeS();
            compact->NavToRelatedMainTreeNode(node);
        }
    }
}

void DocWindow::CommitOpenEditors()
{
    if (m_inGate)
        return;
    QScopedValueRollback gate(m_inGate, true);
    // The view in use stays the user's: a commit that runs the tree's
    // refresh on its way (a new sample node's declaration) sends the
    // command nowhere else.
    const int16_t inUse = miPopupContext;
    try {
        const uint64_t before = tvXML.ChangeVersion();
        CommitItemEditor(tvXMLView);
        listView->CommitOpenEditors();
        tableView->CommitOpenEditors();
        if (CompactView* compact = SchemaCompactView())
            compact->CommitOpenEditors();
        // A closing editor may have changed the tree without writing the
        // text (a new element left without a name takes one as its editor
        // closes): the text follows now, before the command reads either.
        if (mbTreeChanged && tvXML.ChangeVersion() != before && !textView->HoldsUnparsedText() &&
            !IsAddingNewNode())
            TreeChangeTextView();
    } catch (...) {
        ReportFailure("CommitOpenEditors");
    }
    miPopupContext = inUse;
    // A commit that renamed or moved what the box names (a list row's label
    // edit) has asked for a write once the events at hand have run; the
    // command that follows may ask its question before they do.
    PathBoxNow();
}

bool DocWindow::AnyEditorOpen() const
{
    const auto shown = [](const QWidget* widget) { return widget && widget->isVisible(); };
    // A tree's label edit: its editor shown over the view.
    const auto labelEditing = [](const QAbstractItemView* view) {
        if (!view)
            return false;
        const QList<QLineEdit*> editors = view->viewport()->findChildren<QLineEdit*>();
        return std::any_of(editors.begin(), editors.end(), [](const QLineEdit* e) { return e->isVisible(); });
    };
    if (shown(listView->txtListView) || shown(listView->cmbValue) || shown(listView->cmbLVSAC) ||
        listView->ListView1->LabelEditing() || labelEditing(tvXMLView))
        return true;
    if (shown(tableView->txtTView) || shown(tableView->txtTViewHeader) || shown(tableView->cmbSum))
        return true;
    if (const CompactView* compact = SchemaCompactView())
        return shown(compact->txtResLv) || compact->lvRes->LabelEditing() || labelEditing(compact->tvResView);
    return false;
}

void DocWindow::FollowTreeChanges()
{
    if (m_following || Closing() || tvXML.Count() == 0)
        return;
    if (mbTreeChanged || IsAddingNewNode() || textView->HoldsUnparsedText() || AnyEditorOpen())
        return;
    QScopedValueRollback following(m_following, true);
    const QString tab = SelectedTabKey();
    try {
        if (tab == TabKey::kList) {
            if (!listView->ShowsTreeAsItIs() || !tvXML.Find(listView->ListView1->Tag))
                ShowListView();
        } else if (tab == TabKey::kTable) {
            if (!tableView->ShowsTreeAsItIs())
                ShowTableView();
        } else if (tab == TabKey::kCompact) {
            if (CompactView* compact = SchemaCompactView()) {
                // A sample built anew: the pane shows the declaration of
                // the sample node selected in it.
                if (compact->RenewStaleCompactView())
                    compact->ShowSelectedDeclaration();
                else
                    compact->FollowDeclaration();
            }
        }
    } catch (...) {
        ReportFailure("FollowTreeChanges");
    }
    // The path box names the selection (the compact view's, in a schema
    // window, whose box it is).
    try {
        const CompactView* compact = SchemaCompactView();
        const TreeNode selected = compact ? compact->tvRes.SelectedItem() : tvXML.SelectedItem();
        if (selected && (selected.Key() != txtXPathTag || m_pathAt != tvXML.ChangeVersion()))
            ShowNodePath(nullptr, false);
    } catch (...) {
        ReportFailure("FollowTreeChanges");
    }
}

bool DocWindow::EditorTakesCommand(int16_t viewCode, bool insertion) const
{
    switch (viewCode) {
    case PopupContext::kList:
        return !listView->txtListView->isHidden();
    case PopupContext::kTable:
        return !tableView->txtTView->isHidden() || !tableView->txtTViewHeader->isHidden();
    case PopupContext::kCompact: {
        const CompactView* compact = SchemaCompactView();
        return insertion && compact && compact->txtResLv && !compact->txtResLv->isHidden();
    }
    default:
        return false;
    }
}

void DocWindow::ExpandRoot()
{
    try {
        ExpandAndSelectRoot();
    } catch (...) {
        ReportFailure("ExpandRoot");
    }
}

void DocWindow::Form_GotFocus()
{
    try {
        ForgetParseError();
        if (tvXML.Count() >= 1)
            gsCurrentFile = tvXML.Root().Text();
    } catch (...) {
        ReportFailure("Form_GotFocus");
    }
}

void DocWindow::Form_LostFocus()
{
    try {
        ForgetParseError();
    } catch (...) {
        ReportFailure("Form_LostFocus");
    }
}

void DocWindow::Form_Resize()
{
    try {
        SetVSplitPosition();
    } catch (...) {
    }
    try {
        SetTableViewOutlook();
    } catch (...) {
    }
    try {
        tvXMLView->setFocus();
    } catch (...) {
    }
}

void DocWindow::Form_Unload(int16_t& Cancel)
{
    try {
        mbUnloading = true;
        frmMDIMain& main = frmMDIMain::Current();
        // The focus leaving a pane parses its edited text, and a schema
        // window's parse saves the document, asking the close question
        // itself: a No or a Cancel there is the answer.
        const int declined = miSavesDeclined;
        // A text the save mends does not parse as it stands, but the file
        // the save writes does: the focus leaves its pane without the parse
        // (and its message), and the save's question is the only one. A
        // close cancelled gives the focus back to the pane, whose text is
        // parsed when the user leaves it.
        TextPane* heldPane = nullptr;
        {
            std::optional<TextView::ParseHold> hold;
            if (TextTheSaveMends()) {
                hold.emplace(*textView);
                if (brtxtXMLFocus || brtxtXML2Focus())
                    heldPane = brtxtXML2Focus() ? rtxtXML2 : rtxtXML;
            }
            setFocus();
            CommitOpenEditors();
        }
        // After the focus has come in, whose handlers set the menus for the
        // window, and before the save question.
        main.DisableAllMenuItem();
        main.EnableMenuNoForm();
        if (miSavesDeclined == declined)
            SaveXMLFile(false);
        if (mbCancelUnload) {
            mbCancelUnload = false;
            mbUnloading = false;
            Cancel = 1;
            if (heldPane)
                heldPane->setFocus();
        }
        main.cmbAddress->setEditText(gsCurrentFile);
        const int16_t type = GetAddressType(Tag);
        if (type == 1 || type == 2) {
            main.UpdateFileMenu(Tag);
            main.AddToList(Tag);
        }
        if (!msTempFile.isEmpty())
            DeleteFileIfExists(msTempFile);
        // The menus were put in the no-document state before the question;
        // a window that stays open gets the menus of the active window back.
        if (Cancel != 0) {
            if (auto* active = ActiveWindow())
                active->ApplyMenuState();
        }
    } catch (...) {
        ReportFailure("Form_Unload");
    }
}

void DocWindow::ApplyMenuState()
{
    try {
        frmMDIMain& main = frmMDIMain::Current();
        main.EnableAllMenuItem();
        if (!IsSchemaWindow()) {
            main.DisableSchemaMenu();
            main.SetXMLFormActivatedMenu();
        }
        switch (miPopupContext) {
        case PopupContext::kTree:
            DoMenu();
            break;
        case PopupContext::kList:
            if (IsSchemaWindow())
                DoMenu();
            else
                listView->SetMenuState();
            break;
        case PopupContext::kTable:
            main.EnableMenuTableViewSelected();
            break;
        case PopupContext::kText:
            textView->SetMenuState(brtxtXML2Focus() ? rtxtXML2 : rtxtXML);
            break;
        case PopupContext::kCompact:
            main.EnableMenuSCV();
            break;
        default:
            main.DisableTextEdit();
            break;
        }
        if (IsSchemaWindow())
            main.EnableSchemaMenu();
        main.SetToolBar();
    } catch (...) {
        ReportFailure("ApplyMenuState");
    }
}

void DocWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void DocWindow::Discard()
{
    m_discarded = true;
    mbTreeChanged = false;
    if (ActiveForm() == this)
        SetActiveForm(nullptr);
    if (QMdiSubWindow* sub = SubWindow())
        sub->close();
}

void DocWindow::closeEvent(QCloseEvent* event)
{
    if (m_discarded) {
        event->accept();
        return;
    }
    int16_t cancel = 0;
    Form_Unload(cancel);
    if (cancel != 0) {
        event->ignore();
        return;
    }
    event->accept();
}

void DocWindow::OnFocusChanged(QWidget*, QWidget* now)
{
    // Only moves within the main window count. Focus that goes to one of the
    // program's dialogs, message boxes or pop-ups, or to another program,
    // and comes back is not this window losing and getting it (a message box
    // about a parse error would otherwise clear the error it shows).
    if (!now || now->window() != window() || m_discarded)
        return;
    // The window's own frame counts as the window: a click on the tab strip
    // hands the focus to it, and the window has not lost the focus (that
    // would clear the error of a parse that fails as the text tab then
    // takes it back).
    const bool isIn = now == this || isAncestorOf(now) || now == SubWindow();
    if (isIn && !m_hasFocus) {
        m_hasFocus = true;
        Form_GotFocus();
    } else if (!isIn && m_hasFocus) {
        m_hasFocus = false;
        Form_LostFocus();
    }
}

void DocWindow::OnTreeClicked(const QModelIndex&) { tvXML_Click(); }

// ------------------------------------------------------------ views

void DocWindow::TreeToTextView() { textView->TreeToTextView(); }

void DocWindow::ShowCaretPlace()
{
    try {
        if (SelectedTabKey() == TabKey::kText)
            ShowCursorPosition(textView->FocusedPane(), mlCursorLine, mlCursorColumn);
        else
            StatusBar1().SetPanelText(2, QString());
    } catch (...) {
        ReportFailure("ShowCaretPlace");
    }
}

OneRegeneration::OneRegeneration(DocWindow& window) : m_window(window) { m_window.textView->HoldRegeneration(); }

OneRegeneration::~OneRegeneration()
{
    try {
        Finish();
    } catch (...) {
        ReportCurrentError(m_window.ClassName() + QStringLiteral("@RegenerateText"));
    }
}

void OneRegeneration::Drop()
{
    if (m_finished)
        return;
    m_finished = true;
    m_window.textView->ReleaseRegeneration();
}

void OneRegeneration::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_window.textView->ReleaseRegeneration())
        m_window.TreeChangeTextView();
}
void DocWindow::TextParsed() { textView->TextParsed(rtxtXML, true); }
bool DocWindow::TreeChangeTextView() { return textView->TreeChangeTextView(); }
void DocWindow::SplitTextViewHalf() { textView->SplitTextViewHalf(); }
void DocWindow::SetRichText(const QString& i_sText) { textView->SetRichText(i_sText); }
void DocWindow::SetRichText(const DocumentText& text) { textView->SetRichText(text); }
DocumentText DocWindow::TakeOpenedText(DocumentText&& text) { return textView->TakeOpenedText(std::move(text)); }
void DocWindow::NavToNodeRelatedText() { textView->NavToNodeRelatedText(); }
bool DocWindow::IsAddingNewNode() { return textView->IsAddingNewNode(); }
void DocWindow::ParsePendingText() { textView->ParsePendingText(); }
bool DocWindow::RefuseTreeEdit(bool parsePending) { return textView->RefuseTreeEdit(parsePending); }

void DocWindow::SetUndoRedoMenuToolBar()
{
    try {
        frmMDIMain& main = frmMDIMain::Current();
        const bool canUndo = iUndoPointer >= 1;
        const bool canRedo = textView->CanRedo();
        SetEnabledFlag(main.Action(Cmd::mnuRedo), canRedo);
        SetEnabledFlag(main.Action(Cmd::tbCommonEdit_redo), canRedo);
        SetEnabledFlag(main.Action(Cmd::mnuEditUndo), canUndo);
        SetEnabledFlag(main.Action(Cmd::tbCommonEdit_undo), canUndo);
    } catch (...) {
        ReportFailure("SetUndoRedoMenuToolBar");
    }
}

void DocWindow::ChangeText(const QString& i_sNewText, const QString& i_sOldText, const QString& i_sOldTextRTF)
{
    try {
        textView->ChangeText(i_sNewText, i_sOldText, i_sOldTextRTF);
    } catch (...) {
        bControlChange = false;
        ReportFailure("ChangeText");
    }
}

void DocWindow::ChangeText(const QString& i_sNewText, const PaneContent& before)
{
    try {
        textView->ChangeText(i_sNewText, before);
    } catch (...) {
        bControlChange = false;
        ReportFailure("ChangeText");
    }
}

void DocWindow::ShowListView() { listView->ShowListView(); }
QString DocWindow::GetFirstNodeText(TreeNode i_oNode, QString& i_sKey)
{
    return listView->GetFirstNodeText(i_oNode, i_sKey);
}
QString DocWindow::GetAttrsFromListViewAllItems() { return listView->GetAttrsFromListViewAllItems(); }
void DocWindow::SetListViewStyle(int16_t i_iStyle) { listView->SetListViewStyle(i_iStyle); }
void DocWindow::GoBackToTreeUpLevel() { listView->GoBackToTreeUpLevel(); }
bool frmSXMLEdit::IsSpecialAttribute() { return listView->IsSpecialAttribute(); }

bool frmSXMLEdit::IsSpecialNodeByName(const QString& i_vName)
{
    try {
        const QString name = LocalPart(i_vName);
        return name == QStringLiteral("sequence") || name == QStringLiteral("all") || name == QStringLiteral("choice");
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmSXMLEdit.IsSpecialNodeByName"));
    }
    return false;
}
void DocWindow::ShowTableView() { tableView->ShowTableView(); }
void DocWindow::SetTableViewOutlook() { tableView->SetTableViewOutlook(); }

// ------------------------------------------------------------ creation

DocWindow* ActiveWindow() { return dynamic_cast<DocWindow*>(ActiveForm()); }

frmXMLEdit* ActiveXmlWindow()
{
    DocWindow* window = ActiveWindow();
    return window ? window->XmlWindow() : nullptr;
}

DocWindow* CreateDocWindow(bool schemaWindow)
{
    frmMDIMain& main = frmMDIMain::Current();
    DocWindow* window = schemaWindow ? static_cast<DocWindow*>(new frmSXMLEdit) : new frmXMLEdit;
    QMdiSubWindow* sub = main.MdiArea()->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A new window opens at its design size, or at the main window's client
    // area where that is smaller, so that all of it is seen: its tab strip
    // and path box sit at its bottom edge.
    const QSize area = main.MdiArea()->viewport()->size();
    const int width = TwipsToPixelsX(12000);
    const int height = TwipsToPixelsY(7000);
    sub->resize(area.width() > 0 ? std::min(width, area.width()) : width,
                area.height() > 0 ? std::min(height, area.height()) : height);
    // Each new window stands a title bar's height lower and further right
    // than the one made before it, as new windows cascade, and starts again
    // at the top left where it would reach beyond the area.
    const int step = std::max(1, sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub));
    const int fitting = 1 + std::max(0, std::min(area.width() - sub->width(), area.height() - sub->height()) / step);
    const int place = (int(main.MdiArea()->subWindowList().size()) - 1) % fitting;
    sub->move(place * step, place * step);
    window->Form_Load();
    // The active form before it is shown: showing gives the tree the focus,
    // whose handlers work on the active form.
    SetActiveForm(window);
    sub->show();
    main.MdiArea()->setActiveSubWindow(sub);
    SetActiveForm(window);
    return window;
}
