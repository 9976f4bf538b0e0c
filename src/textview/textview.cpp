#include "textview/textview.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/nodenumber.h"
#include "core/treetext.h"
#include "core/xmlparse.h"
#include "docwindow/docwindow.h"
#include "listview/listview.h"
#include "mainwindow/frmmdimain.h"
#include "platform/error.h"
#include "platform/inputcodes.h"
#include "platform/interaction.h"
#include "platform/keyrouting.h"
#include "platform/splitbar.h"
#include "platform/statusbar.h"
#include "platform/text.h"
#include "platform/textpane.h"
#include "platform/twipgeometry.h"
#include "platform/units.h"
#include "textview/caret.h"
#include "textview/rtfcolor.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QObject>
#include <QPalette>
#include <QScopedValueRollback>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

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
            if (key == pressed && !(e->modifiers() & Qt::ControlModifier)) {
                // A character typed: its key-press handler runs before the
                // pane takes it, one for each character.
                for (const QChar c : e->text()) {
                    if (m_second)
                        m_view.rtxtXML2_KeyPress(int16_t(c.unicode()));
                    else
                        m_view.rtxtXML_KeyPress(int16_t(c.unicode()));
                }
                m_relay.Deliver(watched, event);
            }
            m_view.PaneKeyDone(m_pane);
            return true;
        }
        if (watched == m_pane && event->type() == QEvent::KeyRelease) {
            // One key-up for a key, at its release (not for each repeat).
            auto* e = static_cast<QKeyEvent*>(event);
            if (e->isAutoRepeat())
                return false;
            m_relay.Deliver(watched, event);
            if (m_second)
                m_view.rtxtXML2_KeyUp(KeyCodeOf(e), ShiftOf(e->modifiers()));
            else
                m_view.rtxtXML_KeyUp(KeyCodeOf(e), ShiftOf(e->modifiers()));
            return true;
        }
        if (watched == m_pane->viewport() && event->type() == QEvent::MouseButtonRelease) {
            auto* e = static_cast<QMouseEvent*>(event);
            m_relay.Deliver(watched, event);
            // The button released and any still held.
            const int16_t button = ButtonsOf(e->button() | e->buttons());
            const int16_t shift = ShiftOf(e->modifiers());
            const float x = float(PixelsToTwipsX(int(e->position().x())));
            const float y = float(PixelsToTwipsY(int(e->position().y())));
            if (m_second)
                m_view.rtxtXML2_MouseUp(button, shift, x, y);
            else
                m_view.rtxtXML_MouseUp(button, shift, x, y);
            // The click follows the release of the left button.
            if (e->button() == Qt::LeftButton) {
                if (m_second)
                    m_view.rtxtXML2_Click();
                else
                    m_view.rtxtXML_Click();
            }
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

// A pane's text as the parser takes it: its own UTF-8 bytes, copied (no
// decoding), so that the parse is untouched by what the load does to it.
DocumentText BytesOf(const TextPane* pane)
{
    DocumentText bytes;
    bytes.utf8 = pane->TextUtf8();
    bytes.isUtf8 = true;
    return bytes;
}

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
    // Typing steps are worked out from the panes' journals of their edits.
    rtxtXML->SetKeepEditJournal(true);
    rtxtXML2->SetKeepEditJournal(true);
    pctText->installEventFilter(new ResizeWatcher(*this, pctText));

    QObject::connect(rtxtXML, &TextPane::GotFocus, pctText, [this] { rtxtXML_GotFocus(); });
    QObject::connect(rtxtXML2, &TextPane::GotFocus, pctText, [this] { rtxtXML2_GotFocus(); });
    // The pane left is told before the pane entered: the focus going to the
    // other pane raises that pane's flag first, so the text goes on with it
    // unparsed.
    QObject::connect(rtxtXML, &TextPane::LostFocus, pctText, [this] {
        if (QApplication::focusWidget() == rtxtXML2)
            m_form.SetbrtxtXML2Focus(true);
        rtxtXML_LostFocus();
    });
    QObject::connect(rtxtXML2, &TextPane::LostFocus, pctText, [this] {
        if (QApplication::focusWidget() == rtxtXML)
            m_form.brtxtXMLFocus = true;
        rtxtXML2_LostFocus();
    });
    QObject::connect(rtxtXML, &TextPane::SelChange, pctText, [this] { PaneSelChanged(rtxtXML); });
    QObject::connect(rtxtXML2, &TextPane::SelChange, pctText, [this] { PaneSelChanged(rtxtXML2); });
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
    KeyRouting::Route(pane, PaneKeys);
}

void TextView::ResetState()
{
    m_undo.assign(1, UndoRecord{});
    mtPrevStatus = TextStatus{};
    mtCurStatus = TextStatus{};
    m_cache.Invalidate();
    mbParsedTextSet = false;
    msParsedText.clear();
    m_unparsed.reset();
    m_keptRevision = 0;
    m_numbers.InvalidateText();
}

TextPane* TextView::FocusedPane() const { return m_form.brtxtXML2Focus() ? rtxtXML2 : rtxtXML; }

