#pragma once
// The data-row document that the importers write: "<data>", one "row" per
// record, "</data>", lines ended by CR LF, each level indented by a unit the
// caller gives. A record's fields are child elements named after their fields
// (the element form) or attributes of "row" (the attribute form):
//
//   <data>                          <data>
//   \t<row>                         \t<row id="1" name="Ann" />
//   \t\t<id>1</id>                  </data>
//   \t\t<name>Ann</name>
//   \t</row>
//   </data>
//
// Field names are written as they are given: neither escaped nor checked, so
// a name that is no XML name makes a document that does not parse, and the
// window that opens it says so. Values are escaped ("&", "<", ">" and both
// quotes as entities); CR, and in the attribute form LF and tab too, go as
// character references, which a parser hands back unchanged where it would
// turn the characters themselves into blanks or line feeds.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

enum class DataRowForm { Elements, Attributes };

struct DataRowFormat {
    DataRowForm form = DataRowForm::Elements;
    QString indent = QStringLiteral("\t");
    // Written in an XML declaration before "<data>"; none when empty.
    QString encoding;
    // An XML declaration also when no encoding is given (it then names none).
    bool declaration = false;
};

// Appends a value escaped as the form writes it.
void AppendDataRowValue(QString& out, QStringView value, DataRowForm form);

// Writes the document record by record: BeginRow, one Field per name in the
// names' order (fields not given are written empty), EndRow; Finish hands
// over the text.
class DataRowWriter {
public:
    DataRowWriter(const QStringList& names, const DataRowFormat& format);

    // Makes room at once for about this many records holding this many
    // characters of values in all.
    void Expect(qsizetype records, qsizetype valueCharacters);
    void BeginRow();
    void Field(QStringView value);
    void EndRow();
    QString Finish();

private:
    DataRowForm m_form;
    QString m_out;
    QString m_rowOpen;
    QString m_rowClose;
    std::vector<QString> m_before;  // per field, what comes before its value
    std::vector<QString> m_after;   // and after it
    size_t m_field = 0;
};

// The records of a data-row document, from any source.
class DataRowSource {
public:
    virtual ~DataRowSource() = default;
    // Moves to the next record; false when there is none left.
    virtual bool NextRow() = 0;
    // The current record's value of a field (from 0), unescaped; valid until
    // the next call.
    virtual QStringView Value(int field) = 0;
};

// The whole document of the source's records under the names.
QString WriteDataRowDocument(const QStringList& names, DataRowSource& rows, const DataRowFormat& format);
