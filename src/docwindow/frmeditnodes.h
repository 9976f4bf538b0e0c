#pragma once
// The node editor "Edit Nodes": a modal dialog that shows one node of the
// active document window in three boxes (name, attributes or value, text),
// writes the user's changes back into the window's tree and list, and steps
// from node to node without closing: next and previous sibling, up to the
// parent, down to the first child, by its four arrow buttons or by Ctrl with
// an arrow key.
//
// It works on the tree's selected node (tree mode) or the list's selected
// item (list mode), as the window's view code miPopupContext says
// (PopupContext::kList list, anything else tree), and keeps no reference to a node: every step fetches
// the active window anew and reaches the node through its selection. The
// window's SetMemberVars fills the four public members; SaveCurrentNode
// (savenode.cpp) writes the boxes back.
//
// Geometry is kept in twips, as the program's forms have it, and converted
// to pixels when the controls are placed.

#include "core/xmlparse.h"
#include "platform/listcontrol.h"
#include "platform/treestore.h"

#include <QDialog>
#include <QRect>
#include <QString>
#include <cstdint>

class DocWindow;
class NodeListView;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class frmEditNodes : public QDialog {
    Q_OBJECT
public:
    explicit frmEditNodes(QWidget* parent = nullptr);

    // What the boxes were last filled for; the opener sets all four, every
    // navigation refills them. miDisplayType is the node's kind: none
    // (NODE_INVALID) for the document root, an element, an attribute (list
    // items only), a text, a CDATA section, a processing instruction, a
    // comment, the document type or a notation.
    QString msNodeName;
    QString msNodeAttrs;
    QString msNodeText;
    XmlNodeType miDisplayType = NODE_INVALID;

    // Controls.
    QLabel* lNodeName = nullptr;
    QLineEdit* txtNodeName = nullptr;
    QToolButton* cmdUp = nullptr;     // "Previous Node"
    QToolButton* cmdDown = nullptr;   // "Next Node"
    QToolButton* cmdLeft = nullptr;   // "Up To Parent Node"
    QToolButton* cmdRight = nullptr;  // "Down To Child Nodes"
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOk = nullptr;     // Esc presses it
    QRadioButton* optTree = nullptr;
    QRadioButton* optList = nullptr;
    QLabel* lAttrs = nullptr;
    QPlainTextEdit* txtNodeAttrs = nullptr;
    QLabel* lText = nullptr;
    QPlainTextEdit* txtNodeText = nullptr;
    QLabel* lXPath = nullptr;
    QLineEdit* txtXPath = nullptr;
    // The message of a box whose value fails its check, in a row along the
    // dialog's bottom; empty while every value passes.
    QLabel* lCheck = nullptr;

    // Runs Form_Load and shows the dialog modally (through the interaction
    // service); returns the dialog's result.
    int ShowModal();
    void Form_Load();
    // Fills the boxes from the four members and lays them out for the type.
    void ShowCurrentNode();
    // Writes the boxes back into the active window's tree and list.
    void SaveCurrentNode();
    // Ctrl with an arrow key runs the matching navigation step. Key codes:
    // 37 Left, 38 Up, 39 Right, 40 Down; Shift is a bit set (2 Ctrl).
    void HandleNavKey(int16_t KeyCode, int16_t Shift);

    // Navigation: Previous, Next, Parent, First child.
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdLeft_Click();
    void cmdRight_Click();
    // The mode switch.
    void optList_Click();
    void optTree_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    // The checks while editing. Each check shows its message in the dialog
    // (lCheck), never in a box that would take the keys typed meanwhile; a box
    // that holds what the node holds passes. A name or an attribute list is
    // checked where the element stands: the prefixes that the element and
    // the elements around it declare are declared. OK, the steps to another
    // node, the mode switch and the path box's Enter are refused while a
    // value fails, in a message box that says why; the focus then goes to
    // the failing box, which keeps what was typed.
    void txtNodeName_Change();
    void txtNodeAttrs_Change();
    void txtNodeAttrs_LostFocus();
    void txtNodeText_Change();
    // The path box (XML windows).
    void txtXPath_KeyUp(int16_t KeyCode, int16_t Shift);
    void txtXPath_DblClick();

    // The list's selected item (the window's SetMemberVars uses them too): its current row when that is selected, else
    // its first selected row; -1 for none. SelectRow makes a row the only
    // selected one and the current one.
    static int SelectedRow(const NodeListView& list);
    static void SelectRow(NodeListView& list, int row);
    static void SetItemText(NodeListView& list, int row, ListColumn column, const QString& text);
    // A control's place in twips, as laid out (for the layout's tests).
    static QRect TwipsGeometry(const QWidget* control);
    // The text of a multi-line box with the document's CR LF line breaks,
    // and the other way.
    static QString BoxText(const QPlainTextEdit* box);
    static void SetBoxText(QPlainTextEdit* box, const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The active document window; raises 91 when there is none.
    DocWindow& Window() const;
    // SetMemberVars of the active window for its mode, then ShowCurrentNode.
    void Reload();
    // Next (forward) and Previous.
    void StepAmongSiblings(bool forward);
    // The mode switch of both options.
    void SwitchMode(bool toList);
    // Checks the boxes against the node's kind and place; `changed` is the
    // box that changed last (it takes the blame for a failure of the name and
    // the attributes together). The verdicts go to the flags and lCheck.
    void CheckBoxes(QWidget* changed);
    // The checks that read the whole document, run when the boxes are about
    // to be written rather than as they are typed: a document type's new
    // declaration must still declare every entity the document refers to.
    // A failure is the value box's verdict, shown as the others are.
    void CheckAgainstDocument();
    // True (after the message box with the failing box's verdict, and the
    // focus put into that box) while a value fails, CheckAgainstDocument's
    // checks included: every road that saves (OK, Esc, the steps, the mode
    // switch, the path box's Enter) asks first.
    bool RefusedWhileFailing();
    // The tree node the boxes show: the tree's selection, or the node of the
    // list's selected item (an attribute item: its element).
    static TreeNode EditedNode(DocWindow& w);
    void ShowVerdicts();
    // A box whose last check failed is not written back by SaveCurrentNode:
    // the node keeps what it had.
    bool m_nameRefused = false;
    bool m_attrsRefused = false;
    bool m_textRefused = false;
    CheckVerdict m_nameVerdict;
    CheckVerdict m_attrsVerdict;
    CheckVerdict m_textVerdict;
    bool m_filling = false;  // ShowCurrentNode fills the boxes: no check until all are filled
    // The shift state each arrow key (Left, Up, Right, Down) was pressed with.
    int16_t m_arrowShift[4] = {0, 0, 0, 0};
    // An element's attribute string with its attribute `oldName` named
    // `newName` and given `value` where it stands, every other attribute as
    // written; an attribute the string lacks is added when it has a value
    // (a schema window's list shows those too). What the save of an
    // attribute item writes.
    static QString WithAttribute(const QString& tag, const QString& oldName, const QString& newName,
                                 const QString& value);
    // Each gives true when it changed the tree.
    bool SaveListItem(DocWindow& w, const QString& name, const QString& attrs, const QString& text);
    bool SaveTreeNode(DocWindow& w, const QString& name, const QString& attrs, const QString& text);
};
