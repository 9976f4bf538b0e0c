#pragma once
// The text view of a document window: the two panes rtxtXML and rtxtXML2 in
// the panel pctText, the text regenerated from the tree, the caret brought to
// a node's text, the panes' edits parsed back into the tree, and the undo
// stack's state. Colouring comes with its own work: for now the focused
// pane's text is copied into the other pane as it is.

#include <QString>
#include <cstdint>
#include <vector>

class DocWindow;
class QObject;
class QWidget;
class TextPane;

class TextView {
public:
    TextView(DocWindow& form, QWidget* parent);
    ~TextView();

    QWidget* pctText = nullptr;
    TextPane* rtxtXML = nullptr;
    TextPane* rtxtXML2 = nullptr;

    // One step of the undo stack.
    struct UndoRecord {
        QString text;
        int selStart = 0;
    };

    // The window's load: the undo stack holds one empty record and the panes'
    // first-focus flag is cleared.
    void ResetState();
    const std::vector<UndoRecord>& UndoStack() const { return m_undo; }
    bool FirstFocusDone() const { return m_firstFocus; }

    // TreeChangeTextView / TreeChangeTextViewS: the text anew from the tree.
    bool TreeChangeTextView();
    bool IsAddingNewNode() const;
    void TreeToTextView();
    void SetRichText(const QString& text);
    void NavToNodeRelatedText();
    void SetTreeXMLColor();
    // Puts the text into both panes (one undo step, once the stack is built).
    void ChangeText(const QString& text);
    void rtxtXML_LostFocus();
    void rtxtXML2_LostFocus();
    // A key pressed in a pane (after the pane has handled it) and a mouse
    // button released over one make the text view the view in use and set
    // the menus for the pane's selection, as its focus does.
    void rtxtXML_KeyDown(int16_t KeyCode, int16_t Shift);
    void rtxtXML2_KeyDown(int16_t KeyCode, int16_t Shift);
    void rtxtXML_MouseUp(int16_t Button, int16_t Shift, float x, float y);
    void rtxtXML2_MouseUp(int16_t Button, int16_t Shift, float x, float y);
    // The main window's state for the pane's selection.
    void SetMenuState(const TextPane* pane);
    void SetTextViewPos();

    TextPane* FocusedPane() const;
    // The selected text of the pane that has or last had the focus.
    QString GetActiveSelText() const;

private:
    void ConnectPaneEvents(TextPane* pane);
    void PaneInUse(TextPane* pane, const char* procedure);
    void PaneGotFocus(TextPane* pane, bool second);
    void PaneChanged();
    void ParseBack(TextPane* pane);

    DocWindow& m_form;
    std::vector<QObject*> m_eventFilters;  // go before the panes, which may outlive this
    std::vector<UndoRecord> m_undo;
    bool m_firstFocus = false;
    QString m_textOnEntry;
};
