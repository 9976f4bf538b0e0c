// The XML window's calculation row: the statistics combo over a calculation
// cell and its events, and the chart of the cells the mouse selects.

#include "tableview/tableview.h"

#include "core/errorreporter.h"
#include "docwindow/docwindow.h"
#include "docwindow/frmxmledit.h"
#include "platform/flexgrid.h"
#include "platform/flexgridview.h"
#include "platform/inputcodes.h"
#include "platform/twipgeometry.h"
#include "tableview/chart.h"
#include "tableview/statistics.h"
#include "tableview/tableview_p.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <cmath>

namespace {

class StatisticsCombo : public QComboBox {
public:
    StatisticsCombo(TableView& table, QWidget* parent, QObject* alive)
        : QComboBox(parent), m_table(table), m_alive(alive)
    {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        setToolTip(QStringLiteral("Drop down to select..."));
        setObjectName(QStringLiteral("cmbSum"));
        hide();
        connect(this, &QComboBox::activated, this, [this](int index) {
            if (m_alive)
                m_table.cmbSum_Click(index);
        });
    }

    void showPopup() override
    {
        if (m_alive)
            m_table.cmbSum_DropDown();
        QComboBox::showPopup();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Every key is taken: the statistics are chosen with the mouse.
        int16_t key = KeyCodeOf(event);
        if (m_alive)
            m_table.cmbSum_KeyDown(key, ShiftOf(event->modifiers()));
        event->accept();
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QComboBox::focusOutEvent(event);
        // Its own list, or another program, does not take the focus from it.
        const QWidget* now = QApplication::focusWidget();
        const bool ownList = now && view() && (now == view() || view()->window()->isAncestorOf(now));
        if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason && !ownList &&
            m_alive)
            m_table.cmbSum_LostFocus();
    }

private:
    TableView& m_table;
    QPointer<QObject> m_alive;
};

}  // namespace

QComboBox* MakeStatisticsCombo(TableView& table, QWidget* parent, QObject* alive)
{
    return new StatisticsCombo(table, parent, alive);
}

void TableView::ShowCalc(FlexGrid& grid, int16_t KeyAscii)
{
    try {
        miEditGridIndex = grid.Index();
        miEditRow = grid.Row();
        miEditCol = grid.Col();
        const int row = grid.Row();
        const int col = grid.Col();
        const int rowSel = grid.RowSel();
        const int colSel = grid.ColSel();
        if (col < 2 || row < 2 || !cmbSum)
            return;
        FlexGridView* view = GridView(grid.Index());
        // Over the cell, a taller combo centred on it, in the cell's font.
        const double comboHeight = TwHeight(cmbSum);
        const double cellHeight = view->CellHeight();
        SetTwGeometry(cmbSum, TwLeft(view) + view->CellLeft(),
                      TwTop(view) + view->CellTop() - std::fabs(comboHeight - cellHeight) / 2, view->CellWidth(),
                      comboHeight);
        QFont font(view->CellFontName());
        font.setPointSizeF(view->CellFontSize());
        cmbSum->setFont(font);
        if (KeyAscii == kAsciiSpace) {
            FillStatisticsCombo(QString());
            if (cmbSum->lineEdit())
                cmbSum->lineEdit()->setSelection(0, 0);
        } else if (KeyAscii > kAsciiSpace) {
            FillStatisticsCombo(QChar(char16_t(KeyAscii)) + grid.Text());
        }
        cmbSum->show();
        cmbSum->raise();
        cmbSum->setFocus();
        grid.SetCol(col);
        grid.SetRow(row);
        grid.SetColSel(colSel);
        grid.SetRowSel(rowSel);
    } catch (...) {
        Report("ShowCalc");
    }
}

void TableView::FillStatisticsCombo(const QString& text)
{
    if (!cmbSum)
        return;
    cmbSum->clear();
    for (const char* entry : kStatisticEntries)
        cmbSum->addItem(QString::fromLatin1(entry));
    cmbSum->setEditText(text);
    cmbSumTag = text;
}

