/*
 * Remembers a text and compares it later by the cheap tests first, revision and length, before it
 * turns to the text itself or its hash.
 */
#include "platform/textbaseline.h"

TextBaseline& TextBaseline::operator=(const QString& text)
{
    m_text = text;
    m_whole = true;
    // Revision 0 marks a text not taken from a pane; the comparisons then skip their revision
    // shortcut.
    m_revision = 0;
    m_length = text.size();
    m_hash = TextPane::Hash{};
    return *this;
}

void TextBaseline::Take(const TextPane* pane)
{
    m_revision = pane->Revision();
    m_length = pane->TextLength();
    if (m_length <= kKeptWhole) {
        m_text = pane->Text();
        m_whole = true;
        m_hash = TextPane::Hash{};
    } else {
        m_text = QString();
        m_whole = false;
        m_hash = pane->TextHash();
    }
}

bool TextBaseline::Matches(const TextPane* pane) const
{
    if (m_revision != 0 && pane->Revision() == m_revision)
        return true;
    if (pane->TextLength() != m_length)
        return false;
    // An empty pane is settled by its length, without fetching its text.
    if (m_whole)
        return m_length == 0 || pane->Text() == m_text;
    return pane->TextHash() == m_hash;
}

bool TextBaseline::Matches(const QString& text) const
{
    if (text.size() != m_length)
        return false;
    if (m_whole)
        return text == m_text;
    return TextPane::HashOf(text) == m_hash;
}

bool TextBaseline::operator==(const TextBaseline& o) const
{
    if (m_length != o.m_length)
        return false;
    if (m_revision != 0 && m_revision == o.m_revision)
        return true;
    if (m_whole && o.m_whole)
        return m_text == o.m_text;
    // Reached when at least one side has only its hash; a side kept whole is hashed now so that
    // the two can be compared.
    const TextPane::Hash a = m_whole ? TextPane::HashOf(m_text) : m_hash;
    const TextPane::Hash b = o.m_whole ? TextPane::HashOf(o.m_text) : o.m_hash;
    return a == b;
}
