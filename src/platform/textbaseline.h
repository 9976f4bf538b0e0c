#pragma once
// A text kept to be compared with later: the text a document was opened or
// last saved with, the text last parsed into the tree. A short text is kept
// whole; a long one taken from a pane is kept as that pane's revision, its
// length and its 128-bit hash, so that no copy of a large text is held for a
// comparison. A pane whose revision is the one kept holds the same text; any
// other text is compared by its length and then its hash (or whole, with a
// text kept whole).

#include "platform/textpane.h"

#include <QString>

class TextBaseline {
public:
    TextBaseline() = default;
    TextBaseline(const QString& text) { *this = text; }
    TextBaseline& operator=(const QString& text);
    // The pane's text as it is now.
    void Take(const TextPane* pane);
    void clear() { *this = TextBaseline(); }
    // No text: one that matches none (the text it stood for is gone).
    void Forget()
    {
        *this = TextBaseline();
        m_length = -1;
    }
    bool isEmpty() const { return m_length == 0; }
    qsizetype size() const { return m_length; }

    bool Matches(const TextPane* pane) const;
    bool Matches(const QString& text) const;
    // The text when it is kept whole; a long text taken from a pane gives the
    // null string.
    QString Text() const { return m_text; }
    operator QString() const { return m_text; }
    QByteArray toUtf8() const { return m_text.toUtf8(); }

    friend bool operator==(const TextBaseline& a, const QString& b) { return a.Matches(b); }
    bool operator==(const TextBaseline& o) const;

    // Texts up to this many characters taken from a pane are kept whole.
    static constexpr qsizetype kKeptWhole = 1 << 16;

private:
    QString m_text;
    bool m_whole = true;
    quint64 m_revision = 0;  // the pane's revision, when taken from one
    qsizetype m_length = 0;
    TextPane::Hash m_hash;   // of a text not kept whole
};