QString TextView::GetActiveSelText() const { return FocusedPane()->SelText(); }

bool TextView::IsAddingNewNode() const
{
    const TreeNode selected = m_form.tvXML.SelectedItem();
    if (!selected)
        return false;
    if (!IsTreeRoot(selected) && selected.Text().isEmpty() && GetKeyType(selected) == NODE_ELEMENT)
        return true;
    for (TreeNode c = selected.Child(); c; c = c.Next())
        if (c.Text().isEmpty() && (GetKeyType(c) != NODE_TEXT || m_form.listView->AwaitsValueOf(c.Key())))
            return true;
    return false;
}

namespace {

// A text that is empty or blanks only, without trimming a copy of it.
bool Blank(const QString& text)
{
    for (const QChar c : text)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

bool SameText(const QString& a, const QString& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

}  // namespace

void TextView::NoteKeptText(const TextPane* pane)
{
    m_keptRevision = pane->Revision();
    m_keptData = m_cache.KeptText().constData();
}

// The pane still holds the revision that was the text kept, and the text
// kept is still the one it was then (the cache may have let it go or made
// another since).
bool TextView::KeptTextShown(const TextPane* pane) const
{
    const QString& kept = m_cache.KeptText();
    return m_keptRevision != 0 && pane->Revision() == m_keptRevision && kept.constData() == m_keptData &&
           kept.size() == pane->TextLength();
}

bool TextView::ShowsKeptText(const TextPane* pane) const
{
    const QString& kept = m_cache.KeptText();
    if (KeptTextShown(pane))
        return true;
    return !kept.isNull() && pane->TextLength() == kept.size() && pane->Text() == kept;
}

QString TextView::ShownText(const TextPane* pane) const
{
    if (KeptTextShown(pane))
        return m_cache.KeptText();
    return pane->Text();
}

bool TextView::ReleaseRegeneration()
{
    if (m_regenerationHeld > 0)
        --m_regenerationHeld;
    if (m_regenerationHeld > 0 || !m_regenerationAsked)
        return false;
    m_regenerationAsked = false;
    return true;
}

bool TextView::TreeChangeTextView()
{
    if (m_regenerationHeld > 0) {
        m_regenerationAsked = true;
        return false;
    }
    if (IsAddingNewNode())
        return false;
    if (m_unparsed) {
        RefuseRegeneration();
        return false;
    }
    m_form.mbTreeChanged = false;
    TextPane* pane = FocusedPane();
    // The tree changed since the text was last parsed: that text, typed or
    // pasted again, is no longer what the tree holds.
    msParsedText.Forget();
    if (m_form.tvXML.Count() < 2) {
        // Every call adds a step, also when the panes are empty already.
        ChangeText(QString());
        return true;
    }
    const TreeNode selected = m_form.tvXML.SelectedItem();
    const QString selectedKey = selected ? selected.Key() : QString();
    // The node selected before is selected again and the flag lowered,
    // whatever happens in between.
    struct Done {
        DocWindow& form;
        const QString& key;
        ~Done()
        {
            try {
                if (!key.isEmpty()) {
                    TreeNode again = form.tvXML.Find(key);
                    if (again && !again.Selected())
                        again.SetSelected(true);
                }
            } catch (...) {
            }
            form.bControlChange = false;
        }
    } done{m_form, selectedKey};
    if (Trim(m_form.Tag).isEmpty())
        return true;
    TreeNode top = m_form.tvXML.Find(m_form.Tag);
    if (!top) {
        // The window's name no longer keys the root: it takes the root's name.
        const QString name = m_form.tvXML.Root().Text();
        m_form.Tag = name;
        m_form.SetCaption(name);
        top = m_form.tvXML.Item(name);
    }
    const QString shown = ShownText(pane);
    TreeTextCache::Stretch stretch;
    const QString text =
        m_cache.Text(top, QStringLiteral("\t"), shown, &stretch, m_parsedText && m_parsedText->Matches(pane));
    if (m_cache.WroteWhole())
        m_parsedText.reset();  // used: the text written is known from here on
    CheckRegenerated(text);
    if (Blank(text) || SameText(text, shown)) {
        if (SameText(text, shown))
            NoteKeptText(pane);
        return true;
    }
    const PaneContent before{shown, pane->ColourRuns()};
    ChangeText(text, &before, m_cache.WroteWhole() ? nullptr : &stretch);
    if (SameText(text, m_cache.KeptText()) && FocusedPane()->TextLength() == text.size())
        NoteKeptText(FocusedPane());
    return true;
}

void TextView::CheckRegenerated(const QString& text)
{
    using Form = TreeTextCache::Form;
    const auto wellFormed = [] {
        StatusBar1().SetPanelText(1, QString());
        goParseError.reset();
    };
    if (m_cache.KeptText().constData() != text.constData() || m_cache.KeptText().size() != text.size()) {
        ValidateXML(text, true);
        return;
    }
    if (m_cache.TextForm() == Form::WellFormed) {
        wellFormed();
        return;
    }
    // Only a part was written, and the text around it was well-formed: the
    // part is checked with the tags around it.
    if (m_cache.TextForm() == Form::Unknown && m_cache.WrotePart() && m_cache.PreviousForm() == Form::WellFormed) {
        const QString part = m_cache.CheckText();
        XmlDocument doc;
        if (!part.isEmpty() && doc.CheckXml(part)) {
            wellFormed();
            m_cache.SetTextForm(Form::WellFormed);
            return;
        }
    }
    m_cache.SetTextForm(ValidateXML(text, true) ? Form::WellFormed : Form::Faulty);
}

TextView::PaneState TextView::StateOf(TextPane* pane) const
{
    PaneState state;
    state.selStart = pane->SelStart();
    state.selLength = pane->SelLength();
    state.shown = !pane->HoldsText() && pane->isVisible();
    if (state.shown)
        state.view = pane->ViewAt();
    return state;
}

// A pane that holds its text shows it from the start with the caret there
// when it takes it: its selection is not brought back (that would make it
// take a text it may never show).
void TextView::Restore(TextPane* pane, const PaneState& state, bool view)
{
    if (pane->HoldsText())
        return;
    if (pane->SelStart() != state.selStart || pane->SelLength() != state.selLength) {
        pane->SetSelStart(state.selStart);
        pane->SetSelLength(state.selLength);
    }
    if (view && state.shown)
        pane->SetViewAt(state.view);
}

void TextView::ChangeText(const QString& i_sNewText, const QString&, const QString& i_sOldTextRTF)
{
    if (i_sOldTextRTF.isEmpty()) {
        ChangeText(i_sNewText, nullptr, nullptr);
        return;
    }
    const RtfContent old = RtfRead(i_sOldTextRTF);
    const PaneContent before{old.text, old.runs};
    ChangeText(i_sNewText, &before, nullptr);
}

UndoRecord& TextView::NewWholeStep()
{
    int32_t& pointer = m_form.iUndoPointer;
    // The stack keeps the newest steps, typing steps among them, up to the
    // limit (a limit below 1 counts as 1).
    const int32_t limit = std::max<int32_t>(1, giUndoSteps);
    if (pointer >= limit) {
        const int32_t drop = pointer - (limit - 1);
        m_undo.erase(m_undo.begin(), m_undo.begin() + std::min<std::size_t>(drop, m_undo.size()));
        pointer = limit - 1;
    }
    m_undo.resize(std::size_t(pointer));
    m_undo.push_back(UndoRecord{});
    m_undo.back().WholeText = true;
    return m_undo.back();
}

void TextView::ReplaceAsOneStep(const std::function<void()>& replace)
{
    PaneContent before{rtxtXML->Text(), rtxtXML->ColourRuns()};
    // The text held unparsed goes with the text before: the replacement
    // parses its own, and holds it again should it fail (a schema window's
    // parse writes its text anew from the tree, which a held text refuses).
    // A replacement that fails on its way keeps the text held: no tree
    // command writes over it.
    std::optional<UnparsedText> held = std::exchange(m_unparsed, std::nullopt);
    try {
        QScopedValueRollback oneStep(m_oneStep, true);
        replace();
    } catch (...) {
        if (!m_unparsed)
            m_unparsed = std::move(held);
        throw;
    }
    PaneContent after{rtxtXML->Text(), rtxtXML->ColourRuns()};
    if (after.text == before.text)
        return;
    NewWholeStep().Whole = WholeTextChange::Make(std::move(before), std::move(after));
    ++m_form.iUndoPointer;
    m_form.SetUndoRedoMenuToolBar();
}

void TextView::ChangeText(const QString& newText, const PaneContent* given, const TreeTextCache::Stretch* stretch)
{
    int32_t& pointer = m_form.iUndoPointer;
    // Within ReplaceAsOneStep the text goes in with no step of its own: the
    // replacement's one step covers it.
    const bool ownStep = !m_oneStep;
    if (ownStep)
        NewWholeStep();

    TextPane* pane = FocusedPane();
    const PaneContent before = !ownStep ? PaneContent{}
                               : given  ? *given
                                        : PaneContent{pane->Text(), pane->ColourRuns()};
    m_form.bControlChange = true;
    const PaneState first = StateOf(rtxtXML);
    const PaneState second = StateOf(rtxtXML2);
    // The pane holds the new text as given unless it had to change a line
    // break in it; colouring changes no character.
    const bool exact = pane->SetText(newText);
    m_form.SetTreeXMLColor();
    if (ownStep) {
        PaneContent after{exact ? newText : pane->Text(), pane->ColourRuns()};
        // The stretch the new text replaced, when the caller knows it.
        qsizetype head = -1;
        qsizetype tail = -1;
        if (stretch && SameText(after.text, newText) && stretch->start + stretch->oldLength <= before.text.size()) {
            head = stretch->start;
            tail = before.text.size() - stretch->start - stretch->oldLength;
        }
        m_undo.back().Whole = WholeTextChange::Make(before, std::move(after), head, tail);
    }
    Restore(rtxtXML, first, true);
    Restore(rtxtXML2, second, true);
    m_form.bControlChange = false;
    if (ownStep) {
        ++pointer;
        m_form.SetUndoRedoMenuToolBar();
    }
}

bool TextView::CanRedo() const
{
    const std::size_t at = std::size_t(std::max(0, m_form.iUndoPointer));
    return at < m_undo.size() && !m_undo[at].IsEmpty();
}

void TextView::KeepStepsAtThePointer()
{
    const int32_t pointer = m_form.iUndoPointer;
    const bool below = pointer >= 1 && std::size_t(pointer - 1) < m_undo.size() && !m_undo[pointer - 1].IsEmpty();
    const bool above = std::size_t(pointer) < m_undo.size() && !m_undo[pointer].IsEmpty();
    if (!below && !above)
        return;
    const PaneContent now{rtxtXML->Text(), rtxtXML->ColourRuns()};
    // A typing step there becomes a whole-text step between the text shown
    // and that text with the step undone (below) or done (above).
    auto asWhole = [&](UndoRecord& r, bool nowIsAfter) {
        if (!r.WholeText) {
            QString other = now.text;
            if (nowIsAfter) {
                other.remove(r.NewPos, r.NewText.size());
                other.insert(r.OldPos, r.OldText);
            } else {
                other.remove(r.OldPos, r.OldText.size());
                other.insert(r.NewPos, r.NewText);
            }
            const PaneContent side{other, now.runs};
            r.Whole = nowIsAfter ? WholeTextChange::Make(side, now) : WholeTextChange::Make(now, side);
            r.WholeText = true;
            r.OldPos = r.NewPos = 0;
            r.OldText.clear();
            r.NewText.clear();
        }
        if (nowIsAfter)
            r.Whole->KeepAfterWhole(now);
        else
            r.Whole->KeepBeforeWhole(now);
    };
    if (below)
        asWhole(m_undo[pointer - 1], true);
    if (above)
        asWhole(m_undo[pointer], false);
}

bool TextView::ApplyContent(const WholeTextChange& change, bool after)
{
    PaneContent content;
    const QString shown = rtxtXML->Text();
    if (!(after ? change.After(shown, content) : change.Before(shown, content)))
        return false;
    rtxtXML->SetTextColoured(content.text, content.runs);
    rtxtXML2->SetTextColoured(content.text, content.runs);
    return true;
}

void TextView::ApplyTyping(const UndoRecord& step, bool redo)
{
    for (TextPane* pane : {rtxtXML, rtxtXML2}) {
        if (redo)
            ApplyStepEdits(pane, step.OldPos, step.OldText, step.NewPos, step.NewText);
        else
            ApplyStepEdits(pane, step.NewPos, step.NewText, step.OldPos, step.OldText);
    }
}

// Undo and redo share their steps. In the XML window redo tests for a step
// first of all; the schema window refreshes first. An undo in the XML window
// passes over a node not found in the tree; a redo goes on after an invalid
// argument in any step.
void TextView::UndoOrRedo(bool redo)
{
    const bool schema = m_form.IsSchemaWindow();
    const QString procedure = m_form.ClassName() + (redo ? QStringLiteral("@rRedo") : QStringLiteral("@rUndo"));
    int32_t& pointer = m_form.iUndoPointer;
    // The flags come down however the steps end.
    struct Flags {
        DocWindow& form;
        ~Flags()
        {
            form.bControlChange = false;
            form.mbUndoRedo = false;
        }
    };
    ReportAndStop step(procedure);
    if (redo)
        step.PassOver(ErrNo::InvalidProcedureCall);
    else if (!schema)
        step.EndQuietlyOn(ErrNo::ElementNotFound);
    if (redo && !schema && !CanRedo())
        return;
    Flags flags{m_form};
    // An edit open in a view is the newest change: it goes in first. The
    // selections are kept by their places, which a tree built anew from the
    // text still has (its keys are new).
    DocWindow::KeptSelection kept;
    if (!step([&] {
            m_form.CommitOpenEditors();
            m_form.DoTree();
            kept = m_form.KeepSelection();
        }))
        return;
    // The refresh may have stored a step, which discards those to redo.
    if (redo ? !CanRedo() : pointer == 0)
        return;
    PaneState first;
    PaneState second;
    if (!step([&] {
            m_form.bControlChange = true;
            m_form.mbUndoRedo = true;
            first = StateOf(rtxtXML);
            second = StateOf(rtxtXML2);
            const UndoRecord& r = m_undo[std::size_t(redo ? pointer : pointer - 1)];
            if (r.WholeText) {
                if (!r.Whole || !ApplyContent(*r.Whole, redo))
                    Beep();  // the panes were changed outside the steps: nothing to apply
            } else {
                ApplyTyping(r, redo);
            }
            if (redo) {
                pointer = std::min<int32_t>(pointer + 1, int32_t(m_undo.size()));
                m_form.mbTextChange = true;
            } else {
                m_form.mbTextChange = true;
                pointer = std::max(0, pointer - 1);
            }
            m_form.SetUndoRedoMenuToolBar();
            m_form.bControlChange = false;
        }))
        return;
    // The view in use stays the same: the tree rebuilt by the parse has its
    // nodes expanded again, which would hand the command to the tree and
    // move the caret to the node selected again. The parse ends the undo's
    // flag; it stands until the end here.
    TextPane* focused = FocusedPane();
    const int16_t inUse = m_form.miPopupContext;
    const QString tabInUse = m_form.SelectedTabKey();
    const DocumentText parsed = BytesOf(focused);
    m_unparsed.reset();
    if (!step([&] { m_form.LoadText(parsed, 0); }))
        return;
    TextParsed(focused);
    // The tree is this text's now, as after the parse of a focus loss.
    msParsedText.Take(focused);
    m_form.mbUndoRedo = true;
    // A parse or a schema compile that failed has brought the text to the
    // front to show where: the commands go to it, not to the view hidden.
    if (m_form.SelectedTabKey() == tabInUse)
        m_form.miPopupContext = inUse;
    m_form.mbTextChange = false;
    if (!step([&] {
            if (m_form.SelectedTabKey() == TabKey::kBrowser)
                m_form.ShowSelectedView();
        }))
        return;
    // The pane takes the focus where it is shown; on another tab the focus
    // stays in the view in use (a control not shown takes none: the keys
    // after the redo would go to a text the user cannot see).
    if (redo && !step([&] {
            if (TextPane* pane = FocusedPane(); pane->isVisible())
                pane->SetFocus();
        }))
        return;
    if (!step([&] {
            Restore(rtxtXML, first, true);
            Restore(rtxtXML2, second, true);
        }))
        return;
    step([&] { m_form.SelectAgain(kept); });
}

void TextView::TextParsed(const TextPane* pane, bool opened)
{
    if (opened)
        m_openedText.Take(pane);
    const bool blank = pane->IsBlank();
    if (!goParseError && !blank && m_form.tvXML.Count() > 1) {
        m_parsedText.emplace();
        m_parsedText->Take(pane);
    } else {
        m_parsedText.reset();
    }
    // A text that failed is held, unless the tree wrote it itself: then the
    // tree holds all of it, and writing it again loses nothing.
    if (goParseError && !blank && !ShowsKeptText(pane)) {
        m_unparsed = UnparsedText{TextBaseline(), *goParseError};
        m_unparsed->text.Take(pane);
    } else {
        m_unparsed.reset();
    }
}

namespace {

QString UnparsedTextSaid(const XmlParseError& error)
{
    return QStringLiteral("The text has an error at ") + ParseErrorPlace(error) + QStringLiteral("\r\n\r\n");
}

}  // namespace

bool TextView::RefuseTreeEdit(bool parsePending)
{
    if (parsePending) {
        ParsePendingText();
        // Text changed since its parse failed, with no pane left since (a
        // replacement made in the find dialog), is tried again first.
        TextPane* pane = FocusedPane();
        if (m_unparsed && !m_unparsed->text.Matches(pane)) {
            ReportAndStop step(m_form.ClassName() + QStringLiteral("@RefuseTreeEdit"));
            ParsePaneText(pane, step);
        }
    }
    if (!m_unparsed)
        return false;
    MsgBox(UnparsedTextSaid(m_unparsed->error) +
               (HoldsOpenedText()
                    ? QStringLiteral("The document's text does not parse as it was opened, so the tree does not hold "
                                     "the document, and this command works from the tree. Correct the text and try "
                                     "again. Nothing was changed.")
                    : QStringLiteral("The tree does not hold the text as it stands, so this command would write the "
                                     "text anew from the tree and lose what was typed. Correct the text, or undo the "
                                     "edit, and try again. Nothing was changed.")),
           vbExclamation | vbOKOnly);
    return true;
}

void TextView::RefuseRegeneration()
{
    // Said once for this change: the flag goes down, so the refresh hub does
    // not come back to it at every selection.
    m_form.mbTreeChanged = false;
    MsgBox(UnparsedTextSaid(m_unparsed->error) +
               (HoldsOpenedText() ? QStringLiteral("The change made in the tree was not written into the text, "
                                                   "which does not parse as it was opened. Correct the text first.")
                                  : QStringLiteral("The change made in the tree was not written into the text, "
                                                   "which keeps what was typed. Correct the text, or undo the "
                                                   "edit, first.")),
           vbExclamation | vbOKOnly);
}

std::optional<XmlParseError> TextView::ErrorOfText(const TextPane* pane, const QString& text)
{
    if (m_unparsed && m_unparsed->text.Matches(pane))
        return m_unparsed->error;
    if (m_parsedText && m_parsedText->Matches(pane))
        return std::nullopt;
    if (m_cache.TextForm() == TreeTextCache::Form::WellFormed && ShowsKeptText(pane))
        return std::nullopt;
    XmlDocument doc;
    if (doc.LoadXml(text))
        return std::nullopt;
    return doc.ParseError();
}

std::optional<XmlParseError> TextView::ErrorOfText(const QString& text)
{
    if (m_unparsed && m_unparsed->text.Matches(text))
        return m_unparsed->error;
    if (m_parsedText && m_parsedText->Matches(text))
        return std::nullopt;
    if (m_cache.TextForm() == TreeTextCache::Form::WellFormed && SameText(text, m_cache.KeptText()))
        return std::nullopt;
    XmlDocument doc;
    if (doc.LoadXml(text))
        return std::nullopt;
    return doc.ParseError();
}

void TextView::rUndo() { UndoOrRedo(false); }
void TextView::rRedo() { UndoOrRedo(true); }

void TextView::TreeToTextView()
{
    try {
        // Text that does not parse stays: it is not in the tree.
        if (m_form.tvXML.Count() < 2 || Trim(m_form.Tag).isEmpty() || m_unparsed)
            return;
        const TreeNode top = m_form.tvXML.Item(m_form.Tag);
        const QString text = m_cache.Text(top, QStringLiteral("\t"), ShownText(FocusedPane()));
        msParsedText.Forget();
        SetRichText(text);
        if (SameText(text, m_cache.KeptText()) && FocusedPane()->TextLength() == text.size())
            NoteKeptText(FocusedPane());
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@TreeToTextView"));
    }
}

void TextView::SetRichText(const DocumentText& text)
{
    if (!text.isUtf8) {
        SetRichText(text.text);
        return;
    }
    const bool before = m_form.bControlChange;
    try {
        KeepStepsAtThePointer();
        m_form.bControlChange = true;
        TextPane* pane = FocusedPane();
        pane->SetTextUtf8(text.utf8);
        if (!m_form.IsSchemaWindow())
            GetTextSizeLevel(pane->TextLength(), m_form.miTextSizeLevel);
        m_form.SetTreeXMLColor();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@SetRichText"));
    }
    m_form.bControlChange = before;
}

DocumentText TextView::TakeOpenedText(DocumentText&& text)
{
    if (!text.isUtf8) {
        SetRichText(text.text);
        return std::move(text);
    }
    // A pane out of sight keeps the bytes as they came (no copy): the widget
    // takes them, a piece at a time, when the text is first shown.
    TextPane* pane = FocusedPane();
    SetRichText(text);
    text = DocumentText();
    DocumentText lent;
    lent.isUtf8 = true;
    lent.utf8 = pane->LentUtf8();
    return lent;
}

void TextView::SetRichText(const QString& text)
{
    const bool before = m_form.bControlChange;
    try {
        KeepStepsAtThePointer();
        m_form.bControlChange = true;
        FocusedPane()->SetText(text);
        // A schema window's level follows from its panes' change handlers.
        if (!m_form.IsSchemaWindow())
            GetTextSizeLevel(int32_t(text.size()), m_form.miTextSizeLevel);
        m_form.SetTreeXMLColor();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@SetRichText"));
    }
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
        if (!to->SameTextAs(from))
            to->SetTextOf(from);
    } else {
        to->SetTextColoured(from->Text(), from->ColourRuns());
    }
    m_form.bControlChange = before;
}

void TextView::NavToNodeRelatedText()
{
    try {
        TextPane* pane = FocusedPane();
        const TreeNode selected = m_form.tvXML.SelectedItem();
        if (!selected) {
            pane->SetSelStart(pane->TextLength());
            return;
        }
        pane->SetTag(selected.Key());
        // Found from the lengths of the text last written from the tree when
        // that is the text shown; counted in the text otherwise (from the
        // pane's bytes, without a decoded copy of its text).
        int32_t position = 0;
        const QString& kept = m_cache.KeptText();
        if (!kept.isNull() && kept.size() == pane->TextLength())
            position = m_cache.OpeningPosition(selected, ShownText(pane));
        if (position == 0)
            position = TextPositionOf(pane, GetBeforeNodeNumber(selected));
        const int32_t target = std::abs(position - 1);
        // A node on the screen stays where it is; another comes in at the top.
        if (!pane->LineShown(pane->GetLineFromChar(target)))
            pane->SetSelStart(position + 800);
        pane->SetSelStart(target);
        pane->SetSelLength(1);
        ShowCursorPosition(pane, m_form.mlCursorLine, m_form.mlCursorColumn);
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".NavToNodeRelatedText"));
    }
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
        m_form.miPopupContext = PopupContext::kText;
        SetMenuState(pane);
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QLatin1Char('@') + QString::fromLatin1(procedure));
    }
}

