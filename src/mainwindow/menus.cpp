// The main window's menu tree and its five toolbars. A menu item is a
// QAction named after its control; a toolbar button is a QAction of its own
// named "<toolbar>_<key>", carrying the properties "Key" and "Image", its
// tooltip shown as plain text.

#include "mainwindow/frmmdimain.h"

#include "core/docform.h"
#include "docwindow/docwindow.h"
#include "mainwindow/menuflags.h"
#include "platform/urltext.h"

#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

namespace {

QKeySequence Key(QKeyCombination combination) { return QKeySequence(combination); }

// The XSD constructs of the Schema Design menu, as their items are named and
// captioned; each inserts the construct its caption names ("appInfo" the
// schema's appinfo).
const char* const kSchemaConstructs[][2] = {
    {"mnuNewSElement", "element"},          {"mnuNewSAttribute", "attribute"},
    {"mnuNewSAttrG", "attributeGroup"},     {"mnuNewSGroup", "group"},
    {"mnuNewSComplexType", "complexType"},  {"mnuNewSSimpleType", "simpleType"},
    {"mnuNewSAnnotation", "annotation"},    {"mnuNewSDoc", "documentation"},
    {"mnuNewSNotation", "notation"},        {"mnuNewSCContent", "complexContent"},
    {"mnuNewSSContent", "simpleContent"},   {"mnuNewSExt", "extension"},
    {"mnuNewSRestriction", "restriction"},  {"mnuNewSSchema", "schema"},
    {"mnuNewSAny", "any"},                  {"mnuNewSAnyAttr", "anyAttribute"},
    {"mnuNewSAppInfo", "appInfo"},          {"mnuNewSEnum", "enumeration"},
    {"mnuNewSField", "field"},              {"mnuNewSImport", "import"},
    {"mnuNewSInclude", "include"},          {"mnuNewSKey", "key"},
    {"mnuNewSKeyRef", "keyref"},            {"mnuNewSLength", "length"},
    {"mnuNewSList", "list"},                {"mnuNewSMInc", "maxInclusive"},
    {"mnuNewSMExc", "maxExclusive"},        {"mnuNewSMLen", "maxLength"},
    {"mnuNewSMiInc", "minInclusive"},       {"mnuNewSMiExc", "minExclusive"},
    {"mnuNewSMiLen", "minLength"},          {"mnuNewSFDig", "fractionDigits"},
    {"mnuNewSTDig", "totalDigits"},         {"mnuNewSWSpace", "whiteSpace"},
    {"mnuNewSPattern", "pattern"},          {"mnuNewSRedefine", "redefine"},
    {"mnuNewSSelector", "selector"},        {"mnuNewSUnion", "union"},
    {"mnuNewSUnique", "unique"},
};

const char* const kChartTypes[] = {"3DBar",  "2DBar",  "3DLine",         "2DLine",         "3DArea", "2DArea",
                                   "3DStep", "2DStep", "3D Combination", "2D Combination", "2DPie",  "2DXY"};

}  // namespace

void frmMDIMain::RegisterMenuControl(QAction* action, const QString& name)
{
    action->setObjectName(name);
    m_menuByName.insert(name, action);
    m_menuControls.append(action);
}

QMenu* frmMDIMain::AddMenu(QMenu* parent, const QString& name, const QString& caption)
{
    QMenu* menu = new QMenu(caption, this);
    menu->setObjectName(name);
    if (parent)
        parent->addMenu(menu);
    else
        menuBar()->addMenu(menu);
    RegisterMenuControl(menu->menuAction(), name);
    return menu;
}

QAction* frmMDIMain::AddItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortcut,
                             Handler handler)
{
    QAction* action = new QAction(caption, this);
    action->setShortcut(shortcut);
    menu->addAction(action);
    RegisterMenuControl(action, name);
    if (handler)
        ConnectCommand(action, [this, handler] { (this->*handler)(); });
    return action;
}

void frmMDIMain::ConnectCommand(QAction* action, const std::function<void()>& run)
{
    const QString name = action->objectName();
    connect(action, &QAction::triggered, this, [this, name, run] {
        BeforeCommand(name);
        run();
        AfterCommand();
    });
}

