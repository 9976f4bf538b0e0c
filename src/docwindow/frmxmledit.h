#pragma once
// The two document window kinds.

#include "docwindow/docwindow.h"
#include "platform/xmldom.h"
#include "tableview/chart.h"

#include <memory>
#include <vector>

class CompactView;
class FlexGrid;
class QWidget;
class SchemaView;
class SplitBar;

// The XML window.
class frmXMLEdit : public DocWindow {
    Q_OBJECT
public:
    explicit frmXMLEdit(QWidget* parent = nullptr);
    ~frmXMLEdit() override;
    QString ClassName() const override { return QStringLiteral("frmXMLEdit"); }

    // The schema view: the schema that the root element names, the schema
    // link and Generate Schema (schema/schemaview.h).
    std::unique_ptr<SchemaView> schemaView;
    frmXMLEdit* XmlWindow() override { return this; }
    using DocWindow::XmlWindow;

    ChartControl* chtAna = nullptr;  // the statistics chart, shown with the table tab only
    SplitBar* pctLHSplit = nullptr;  // the bar between the tree and the chart

    void Form_Load() override;
    void ShowSelectedView() override;
    // From the top: the tree, the bar and the chart while the chart shows,
    // and the path box.
    void SetLeftPanelPosition() override;
    // The schema view, as every view.
    void SetOwnViewPosition(double width, double height) override;
    void pctLHSplit_MouseDown(int16_t Button, int16_t Shift, float x, float y);
    void pctLHSplit_MouseMove(int16_t Button, int16_t Shift, float x, float y);
    void pctLHSplit_MouseUp(int16_t Button, int16_t Shift, float x, float y);
    // Parses the first pane's text (quietly) and selects the tree node that
    // the path names; a path that finds nothing beeps and says so in status
    // panel 1.
    void SelectTreeNodeByXPath(const QString& i_sPath) override;
    void SelectTreeNodeByDomNode(const XmlNode& domNode);
    void Form_Activate() override;
    void LoadText(const DocumentText& text, int32_t nodeNumber) override;
    bool SaveXMLFile(bool i_bIsSaveAs) override { return SaveXMLFile(i_bIsSaveAs, false); }
    virtual bool SaveXMLFile(bool i_bIsSaveAs, bool i_bForceSave);
    // Loads the schema view with the schema that the root element names: a
    // parsed root element, or the root element's tree node.
    void ShowSchemaOrDTD(const XmlNode& i_oRoot) override;
    void ShowSchemaOrDTD(TreeNode i_oRoot);
    // The first element among the tree root's children, or nothing.
    TreeNode GetXMLRootNode();
    // The schema links.
    virtual void ShowSchema();
    virtual void ApplySchema(const QString& i_sFile = QString());
    virtual void GenerateSchema();
    void ValidXMLParsed(const XmlDocument& doc, bool i_bIsSilent) override;

    // The text export (exchange/textexport.cpp): the start node's grid, then
    // its children's grids level by level, as delimited text with CR LF line
    // ends. The start is the selected node (the root stands for its first
    // child) or the document element (the root's first child when no
    // element follows it); the table tab shows the start's
    // level, the levels below are built as grid models alone, and at the end
    // the start is selected and DoTree runs once. Depth type 0 takes every
    // level, 1 `i_iDepth` levels counting the start's own.
    QString GetTreeNodeResText(const QString& i_sDelimiter, bool i_bIsSelectedNode, bool i_bIsAttr,
                               bool i_bIncludeNameFirst, int16_t i_iDepthType, int16_t i_iDepth);

protected:
    XmlNode ParseDocument(const DocumentText& text, bool fromDriveFile) override;

private:
    // The grids of the node's child elements and, while `io_iLevel` (which
    // drops by one) allows, of their children; in element mode `o_sHeader`
    // receives this level's names line.
    QString GetAllChildResText(TreeNode i_oNode, const QString& i_sDelimiter, bool i_bIsAttr,
                               bool i_bIncludeNameFirst, int16_t& io_iLevel, QString& o_sHeader);
    // A grid's block (attribute mode: its name line, the names line when
    // asked, a line per element) or its element value (element mode: the
    // text of its only element, nothing when it holds more).
    QString GetOneTableResText(FlexGrid& i_oGrid, const QString& i_sDelimiter, bool i_bIsAttr,
                               bool i_bIncludeNameFirst);
    // The models the levels below the start are built into while an export runs.
    std::vector<std::unique_ptr<FlexGrid>>* m_exportGrids = nullptr;
};

// The schema window.
class frmSXMLEdit : public DocWindow, public SchemaForm {
    Q_OBJECT
public:
    explicit frmSXMLEdit(QWidget* parent = nullptr);
    ~frmSXMLEdit() override;
    QString ClassName() const override { return QStringLiteral("frmSXMLEdit"); }

