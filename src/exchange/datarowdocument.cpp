/*
 * Builds an XML document of records in memory, with each field as a child element or as an
 * attribute of its row. The DataRowWriter constructor prepares the markup around each field once,
 * so writing a row only joins those pieces with escaped values. Calls run BeginRow, Field in name
 * order, EndRow, and Finish last. Names are copied in unescaped and must already be valid XML
 * names.
 */
#include "exchange/datarowdocument.h"

#include <array>

namespace {

const QLatin1String kLineEnd("\r\n");

// What a character is written as, by form; null for itself.
struct Escapes {
    std::array<const char*, 128> table{};
    constexpr explicit Escapes(bool attribute)
    {
        table['&'] = "&amp;";
        table['<'] = "&lt;";
        table['>'] = "&gt;";
        table['"'] = "&quot;";
        table['\''] = "&apos;";
        // An XML parser turns a raw carriage return into a line feed, and inside attributes turns
        // raw line feeds and tabs into blanks; character references preserve them.
        table['\r'] = "&#13;";
        if (attribute) {
            table['\n'] = "&#10;";
            table['\t'] = "&#9;";
        }
    }
};

constexpr Escapes kElementEscapes(false);
constexpr Escapes kAttributeEscapes(true);

}  // namespace

// Copies unescaped runs whole: for a<b, "a" and the entity are appended at i = 1, from becomes 2,
// and "b" follows after the loop.
void AppendDataRowValue(QString& out, QStringView value, DataRowForm form)
{
    const auto& table = (form == DataRowForm::Attributes ? kAttributeEscapes : kElementEscapes).table;
    const char16_t* s = reinterpret_cast<const char16_t*>(value.utf16());
    const qsizetype n = value.size();
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c >= 128 || !table[c])
            continue;
        out.append(value.mid(from, i - from));
        out.append(QLatin1String(table[c]));
        from = i + 1;
    }
    out.append(value.mid(from));
}

DataRowWriter::DataRowWriter(const QStringList& names, const DataRowFormat& format) : m_form(format.form)
{
    if (!format.encoding.isEmpty())
        m_out = QStringLiteral("<?xml version=\"1.0\" encoding=\"") + format.encoding + QStringLiteral("\"?>") + kLineEnd;
    else if (format.declaration)
        m_out = QStringLiteral("<?xml version=\"1.0\"?>") + kLineEnd;
    m_out += QStringLiteral("<data>") + kLineEnd;
    m_before.reserve(size_t(names.size()));
    m_after.reserve(size_t(names.size()));
    if (m_form == DataRowForm::Elements) {
        m_rowOpen = format.indent + QStringLiteral("<row>") + kLineEnd;
        m_rowClose = format.indent + QStringLiteral("</row>") + kLineEnd;
        for (const QString& name : names) {
            m_before.push_back(format.indent + format.indent + QLatin1Char('<') + name + QLatin1Char('>'));
            m_after.push_back(QStringLiteral("</") + name + QLatin1Char('>') + kLineEnd);
        }
    } else {
        // Each value ends with a quote and a blank, which parts it from the next attribute or from
        // the closing slash.
        m_rowOpen = format.indent + QStringLiteral("<row ");
        m_rowClose = QStringLiteral("/>") + kLineEnd;
        for (const QString& name : names) {
            m_before.push_back(name + QStringLiteral("=\""));
            m_after.push_back(QStringLiteral("\" "));
        }
    }
}

// Only reserves memory, so a wrong estimate costs speed, not correctness. valueCharacters is the
// total over all records.
void DataRowWriter::Expect(qsizetype records, qsizetype valueCharacters)
{
    qsizetype perRecord = m_rowOpen.size() + m_rowClose.size();
    for (size_t i = 0; i < m_before.size(); ++i)
        perRecord += m_before[i].size() + m_after[i].size();
    // A few escapes among the values.
    m_out.reserve(m_out.size() + records * perRecord + valueCharacters + valueCharacters / 16 + 16);
}

void DataRowWriter::BeginRow()
{
    m_out += m_rowOpen;
    m_field = 0;
}

void DataRowWriter::Field(QStringView value)
{
    if (m_field >= m_before.size())
        return;
    m_out += m_before[m_field];
    AppendDataRowValue(m_out, value, m_form);
    m_out += m_after[m_field];
    ++m_field;
}

// Fields not supplied are written as empty values, so each row carries every name.
void DataRowWriter::EndRow()
{
    while (m_field < m_before.size())
        Field(QStringView());
    m_out += m_rowClose;
}

// Leaves the writer spent, since only the constructor writes the declaration and the opening root
// tag.
QString DataRowWriter::Finish()
{
    m_out += QStringLiteral("</data>");
    QString out = std::move(m_out);
    m_out = QString();
    return out;
}

QString WriteDataRowDocument(const QStringList& names, DataRowSource& rows, const DataRowFormat& format)
{
    DataRowWriter writer(names, format);
    const int fields = int(names.size());
    while (rows.NextRow()) {
        writer.BeginRow();
        for (int i = 0; i < fields; ++i)
            writer.Field(rows.Value(i));
        writer.EndRow();
    }
    return writer.Finish();
}
