#include "docwindow/docwindow.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/sources.h"
#include "core/xmlparse.h"
#include "docwindow/frmxmledit.h"
#include "listview/listview.h"
#include "mainwindow/frmmdimain.h"
#include "mainwindow/menuflags.h"
#include "platform/error.h"
#include "platform/statusbar.h"
#include "platform/text.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "platform/units.h"
#include "schema/schemaview.h"
#include "tableview/tableview.h"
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
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <cmath>

namespace {

frmMDIMain& MainWindow()
{
    frmMDIMain* main = frmMDIMain::Instance();
    if (!main)
        throw AppError::FromNumber(ErrNo::ObjectNotSet);
    return *main;
}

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

}  // namespace

DocWindow::DocWindow(bool schemaWindow, QWidget* parent) : QWidget(parent), m_schemaWindow(schemaWindow)
{
    FillNodePictures(ImageList1, schemaWindow);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pctSplit = new QSplitter(Qt::Horizontal, this);
    pctSplit->setObjectName(QStringLiteral("pctSplit"));
    layout->addWidget(pctSplit);

    pctLeft = new QWidget(pctSplit);
    pctLeft->setObjectName(QStringLiteral("pctLeft"));
    auto* left = new QVBoxLayout(pctLeft);
    left->setContentsMargins(0, 0, 0, 0);
    tvXMLView = new QTreeView(pctLeft);
    tvXMLView->setObjectName(QStringLiteral("tvXML"));
    tvXMLView->setHeaderHidden(true);
    tvXMLView->setUniformRowHeights(true);
    tvXMLModel = new TreeStoreModel(tvXML, this);
    tvXMLModel->SetImageList(&ImageList1);
    tvXMLView->setModel(tvXMLModel);
    left->addWidget(tvXMLView);
    txtXPath = new QLineEdit(pctLeft);
    txtXPath->setObjectName(QStringLiteral("txtXPath"));
    left->addWidget(txtXPath);
    connect(tvXMLModel, &TreeStoreModel::NodeExpandedChanged, this,
            [this](const QModelIndex& index, bool expanded) { tvXMLView->setExpanded(index, expanded); });
    connect(tvXMLModel, &TreeStoreModel::SelectedNodeChanged, this, [this](const QModelIndex& index) {
        if (index.isValid() && tvXMLView->currentIndex() != index)
            tvXMLView->setCurrentIndex(index);
    });
    connect(tvXMLView, &QTreeView::clicked, this, &DocWindow::OnTreeClicked);
    connect(tvXMLView, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { tvXMLModel->NodeOf(index).SetExpanded(true); });
    connect(tvXMLView, &QTreeView::collapsed, this,
            [this](const QModelIndex& index) { tvXMLModel->NodeOf(index).SetExpanded(false); });

    pctRight = new QWidget(pctSplit);
    pctRight->setObjectName(QStringLiteral("pctRight"));
    auto* right = new QVBoxLayout(pctRight);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    tbsXML = new QTabBar(pctRight);
    tbsXML->setObjectName(QStringLiteral("tbsXML"));
    tbsXML->setExpanding(false);
    pctViews = new QStackedWidget(pctRight);
    right->addWidget(tbsXML);
    right->addWidget(pctViews, 1);
    pctSplit->setStretchFactor(1, 1);

    textView = std::make_unique<TextView>(*this, pctViews);
    rtxtXML = textView->rtxtXML;
    rtxtXML2 = textView->rtxtXML2;
    listView = std::make_unique<NodeListView>(*this, pctViews);
    tableView = std::make_unique<TableView>(*this, pctViews);
    schemaView = std::make_unique<SchemaView>(*this, pctViews);
    IE = new QWidget(pctViews);
    IE->setObjectName(QStringLiteral("IE"));

    for (QWidget** ghost : {&pctMove, &pctMoveH}) {
        *ghost = new QWidget(this);
        (*ghost)->setObjectName(ghost == &pctMove ? QStringLiteral("pctMove") : QStringLiteral("pctMoveH"));
        (*ghost)->setAutoFillBackground(true);
        QPalette palette = (*ghost)->palette();
        palette.setColor(QPalette::Window, QColor(64, 64, 64));
        (*ghost)->setPalette(palette);
        (*ghost)->hide();
    }

    AddTab(QStringLiteral("List View"), QStringLiteral("listview"), listView->ListView1);
    if (schemaWindow)
        AddTab(QStringLiteral("Compact View"), QStringLiteral("compactview"), schemaView->pctCompactView);
    AddTab(QStringLiteral("Text View"), QStringLiteral("textview"), textView->pctText);
    AddTab(QStringLiteral("Table View"), QStringLiteral("tableview"), tableView->pctTableView);
    AddTab(QStringLiteral("Browser View"), QStringLiteral("browserview"), IE);
    if (!schemaWindow)
        AddTab(QStringLiteral("Schema View"), QStringLiteral("schema"), schemaView->txtSchema);
    connect(tbsXML, &QTabBar::currentChanged, this, [this] { tbsXML_Click(); });

    connect(qApp, &QApplication::focusChanged, this, &DocWindow::OnFocusChanged);
    ConnectTreeEvents();
}