void TextView::PaneKeyDone(TextPane* pane)
{
    PaneInUse(pane, pane == rtxtXML2 ? "rtxtXML2_KeyDown" : "rtxtXML_KeyDown");
}
void TextView::rtxtXML_GotFocus() { PaneGotFocus(rtxtXML, false); }
void TextView::rtxtXML2_GotFocus() { PaneGotFocus(rtxtXML2, true); }

void TextView::PaneGotFocus(TextPane* pane, bool second)
{
    if (second)
        m_form.SetbrtxtXML2Focus(true);
    // The pane the focus moved into is the view in use: the edit commands
    // act on its text from now on, however the focus came (a click, the Tab
    // key), and the menus follow its selection.
    try {
        m_form.miPopupContext = PopupContext::kText;
        SetMenuState(pane);
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + (second ? QStringLiteral("@rtxtXML2_GotFocus")
                                                        : QStringLiteral("@rtxtXML_GotFocus")));
    }
    if (second)
        m_form.brtxtXMLFocus = false;
    else {
        m_form.brtxtXMLFocus = true;
        m_form.SetbrtxtXML2Focus(false);
    }
    // The snapshots start from this pane's selection: a focus that comes
    // without moving the caret raises no selection notice, and the next edit
    // would be measured against the other pane's caret.
    mtCurStatus.SelStart = pane->SelStart();
    mtCurStatus.SelText = pane->SelText();
    if (!mbParsedTextSet) {
        msParsedText.Take(pane);
        mbParsedTextSet = true;
    }
}