void frmMDIMain::BeforeCommand(const QString& command)
{
    static const QSet<QString> kOnTheEditor = {
        QStringLiteral("mnuEditCut"),         QStringLiteral("mnuEditCopy"),        QStringLiteral("mnuEditPaste"),
        QStringLiteral("mnuDelete"),          QStringLiteral("mnuCutP"),            QStringLiteral("mnuCopyP"),
        QStringLiteral("mnuPasteP"),          QStringLiteral("mnuDeleteP"),         QStringLiteral("tbCommonEdit_cut"),
        QStringLiteral("tbCommonEdit_copy"),  QStringLiteral("tbCommonEdit_paste"), QStringLiteral("tbCommonEdit_delete"),
        QStringLiteral("tbTextEdit_quote"),   QStringLiteral("tbTextEdit_apostraphe"),
        QStringLiteral("tbTextEdit_lt"),      QStringLiteral("tbTextEdit_gt"),      QStringLiteral("tbTextEdit_amp"),
    };
    auto* w = dynamic_cast<DocWindow*>(ActiveForm());
    if (!w || (kOnTheEditor.contains(command) && w->EditorTakesCommand()))
        return;
    w->CommitOpenEditors();
}

void frmMDIMain::AfterCommand()
{
    if (auto* w = dynamic_cast<DocWindow*>(ActiveForm()))
        w->FollowTreeChanges();
}

QAction* frmMDIMain::AddSeparator(QMenu* menu, const QString& name)
{
    QAction* action = new QAction(this);
    action->setSeparator(true);
    menu->addAction(action);
    RegisterMenuControl(action, name);
    return action;
}

QAction* frmMDIMain::MenuItem(const QString& name) const { return m_menuByName.value(name, nullptr); }

QAction* frmMDIMain::mnuFileMRU(int index) const { return MenuItem(QStringLiteral("mnuFileMRU(%1)").arg(index)); }

QAction* frmMDIMain::mnuViewChart(int index) const
{
    return MenuItem(QStringLiteral("mnuViewChart(%1)").arg(index));
}

