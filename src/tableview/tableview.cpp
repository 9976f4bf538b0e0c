#include "tableview/tableview.h"

#include "core/errorreporter.h"
#include "core/xmlparse.h"
#include "docwindow/docwindow.h"

#include <QWidget>

TableView::TableView(DocWindow& form, QWidget* parent) : m_form(form)
{
    pctTableView = new QWidget(parent);
    pctTableView->setObjectName(QStringLiteral("pctTableView"));
}

void TableView::ShowTableView() {}

void TableView::SetTableViewOutlook() {}

XmlNode TableView::ConvertStringToXMLNode(const QString& i_sXML)
{
    try {
        XmlDocument doc;
        if (!LoadXMLDocFromString(i_sXML, doc, false))
            return {};
        return doc.DocumentNode().FirstChild();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@ConvertStringToXMLNode"));
    }
    return {};
}
