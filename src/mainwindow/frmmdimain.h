#pragma once
// The main window: the program's one multiple-document window. It holds the
// menus, the cool bar with the four editing toolbars and the address bar, the
// status bar, the image list and the shared common dialog.

#include "core/commands.h"
#include "mainwindow/imagelist.h"
#include "mainwindow/startup.h"
#include "platform/commondialog.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVector>
#include <array>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QToolBar;

// The cool bar across the top: five bands in two rows, each holding one pane.
struct CoolBand {
    QString key;
    QToolBar* bar = nullptr;  // the band as the main window docks it
    QWidget* child = nullptr; // the pane the band sizes and moves, once docked
    int minWidth = 0;         // twips
    int minHeight = 0;        // twips
    int width = 0;            // twips
    bool newRow = false;      // the band starts a new row
};

class CoolBar {
public:
    int Count() const { return int(m_bands.size()); }
    // Bands count from 1; an index out of range raises error 35601.
    CoolBand& Band(int index);
    const CoolBand& Band(int index) const;
    QList<CoolBand> m_bands;
};

struct CommandRow;
class DocWindow;
struct DocumentText;

class frmMDIMain : public QMainWindow {
    Q_OBJECT
public:
    // The one road of every command (core/commands.h): a menu item, a tool
    // button, a drop-down entry and a view's key that stands for a command
    // all run it. The gate (BeforeCommand), the command's handler (its row
    // in the command table, mainwindow/commandtable.h), the after-step
    // (AfterCommand). A view's key names its own view code, which the edit
    // commands then follow in place of the window's.
    void RunCommand(Cmd id, int16_t viewCode = PopupContext::kNone,
                    AfterStep after = AfterStep::FollowTreeChanges);
    // What runs before each command: the active window's gate
    // (DocWindow::CommitOpenEditors), unless the command acts on the value
    // editor open in the view in use (the clipboard commands, Delete and the
    // entity buttons).
    void BeforeCommand(Cmd id);
    explicit frmMDIMain(QWidget* parent = nullptr);
    ~frmMDIMain() override;

    // The program's one main window, or nullptr before it is made.
    static frmMDIMain* Instance();
    // The same for a caller that needs it: raises error 91 before it is made.
    static frmMDIMain& Current();

    QMdiArea* MdiArea() const { return m_mdiArea; }
    // The status bar with its two panels; the text lives in StatusBar1(),
    // the panels draw it on one line.
    QStatusBar* StatusBarWidget() const { return m_statusBar; }
    QLabel* PanelLabel(int panel) const { return m_panels[panel - 1]; }
    QString PanelLabelText(int panel) const;

    // Controls that other parts of the program use by name.
    CommonDialog dlgCommonDialog;  // the one common dialog; its properties stay set
    ToolbarImageList ImageList1;
    CoolBar CoolBar1;
    QWidget* Picture1 = nullptr;  // held the band panes while they were laid out; hidden
    QWidget* picFileEdit = nullptr;
    QWidget* picCommonEdit = nullptr;
    QWidget* picListEdit = nullptr;
    QWidget* picTextEdit = nullptr;
    QWidget* pctAddress = nullptr;
    QLabel* lbAddress = nullptr;
    QComboBox* cmbAddress = nullptr;
    QToolBar* tbFileEdit = nullptr;
    QToolBar* tbCommonEdit = nullptr;
    QToolBar* tbListEdit = nullptr;
    QToolBar* tbTextEdit = nullptr;
    QToolBar* tbNavigate = nullptr;

    // Menus: the top-level menus, the pop-up menu and the submenus by name.
    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuXML = nullptr;
    QMenu* mnuPopup = nullptr;
    QMenu* mnuSchema = nullptr;
    QMenu* mnuXSD = nullptr;
    QMenu* mnuView = nullptr;
    QMenu* mnuTVChartType = nullptr;
    QMenu* mnuTool = nullptr;
    QMenu* mnuTSS = nullptr;
    QMenu* mnuWindow = nullptr;
    QMenu* mnuHelp = nullptr;