// The snapshots follow the focused pane's selection; the copy of a step into
// the other pane, and the program's changes there, leave them alone.
void TextView::PaneSelChanged(TextPane* pane)
{
    if (pane != FocusedPane() || m_copyingStep)
        return;
    mtPrevStatus.SelStart = mtCurStatus.SelStart;
    mtPrevStatus.SelText = mtCurStatus.SelText;
    mtCurStatus.SelStart = pane->SelStart();
    mtCurStatus.SelText = pane->SelText();
}

void TextView::PaneChanged(TextPane* pane)
{
    // What this change did to the pane's text; the next one starts from the
    // text it left, whoever made it.
    const TextPane::EditJournal journal = pane->TakeEditJournal();
    // The copy that a step of the focused pane makes into the other pane is
    // not recorded again; the level follows the text of the pane in use.
    const bool otherFocused = pane == rtxtXML ? m_form.brtxtXML2Focus() : m_form.brtxtXMLFocus;
    if (!otherFocused && !m_copyingStep) {
        GetTextSizeLevel(pane->TextLength(), m_form.miTextSizeLevel);
        if (!m_form.bControlChange) {
            try {
                RecordTextChangeForUndo(pane, journal);
            } catch (...) {
                ReportCurrentError(m_form.ClassName() + (pane == rtxtXML ? QStringLiteral("@rtxtXML_Change")
                                                                         : QStringLiteral("@rtxtXML2_Change")));
            }
        }
    }
    m_numbers.InvalidateText();
    if (m_form.bLoaded)
        m_form.mbTextChange = true;
}

