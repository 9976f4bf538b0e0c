#include "textview/undo.h"

#include "platform/textpane.h"
#include "textview/rtfcolor.h"

#include <algorithm>

namespace {

// How long the two texts run alike from their starts, and then from their
// ends (the two stretches never overlap).
void CommonEnds(const QString& a, const QString& b, qsizetype& head, qsizetype& tail)
{
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    const qsizetype shorter = std::min(a.size(), b.size());
    head = 0;
    while (head < shorter && x[head] == y[head])
        ++head;
    tail = 0;
    while (tail < shorter - head && x[a.size() - 1 - tail] == y[b.size() - 1 - tail])
        ++tail;
}

QString Joined(const QString& base, qsizetype head, const QString& middle, qsizetype tail)
{
    QString out;
    out.reserve(head + middle.size() + tail);
    out.append(QStringView(base).left(head));
    out.append(middle);
    out.append(QStringView(base).right(tail));
    return out;
}

}  // namespace

std::shared_ptr<WholeTextChange> WholeTextChange::Make(PaneContent before, PaneContent after, qsizetype head,
                                                       qsizetype tail)
{
    auto c = std::make_shared<WholeTextChange>();
    c->beforeLength = before.text.size();
    c->afterLength = after.text.size();
    const qsizetype shorter = std::min(c->beforeLength, c->afterLength);
    if (head < 0 || tail < 0 || head + tail > shorter)
        CommonEnds(before.text, after.text, head, tail);
    c->head = head;
    c->tail = tail;
    const qsizetype middles = (c->beforeLength - head - tail) + (c->afterLength - head - tail);
    // A stretch of up to a quarter of the texts is kept on its own; a larger
    // one keeps the whole texts, which the panes and the neighbouring steps
    // share.
    if (middles <= std::max(c->beforeLength, c->afterLength) / 4) {
        before.text = before.text.mid(head, c->beforeLength - head - tail);
        after.text = after.text.mid(head, c->afterLength - head - tail);
        c->beforeWhole = false;
        c->afterWhole = false;
    }
    c->before = std::move(before);
    c->after = std::move(after);
    return c;
}

bool WholeTextChange::Before(const QString& shownAfter, PaneContent& out) const
{
    if (beforeWhole) {
        out = before;
        return true;
    }
    const QString& base = afterWhole ? after.text : shownAfter;
    if (base.size() != afterLength)
        return false;
    out.text = Joined(base, head, before.text, tail);
    out.runs = before.runs;
    return true;
}

bool WholeTextChange::After(const QString& shownBefore, PaneContent& out) const
{
    if (afterWhole) {
        out = after;
        return true;
    }
    const QString& base = beforeWhole ? before.text : shownBefore;
    if (base.size() != beforeLength)
        return false;
    out.text = Joined(base, head, after.text, tail);
    out.runs = after.runs;
    return true;
}

void WholeTextChange::KeepBeforeWhole(const PaneContent& shown)
{
    if (beforeWhole || shown.text.size() != beforeLength)
        return;
    before.text = shown.text;
    beforeWhole = true;
}

void WholeTextChange::KeepAfterWhole(const PaneContent& shown)
{
    if (afterWhole || shown.text.size() != afterLength)
        return;
    after.text = shown.text;
    afterWhole = true;
}

TextSource::TextSource(const TextPane* pane) : m_pane(pane), m_size(pane->TextLength()) {}

QString TextSource::Part(qsizetype from, qsizetype to) const
{
    from = std::clamp<qsizetype>(from, 0, m_size);
    to = std::clamp<qsizetype>(to, from, m_size);
    if (m_pane)
        return m_pane->TextRange(int(from), int(to));
    return m_text->mid(from, to - from);
}

void RDelete(TextPane* pane, int32_t position, const QString& text)
{
    if (text.isEmpty())
        return;
    if (pane->HoldsText()) {
        pane->ReplaceStretch(position, int(text.size()), QString());
        return;
    }
    pane->SetSelStart(position);
    pane->SetSelLength(int(text.size()));
    pane->SetSelText(QString());
}

void RInsert(TextPane* pane, int32_t position, const QString& text)
{
    if (text.isEmpty())
        return;
    if (pane->HoldsText()) {
        pane->ReplaceStretch(position, 0, text);
        return;
    }
    pane->SetSelStart(position);
    pane->SetSelText(text);
    pane->SetSelStart(position);
    pane->SetSelLength(int(text.size()));
    SetSeltextColor(pane);
}

void ApplyStepEdits(TextPane* pane, int32_t removeAt, const QString& removed, int32_t insertAt,
                    const QString& inserted)
{
    if (pane->HoldsText()) {
        RDelete(pane, removeAt, removed);
        RInsert(pane, insertAt, inserted);
        return;
    }
    // Two edits, as RDelete and RInsert make them (a pane that follows this
    // one finds the same edits in its log).
    if (!removed.isEmpty())
        pane->ReplaceStretch(removeAt, int(removed.size()), QString(), false);
    if (inserted.isEmpty())
        return;
    pane->ReplaceStretch(insertAt, 0, inserted, false);
    pane->SelectStretch(insertAt, int(inserted.size()));
    SetSeltextColor(pane);
}