void frmMDIMain::BuildMenus()
{
    using F = frmMDIMain;
    const auto C = Qt::CTRL;

    mnuFile = AddMenu(nullptr, QStringLiteral("mnuFile"), QStringLiteral("&File"));
    AddItem(mnuFile, QStringLiteral("mnuFileNew"), QStringLiteral("&New XML"), Key(C | Qt::Key_N), &F::mnuFileNew_Click);
    AddItem(mnuFile, QStringLiteral("mnuNewschema"), QStringLiteral("New Schema"), {}, &F::mnuNewschema_Click);
    AddItem(mnuFile, QStringLiteral("mnuFileOpen"), QStringLiteral("&Open..."), Key(C | Qt::Key_O), &F::mnuFileOpen_Click);
    AddItem(mnuFile, QStringLiteral("mnuFileClose"), QStringLiteral("&Close"), {}, &F::mnuFileClose_Click);
    AddItem(mnuFile, QStringLiteral("mnuCloseAll"), QStringLiteral("Close All"), {}, &F::mnuCloseAll_Click);
    AddSeparator(mnuFile, QStringLiteral("mnuFileBar0"));
    AddItem(mnuFile, QStringLiteral("mnuFileSave"), QStringLiteral("&Save"), Key(C | Qt::Key_S), &F::mnuFileSave_Click);
    AddItem(mnuFile, QStringLiteral("mnuFileSaveAs"), QStringLiteral("Save &As..."), {}, &F::mnuFileSaveAs_Click);
    AddItem(mnuFile, QStringLiteral("mnuFileSaveAll"), QStringLiteral("Save A&ll"), {}, &F::mnuFileSaveAll_Click);
    AddSeparator(mnuFile, QStringLiteral("mnuFileBar2"));
    AddItem(mnuFile, QStringLiteral("mnuFilePageSetup"), QStringLiteral("Page Set&up..."), {},
            &F::mnuFilePageSetup_Click);
    AddItem(mnuFile, QStringLiteral("mnuFilePrint"), QStringLiteral("&Print..."), Key(C | Qt::Key_P),
            &F::mnuFilePrint_Click);
    AddSeparator(mnuFile, QStringLiteral("mnuFileBar4"));
    for (int i = 1; i <= 4; ++i) {
        QAction* mru = AddItem(mnuFile, QStringLiteral("mnuFileMRU(%1)").arg(i), QString());
        mru->setVisible(false);
        ConnectCommand(mru, [this, i] { mnuFileMRU_Click(i); });
    }
    AddSeparator(mnuFile, QStringLiteral("mnuFileBar5"))->setVisible(false);
    AddItem(mnuFile, QStringLiteral("mnuFileExit"), QStringLiteral("E&xit"), Key(Qt::ALT | Qt::Key_Backspace),
            &F::mnuFileExit_Click);

    mnuEdit = AddMenu(nullptr, QStringLiteral("mnuEdit"), QStringLiteral("&Edit"));
    AddItem(mnuEdit, QStringLiteral("mnuEditUndo"), QStringLiteral("&Undo"), Key(C | Qt::Key_Z), &F::mnuEditUndo_Click);
    AddItem(mnuEdit, QStringLiteral("mnuRedo"), QStringLiteral("Redo"), Key(C | Qt::Key_Y), &F::mnuRedo_Click);
    AddSeparator(mnuEdit, QStringLiteral("mnuEditbar0"));
    AddItem(mnuEdit, QStringLiteral("mnuEditCut"), QStringLiteral("Cu&t"), Key(C | Qt::Key_X), &F::mnuEditCut_Click);
    AddItem(mnuEdit, QStringLiteral("mnuEditCopy"), QStringLiteral("&Copy"), Key(C | Qt::Key_C), &F::mnuEditCopy_Click);
    AddItem(mnuEdit, QStringLiteral("mnuEditPaste"), QStringLiteral("&Paste"), Key(C | Qt::Key_V),
            &F::mnuEditPaste_Click);
    AddItem(mnuEdit, QStringLiteral("mnuDelete"), QStringLiteral("Delete"), {}, &F::mnuDelete_Click);
    AddSeparator(mnuEdit, QStringLiteral("mnuBarEditor3"));
    AddItem(mnuEdit, QStringLiteral("mnuEditName"), QStringLiteral("Rename"), {}, &F::mnuEditName_Click);
    AddItem(mnuEdit, QStringLiteral("mnuEditValue"), QStringLiteral("Edit Value"), {}, &F::mnuEditValue_Click);
    AddItem(mnuEdit, QStringLiteral("mnuMoveUP"), QStringLiteral("Move Up"), Key(Qt::Key_F1), &F::mnuMoveUP_Click);
    AddItem(mnuEdit, QStringLiteral("mnuMoveDown"), QStringLiteral("Move Down"), Key(Qt::Key_F2), &F::mnuMoveDown_Click);
    AddSeparator(mnuEdit, QStringLiteral("mnuEditbar02"));
    AddItem(mnuEdit, QStringLiteral("mnuEditPopupEditNode"), QStringLiteral("Popup Edit Node"), Key(C | Qt::Key_Insert),
            &F::mnuEditPopupEditNode_Click);
    AddItem(mnuEdit, QStringLiteral("mnuSelectAll"), QStringLiteral("Select All"), Key(C | Qt::Key_A),
            &F::mnuSelectAll_Click);
    AddItem(mnuEdit, QStringLiteral("mnuFindReplace"), QStringLiteral("Find && Replace"), Key(C | Qt::Key_F),
            &F::mnuFindReplace_Click);
    AddItem(mnuEdit, QStringLiteral("mnuSplitEditor"), QStringLiteral("Split Editor"), {}, &F::mnuSplitEditor_Click);
    AddItem(mnuEdit, QStringLiteral("mnuCopyAsHTML"), QStringLiteral("Copy TableView Data As HTML Table"), {},
            &F::mnuCopyAsHTML_Click);

    mnuXML = AddMenu(nullptr, QStringLiteral("mnuXML"), QStringLiteral("&XML"));
    AddItem(mnuXML, QStringLiteral("mnuNewCNode"), QStringLiteral("New Child Node"), Key(Qt::Key_F8),
            &F::mnuNewCNode_Click);
    AddItem(mnuXML, QStringLiteral("mnuNewNode"), QStringLiteral("New Node"), Key(Qt::Key_F7), &F::mnuNewNode_Click);
    AddItem(mnuXML, QStringLiteral("mnuNewAttr"), QStringLiteral("New Attribute"), Key(Qt::Key_F9), &F::mnuNewAttr_Click);
    AddItem(mnuXML, QStringLiteral("mnuNewNodeText"), QStringLiteral("New Node Text"), Key(Qt::Key_F11),
            &F::mnuNewNodeText_Click);
    AddItem(mnuXML, QStringLiteral("mnuNewComment"), QStringLiteral("New Comment"), Key(Qt::Key_F12),
            &F::mnuNewComment_Click);
    AddSeparator(mnuXML, QStringLiteral("mnuXMLbar20"));
    AddItem(mnuXML, QStringLiteral("mnuSortAZ"), QStringLiteral("Sort Ascending"), {}, &F::mnuSortAZ_Click);
    AddItem(mnuXML, QStringLiteral("mnuSortZA"), QStringLiteral("Sort Descending"), {}, &F::mnuSortZA_Click);
    AddSeparator(mnuXML, QStringLiteral("mnuXMLbar2"));
    AddItem(mnuXML, QStringLiteral("mnuGotoSchema"), QStringLiteral("Goto Schema"), {}, &F::mnuGotoSchema_Click);
    AddItem(mnuXML, QStringLiteral("mnuApplySchema"), QStringLiteral("Apply Schema"), {}, &F::mnuApplySchema_Click);
    AddItem(mnuXML, QStringLiteral("mnuXMLValidate"), QStringLiteral("Validate XML"), {}, &F::mnuXMLValidate_Click);
    AddItem(mnuXML, QStringLiteral("mnuXMLCloseTag"), QStringLiteral("Add XML Node Close Tag at TextView"), {},
            &F::mnuXMLCloseTag_Click);
    AddItem(mnuXML, QStringLiteral("mnuGenSchema"), QStringLiteral("Generate Schema"), {}, &F::mnuGenSchema_Click);
    AddItem(mnuXML, QStringLiteral("mnuSXMLImpOnDBS"), QStringLiteral("XML Import Based on DB Schema"), {},
            &F::mnuSXMLImpOnDBS_Click);

    // The pop-up menu has its place in the bar but never shows there.
    mnuPopup = AddMenu(nullptr, QStringLiteral("mnuPopup"), QStringLiteral("Popup"));
    mnuPopup->menuAction()->setVisible(false);
    AddItem(mnuPopup, QStringLiteral("mnuNewCNodeP"), QStringLiteral("New Child Node"), {}, &F::mnuNewCNodeP_Click);
    AddItem(mnuPopup, QStringLiteral("mnuNewNodeP"), QStringLiteral("New Node"), {}, &F::mnuNewNodeP_Click);
    AddItem(mnuPopup, QStringLiteral("mnuNewAttrP"), QStringLiteral("New Attribute"), {}, &F::mnuNewAttrP_Click);
    AddItem(mnuPopup, QStringLiteral("mnuNewNodeTextP"), QStringLiteral("New Node Text"), {}, &F::mnuNewNodeTextP_Click);
    AddItem(mnuPopup, QStringLiteral("mnuNewCommentP"), QStringLiteral("New Comment"), {}, &F::mnuNewCommentP_Click);
    AddSeparator(mnuPopup, QStringLiteral("mnus2P"));
    AddItem(mnuPopup, QStringLiteral("mnuCutP"), QStringLiteral("Cut"), {}, &F::mnuCutP_Click);
    AddItem(mnuPopup, QStringLiteral("mnuCopyP"), QStringLiteral("Copy"), {}, &F::mnuCopyP_Click);
    AddItem(mnuPopup, QStringLiteral("mnuPasteP"), QStringLiteral("Paste"), {}, &F::mnuPasteP_Click);
    AddItem(mnuPopup, QStringLiteral("mnuDeleteP"), QStringLiteral("Delete"), {}, &F::mnuDeleteP_Click);
    AddSeparator(mnuPopup, QStringLiteral("mnus3P"));
    AddItem(mnuPopup, QStringLiteral("mnuEditP"), QStringLiteral("Rename"), {}, &F::mnuEditP_Click);
    AddItem(mnuPopup, QStringLiteral("mnuEditAttrP"), QStringLiteral("Edit Value"), {}, &F::mnuEditAttrP_Click);

    mnuSchema = AddMenu(nullptr, QStringLiteral("mnuSchema"), QStringLiteral("S&chema"));
    AddItem(mnuSchema, QStringLiteral("mnuSGenXML"), QStringLiteral("Generate XML by Schema"), {}, &F::mnuSGenXML_Click);
    AddSeparator(mnuSchema, QStringLiteral("mnuSchemaBar0"));
    AddItem(mnuSchema, QStringLiteral("mnuSEnaMsSQL"), QStringLiteral("Enable Microsoft SQL Server Schema Extensions"),
            {}, &F::mnuSEnaMsSQL_Click);
    AddItem(mnuSchema, QStringLiteral("mnuSEnaOra"), QStringLiteral("Enable Oracle Schema Extensions"), {},
            &F::mnuSEnaOra_Click);

    mnuXSD = AddMenu(nullptr, QStringLiteral("mnuXSD"), QStringLiteral("&Schema Design"));
    auto construct = [this](const char* name, const char* caption) {
        const QString text = QString::fromLatin1(caption);
        QAction* a = AddItem(mnuXSD, QString::fromLatin1(name), text);
        const QString inserted = text == QStringLiteral("appInfo") ? QStringLiteral("appinfo") : text;
        ConnectCommand(a, [this, inserted] { NewSchemaStuff(inserted); });
    };
    for (const auto& c : kSchemaConstructs)
        construct(c[0], c[1]);
    AddSeparator(mnuXSD, QStringLiteral("mnuNewSXSDBar1"));
    construct("mnuNewSSeq", "sequence");
    construct("mnuNewSChoice", "choice");
    construct("mnuNewSAll", "all");
    SetEnabledFlag(AddItem(mnuXSD, QStringLiteral("mnuNewSNone"), QStringLiteral("(none)")), false);

    mnuView = AddMenu(nullptr, QStringLiteral("mnuView"), QStringLiteral("&View"));
    AddItem(mnuView, QStringLiteral("mnuViewList"), QStringLiteral("List View"), {}, &F::mnuViewList_Click);
    AddItem(mnuView, QStringLiteral("mnuViewAtTableV"), QStringLiteral("Table View"), {}, &F::mnuViewAtTableV_Click);
    mnuTVChartType = AddMenu(mnuView, QStringLiteral("mnuTVChartType"), QStringLiteral("Chart Type"));
    for (int i = 0; i < 12; ++i) {
        QAction* a = AddItem(mnuTVChartType, QStringLiteral("mnuViewChart(%1)").arg(i),
                             QString::fromLatin1(kChartTypes[i]));
        ConnectCommand(a, [this, i] { mnuViewChart_Click(i); });
    }
    AddItem(mnuView, QStringLiteral("mnuViewText"), QStringLiteral("Text View"), {}, &F::mnuViewText_Click);
    AddItem(mnuView, QStringLiteral("mnuViewCompact"), QStringLiteral("Compact View"), {}, &F::mnuViewCompact_Click);
    AddItem(mnuView, QStringLiteral("mnuViewWebBrowser"), QStringLiteral("Browser View"), {},
            &F::mnuViewWebBrowser_Click);
    AddItem(mnuView, QStringLiteral("mnuViewSchema"), QStringLiteral("Schema View"), {}, &F::mnuViewSchema_Click);

    mnuTool = AddMenu(nullptr, QStringLiteral("mnuTool"), QStringLiteral("&Tool"));
    AddItem(mnuTool, QStringLiteral("mnuTImpText"), QStringLiteral("Import Text File"), {}, &F::mnuTImpText_Click);
    AddItem(mnuTool, QStringLiteral("mnuTImpDbData"), QStringLiteral("Import Database Data"), {},
            &F::mnuTImpDbData_Click);
    AddItem(mnuTool, QStringLiteral("mnuSCds"), QStringLiteral("Create Database Schema"), {}, &F::mnuSCds_Click);
    QAction* a = AddItem(mnuTool, QStringLiteral("mnuTCDBSOnSchema"), QStringLiteral("Create DB Structure Based on Schema"),
                         {}, &F::mnuTCDBSOnSchema_Click);
    a->setVisible(false);
    SetEnabledFlag(a, false);
    AddItem(mnuTool, QStringLiteral("mnuTExpToText"), QStringLiteral("Export to Text File"), {}, &F::mnuTExpToText_Click);
    AddItem(mnuTool, QStringLiteral("mnuTExpToDb"), QStringLiteral("Export to Database"), {}, &F::mnuTExpToDb_Click)
        ->setVisible(false);
    a = AddItem(mnuTool, QStringLiteral("mnuTHtmlToXml2"), QStringLiteral("HTML/XML to XML/HTML"), {},
                &F::mnuTHtmlToXml2_Click);
    a->setVisible(false);
    SetEnabledFlag(a, false);
    AddSeparator(mnuTool, QStringLiteral("mnuT02"));
    AddItem(mnuTool, QStringLiteral("mnuToolOptions"), QStringLiteral("&Options..."), {}, &F::mnuToolOptions_Click);
    AddSeparator(mnuTool, QStringLiteral("mnuT01"));
    AddItem(mnuTool, QStringLiteral("mnuTPtoWS"), QStringLiteral("Publish to Web Server"), {}, &F::mnuTPtoWS_Click)
        ->setVisible(false);
    mnuTSS = AddMenu(mnuTool, QStringLiteral("mnuTSS"), QStringLiteral("SourceSafe"));
    AddItem(mnuTSS, QStringLiteral("mnuTSOpenPrj"), QStringLiteral("Open Project..."), {}, &F::mnuTSOpenPrj_Click);
    AddItem(mnuTSS, QStringLiteral("mnuTSGLV"), QStringLiteral("Get Latest Version..."), {}, &F::mnuTSGLV_Click);
    AddItem(mnuTSS, QStringLiteral("mnuTSCheckOut"), QStringLiteral("Check Out..."), {}, &F::mnuTSCheckOut_Click);
    AddItem(mnuTSS, QStringLiteral("mnuTSCheckIn"), QStringLiteral("Check In..."), {}, &F::mnuTSCheckIn_Click);
    AddItem(mnuTSS, QStringLiteral("mnuTSUCO"), QStringLiteral("Undo Check Out..."), {}, &F::mnuTSUCO_Click);
    AddSeparator(mnuTSS, QStringLiteral("mnuTSBar0"));
    AddItem(mnuTSS, QStringLiteral("mnuTSSHistory"), QStringLiteral("Show History..."), {}, &F::mnuTSSHistory_Click);
    AddItem(mnuTSS, QStringLiteral("mnuTSSDiff"), QStringLiteral("Show Differences..."), {}, &F::mnuTSSDiff_Click);
    AddItem(mnuTSS, QStringLiteral("mnuTSSSProp"), QStringLiteral("SourceSafe Properties..."), {},
            &F::mnuTSSSProp_Click);
    AddSeparator(mnuTSS, QStringLiteral("mnuTSBar1"));
    AddItem(mnuTSS, QStringLiteral("mnuTSAFToSS"), QStringLiteral("Add Files to SourceSafe..."), {},
            &F::mnuTSAFToSS_Click);
    AddItem(mnuTSS, QStringLiteral("mnuTSSFiles"), QStringLiteral("Share Files..."), {}, &F::mnuTSSFiles_Click);
    AddSeparator(mnuTSS, QStringLiteral("mnuTSBar2"));
    AddItem(mnuTSS, QStringLiteral("mnuTSCPfSS"), QStringLiteral("Create Project from SourceSafe..."), {},
            &F::mnuTSCPfSS_Click);
    AddItem(mnuTSS, QStringLiteral("mnuTSRunSS"), QStringLiteral("Run SourceSafe..."), {}, &F::mnuTSRunSS_Click);
    AddItem(mnuTSS, QStringLiteral("mnuTSRefreshFS"), QStringLiteral("Refresh File Status"), {},
            &F::mnuTSRefreshFS_Click);

    mnuWindow = AddMenu(nullptr, QStringLiteral("mnuWindow"), QStringLiteral("&Window"));
    AddItem(mnuWindow, QStringLiteral("mnuWinSplit"), QStringLiteral("Split"), {}, &F::mnuWinSplit_Click);
    AddSeparator(mnuWindow, QStringLiteral("mnuWinBar0"));
    AddItem(mnuWindow, QStringLiteral("mnuWindowCascade"), QStringLiteral("&Cascade"), {}, &F::mnuWindowCascade_Click);
    AddItem(mnuWindow, QStringLiteral("mnuWindowTileHorizontal"), QStringLiteral("Tile &Horizontal"), {},
            &F::mnuWindowTileHorizontal_Click);
    AddItem(mnuWindow, QStringLiteral("mnuWindowTileVertical"), QStringLiteral("Tile &Vertical"), {},
            &F::mnuWindowTileVertical_Click);
    AddItem(mnuWindow, QStringLiteral("mnuWindowArrangeIcons"), QStringLiteral("&Arrange Icons"), {},
            &F::mnuWindowArrangeIcons_Click);
    connect(mnuWindow, &QMenu::aboutToShow, this, &frmMDIMain::FillWindowList);

    mnuHelp = AddMenu(nullptr, QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    AddItem(mnuHelp, QStringLiteral("mnuHelpContents"), QStringLiteral("&Contents"), {}, &F::mnuHelpContents_Click);
    AddItem(mnuHelp, QStringLiteral("mnuShowonlinehelp"), QStringLiteral("Show Online Help"), {},
            &F::mnuShowonlinehelp_Click)
        ->setVisible(false);
    AddSeparator(mnuHelp, QStringLiteral("mnuHelpBar0"));
    AddItem(mnuHelp, QStringLiteral("mnuHelpAbout"), QStringLiteral("&About "), {}, &F::mnuHelpAbout_Click);
}

// The open document windows below the Window menu's own items, by caption,
// the active one checked; choosing one activates it.
void frmMDIMain::FillWindowList()
{
    for (QAction* a : m_windowListActions) {
        mnuWindow->removeAction(a);
        a->deleteLater();
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    QAction* bar = mnuWindow->addSeparator();
    m_windowListActions.append(bar);
    int n = 0;
    for (QMdiSubWindow* w : windows) {
        ++n;
        QString caption = RemoveUrlCredentials(w->windowTitle());
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = mnuWindow->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(caption) : caption);
        a->setCheckable(true);
        a->setChecked(w == m_mdiArea->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, w] { m_mdiArea->setActiveSubWindow(w); });
        m_windowListActions.append(a);
    }
}