// The text before the edit is the one the pane had at its last change, not
// the one its selection notice comes with: that notice arrives with the edit
// made already. It comes from the journal of what the edit changed and the
// pane's text around it: a key copies nothing of the whole text.
void TextView::RecordTextChangeForUndo(TextPane* pane, const TextPane::EditJournal& journal)
{
    int32_t& pointer = m_form.iUndoPointer;
    if (journal.lost) {
        // The pane could not tell what the edit changed: the steps before it
        // no longer fit the text, so none is kept.
        m_undo.clear();
        pointer = 0;
        m_form.SetUndoRedoMenuToolBar();
        return;
    }
    UndoRecord record;
    {
        // The text is read from the pane only around the edit.
        const TextSource after(pane);
        const QString whole = journal.changed ? QString() : pane->Text();
        const TextBefore before = journal.changed
                                      ? TextBefore(after, journal.offset, journal.removed, journal.inserted)
                                      : TextBefore(whole);
        RichTextChange(record, after, mtCurStatus.SelStart, mtCurStatus.SelText, before, mtPrevStatus.SelStart,
                       mtPrevStatus.SelText);
        // The selections tell of an edit at the caret; one made elsewhere (a
        // text dropped away from the caret) is taken as the pane tells it, so
        // the other pane and undo get the edit that was made.
        if (!before.Gives(record))
            record = journal.changed ? before.Stretch() : UndoRecord{};
    }
    m_undo.resize(std::size_t(std::max(0, pointer)));
    if (record.IsEmpty()) {
        m_form.SetUndoRedoMenuToolBar();
        return;
    }
    m_undo.push_back(record);
    ++pointer;
    m_form.SetUndoRedoMenuToolBar();
    // The copy into the other pane is recorded nowhere (before either pane
    // has had the focus, neither focus flag tells so).
    TextPane* other = pane == rtxtXML ? rtxtXML2 : rtxtXML;
    m_copyingStep = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_copyingStep};
    RDelete(other, record.OldPos, record.OldText);
    RInsert(other, record.NewPos, record.NewText);
}

