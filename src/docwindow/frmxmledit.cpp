#include "docwindow/frmxmledit.h"

#include "core/globals.h"
#include "core/sources.h"
#include "core/treebuild.h"
#include "core/xmlparse.h"
#include "mainwindow/frmmdimain.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/listcontrol.h"
#include "platform/splitbar.h"
#include "platform/treemodel.h"
#include "platform/twipgeometry.h"
#include "platform/urltext.h"
#include "platform/text.h"
#include "platform/textpane.h"
#include "schema/compactview.h"
#include "schema/schemaview.h"
#include "tableview/chart.h"
#include "textview/textview.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QTreeView>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// The address box shows where the document came from: its local path or
// its web address (without a user name or password); nothing for an
// unnamed document.
void ShowAddress(frmMDIMain& main)
{
    if (Trim(gsCurrentFile).size() <= 1)
        return;
    switch (GetAddressType(gsCurrentFile)) {
    case kAddressDrivePath: main.cmbAddress->setEditText(gsCurrentFile); break;
    case kAddressUrl: main.cmbAddress->setEditText(RemoveUrlCredentials(Trim(gsCurrentFile))); break;
    default: main.cmbAddress->setEditText(QString()); break;
    }
}

}  // namespace

// ------------------------------------------------------------ XML window

frmXMLEdit::frmXMLEdit(QWidget* parent) : DocWindow(false, parent)
{
    schemaView = std::make_unique<SchemaView>(*this, pctRight);
    AddTab(QStringLiteral("Schema View"), TabKey::kSchema, schemaView->txtSchema);
    chtAna = new ChartControl(pctLeft);
    chtAna->setObjectName(QStringLiteral("chtAna"));
    chtAna->hide();
    pctLHSplit = new SplitBar(false, pctLeft);
    pctLHSplit->setObjectName(QStringLiteral("pctLHSplit"));
    QPalette grey = pctLHSplit->palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    pctLHSplit->setPalette(grey);
    SetTwHeight(pctLHSplit, 45);
    pctLHSplit->hide();
    pctLHSplit->MouseDown = [this](int16_t b, int16_t s, float x, float y) { pctLHSplit_MouseDown(b, s, x, y); };
    pctLHSplit->MouseMove = [this](int16_t b, int16_t s, float x, float y) { pctLHSplit_MouseMove(b, s, x, y); };
    pctLHSplit->MouseUp = [this](int16_t b, int16_t s, float x, float y) { pctLHSplit_MouseUp(b, s, x, y); };
}

frmXMLEdit::~frmXMLEdit() = default;

void frmXMLEdit::Form_Load()
{
    DocWindow::Form_Load();
    try {
        pctLHSplit->move(pctLHSplit->x(), pctLeft->height());
    } catch (...) {
        ReportFailure("Form_Load");
    }
}

void frmXMLEdit::Form_Activate()
{
    try {
        ForgetParseError();
        gsCurrentFile = Tag;
        frmMDIMain& main = frmMDIMain::Current();
        main.EnableAllMenuItem();
        main.DisableSchemaMenu();
        main.SetXMLFormActivatedMenu();
        SetVSplitPosition();
        SetTableViewOutlook();
        main.SetToolBar();
        ExpandRoot();
        TakeDocumentName();
        ShowAddress(main);
        ShowCaretPlace();
        // The tree's focus may have come before this activation, and the
        // root is selected only now: the menus follow the view in use.
        ApplyMenuState();
    } catch (...) {
        ReportFailure("Form_Activate");
    }
}

void frmXMLEdit::LoadText(const DocumentText& text, int32_t nodeNumber) { XMLToTree(text, *this, nodeNumber); }

XmlNode frmXMLEdit::ParseDocument(const DocumentText& text, bool) { return XMLToTree(text, *this, 0); }

bool frmXMLEdit::SaveXMLFile(bool i_bIsSaveAs, bool i_bForceSave) { return SaveDocument(i_bIsSaveAs, i_bForceSave); }