    // The compact view: the sample instance of the schema with its list and
    // fragment, the declaration edits made on it, the compile check and the
    // annotation modes (schema/compactview.h).
    std::unique_ptr<CompactView> compactView;
    frmSXMLEdit* SchemaWindow() override { return this; }
    using DocWindow::SchemaWindow;
    SchemaForm* SchemaMembers() override { return this; }

    int16_t miCVPopupContext = CompactPart::kNone;  // the part in command (core/viewcodes.h)
    bool mbIsDirectLoad = false;   // set by the constructor alone
    QString msPrefix;              // the prefix of the schema's element names
    bool mbEnabledMsSQL = false;
    bool mbEnabledOracle = false;
    // Whether the list's selected item is an attribute whose value is chosen
    // from a list of fixed values.
    bool IsSpecialAttribute();
    // Whether the name without its prefix is a compositor: "sequence", "all"
    // or "choice".
    bool IsSpecialNodeByName(const QString& i_vName);

    void Form_Activate() override;
    void Form_GotFocus() override;
    void Form_Click();
    void ShowSelectedView() override;
    // The tree alone; the band under it is level with the view tabs.
    void SetLeftPanelPosition() override;
    // The compact view, as every view: the sample tree a third of its width
    // with the path box under it, the list four fifths of its height and the
    // fragment under the list, the bars between them.
    void SetOwnViewPosition(double width, double height) override;
    // The compact tree's node that the path names in its sample instance.
    void SelectTreeNodeByXPath(const QString& i_sPath) override;
    // The main tree's node that a path over the schema text names (the
    // schema's prefix may be used in it).
    void SelectMainTreeNodeByXPath(const QString& path);
    // Walks `tree` (tvXML when it is nullptr on entry, and then set to it).
    void SelectTreeNodeByDomNode(const XmlNode& domNode, TreeStore*& tree);
    void txtXPath_Click();
    void ExpandRoot() override;
    void DoTree() override { DoTree(true); }
    virtual void DoTree(bool i_bNeedChange);
    void LoadText(const DocumentText& text, int32_t nodeNumber) override;
    bool ValidateSchema(const QString& location, const QStringList& namespaces) override;
    bool CompileFollowsSave() const override { return m_compileFollowsSave; }
    void SetmsPrefix(const QString& prefix) override { msPrefix = prefix; }
    QString GetmsPrefix() const override { return msPrefix; }
    // The compact view (schema/compactview.cpp): its refresh, its refresh
    // hub for the selected sample node, and whether a node is a compositor.
    void ShowCompactView();
    void DoTreeS();
    bool IsSpecialNode(TreeNode i_oNode);
    // Insertion by construct name (schema/schemainsert.cpp). The construct, a
    // local name such as "sequence", qualified with msPrefix, goes in as the
    // last child of the main tree's selected node and becomes the selection;
    // its key, or "" when nothing is selected. The text is not written anew.
    QString AddNewTreeElementByXSDName(const QString& i_sName);
    // The same below the list's selected item when it is an element (its
    // tree node), the text written; nothing below another item.
    void AddNewListViewElementByXSDName(const QString& i_sName);
    // Whether the new construct goes in as a child of the selected one: always.
    bool DecideIsChild(const QString& i_sSelected, const QString& i_sNew);
    // A construct's name as this schema writes it: msPrefix, ":" and the
    // local name, or the local name alone without a prefix.
    QString SchemaConstructName(const QString& i_sLocal) const;
    QString TempWrapper(const QString& text, TreeNode under) const override;
    // The compact view's commands (commandmembers.cpp).
    virtual void CopyAtCompactView();
    virtual void PasteAtCompactView();
    virtual void DeleteAtCompactView();
    virtual void EditAtCompactView();
    virtual void EditValueAtCompactView();
    virtual void AddNewNodeAtCV(bool i_bIsChild = false);
    virtual void AddNewAttrAtCV();
    virtual void AddNewCommentAtCV();
    virtual void AddNewNodeTextAtCV();
    // The sample document and the annotation modes.
    virtual void GenXMLBySchema();
    virtual void EnableMSSQL();
    virtual void DisableMSSQL();
    virtual void EnableOracle();
    virtual void DisableOracle();
    void ValidXMLParsed(const XmlDocument& doc, bool i_bIsSilent) override;

protected:
    bool m_compileFollowsSave = false;  // see CompileFollowsSave
    XmlNode ParseDocument(const DocumentText& text, bool fromDriveFile) override;
    void mousePressEvent(QMouseEvent* event) override;
};