void TextView::rtxtXML_LostFocus() { LeavePane(rtxtXML, false); }

void TextView::rtxtXML2_LostFocus() { LeavePane(rtxtXML2, true); }

void TextView::LeavePane(TextPane* pane, bool second)
{
    const std::unique_ptr<ProcedureSteps> leaving = LeavingSteps(pane);
    ProcedureSteps& step = *leaving;
    bool otherPane = false;
    step([&] {
        if (second)
            m_form.SetbrtxtXML2Focus(false);
        else
            m_form.brtxtXMLFocus = false;
        // The focus went to the other pane, which goes on with the text.
        otherPane = second ? m_form.brtxtXMLFocus : m_form.brtxtXML2Focus();
    });
    if (!otherPane && !step.Ended())
        ParsePaneText(pane, step);
}

std::unique_ptr<ProcedureSteps> TextView::LeavingSteps(const TextPane* pane) const
{
    // The first pane's handler goes on with its next step after an error,
    // the second's ends; the XML window's first pane says nothing of an
    // invalid argument (error 5).
    if (pane != rtxtXML)
        return std::make_unique<ReportAndStop>(m_form.ClassName() + QStringLiteral("@rtxtXML2_LostFocus"));
    auto steps = std::make_unique<ReportAndGoOn>(m_form.ClassName() + QStringLiteral("@rtxtXML_LostFocus"));
    if (!m_form.IsSchemaWindow())
        steps->PassOver(ErrNo::InvalidProcedureCall);
    return steps;
}

