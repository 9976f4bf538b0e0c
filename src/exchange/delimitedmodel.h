#pragma once
// The text import's preview: a table model over the split text. A cell is
// made when the view asks for it; it shows its field's value escaped as the
// document holds it. With the first record as field names, that record is
// the header and the records after it are the rows. The document is written
// from the same model, so what the preview shows is what is written.

#include "exchange/datarowdocument.h"
#include "exchange/delimitedtext.h"

#include <QAbstractTableModel>
#include <QStringList>

class DelimitedTextModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A new split (the header choice with it), or none.
    void SetTable(DelimitedTable table, bool firstRowNames);
    void Clear();

    const DelimitedTable& Table() const { return m_table; }
    // The first record that is a row of data: 1 with the names row, else 0.
    qsizetype FirstRecord() const;
    qsizetype DataRowCount() const;

    // One name per column. Without the names row "field" and the column's
    // number from 1. With it, the column's header cell as the preview shows it
    // (escaped) with each blank made "_"; for an empty cell "field" and a
    // counter shared by the call, raised until the name occurs nowhere in the
    // text's first line (case-sensitive).
    QStringList FieldNames() const;

    // The records after the names row, for the document writer.
    class Rows : public DataRowSource {
    public:
        explicit Rows(const DelimitedTextModel& model) : m_table(model.m_table), m_next(model.FirstRecord()) {}
        bool NextRow() override;
        QStringView Value(int field) override { return m_table.Field(m_current, field, m_scratch); }

    private:
        const DelimitedTable& m_table;
        qsizetype m_next = 0;
        qsizetype m_current = -1;
        QString m_scratch;
    };

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    DelimitedTable m_table;
    bool m_firstRowNames = false;
    QStringList m_names;
};