    // A command's control: a menu item, a separator, the action of a menu or
    // submenu, a tool button or a drop-down entry (nullptr for a toolbar).
    QAction* Action(Cmd id) const;
    // Any menu control by its name: an item, a separator, or the action of a
    // menu or submenu (mnuFile). Array elements are named with their index,
    // "mnuFileMRU(1)" and "mnuViewChart(0)". nullptr for an unknown name.
    QAction* MenuItem(const QString& name) const;
    QAction* mnuFileMRU(int index) const;
    QAction* mnuViewChart(int index) const;
    // Every menu control, in the order they were made.
    const QList<QAction*>& MenuControls() const { return m_menuControls; }
    // A toolbar's button by key (its object name is the toolbar's name, "_"
    // and the key: tbFileEdit_newfile); nullptr for an unknown key.
    QAction* ToolButton(const QToolBar* toolbar, const QString& key) const;
    // The buttons of a toolbar in order, separators included.
    QList<QAction*> ToolButtons(const QToolBar* toolbar) const;

    // The command line as the program was given it.
    QString CommandLine;

    // Start-up, activation and shut-down.
    void MDIForm_Load();
    void MDIForm_Activate();
    void MDIForm_Unload(bool& cancel);
    void Add_CoolBar();
    void pctAddress_Resize();
    void mnuFileExit_Click();

    // Menu and toolbar states (menustates.cpp). Each brings its share of
    // the menus and toolbars into one state, whatever they showed before.
    // The whole reset, and the state with no document open.
    void DisableAllMenuItem();
    void EnableMenuNoForm();
    void EnableToolbarNoForm();
    void DisableAllToolBar();
    void DisableCommonEdit();
    void DisableListEdit();
    void DisableTextEdit();
    // The states of a document window's kind.
    void EnableAllMenuItem();
    void DisableSchemaMenu();
    void SetXMLFormActivatedMenu();
    void EnableSchemaMenu();
    void EnableAllToolBar();
    // The buttons that follow the address box, the tab, the tree's selection
    // and the menus; the entity buttons for an in-place editor; the pop-up
    // menu's items before a list adjusts them.
    void SetToolBar();
    void EnableEntitiesToolbar();
    void EnableAllPopupItem();
    // Every toolbar button that runs the command of a menu item takes that
    // item's Enabled flag, so a button never offers what the menus refuse.
    void CopyMenuStatesToButtons();

    // The states for the view that has the command and its selection
    // (selectionstates.cpp). Each starts from EnableAllMenuItem.
    void DisableMenuTextViewUnselected();
    void EnableMenuTextViewSelected();
    void DisableMenuTableViewUnselected();
    void EnableMenuTableViewSelected();
    void EnableMenuTreeNodeSelected();
    void DisableMenuTreeRootSelected();
    void EnableMenuListviewSelected();
    void DisableMenuListViewUnselected();
    void EnableMenuSTreeRootSelected();
    void EnableMenuSTreeNodeSelected();
    void EnableMenuSCV();
    // The Schema Design menu: every construct item hidden but the disabled
    // "(none)"; the items of the constructs that the named one (a local
    // name, compared exactly) may contain shown; the items' name test.
    void DisableAllSchemaMenuItem();
    void EnableSchemaMenuByNodeText(const QString& name);
    static bool IsSchemaMenu(const QString& name);

    // Recent files.
    void GetRecentFiles();
    void FillCombo();
    // Puts a closed document's name first in the File menu's recent files.
    void UpdateFileMenu(const QString& name);
    // Adds a text to the address box's list unless the list holds it.
    void AddToList(const QString& i_sNew);

    // The file-name dialogs of the shared common dialog; the empty text when
    // the user cancels. An open dialog for files with the extension `i_sExt`
    // (no dot); one for the filter pairs "description|patterns|..." followed
    // by "All Files (*.*)"; a save dialog proposing `i_sOldName`.
    QString GetFileName(const QString& i_sExt);
    QString GetFileNameByFilter(const QString& i_sFilter = QString());
    QString GetSaveFileAs(const QString& i_sOldName, const QString& i_sFilter = QString());

