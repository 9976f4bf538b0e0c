#include "textview/textview.h"

#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "core/nodenumber.h"
#include "core/treetext.h"
#include "docwindow/docwindow.h"
#include "platform/text.h"
#include "platform/textpane.h"
#include "platform/units.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdlib>

namespace {

// Runs SetTextViewPos whenever pctText changes size.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(TextView& view, QObject* parent) : QObject(parent), m_view(view) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            try {
                m_view.SetTextViewPos();
            } catch (...) {
                ReportCurrentError(QStringLiteral("pctText_Resize"));
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TextView& m_view;
};

}  // namespace

TextView::TextView(DocWindow& form, QWidget* parent) : m_form(form)
{
    pctText = new QWidget(parent);
    pctText->setObjectName(QStringLiteral("pctText"));
    rtxtXML = new TextPane(pctText);
    rtxtXML->setObjectName(QStringLiteral("rtxtXML"));
    rtxtXML2 = new TextPane(pctText);
    rtxtXML2->setObjectName(QStringLiteral("rtxtXML2"));
    // A pane not showing (another tab chosen, or the second pane while the
    // view is unsplit) takes a new text into its widget only when it is shown
    // or asked for more than the text.
    rtxtXML->SetHoldTextWhileHidden(true);
    rtxtXML2->SetHoldTextWhileHidden(true);
    pctText->installEventFilter(new ResizeWatcher(*this, pctText));

    QObject::connect(rtxtXML, &TextPane::GotFocus, pctText, [this] { PaneGotFocus(rtxtXML, false); });
    QObject::connect(rtxtXML2, &TextPane::GotFocus, pctText, [this] { PaneGotFocus(rtxtXML2, true); });
    QObject::connect(rtxtXML, &TextPane::LostFocus, pctText, [this] { rtxtXML_LostFocus(); });
    QObject::connect(rtxtXML2, &TextPane::LostFocus, pctText, [this] { rtxtXML2_LostFocus(); });
    QObject::connect(rtxtXML, &TextPane::Change, pctText, [this] { PaneChanged(); });
    QObject::connect(rtxtXML2, &TextPane::Change, pctText, [this] { PaneChanged(); });
}

void TextView::ResetState()
{
    m_undo.assign(1, UndoRecord{});
    m_firstFocus = false;
    m_textOnEntry.clear();
}

TextPane* TextView::FocusedPane() const { return m_form.brtxtXML2Focus() ? rtxtXML2 : rtxtXML; }

bool TextView::IsAddingNewNode() const
{
    const TreeNode selected = m_form.tvXML.SelectedItem();
    if (!selected)
        return false;
    for (TreeNode c = selected.Child(); c; c = c.Next()) {
        if (c.Text().isEmpty())
            return true;
    }
    return false;
}

bool TextView::TreeChangeTextView()
{
    if (IsAddingNewNode())
        return false;
    m_form.mbTreeChanged = false;
    const TreeNode root = m_form.tvXML.Root();
    const QString text = root && root.Children() > 0 ? GetTreeNodesXML(root, QStringLiteral("\t")) : QString();
    if (text != FocusedPane()->Text())
        ChangeText(text);
    return true;
}

void TextView::ChangeText(const QString& text)
{
    const bool before = m_form.bControlChange;
    m_form.bControlChange = true;
    FocusedPane()->SetText(text);
    SetTreeXMLColor();
    m_form.bControlChange = before;
}

void TextView::TreeToTextView()
{
    if (m_form.tvXML.Count() < 2 || Trim(m_form.Tag).isEmpty())
        return;
    const TreeNode top = m_form.tvXML.Find(m_form.Tag);
    if (top)
        SetRichText(GetTreeNodesXML(top, QStringLiteral("\t")));
}

void TextView::SetRichText(const QString& text)
{
    const bool before = m_form.bControlChange;
    m_form.bControlChange = true;
    FocusedPane()->SetText(text);
    SetTreeXMLColor();
    m_form.bControlChange = before;
}

void TextView::SetTreeXMLColor()
{
    TextPane* from = FocusedPane();
    TextPane* to = from == rtxtXML ? rtxtXML2 : rtxtXML;
    const bool before = m_form.bControlChange;
    m_form.bControlChange = true;
    if (to->Text() != from->Text())
        to->SetText(from->Text());
    m_form.bControlChange = before;
}

void TextView::NavToNodeRelatedText()
{
    TextPane* pane = FocusedPane();
    const TreeNode selected = m_form.tvXML.SelectedItem();
    if (!selected) {
        pane->SetSelStart(pane->TextLength());
        return;
    }
    pane->SetTag(selected.Key());
    const QString text = pane->Text();
    const int32_t position = GetTextPositionByNodeNum(text, GetBeforeNodeNumber(selected));
    pane->SetSelStart(position + 800);
    pane->SetSelStart(std::abs(position - 1));
    pane->SetSelLength(1);
    m_form.mlSelStart = pane->SelStart();
    m_form.mlCursorLine = pane->GetLineFromChar(pane->SelStart()) + 1;
    m_form.mlCursorColumn = pane->SelStart() - pane->LineStart(pane->GetLineFromChar(pane->SelStart())) + 1;
}

void TextView::PaneGotFocus(TextPane* pane, bool second)
{
    m_form.SetbrtxtXML2Focus(second);
    m_form.brtxtXMLFocus = !second;
    if (!m_firstFocus) {
        m_textOnEntry = pane->Text();
        m_firstFocus = true;
    }
}

void TextView::PaneChanged()
{
    if (m_form.bControlChange || !m_form.bLoaded)
        return;
    m_form.mbTextChange = true;
}

void TextView::ParseBack(TextPane* pane)
{
    if (!m_form.mbTextChange)
        return;
    m_form.mbTextChange = false;
    const QString text = pane->Text();
    m_form.LoadText(text, GetNodeNumByTextPosition(text, pane->SelStart()));
    // The other pane, the first one among them (it is the one saved), takes
    // the edited text too.
    TextPane* other = pane == rtxtXML ? rtxtXML2 : rtxtXML;
    if (other->Text() != pane->Text()) {
        const bool before = m_form.bControlChange;
        m_form.bControlChange = true;
        other->SetText(pane->Text());
        m_form.bControlChange = before;
    }
}

void TextView::rtxtXML_LostFocus()
{
    try {
        ParseBack(rtxtXML);
    } catch (...) {
        ReportCurrentError(QStringLiteral("rtxtXML_LostFocus"));
    }
}

void TextView::rtxtXML2_LostFocus()
{
    try {
        ParseBack(rtxtXML2);
    } catch (...) {
        ReportCurrentError(QStringLiteral("rtxtXML2_LostFocus"));
    }
}

void TextView::SetTextViewPos()
{
    try {
        const int width = pctText->width();
        const int height = pctText->height();
        const int first = TwipsToPixelsX(m_form.iLeftTextWidth);
        if (first >= width - 4) {
            rtxtXML->setGeometry(0, 0, width, height);
            rtxtXML2->hide();
        } else {
            rtxtXML->setGeometry(0, 0, first, height);
            rtxtXML2->setGeometry(first + 4, 0, width - first - 4, height);
            rtxtXML2->show();
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("SetTextViewPos"));
    }
}
