#include "tableview/tableview.h"

#include "core/errorreporter.h"
#include "core/xmlparse.h"
#include "docwindow/docwindow.h"
#include "platform/twipgeometry.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>

TableView::TableView(DocWindow& form, QWidget* parent) : m_form(form)
{
    pctTableView = new QWidget(parent);
    pctTableView->setObjectName(QStringLiteral("pctTableView"));
    pctTV = new QWidget(pctTableView);
    pctTV->setObjectName(QStringLiteral("pctTV"));
    vsTableView = new QScrollBar(Qt::Vertical, pctTableView);
    vsTableView->setObjectName(QStringLiteral("vsTableView"));
    vsTableView->setRange(1, 100);
    vsTableView->hide();
    txtTView = new QLineEdit(pctTV);
    txtTView->setObjectName(QStringLiteral("txtTView"));
    txtTView->hide();
}

void TableView::ShowTableView() {}

void TableView::SetTableViewOutlook()
{
    try {
        vsTableView->setValue(1);
        SetTwGeometry(vsTableView, TwLeft(pctTV) + TwWidth(pctTV) - 90 + 15, 0, TwWidth(vsTableView),
                      TwHeight(pctTableView));
        SetTwTop(pctTV, 0);
        vsTableView->setVisible(TwHeight(pctTV) - 150 >= TwHeight(m_form.pctRight));
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@SetTableViewOutlook"));
    }
}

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