DocWindow::~DocWindow()
{
    if (ActiveForm() == this)
        SetActiveForm(nullptr);
    // The views' widgets are children of this window; the components go first.
    schemaView.reset();
    tableView.reset();
    listView.reset();
    rtxtXML = rtxtXML2 = nullptr;
    textView.reset();
}

void DocWindow::AddTab(const QString& caption, const QString& key, QWidget* view)
{
    const int index = tbsXML->addTab(caption);
    tbsXML->setTabData(index, key);
    pctViews->addWidget(view);
    m_viewByKey.insert(key, view);
}

QString DocWindow::Caption() const { return windowTitle(); }

void DocWindow::SetCaption(const QString& caption)
{
    setWindowTitle(caption);
    if (QMdiSubWindow* sub = SubWindow())
        sub->setWindowTitle(caption);
}

QMdiSubWindow* DocWindow::SubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

void DocWindow::ReportFailure(const char* procedure) const
{
    ReportCurrentError(ClassName() + QLatin1Char('@') + QString::fromLatin1(procedure));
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
            tbsXML_Click();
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
        if (GetKeyType(c) == 1)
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
        miPopupContext = 1;
        bLoaded = false;
        listView->SetColumnWidth(0, 2000);
        listView->SetColumnWidth(1, 6000);
        listView->SetColumnWidth(2, 4000);
        pctViews->setCurrentWidget(listView->ListView1);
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
        goParseError.reset();
        if (tvXML.Count() >= 1)
            gsCurrentFile = tvXML.Root().Text();
    } catch (...) {
        ReportFailure("Form_GotFocus");
    }
}

void DocWindow::Form_LostFocus()
{
    try {
        goParseError.reset();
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
        frmMDIMain& main = MainWindow();
        main.DisableAllMenuItem();
        main.EnableMenuNoForm();
        setFocus();
        txtListView_LostFocus();
        SaveXMLFile(false);
        if (mbCancelUnload) {
            mbCancelUnload = false;
            mbUnloading = false;
            Cancel = 1;
        }
        main.cmbAddress->setEditText(gsCurrentFile);
        const int16_t type = GetAddressType(Tag);
        if (type == 1 || type == 2) {
            main.UpdateFileMenu(Tag);
            main.AddToList(Tag);
        }
        if (!msTempFile.isEmpty())
            DeleteFileIfExists(msTempFile);
    } catch (...) {
        ReportFailure("Form_Unload");
    }
}

void DocWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void DocWindow::closeEvent(QCloseEvent* event)
{
    int16_t cancel = 0;
    Form_Unload(cancel);
    if (cancel != 0) {
        event->ignore();
        return;
    }
    event->accept();
}

void DocWindow::OnFocusChanged(QWidget* old, QWidget* now)
{
    const bool wasIn = old && (old == this || isAncestorOf(old));
    const bool isIn = now && (now == this || isAncestorOf(now));
    if (!wasIn && isIn)
        Form_GotFocus();
    else if (wasIn && !isIn && now)
        Form_LostFocus();
}

void DocWindow::OnTreeClicked(const QModelIndex&) { tvXML_Click(); }

// ------------------------------------------------------------ refresh

