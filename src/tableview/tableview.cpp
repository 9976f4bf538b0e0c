#include "tableview/tableview.h"

#include "docwindow/docwindow.h"

#include <QWidget>

TableView::TableView(DocWindow& form, QWidget* parent) : m_form(form)
{
    pctTableView = new QWidget(parent);
    pctTableView->setObjectName(QStringLiteral("pctTableView"));
}

void TableView::ShowTableView() {}

void TableView::SetTableViewOutlook() {}