void TextView::ParseBeforeSave()
{
    // The pane in use leaves its focus as far as the window is concerned
    // while its text is parsed; the text it holds is the one to parse and
    // write, whatever flag the other pane has.
    TextPane* pane = FocusedPane();
    const std::unique_ptr<ProcedureSteps> leaving = LeavingSteps(pane);
    ProcedureSteps& step = *leaving;
    if (!step([&] {
            if (pane == rtxtXML2)
                m_form.SetbrtxtXML2Focus(false);
            else
                m_form.brtxtXMLFocus = false;
        }))
        return;
    ParsePaneText(pane, step);
    // A pane that still has the focus raises its flag again (no focus event
    // will): the commands that go by the flags (close tag, the entity
    // buttons) go on working on it.
    if (pane->InFocus()) {
        if (pane == rtxtXML2)
            m_form.SetbrtxtXML2Focus(true);
        else
            m_form.brtxtXMLFocus = true;
    }
}

void TextView::ParsePendingText()
{
    try {
        if (m_parsing || !m_form.mbTextChange || !(m_form.brtxtXMLFocus || m_form.brtxtXML2Focus()))
            return;
        TextPane* pane = FocusedPane();
        // Nothing to parse in the text as it was last parsed, or as the tree
        // last wrote it (a parse of that would only build the same tree
        // again, and a schema window saves what it parses).
        if (msParsedText.Matches(pane) || (!m_unparsed && ShowsKeptText(pane)))
            return;
        ReportAndStop step(m_form.ClassName() + QStringLiteral("@ParsePendingText"));
        ParsePaneText(pane, step);
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@ParsePendingText"));
    }
}