QAction* frmMDIMain::AddButton(QToolBar* toolbar, const QString& key, const QString& tooltip, const QString& picture)
{
    QAction* action = new QAction(this);
    action->setObjectName(toolbar->objectName() + QLatin1Char('_') + key);
    action->setProperty("Key", key);
    action->setProperty("Image", picture);
    // The caption shows only in the toolbar's overflow menu; "&" stays a character.
    action->setText(QString(tooltip).replace(QLatin1Char('&'), QStringLiteral("&&")));
    action->setToolTip(tooltip);
    action->setIcon(ImageList1.Icon(picture));
    toolbar->addAction(action);
    if (QWidget* button = toolbar->widgetForAction(action))
        button->installEventFilter(this);
    return action;
}

void frmMDIMain::AddToolbarSeparator(QToolBar* toolbar) { toolbar->addSeparator(); }

QAction* frmMDIMain::ToolButton(const QToolBar* toolbar, const QString& key) const
{
    for (QAction* a : toolbar->actions())
        if (!a->isSeparator() && a->property("Key").toString() == key)
            return a;
    return nullptr;
}

QList<QAction*> frmMDIMain::ToolButtons(const QToolBar* toolbar) const { return toolbar->actions(); }

void frmMDIMain::BuildToolbars()
{
    auto makeToolbar = [this](const QString& name, QWidget*& pane, const QString& paneName) {
        QToolBar* tb = new QToolBar(this);
        tb->setObjectName(name);
        tb->setIconSize(QSize(16, 16));
        tb->setToolButtonStyle(Qt::ToolButtonIconOnly);
        tb->setMovable(false);
        tb->setFloatable(false);
        if (!paneName.isEmpty()) {
            pane = new QWidget(this);
            pane->setObjectName(paneName);
            auto* layout = new QHBoxLayout(pane);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(tb);
            layout->addStretch(1);
        }
        return tb;
    };
    QWidget* none = nullptr;

    tbFileEdit = makeToolbar(QStringLiteral("tbFileEdit"), picFileEdit, QStringLiteral("picFileEdit"));
    AddButton(tbFileEdit, QStringLiteral("newfile"), QStringLiteral("New File"), QStringLiteral("new"));
    AddButton(tbFileEdit, QStringLiteral("openfile"), QStringLiteral("Open File"), QStringLiteral("open"));
    AddButton(tbFileEdit, QStringLiteral("savefile"), QStringLiteral("Save File"), QStringLiteral("save"));
    AddButton(tbFileEdit, QStringLiteral("print"), QStringLiteral("Print"), QStringLiteral("print"));
    AddToolbarSeparator(tbFileEdit);
    QAction* views = AddButton(tbFileEdit, QStringLiteral("listview"), QStringLiteral("Views"), QStringLiteral("listview"));
    views->setProperty("Description", QStringLiteral("Views"));
    QMenu* viewsMenu = new QMenu(this);
    viewsMenu->setObjectName(QStringLiteral("tbFileEdit_listview_menu"));
    const char* const entries[][2] = {{"Details", "details"}, {"Icons", "icons"}, {"List", "list"}};
    for (const auto& e : entries) {
        QAction* entry = viewsMenu->addAction(QString::fromLatin1(e[0]));
        const QString key = QString::fromLatin1(e[1]);
        entry->setObjectName(QStringLiteral("tbFileEdit_listview_") + key);
        entry->setProperty("Key", key);
        connect(entry, &QAction::triggered, this, [this, key] { tbFileEdit_ButtonMenuClick(key); });
    }
    views->setMenu(viewsMenu);
    if (auto* button = qobject_cast<QToolButton*>(tbFileEdit->widgetForAction(views)))
        button->setPopupMode(QToolButton::MenuButtonPopup);

    tbCommonEdit = makeToolbar(QStringLiteral("tbCommonEdit"), picCommonEdit, QStringLiteral("picCommonEdit"));
    AddButton(tbCommonEdit, QStringLiteral("cut"), QStringLiteral("Cut"), QStringLiteral("cut"));
    AddButton(tbCommonEdit, QStringLiteral("copy"), QStringLiteral("Copy"), QStringLiteral("copy"));
    AddButton(tbCommonEdit, QStringLiteral("paste"), QStringLiteral("Paste"), QStringLiteral("paste"));
    AddButton(tbCommonEdit, QStringLiteral("delete"), QStringLiteral("Delete"), QStringLiteral("delete"));
    AddToolbarSeparator(tbCommonEdit);
    AddButton(tbCommonEdit, QStringLiteral("undo"), QStringLiteral("Undo"), QStringLiteral("undo"));
    AddButton(tbCommonEdit, QStringLiteral("redo"), QStringLiteral("Redo"), QStringLiteral("redo"));
    AddToolbarSeparator(tbCommonEdit);
    AddButton(tbCommonEdit, QStringLiteral("find"), QStringLiteral("Find"), QStringLiteral("find"));
    AddToolbarSeparator(tbCommonEdit);
    AddButton(tbCommonEdit, QStringLiteral("az"), QStringLiteral("Sort Ascending"), QStringLiteral("az"));
    AddButton(tbCommonEdit, QStringLiteral("za"), QStringLiteral("Sort Descending"), QStringLiteral("za"));

    tbListEdit = makeToolbar(QStringLiteral("tbListEdit"), picListEdit, QStringLiteral("picListEdit"));
    AddButton(tbListEdit, QStringLiteral("uponelevel"), QStringLiteral("Go To Parent Node"), QStringLiteral("uponelevel"));
    AddToolbarSeparator(tbListEdit);
    AddButton(tbListEdit, QStringLiteral("newelement"), QStringLiteral("New Element"), QStringLiteral("element"));
    AddButton(tbListEdit, QStringLiteral("newattribute"), QStringLiteral("New Attribute"), QStringLiteral("attribute"));
    AddButton(tbListEdit, QStringLiteral("newcomment"), QStringLiteral("New Comment"), QStringLiteral("comment2"));
    AddButton(tbListEdit, QStringLiteral("newtext"), QStringLiteral("New Node Text"), QStringLiteral("text"));
    AddToolbarSeparator(tbListEdit);
    AddButton(tbListEdit, QStringLiteral("moveup"), QStringLiteral("Move Up"), QStringLiteral("moveup"));
    AddButton(tbListEdit, QStringLiteral("movedown"), QStringLiteral("Move Down"), QStringLiteral("movedown"));
    AddButton(tbListEdit, QStringLiteral("moveuplevel"), QStringLiteral("Set Node As Parent"), QStringLiteral("moveuplevel"));
    AddButton(tbListEdit, QStringLiteral("movedownlevel"), QStringLiteral("Set Node As Child"),
              QStringLiteral("movedownlevel"));
    AddToolbarSeparator(tbListEdit);
    AddButton(tbListEdit, QStringLiteral("popedit"), QStringLiteral("Edit Node One By One"), QStringLiteral("popedit"));

    tbTextEdit = makeToolbar(QStringLiteral("tbTextEdit"), picTextEdit, QStringLiteral("picTextEdit"));
    AddButton(tbTextEdit, QStringLiteral("closetag"), QStringLiteral("Close Tag"), QStringLiteral("closetag"));
    AddButton(tbTextEdit, QStringLiteral("validate"), QStringLiteral("Validate XML"), QStringLiteral("validate"));
    AddToolbarSeparator(tbTextEdit);
    AddButton(tbTextEdit, QStringLiteral("quote"), QStringLiteral("&quot;"), QStringLiteral("quote"));
    AddButton(tbTextEdit, QStringLiteral("apostraphe"), QStringLiteral("&apos;"), QStringLiteral("apostraphe"));
    AddButton(tbTextEdit, QStringLiteral("lt"), QStringLiteral("&lt;"), QStringLiteral("lt"));
    AddButton(tbTextEdit, QStringLiteral("gt"), QStringLiteral("&gt;"), QStringLiteral("gt"));
    AddButton(tbTextEdit, QStringLiteral("amp"), QStringLiteral("&amp;"), QStringLiteral("amp"));

    tbNavigate = makeToolbar(QStringLiteral("tbNavigate"), none, QString());
    AddButton(tbNavigate, QStringLiteral("go"), QStringLiteral("Go"), QStringLiteral("go"));
    AddToolbarSeparator(tbNavigate);
    AddButton(tbNavigate, QStringLiteral("back"), QStringLiteral("Back"), QStringLiteral("back"));
    AddButton(tbNavigate, QStringLiteral("forward"), QStringLiteral("Forward"), QStringLiteral("forward"));

    // Each toolbar reports the key of the button clicked; separators raise nothing.
    const std::pair<QToolBar*, void (frmMDIMain::*)(const QString&)> handlers[] = {
        {tbFileEdit, &frmMDIMain::tbFileEdit_ButtonClick},     {tbCommonEdit, &frmMDIMain::tbCommonEdit_ButtonClick},
        {tbListEdit, &frmMDIMain::tbListEdit_ButtonClick},     {tbTextEdit, &frmMDIMain::tbTextEdit_ButtonClick},
        {tbNavigate, &frmMDIMain::tbNavigate_ButtonClick}};
    for (const auto& entry : handlers) {
        QToolBar* toolbar = entry.first;
        const auto handler = entry.second;
        connect(toolbar, &QToolBar::actionTriggered, this, [this, toolbar, handler](QAction* action) {
            // A drop-down entry has its own event.
            if (!action->isSeparator() && toolbar->actions().contains(action)) {
                const QString key = action->property("Key").toString();
                BeforeCommand(toolbar->objectName() + QLatin1Char('_') + key);
                (this->*handler)(key);
                AfterCommand();
            }
        });
    }
}
