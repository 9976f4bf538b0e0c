#include "textview/textview.h"

#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "core/nodenumber.h"
#include "core/treetext.h"
#include "docwindow/docwindow.h"
#include "mainwindow/frmmdimain.h"
#include "platform/inputcodes.h"
#include "platform/splitbar.h"
#include "platform/text.h"
#include "platform/textpane.h"
#include "platform/twipgeometry.h"
#include "platform/units.h"
#include "textview/rtfcolor.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPalette>
#include <QWidget>
#include <cmath>
#include <cstdlib>

namespace {

// Runs pctText_Resize whenever pctText changes size.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(TextView& view, QObject* parent) : QObject(parent), m_view(view) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_view.pctText_Resize();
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
        if (watched == m_pane && event->type() == QEvent::ShortcutOverride) {
            // Tab and the Control keys come to the pane as key presses; the
            // menus' other shortcuts stay theirs.
            auto* e = static_cast<QKeyEvent*>(event);
            if (TextView::PaneTakesKey(e)) {
                e->accept();
                return true;
            }
            if (e->modifiers() & Qt::ControlModifier) {
                e->ignore();
                return true;
            }
            return false;
        }
        if (watched == m_pane && event->type() == QEvent::KeyPress) {
            // The key-down handler sees the key first and may consume it; a
            // Control combination never reaches the pane.
            auto* e = static_cast<QKeyEvent*>(event);
            const int16_t pressed = KeyCodeOf(e);
            const int16_t shift = ShiftOf(e->modifiers());
            int16_t key = pressed;
            if (m_second)
                m_view.rtxtXML2_KeyDown(key, shift);
            else
                m_view.rtxtXML_KeyDown(key, shift);
            if (key == pressed && !(e->modifiers() & Qt::ControlModifier))
                m_relay.Deliver(watched, event);
            m_view.PaneKeyDone(m_pane);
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
    auto* bar = new SplitBar(true, pctText);
    bar->setObjectName(QStringLiteral("pctSplitText"));
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QColor(128, 128, 128));
    bar->setPalette(palette);
    bar->MouseDown = [this](int16_t b, int16_t sh, float x, float y) { pctSplitText_MouseDown(b, sh, x, y); };
    bar->MouseMove = [this](int16_t b, int16_t sh, float x, float y) { pctSplitText_MouseMove(b, sh, x, y); };
    bar->MouseUp = [this](int16_t b, int16_t sh, float x, float y) { pctSplitText_MouseUp(b, sh, x, y); };
    pctSplitText = bar;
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
    QObject::connect(rtxtXML, &TextPane::Change, pctText, [this] { PaneChanged(rtxtXML); });
    QObject::connect(rtxtXML2, &TextPane::Change, pctText, [this] { PaneChanged(rtxtXML2); });
    ConnectPaneEvents(rtxtXML);
    ConnectPaneEvents(rtxtXML2);
    ConnectPaneDrops(rtxtXML);
    ConnectPaneDrops(rtxtXML2);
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
    m_form.SetTreeXMLColor();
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
    // A schema window's level follows from its panes' change handlers.
    if (!m_form.IsSchemaWindow())
        GetTextSizeLevel(int32_t(text.size()), m_form.miTextSizeLevel);
    m_form.SetTreeXMLColor();
    m_form.bControlChange = before;
}