void TextView::ParsePaneText(TextPane* pane, ProcedureSteps& step)
{
    // The schema window's parse saves the document, and the save first
    // parses what the pane changed: the text being parsed is not parsed again.
    if (m_parsing || m_parseHeld)
        return;
    struct Parsing {
        bool& flag;
        explicit Parsing(bool& f) : flag(f) { flag = true; }
        ~Parsing() { flag = false; }
    };
    // Each step in turn; an error is met by the caller's rule.
    QString key;
    QString text;
    step([&] {
        const TreeNode selected = m_form.tvXML.SelectedItem();
        key = selected ? selected.Key() : QString();
    });
    // Nothing is done with a text that could not be read. The text itself
    // is read only to be parsed.
    bool read = false;
    int length = 0;
    step([&] {
        length = pane->TextLength();
        read = true;
    });
    if (!read)
        return;
    if (length == 0) {
        // The tree keeps its root alone. The empty text is the baseline, so
        // that a text typed in again is parsed again.
        step([&] {
            Parsing parsing(m_parsing);
            m_form.LoadText(text, 0);
        });
        step([&] {
            msParsedText = text;
            m_form.mbTextChange = false;
            TextParsed(pane);
        });
        return;
    }
    PaneState first;
    PaneState second;
    bool kept = false;
    int32_t number = 0;
    step([&] {
        first = PaneState{rtxtXML->SelStart(), rtxtXML->SelLength(), {}, false};
        second = PaneState{rtxtXML2->SelStart(), rtxtXML2->SelLength(), {}, false};
        kept = true;
    });
    step([&] { number = NodeNumAt(pane, pane->SelStart()); });
    if (step.Ended())
        return;
    if (!msParsedText.Matches(pane) && m_form.mbTextChange) {
        // The pane's own bytes go to the parser.
        DocumentText bytes;
        step([&] { bytes = BytesOf(pane); });
        step([&] {
            Parsing parsing(m_parsing);
            // The text parsed is the one in question now; a failure holds it again.
            m_unparsed.reset();
            m_form.LoadText(bytes, number);
        });
        step([&] {
            TextParsed(pane);
            // The other pane, the first among them (it is the one saved),
            // takes the edited text too, should it not hold it.
            TextPane* other = pane == rtxtXML ? rtxtXML2 : rtxtXML;
            if (!other->SameTextAs(pane))
                CopyPaneContent(pane);
        });
        step([&] {
            m_form.mbTextChange = false;
            msParsedText.Take(pane);
        });
    } else if (!key.isEmpty()) {
        step([&] {
            if (TreeNode again = m_form.tvXML.Find(key))
                again.SetSelected(true);
        });
    }
    step([&] {
        if (!goParseError) {
            if (!kept)
                return;
            Restore(rtxtXML, first, false);
            Restore(rtxtXML2, second, false);
        } else {
            m_form.ClearPos();
        }
    });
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