void DocWindow::tbsXML_Click()
{
    try {
        StatusBar1().SetPanelText(2, QString());
        const QString key = SelectedTabKey();
        QWidget* view = m_viewByKey.value(key);
        const auto setPanes = [this](bool enabled) {
            rtxtXML->setEnabled(enabled);
            rtxtXML2->setEnabled(enabled);
        };
        if (key == QStringLiteral("listview")) {
            miPopupContext = 2;
            pctViews->setCurrentWidget(view);
            DoTree();
            setPanes(false);
        } else if (key == QStringLiteral("textview")) {
            setPanes(true);
            miPopupContext = 4;
            if (mbTreeChanged)
                RegenerateText();
            NavToNodeRelatedText();
            pctViews->setCurrentWidget(view);
        } else if (key == QStringLiteral("tableview")) {
            miPopupContext = 3;
            pctViews->setCurrentWidget(view);
            ShowTableView();
            setPanes(false);
        } else if (key == QStringLiteral("browserview")) {
            miPopupContext = 6;
            pctViews->setCurrentWidget(view);
        } else if (key == QStringLiteral("schema")) {
            miPopupContext = 5;
            pctViews->setCurrentWidget(view);
        } else if (key == QStringLiteral("compactview")) {
            miPopupContext = 7;
            pctViews->setCurrentWidget(view);
            schemaView->ShowCompactView();
        }
        MainWindow().SetToolBar();
    } catch (...) {
        ReportFailure("tbsXML_Click");
    }
}

void DocWindow::SavePos(float x, float y, const TwipsRect& bar, int32_t left, int32_t top, bool horizontal)
{
    try {
        mbSplitMoving = true;
        mlSplitStartX = int32_t(std::lround(x));
        mlSplitStartY = int32_t(std::lround(y));
        TwipsRect& ghost = horizontal ? pctMoveHRect : pctMoveRect;
        ghost = TwipsRect{bar.Left + left, bar.Top + top, bar.Width, bar.Height};
        PlaceMoveBar(horizontal);
        QWidget* g = horizontal ? pctMoveH : pctMove;
        g->show();
        g->raise();
    } catch (...) {
        ReportFailure("SavePos");
    }
}

void DocWindow::ClearPos()
{
    try {
        mbSplitMoving = false;
        mlSplitStartX = 0;
        mlSplitStartY = 0;
        pctMove->hide();
        pctMoveH->hide();
    } catch (...) {
        ReportFailure("ClearPos");
    }
}

void DocWindow::PlaceMoveBar(bool horizontal)
{
    (horizontal ? pctMoveH : pctMove)->setGeometry(TwipsToPixels(horizontal ? pctMoveHRect : pctMoveRect));
}

void DocWindow::SetVSplitPosition()
{
    const int total = pctSplit->width();
    const int left = TwipsToPixelsX(iLeftPanelWidth);
    pctSplit->setSizes({left, std::max(0, total - left)});
}

// ------------------------------------------------------------ views

void DocWindow::TreeToTextView() { textView->TreeToTextView(); }
void DocWindow::SplitTextViewHalf() { textView->SplitTextViewHalf(); }
void DocWindow::SetRichText(const QString& i_sText) { textView->SetRichText(i_sText); }
void DocWindow::NavToNodeRelatedText() { textView->NavToNodeRelatedText(); }
bool DocWindow::IsAddingNewNode() { return textView->IsAddingNewNode(); }

void DocWindow::SetUndoRedoMenuToolBar()
{
    frmMDIMain& main = MainWindow();
    const bool canUndo = iUndoPointer > 0;
    SetEnabledFlag(main.MenuItem(QStringLiteral("mnuEditUndo")), canUndo);
    SetEnabledFlag(main.ToolButton(main.tbCommonEdit, QStringLiteral("undo")), canUndo);
    SetEnabledFlag(main.MenuItem(QStringLiteral("mnuRedo")), false);
    SetEnabledFlag(main.ToolButton(main.tbCommonEdit, QStringLiteral("redo")), false);
}

void DocWindow::ShowListView() { listView->ShowListView(); }
void DocWindow::txtListView_LostFocus() { listView->txtListView_LostFocus(); }
QString DocWindow::GetFirstNodeText(TreeNode i_oNode, QString& i_sKey)
{
    return listView->GetFirstNodeText(i_oNode, i_sKey);
}
QString DocWindow::GetAttrsFromListViewAllItems() { return listView->GetAttrsFromListViewAllItems(); }
void DocWindow::ShowTableView() { tableView->ShowTableView(); }
void DocWindow::SetTableViewOutlook() { tableView->SetTableViewOutlook(); }

// ------------------------------------------------------------ creation

DocWindow* CreateDocWindow(bool schemaWindow)
{
    frmMDIMain& main = MainWindow();
    DocWindow* window = schemaWindow ? static_cast<DocWindow*>(new frmSXMLEdit) : new frmXMLEdit;
    QMdiSubWindow* sub = main.MdiArea()->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->resize(TwipsToPixelsX(12000), TwipsToPixelsY(7000));
    window->Form_Load();
    sub->show();
    main.MdiArea()->setActiveSubWindow(sub);
    SetActiveForm(window);
    return window;
}