void TableView::cmbSum_Click(int listIndex)
{
    try {
        if (listIndex < 0 || !cmbSum)
            return;
        FlexGrid& grid = hfgrdTableView(miEditGridIndex);
        if (listIndex == 0) {
            // The empty entry puts back the text the combo was last filled
            // with, and shows it.
            grid.SetText(cmbSumTag);
            cmbSum->setItemText(0, cmbSumTag);
            cmbSum->setEditText(cmbSumTag);
            return;
        }
        const QString value = StatisticText(ColumnStatistic(grid, listIndex));
        grid.SetText(value);
        // The closed combo shows the value in place of the statistic's name.
        cmbSum->setItemText(listIndex, value);
        cmbSum->setEditText(value);
    } catch (...) {
        Report("cmbSum_Click");
    }
}

void TableView::cmbSum_DropDown()
{
    try {
        FillStatisticsCombo(hfgrdTableView(miEditGridIndex).Text());
    } catch (...) {
        Report("cmbSum_DropDown");
    }
}

void TableView::cmbSum_KeyDown(int16_t& KeyCode, int16_t)
{
    try {
        if (KeyCode == kKeyUp) {
            // Up leaves the combo for the cell editor on the last data row.
            CloseStatistics();
            QApplication::processEvents();
            FlexGrid& grid = hfgrdTableView(miEditGridIndex);
            grid.SetRow(grid.Rows() - 2);
            m_form.GridEdit(int16_t(miEditGridIndex), 32);
        }
    } catch (...) {
        Report("cmbSum_KeyDown");
    }
    KeyCode = 0;
}

void TableView::cmbSum_LostFocus() { CloseStatistics(); }

void TableView::CloseStatistics()
{
    if (!cmbSum)
        return;
    // Its grid takes the focus, as a closing cell editor hands it over: a
    // focus left to go its own way lands on the first grid, which would
    // become the grid in use.
    if (cmbSum->hasFocus() && miEditGridIndex >= 0 && miEditGridIndex < GridCount())
        GridView(miEditGridIndex)->setFocus();
    cmbSum->hide();
}

void TableView::ShowChartOfSelectedCells(FlexGrid& grid)
{
    // What the chart cannot take is passed over without a word.
    try {
        frmXMLEdit* form = m_form.XmlWindow();
        if (!form || grid.Rows() == 0 || grid.Cols() == 0)
            return;
        // The selection's rows and columns whichever way it was made.
        const int firstRow = std::min(grid.Row(), grid.RowSel());
        const int lastRow = std::max(grid.Row(), grid.RowSel());
        const int firstCol = std::min(grid.Col(), grid.ColSel());
        const int lastCol = std::max(grid.Col(), grid.ColSel());
        ChartData data;
        data.rows = lastRow - firstRow + 1;
        const int taken = std::min(data.rows, ChartControl::kMaxCategories);
        for (int r = firstRow; r < firstRow + taken; ++r)
            data.categories << (grid.Cols() > 1 ? grid.DisplayText(r, 1) : QString::number(r));
        for (int c = firstCol; c <= lastCol; ++c) {
            data.series << grid.TextMatrix(0, c);
            std::vector<double> values(std::size_t(taken), 0.0);
            double v = 0;
            for (int i = 0; i < taken; ++i)
                if (CellNumber(grid.TextView(firstRow + i, c), v))
                    values[std::size_t(i)] = v;
            data.values.push_back(std::move(values));
        }
        form->chtAna->SetData(std::move(data));
        m_chartSource = {grid.Index(), m_gridsBuild, firstCol, lastCol};
    } catch (...) {
    }
}

void TableView::ChartFollowsHeader(int index, int col)
{
    // Passed over without a word, as the chart's filling is.
    try {
        frmXMLEdit* form = m_form.XmlWindow();
        const ChartSource& source = m_chartSource;
        if (!form || source.grid != index || source.build != m_gridsBuild || col < source.firstCol ||
            col > source.lastCol)
            return;
        ChartData data = form->chtAna->Data();
        const qsizetype series = col - source.firstCol;
        if (series >= data.series.size())
            return;
        data.series[series] = hfgrdTableView(index).TextMatrix(0, col);
        form->chtAna->SetData(std::move(data));
    } catch (...) {
    }
}