// The old text is the pane's text before the edit. Where a removal and the
// lengths of the two texts tell of more characters removed than the rule's
// own (a word deleted at once, a character typed over), the step takes them
// all, so that undoing it gives the old text back.
TextBefore::TextBefore(const TextSource& after, qsizetype offset, const QString& removed, qsizetype inserted)
    : m_after(after), m_offset(std::clamp<qsizetype>(offset, 0, after.size())), m_removed(removed),
      m_inserted(std::clamp<qsizetype>(inserted, 0, after.size() - m_offset))
{
}

QString TextBefore::Part(qsizetype from, qsizetype to) const
{
    from = std::clamp<qsizetype>(from, 0, size());
    to = std::clamp<qsizetype>(to, from, size());
    QString out;
    out.reserve(to - from);
    // Before the stretch, in it, and after it (where the text after the edit
    // stands moved by the difference of the two stretches).
    const qsizetype stretchEnd = m_offset + m_removed.size();
    if (from < m_offset)
        out.append(m_after.Part(from, std::min(to, m_offset)));
    if (to > m_offset && from < stretchEnd) {
        const qsizetype a = std::max(from, m_offset);
        const qsizetype b = std::min(to, stretchEnd);
        out.append(QStringView(m_removed).mid(a - m_offset, b - a));
    }
    if (to > stretchEnd) {
        const qsizetype a = std::max(from, stretchEnd);
        const qsizetype shift = m_inserted - m_removed.size();
        out.append(m_after.Part(a + shift, to + shift));
    }
    return out;
}

// Only the stretch around the step and the edit is compared: outside it the
// two texts are the text before.
bool TextBefore::Gives(const UndoRecord& step) const
{
    const qsizetype before = size();
    const qsizetype p = step.OldPos;
    const qsizetype r = step.OldText.size();
    // Where the new text goes, in the text once the old text went, and in the
    // text before.
    const qsizetype q = step.NewText.isEmpty() ? p : step.NewPos;
    if (p < 0 || p + r > before || q < 0 || q > before - r || m_after.size() != before - r + step.NewText.size())
        return false;
    if (Part(p, p + r) != step.OldText)
        return false;
    const qsizetype qBefore = q <= p ? q : q + r;
    const qsizetype lo = std::min({p, qBefore, m_offset});
    const qsizetype hi = std::max({p + r, qBefore, m_offset + m_removed.size()});
    QString done = Part(lo, hi);
    done.remove(p - lo, r);
    done.insert(q - lo, step.NewText);
    const qsizetype shift = m_inserted - m_removed.size();
    return m_after.Part(lo, hi + shift) == done;
}

UndoRecord TextBefore::Stretch() const
{
    UndoRecord step;
    step.OldPos = step.NewPos = int32_t(m_offset);
    step.OldText = m_removed;
    step.NewText = m_after.Part(m_offset, m_offset + m_inserted);
    return step;
}

void RichTextChange(UndoRecord& record, const QString& newText, int32_t newSelStart, const QString& newSelText,
                    const QString& oldText, int32_t oldSelStart, const QString& oldSelText)
{
    RichTextChange(record, newText, newSelStart, newSelText, TextBefore(oldText), oldSelStart, oldSelText);
}

void RichTextChange(UndoRecord& record, const TextSource& newText, int32_t newSelStart, const QString& newSelText,
                    const TextBefore& oldText, int32_t oldSelStart, const QString& oldSelText)
{
    const TextSource& T1 = newText;
    const TextBefore& T0 = oldText;
    const qsizetype S1 = newSelStart;
    const qsizetype S0 = oldSelStart;
    const bool X0 = !oldSelText.isEmpty();
    const bool X1 = !newSelText.isEmpty();
    auto fill = [&](qsizetype oldPos, const QString& oldPart, qsizetype newPos, const QString& newPart) {
        record.OldPos = int32_t(oldPos);
        record.OldText = oldPart;
        record.NewPos = int32_t(newPos);
        record.NewText = newPart;
    };
    if (!X0 && S1 > S0) {
        // Inserted; in overtype the characters typed over went.
        const qsizetype removed = T0.size() - T1.size() + (S1 - S0);
        fill(S0, removed > 0 ? T0.Part(S0, S0 + removed) : QString(), S0, T1.Part(S0, S1));
    } else if (X0 && !X1 && S1 > S0) {
        fill(S0, oldSelText, S0, T1.Part(S0, S1));
    } else if (X0 && !X1 && S1 == S0) {
        fill(S0, oldSelText, S0, QString());
    } else if (!X0 && !X1 && S1 == S0 && !T0.isEmpty()) {
        const qsizetype removed = std::max<qsizetype>(1, T0.size() - T1.size());
        fill(S0, T0.Part(S0, S0 + removed), S0, QString());
    } else if (!X0 && !X1 && S1 < S0) {
        fill(S1, T0.Part(S1, S0), S0, QString());
    } else if (X0 && X1 && S1 != S0) {
        fill(S0, oldSelText, S1, newSelText);
    }
}

void ArrangeUndoStack(std::vector<UndoRecord>& stack)
{
    if (!stack.empty())
        stack.erase(stack.begin());
}
