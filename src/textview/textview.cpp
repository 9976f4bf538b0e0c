#include "textview/textview.h"

#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "core/nodenumber.h"
#include "core/treetext.h"
#include "docwindow/docwindow.h"
#include "mainwindow/frmmdimain.h"
#include "platform/inputcodes.h"
#include "platform/text.h"
#include "platform/textpane.h"
#include "platform/units.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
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

// Routes a pane's key presses and mouse releases to the text view's
// handlers once the pane has handled them, so they see its new selection.
class PaneEventFilter : public QObject {
public:
    PaneEventFilter(TextView& view, TextPane* pane, bool second, QObject* parent)
        : QObject(parent), m_view(view), m_pane(pane), m_second(second)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_relay.Passing(event))
            return false;
        if (watched == m_pane && event->type() == QEvent::KeyPress) {
            auto* e = static_cast<QKeyEvent*>(event);
            m_relay.Deliver(watched, event);
            const int16_t key = KeyCodeOf(e);
            const int16_t shift = ShiftOf(e->modifiers());
            if (m_second)
                m_view.rtxtXML2_KeyDown(key, shift);
            else
                m_view.rtxtXML_KeyDown(key, shift);
            return true;
        }
        if (watched == m_pane->viewport() && event->type() == QEvent::MouseButtonRelease) {
            auto* e = static_cast<QMouseEvent*>(event);
            m_relay.Deliver(watched, event);
            const int16_t button = ButtonsOf(e->button());
            const int16_t shift = ShiftOf(e->modifiers());
            const float x = float(PixelsToTwipsX(int(e->position().x())));
            const float y = float(PixelsToTwipsY(int(e->position().y())));
            if (m_second)
                m_view.rtxtXML2_MouseUp(button, shift, x, y);
            else
                m_view.rtxtXML_MouseUp(button, shift, x, y);
            return true;
        }
        return false;
    }

private:
    TextView& m_view;
    TextPane* m_pane;
    bool m_second;
    EventRelay m_relay;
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
    rtxtXML->setLineWrapMode(QPlainTextEdit::NoWrap);
    rtxtXML2->setLineWrapMode(QPlainTextEdit::NoWrap);
    pctText->installEventFilter(new ResizeWatcher(*this, pctText));

    QObject::connect(rtxtXML, &TextPane::GotFocus, pctText, [this] { PaneGotFocus(rtxtXML, false); });
    QObject::connect(rtxtXML2, &TextPane::GotFocus, pctText, [this] { PaneGotFocus(rtxtXML2, true); });
    QObject::connect(rtxtXML, &TextPane::LostFocus, pctText, [this] { rtxtXML_LostFocus(); });
    QObject::connect(rtxtXML2, &TextPane::LostFocus, pctText, [this] { rtxtXML2_LostFocus(); });
    QObject::connect(rtxtXML, &TextPane::Change, pctText, [this] { PaneChanged(); });
    QObject::connect(rtxtXML2, &TextPane::Change, pctText, [this] { PaneChanged(); });
    ConnectPaneEvents(rtxtXML);
    ConnectPaneEvents(rtxtXML2);
}

TextView::~TextView()
{
    for (QObject* filter : m_eventFilters)
        delete filter;
}

void TextView::ConnectPaneEvents(TextPane* pane)
{
    auto* filter = new PaneEventFilter(*this, pane, pane == rtxtXML2, pane);
    pane->installEventFilter(filter);
    pane->viewport()->installEventFilter(filter);
    m_eventFilters.push_back(filter);
}

void TextView::ResetState()
{
    m_undo.assign(1, UndoRecord{});
    m_firstFocus = false;
    m_textOnEntry.clear();
}

TextPane* TextView::FocusedPane() const { return m_form.brtxtXML2Focus() ? rtxtXML2 : rtxtXML; }

QString TextView::GetActiveSelText() const { return FocusedPane()->SelText(); }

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

void TextView::SetMenuState(const TextPane* pane)
{
    frmMDIMain& main = frmMDIMain::Current();
    if (pane->SelText().isEmpty())
        main.DisableMenuTextViewUnselected();
    else
        main.EnableMenuTextViewSelected();
}

void TextView::PaneInUse(TextPane* pane, const char* procedure)
{
    try {
        m_form.miPopupContext = 4;
        SetMenuState(pane);
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QLatin1Char('@') + QString::fromLatin1(procedure));
    }
}

void TextView::rtxtXML_KeyDown(int16_t, int16_t) { PaneInUse(rtxtXML, "rtxtXML_KeyDown"); }
void TextView::rtxtXML2_KeyDown(int16_t, int16_t) { PaneInUse(rtxtXML2, "rtxtXML2_KeyDown"); }
void TextView::rtxtXML_MouseUp(int16_t, int16_t, float, float) { PaneInUse(rtxtXML, "rtxtXML_MouseUp"); }
void TextView::rtxtXML2_MouseUp(int16_t, int16_t, float, float) { PaneInUse(rtxtXML2, "rtxtXML2_MouseUp"); }

void TextView::PaneGotFocus(TextPane* pane, bool second)
{
    // The menus follow the pane's selection; the view code stays.
    try {
        SetMenuState(pane);
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + (second ? QStringLiteral("@rtxtXML2_GotFocus")
                                                        : QStringLiteral("@rtxtXML_GotFocus")));
    }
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
