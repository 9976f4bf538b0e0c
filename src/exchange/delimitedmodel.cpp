/*
 * Offers one split text as a read-only table to a view and as a run of records to the document
 * writer. SetTable takes the split and works out the column names once, between the reset calls,
 * so views never see new names with old cells. Both ways of reading start at FirstRecord, which
 * keeps the names record out of the data. Rows refers to the model's own table, so it must not
 * outlive the model or be used across a SetTable.
 */
#include "exchange/delimitedmodel.h"

#include "core/xmlparse.h"

namespace {

const QString kFieldPrefix = QStringLiteral("field");

QStringList NamesOf(const DelimitedTable& table, bool firstRowNames)
{
    const int columns = table.ColumnCount();
    QStringList names;
    names.reserve(columns);
    if (!firstRowNames) {
        for (int i = 0; i < columns; ++i)
            names.append(kFieldPrefix + QString::number(i + 1));
        return names;
    }
    const QStringView firstLine = table.FirstLine();
    int counter = 0;
    for (int i = 0; i < columns; ++i) {
        QString name = convertStringToXML(table.Value(0, i)).replace(QLatin1Char(' '), QLatin1Char('_'));
        // Cells missing because the first record is shorter than the widest one are empty too and
        // get a name here. For the first line a,,field1, the second column passes over field1,
        // which the line contains, and becomes field2; the fourth becomes field3.
        if (name.isEmpty()) {
            do {
                name = kFieldPrefix + QString::number(++counter);
            } while (firstLine.contains(name));
        }
        names.append(name);
    }
    return names;
}

}  // namespace

void DelimitedTextModel::SetTable(DelimitedTable table, bool firstRowNames)
{
    beginResetModel();
    m_table = std::move(table);
    m_firstRowNames = firstRowNames;
    m_names = NamesOf(m_table, m_firstRowNames);
    endResetModel();
}

void DelimitedTextModel::Clear() { SetTable(DelimitedTable(), m_firstRowNames); }

qsizetype DelimitedTextModel::FirstRecord() const { return m_firstRowNames ? 1 : 0; }

// An empty table with the names choice on would give 0 - 1, so the count is held at 0.
qsizetype DelimitedTextModel::DataRowCount() const { return std::max<qsizetype>(0, m_table.RecordCount() - FirstRecord()); }

QStringList DelimitedTextModel::FieldNames() const { return m_names; }

bool DelimitedTextModel::Rows::NextRow()
{
    if (m_next >= m_table.RecordCount())
        return false;
    m_current = m_next++;
    return true;
}

int DelimitedTextModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(std::min<qsizetype>(DataRowCount(), INT32_MAX));
}

int DelimitedTextModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.ColumnCount();
}

QVariant DelimitedTextModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return convertStringToXML(m_table.Value(FirstRecord() + index.row(), index.column()));
}

QVariant DelimitedTextModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_names.size() ? m_names[section] : QVariant();
    return section + 1;
}
