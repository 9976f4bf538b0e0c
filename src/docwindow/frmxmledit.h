#pragma once
// The two document window kinds.

#include "docwindow/docwindow.h"
#include "platform/xmldom.h"
#include "tableview/chart.h"

class QWidget;
class SplitBar;

// The XML window.
class frmXMLEdit : public DocWindow {
    Q_OBJECT
public:
    explicit frmXMLEdit(QWidget* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("frmXMLEdit"); }

    ChartControl* chtAna = nullptr;  // the statistics chart, shown with the table tab only
    SplitBar* pctLHSplit = nullptr;  // the bar between the tree and the chart

    void Form_Load() override;
    void tbsXML_Click() override;
    // From the top: the tree, the bar and the chart while the chart shows,
    // and the path box.
    void SetLeftPanelPosition() override;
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
    bool RegenerateText() override { return TreeChangeTextView(); }
    bool TreeChangeTextView() override;
    bool SaveXMLFile(bool i_bIsSaveAs) override { return SaveXMLFile(i_bIsSaveAs, false); }
    virtual bool SaveXMLFile(bool i_bIsSaveAs, bool i_bForceSave);
    // Shows the schema or DTD that the root element names (to come).
    void ShowSchemaOrDTD(const XmlNode& i_oRoot, bool i_bIsTree = false);
    void ShowSchema() override;
    void ApplySchema(const QString& i_sFile = QString()) override;
    void GenerateSchema() override;
    void ValidXMLParsed(const XmlDocument& doc, bool i_bIsSilent) override;
};

// The schema window.
class frmSXMLEdit : public DocWindow {
    Q_OBJECT
public:
    explicit frmSXMLEdit(QWidget* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("frmSXMLEdit"); }

    int16_t miCVPopupContext = 0;  // 1 compact tree, 2 compact list
    bool mbIsDirectLoad = false;   // set by the constructor alone
    QString msPrefix;              // the prefix of the schema's element names
    bool mbEnabledMsSQL = false;
    bool mbEnabledOracle = false;
    // Whether the list's selected item is an attribute whose value is chosen
    // from a list of fixed values.
    bool IsSpecialAttribute();

    void Form_Activate() override;
    void Form_GotFocus() override;
    void Form_Click();
    void tbsXML_Click() override;
    // The tree alone; the band under it is level with the view tabs.
    void SetLeftPanelPosition() override;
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
    bool RegenerateText() override { return TreeChangeTextViewS(); }
    bool TreeChangeTextViewS() override;
    bool ValidateSchema(const QString& location, const QStringList& namespaces) override;
    void SetmsPrefix(const QString& prefix) override { msPrefix = prefix; }
    QString GetmsPrefix() const override { return msPrefix; }
    void ShowSchemaOrDTD(const XmlNode& i_oRoot);
    void ShowCompactView();
    QString TempWrapper(const QString& text) const override;
    void CopyAtCompactView() override;
    void PasteAtCompactView() override;
    void DeleteAtCompactView() override;
    void EditAtCompactView() override;
    void EditValueAtCompactView() override;
    void AddNewNodeAtCV(bool i_bIsChild = false) override;
    void AddNewAttrAtCV() override;
    void AddNewCommentAtCV() override;
    void AddNewNodeTextAtCV() override;
    void GenXMLBySchema() override;
    void EnableMSSQL() override;
    void DisableMSSQL() override;
    void EnableOracle() override;
    void DisableOracle() override;
    void ValidXMLParsed(const XmlDocument& doc, bool i_bIsSilent) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