    // Document windows. The constructors make a window for a text and a name
    // (an unnamed document, for an empty name, gets "new<n>.xml" or
    // "new<n>.xsd" from its own counter); a name some window already shows
    // brings that window to the front instead. Afterwards the window is the
    // active form.
    void NewXMLFile(const QString& i_sXML, const QString& i_sFileName);
    // The same for a document's text as read (its bytes go on as they are).
    void NewXMLFile(const DocumentText& i_sXML, const QString& i_sFileName);
    // The text is let go once the window's pane holds it.
    void NewXMLFile(DocumentText&& i_sXML, const QString& i_sFileName);
    void NewSXMLFile(const QString& i_sXML, const QString& i_sFileName);
    // True when a document window's Tag is exactly the name; with
    // `i_bSetFocus` that window is brought to the front.
    bool HaveSameNameForm(const QString& i_sFileName, bool i_bSetFocus, bool i_bIsXMLForm);
    // The address box: opens its text (a choice from its list, Enter and the
    // "go" button); a change of its text enables "go".
    void cmbAddress_Change();
    void cmbAddress_Click();
    void cmbAddress_KeyUp(int KeyCode, int Shift);
    void ProcessList(QComboBox* i_oCombo);

    // Handlers of the menus and toolbars.
    // File commands.
    void mnuFileNew_Click();
    void mnuNewschema_Click();
    void mnuFileOpen_Click();
    void mnuFileClose_Click();
    void mnuCloseAll_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFileSaveAll_Click();
    void mnuFilePageSetup_Click();
    void mnuFilePrint_Click();
    // Edit commands and their pop-up twins.
    void mnuEditUndo_Click();
    void mnuRedo_Click();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuDelete_Click();
    void mnuEditName_Click();
    void mnuEditValue_Click();
    void mnuMoveUP_Click();
    void mnuMoveDown_Click();
    void mnuEditPopupEditNode_Click();
    void mnuSelectAll_Click();
    void mnuFindReplace_Click();
    void mnuSplitEditor_Click();
    void mnuCopyAsHTML_Click();
    // XML menu.
    void mnuNewCNode_Click();
    void mnuNewNode_Click();
    void mnuNewAttr_Click();
    void mnuNewNodeText_Click();
    void mnuNewComment_Click();
    void mnuSortAZ_Click();
    void mnuSortZA_Click();
    void mnuGotoSchema_Click();
    void mnuApplySchema_Click();
    void mnuXMLValidate_Click();
    void mnuXMLCloseTag_Click();
    void mnuGenSchema_Click();
    void mnuSXMLImpOnDBS_Click();
    // Pop-up menu.
    void mnuNewCNodeP_Click();
    void mnuNewNodeP_Click();
    void mnuNewAttrP_Click();
    void mnuNewNodeTextP_Click();
    void mnuNewCommentP_Click();
    void mnuCutP_Click();
    void mnuCopyP_Click();
    void mnuPasteP_Click();
    void mnuDeleteP_Click();
    void mnuEditP_Click();
    void mnuEditAttrP_Click();
    // Schema menu.
    void mnuSGenXML_Click();
    void mnuSEnaMsSQL_Click();
    void mnuSEnaOra_Click();
    // View menu.
    void mnuViewList_Click();
    void mnuViewAtTableV_Click();
    void mnuViewText_Click();
    void mnuViewCompact_Click();
    void mnuViewWebBrowser_Click();
    void mnuViewSchema_Click();
    // Tool menu.
    void mnuTImpText_Click();
    void mnuTImpDbData_Click();
    void mnuSCds_Click();
    void mnuTCDBSOnSchema_Click();
    void mnuTExpToText_Click();
    void mnuTExpToDb_Click();
    void mnuTHtmlToXml2_Click();
    void mnuToolOptions_Click();
    void mnuTPtoWS_Click();
    void mnuTSOpenPrj_Click();
    void mnuTSGLV_Click();
    void mnuTSCheckOut_Click();
    void mnuTSCheckIn_Click();
    void mnuTSUCO_Click();
    void mnuTSSHistory_Click();
    void mnuTSSDiff_Click();
    void mnuTSSSProp_Click();
    void mnuTSAFToSS_Click();
    void mnuTSSFiles_Click();
    void mnuTSCPfSS_Click();
    void mnuTSRunSS_Click();
    void mnuTSRefreshFS_Click();
    // Window menu.
    void mnuWinSplit_Click();
    void mnuWindowCascade_Click();
    void mnuWindowTileHorizontal_Click();
    void mnuWindowTileVertical_Click();
    void mnuWindowArrangeIcons_Click();
    // Help menu.
    void mnuHelpContents_Click();
    void mnuShowonlinehelp_Click();
    void mnuHelpAbout_Click();
    void mnuFileMRU_Click(int index);
    void mnuViewChart_Click(int index);
    // The Schema Design menu's items: the construct (a local name) into the
    // active schema window, below the tree's selected node (view code 1) or
    // the list's selected element item (view code 2); nothing in other views.
    void NewSchemaStuff(const QString& i_sName);
    void tbFileEdit_ButtonClick(const QString& key);
    void tbFileEdit_ButtonMenuClick(const QString& key);
    void tbCommonEdit_ButtonClick(const QString& key);
    void tbListEdit_ButtonClick(const QString& key);
    void tbTextEdit_ButtonClick(const QString& key);
    void tbNavigate_ButtonClick(const QString& key);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildStatusBar();
    void BuildCoolBar();
    void BuildAddressBar();
    // The menus and the toolbars, from the command table.
    void BuildMenus();
    // A key pressed in the window before the platform has told that the
    // window is active again (the moment after a message box or another
    // program had the activation, when the keyboard is already the
    // window's) is still the menus' shortcut: Qt runs shortcuts only in the
    // window it counts active, and would hand the key to the focused control
    // as typed (an F8 into an open value editor). Its item runs, enabled and
    // reachable, unless the control takes the key for itself, as in the
    // active window.
    void RunShortcutsBeforeActivation();
    void BuildToolbars();
    // A control that runs something runs its command (RunCommand).
    void ConnectCommand(QAction* action, const CommandRow& row);
    // The command's handler, as its row names it.
    void RunHandler(const CommandRow& row);
    // What runs after each command: the active window's views follow what
    // the command did to its tree (DocWindow::FollowTreeChanges).
    void AfterCommand();
    void RegisterMenuControl(QAction* action, const CommandRow& row);
    QAction* AddButton(QToolBar* toolbar, const CommandRow& row);
    // An edit command's calls for the active window's view code (the code a
    // view's key named, or the window's own); a failed call ends the command
    // and is reported under its handler's name. A command that changes the
    // tree is turned away while the text holds an edit that does not parse.
    // True when the view's member was called and returned.
    bool RunRoute(Cmd id);
    int16_t CommandViewCode(const DocWindow& window) const;
    int16_t m_commandViewCode = PopupContext::kNone;  // the code a view's key named for the command running
    std::array<QAction*, std::size_t(Cmd::Count)> m_actions{};
    void DisableOneToolBar(QToolBar* toolbar);
    void SetSchemaFormActivatedMenu();
    void FillWindowList();
    void GetRecentFilesArray(QStringList& io_aFiles);
    int16_t HasSameFile(const QString& OpenFileName, QStringList& i_saFile);
    void WriteRecentFiles(const QString& OpenFileName);
    void ConnectAddressBox();
    // File > Open.
    void OpenXMLFile();
    QString ShowOpenDialog(const QString& filter, const QString& qualifiedName);
    // Closes the active document window; false when there is none or it stays open.
    bool CloseActiveWindow();
    bool CloseDocumentWindows();
    void OnFocusWindowChanged();
    // A document window became the active child: it is the active form, and
    // its Form_Activate runs once the current event is done.
    void OnSubWindowActivated(QMdiSubWindow* window);
    // Opens the command line's document; document windows come with their own
    // work, and this is where their opening will be called.
    void OpenCommandLineDocument(const QString& path);

    bool m_commandLineOpened = false;  // the command line's document was opened at start-up
    QMdiArea* m_mdiArea = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_panels[2] = {nullptr, nullptr};
    void FitPanelTwo();
    QHash<QString, QAction*> m_menuByName;
    QList<QAction*> m_menuControls;
    QList<QAction*> m_windowListActions;
    ActivationTracker m_activation;
    bool m_firstShowDone = false;
    bool m_firstActivationWaits = false;  // for the first paint (showEvent)
    void PostFirstActivation();
    bool m_addressEnterDown = false;  // Enter was pressed in the address box and not yet let go
    QPointer<QMdiSubWindow> m_lastActivated;  // the child last activated (cleared when it goes)
};
