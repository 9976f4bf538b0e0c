#pragma once
// The find and replace dialog "Find & Replace ...": it searches the text of one
// pane of a document window (goFindTarget) forward or backward, selects what
// it finds, and replaces one occurrence or all of them. Every replacement
// goes to the window's ChangeText, so that both panes show the new text and
// Undo takes it back. The texts used live on in two histories, kept until the
// program ends (gsFindHistory, gsReplaceHistory in mainwindow/startup.h).
//
// Searches. Forward ("All" or "Down") runs the pane's own Find from the caret
// to the end of the text; backward ("Up") looks through the pane's text for
// the last occurrence that lies wholly before the caret. A search that finds
// nothing says nothing: the caret goes to the top and the next search wraps
// (forward from the top, backward from the end). Find Next remembers where
// its run began and says "The specified region has been reached." once it has
// wrapped and come back there.
//
// Replace All replaces every occurrence from the caret to the end of the text
// (backward: to its start) in one pass over the text and one whole-text step;
// the search never looks inside the text it has just put in, so a replacement
// that contains the search text (or a search that would wrap round) ends it.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>

class DocWindow;
struct PaneContent;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TextPane;

// The pane the dialog searches: set by RFind just before the dialog opens,
// kept after it closes.
extern QPointer<TextPane> goFindTarget;

class frmFind : public QDialog {
    Q_OBJECT
public:
    // `window` is the document window that opens the dialog: its
    // bControlChange and ChangeText take the replacements.
    explicit frmFind(DocWindow* window, QWidget* parent = nullptr);

    // The initial find text, set by the opener before the dialog loads.
    QString msFind;

    QLabel* Label1 = nullptr;
    QComboBox* cmbFind = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbReplace = nullptr;
    QGroupBox* fraDirection = nullptr;
    QRadioButton* optDA = nullptr;  // All
    QRadioButton* optDD = nullptr;  // Down
    QRadioButton* optDU = nullptr;  // Up
    QPushButton* cmdDelete = nullptr;  // Clear List
    QCheckBox* chkWW = nullptr;     // Whole Word Only
    QCheckBox* chkMC = nullptr;     // Match Case
    QCheckBox* chkHL = nullptr;     // No Highlight
    QPushButton* cmdFind = nullptr;     // Find Next (Enter)
    QPushButton* cmdCancel = nullptr;   // Cancel (Esc)
    QPushButton* cmdReplace = nullptr;
    QPushButton* cmdReplaceAll = nullptr;

    // Where the last search of this dialog ended: -1 before the first one;
    // after a forward match its 0-based position, after a backward match its
    // 1-based position; 0 after a forward search that found nothing, the
    // text's length after a backward one.
    int32_t mvLastPos = -1;
    // The caret position where the current run of Find Next began (0: none),
    // whether Find Next has run since its button last lost the focus, and
    // whether the caret has since passed the anchor against the search.
    int32_t mvStartPos = 0;
    bool mbSearching = false;
    bool mbWrapped = false;

    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void cmdFind_Click();
    void cmdFind_LostFocus();
    void cmdReplace_Click();
    void cmdReplaceAll_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();
    void optDA_Click();
    void cmbFind_LostFocus();
    void cmbReplace_LostFocus();

    // One search or replacement pass; `combo` is the box whose text the pass
    // files in the lists (cmbFind when finding, cmbReplace when replacing).
    // The match's position (0-based forward, 1-based backward), -1 when the
    // search found nothing, 0 when the pass replaced the selection in place.
    int32_t GeneralFindReplace(QComboBox* combo, bool isReplace, const QString& replaceText);
    // The forward and the backward search from the target's caret; the
    // options are the check boxes' values (1 checked). FindText gives the
    // match's 0-based position, FindTextRev its 1-based one; -1 for none.
    int32_t FindText(const QString& i_sFindText, int16_t i_iWholeWord, int16_t i_iMatchCase, int16_t i_iHighLight,
                     bool i_bIsReplace, const QString& i_sReplaceText);
    int32_t FindTextRev(const QString& i_sFindText, int16_t i_iWholeWord, int16_t i_iMatchCase,
                        int16_t i_iHighLight, bool i_bIsReplace, const QString& i_sReplaceText);
    // Whether the occurrence of i_iLen characters at the 1-based position
    // i_iPos stands as a whole word: no ASCII letter or digit just before or
    // just after it.
    static bool IsWholeWord(const QString& i_sStr, int32_t i_iPos, int32_t i_iLen);
    // Adds the text to the box's list unless an item equals it exactly.
    void ProcessList(QComboBox* combo, const QString& text);
    // Loads a box's list from a history (emptied first when asked); false
    // for a history without entries.
    bool FillComboOrList(QComboBox* iCombo, const QStringList& iList, bool i_bClear);
    // The box's items that are not blank become the history; with none, the
    // history stays as it was.
    bool FillArrayFromCombo(QStringList& iList, QComboBox* iCombo);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Closing by Cancel, Esc or the close box stores the histories first.
    void done(int result) override;

private:
    void FitToText();
    bool Forward() const;
    int16_t Checked(const QCheckBox* box) const;
    // Selects the occurrence at p (or only moves the caret there with No
    // Highlight) and puts the replacement in when replacing.
    void TakeOccurrence(int32_t p, int32_t length, bool highlight, bool isReplace, const QString& replaceText);
    // The texts of a successful pass filed in both lists.
    void FileTexts(QComboBox* combo, bool isReplace);
    // Replace All's one pass over the text, forward or backward.
    void ReplaceAllForward(const QString& findText, const QString& replaceText);
    void ReplaceAllBackward(const QString& findText, const QString& replaceText);
    // Puts a text made by replacements into the panes as one whole-text step
    // from the pane's content before (its text and colours).
    void CommitReplacement(const QString& newText, const PaneContent& before);
    // The target's caret line and column in status panel 2. The dialog moves
    // the caret of a pane that has not the focus, where none of the pane's
    // own clicks and keys comes to show it: every move the dialog makes
    // (a match selected, a replacement, the caret put at the top) shows it,
    // as a move from the tree does.
    void ShowTargetCaret();

    QPointer<DocWindow> m_window;
    bool m_unloaded = false;
    // A forward match left unselected (No Highlight): the next search goes
    // on behind it, this many characters on.
    int32_t m_unselectedMatch = 0;
};