// The focused pane is coloured at the window's level and the other pane takes
// its rich text. At level 3 nothing is coloured and the rich text is never
// made: the other pane takes the plain text, so a large document pays nothing
// for colour.
void TextView::SetTreeXMLColor()
{
    TextPane* from = FocusedPane();
    TextPane* to = from == rtxtXML ? rtxtXML2 : rtxtXML;
    const bool before = m_form.bControlChange;
    m_form.bControlChange = true;
    const int16_t level = m_form.miTextSizeLevel;
    setRichTextXMLColor(from, level);
    if (level == 3) {
        if (to->Text() != from->Text())
            to->SetText(from->Text());
    } else {
        to->SetTextRTF(from->TextRTF());
    }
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

void TextView::PaneKeyDone(TextPane* pane)
{
    PaneInUse(pane, pane == rtxtXML2 ? "rtxtXML2_KeyDown" : "rtxtXML_KeyDown");
}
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

void TextView::PaneChanged(TextPane* pane)
{
    // The level follows the text, unless the other pane has the focus.
    const bool otherFocused = pane == rtxtXML ? m_form.brtxtXML2Focus() : m_form.brtxtXMLFocus;
    if (!otherFocused)
        GetTextSizeLevel(pane->TextLength(), m_form.miTextSizeLevel);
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

// ---- split panes

namespace {

constexpr int32_t kBarWidth = 60;       // the split bar
constexpr int32_t kReserve = 200;       // left free by the unsplit first pane
constexpr int32_t kMargin = 90;         // kept free right of the second pane
constexpr int32_t kSmallestPane = 180;  // the first pane after a drag
constexpr int32_t kUnsplit = 100000;

}  // namespace

int32_t TextView::AreaWidth() const { return int32_t(std::lround(PixelsToTwipsX(pctText->width()))); }
int32_t TextView::AreaHeight() const { return int32_t(std::lround(PixelsToTwipsY(pctText->height()))); }

TwipsRect TextView::AreaInWindow() const
{
    const QPoint at = pctText->mapTo(&m_form, QPoint(0, 0));
    return TwipsRect{int32_t(std::lround(PixelsToTwipsX(at.x()))), int32_t(std::lround(PixelsToTwipsY(at.y()))), 0, 0};
}

void TextView::PlaceControls()
{
    rtxtXML->setGeometry(TwipsToPixels(m_pane1));
    pctSplitText->setGeometry(TwipsToPixels(m_bar));
    rtxtXML2->setGeometry(TwipsToPixels(m_pane2));
}

void TextView::SetTextViewPos()
{
    try {
        const int32_t W = AreaWidth();
        const int32_t H = AreaHeight();
        m_bar.Width = kBarWidth;
        m_pane1.Left = 0;
        m_pane1.Top = 0;
        if (m_form.iLeftTextWidth >= W - kReserve)
            m_pane1.Width = W > kReserve ? W - kReserve : 0;
        else
            m_pane1.Width = m_form.iLeftTextWidth;
        m_pane1.Height = H;
        m_bar.Left = m_pane1.Width;
        m_bar.Top = 0;
        m_bar.Height = H;
        m_pane2.Left = m_pane1.Width + m_bar.Width;
        m_pane2.Top = 0;
        m_pane2.Width = m_pane1.Width + m_bar.Width < W ? std::abs(W - m_pane1.Width - m_bar.Width - kMargin) : 0;
        m_pane2.Height = H;
        PlaceControls();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@SetTextViewPos"));
    }
}

void TextView::SplitTextViewHalf()
{
    try {
        const int32_t W = AreaWidth();
        const int32_t b = m_bar.Width;
        m_pane1.Width = int32_t(std::lround(std::abs(W - b) / 2.0));
        m_bar.Left = m_pane1.Width;
        m_pane2.Left = m_pane1.Width + b;
        m_pane2.Width = int32_t(std::lround(std::abs((W - b) / 2.0 - kMargin)));
        PlaceControls();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@SplitTextViewHalf"));
    }
}

void TextView::pctText_Resize()
{
    try {
        SetTextViewPos();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@pctText_Resize"));
    }
}

void TextView::pctSplitText_MouseDown(int16_t, int16_t, float x, float y)
{
    try {
        const TwipsRect area = AreaInWindow();
        m_form.SavePos(x, y, pctSplitText, area.Left, area.Top);
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@pctSplitText_MouseDown"));
    }
}

void TextView::pctSplitText_MouseMove(int16_t, int16_t, float x, float)
{
    try {
        if (!m_form.mbSplitMoving)
            return;
        // The ghost rests at the area's left edge while the bar would go
        // beyond it, where a drop would put it.
        const double offset = m_bar.Left + x - m_form.mlSplitStartX;
        const int32_t left = AreaInWindow().Left;
        SetTwLeft(m_form.pctMove, offset > 0 ? left + int32_t(std::lround(offset)) : left);
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@pctSplitText_MouseMove"));
    }
}

void TextView::pctSplitText_MouseUp(int16_t, int16_t, float x, float)
{
    try {
        if (!m_form.mbSplitMoving)
            return;
        const double offset = m_bar.Left + x - m_form.mlSplitStartX;
        m_form.iLeftTextWidth = offset > 0 ? int32_t(std::lround(offset)) : 0;
        const int32_t W = AreaWidth();
        if (m_form.iLeftTextWidth >= W - kBarWidth || m_form.iLeftTextWidth < kSmallestPane)
            m_form.iLeftTextWidth = kUnsplit;
        SetTextViewPos();
        m_form.ClearPos();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@pctSplitText_MouseUp"));
    }
}