void frmXMLEdit::ShowSchemaOrDTD(const XmlNode& i_oRoot) { schemaView->ShowSchemaOrDTD(i_oRoot); }
void frmXMLEdit::ShowSchemaOrDTD(TreeNode i_oRoot) { schemaView->ShowSchemaOrDTD(i_oRoot); }
TreeNode frmXMLEdit::GetXMLRootNode() { return schemaView->GetXMLRootNode(); }

// ------------------------------------------------------------ schema window

frmSXMLEdit::frmSXMLEdit(QWidget* parent) : DocWindow(true, parent)
{
    compactView = std::make_unique<CompactView>(*this, pctRight);
    txtXPath->setParent(compactView->pctCompactView);  // the compact view's path box
    AddTab(QStringLiteral("Compact View"), TabKey::kCompact, compactView->pctCompactView, 1);
    // The box names the compact view's selection, and its list's row.
    connect(compactView->tvResModel, &TreeStoreModel::SelectedNodeChanged, this, [this] { PathBoxFollows(); });
    connect(compactView->lvRes->ReportView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { PathBoxFollows(); });
    connect(compactView->lvRes->ReportView()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { PathBoxFollows(); });
}

frmSXMLEdit::~frmSXMLEdit() = default;

void frmSXMLEdit::Form_Activate()
{
    try {
        gsCurrentFile = Tag;
        frmMDIMain& main = frmMDIMain::Current();
        main.EnableAllMenuItem();
        SetVSplitPosition();
        SetTableViewOutlook();
        DoMenu();
        main.EnableSchemaMenu();
        main.SetToolBar();
        ExpandRoot();
        TakeDocumentName();
        if (msOpenText.isEmpty() && !msOpenText.Matches(rtxtXML))
            msOpenText.Take(rtxtXML);
        ShowAddress(main);
        ShowCaretPlace();
        // The root is selected only now: the menus follow the view in use.
        ApplyMenuState();
    } catch (...) {
        ReportFailure("Form_Activate");
    }
}

void frmSXMLEdit::Form_GotFocus()
{
    try {
        ForgetParseError();
        if (tvXML.Count() >= 1) {
            gsCurrentFile = tvXML.Root().Text();
            DoMenu();
            frmMDIMain::Current().EnableSchemaMenu();
        }
    } catch (...) {
        ReportFailure("Form_GotFocus");
    }
}

void frmSXMLEdit::Form_Click()
{
    try {
        frmMDIMain::Current().EnableSchemaMenu();
    } catch (...) {
        ReportFailure("Form_Click");
    }
}

void frmSXMLEdit::mousePressEvent(QMouseEvent* event)
{
    DocWindow::mousePressEvent(event);
    Form_Click();
}

void frmSXMLEdit::ExpandRoot()
{
    try {
        ExpandAndSelectRoot();
        TreeStore& tvRes = compactView->tvRes;
        if (tvRes.Count() >= 1) {
            TreeNode first = tvRes.Root();
            first.SetExpanded(true);
            first.SetSelected(true);
        }
    } catch (...) {
        ReportFailure("ExpandRoot");
    }
}

void frmSXMLEdit::LoadText(const DocumentText& text, int32_t nodeNumber)
{
    SXMLToTree(text.ToString(), *this, nodeNumber);
}

XmlNode frmSXMLEdit::ParseDocument(const DocumentText& text, bool fromDriveFile)
{
    // A schema read from its file is that file's text: with it as the
    // baseline, the save after the parse finds nothing to write (each write
    // would add a line break to it). Documents from the web and unnamed ones
    // still ask for a file name there.
    if (fromDriveFile)
        msOpenText.Take(rtxtXML);
    SXMLToTree(text.ToString(), *this, 0);
    return {};
}

bool frmSXMLEdit::ValidateSchema(const QString& location, const QStringList& namespaces)
{
    return compactView->ValidateSchema(location, namespaces);
}

void frmSXMLEdit::ShowCompactView() { compactView->ShowCompactView(); }
void frmSXMLEdit::DoTreeS() { compactView->DoTreeS(); }
bool frmSXMLEdit::IsSpecialNode(TreeNode i_oNode) { return compactView->IsSpecialNode(i_oNode); }

