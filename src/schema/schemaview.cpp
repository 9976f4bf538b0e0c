#include "schema/schemaview.h"

#include "core/errorreporter.h"
#include "docwindow/docwindow.h"
#include "platform/files.h"
#include "platform/interaction.h"
#include "platform/textpane.h"
#include "platform/xmldom.h"

#include <QFileInfo>
#include <QWidget>

SchemaView::SchemaView(DocWindow& form, QWidget* parent) : m_form(form)
{
    if (form.IsSchemaWindow()) {
        pctCompactView = new QWidget(parent);
        pctCompactView->setObjectName(QStringLiteral("pctCompactView"));
    } else {
        txtSchema = new TextPane(parent);
        txtSchema->setObjectName(QStringLiteral("txtSchema"));
        txtSchema->setReadOnly(true);
    }
}

bool SchemaView::ValidateSchema(const QString& location, const QStringList& namespaces)
{
    try {
        if (namespaces.isEmpty())
            return true;
        if (!IsDrivePath(location) || !QFileInfo(location).isFile())
            return false;
        QString error;
        if (CompileSchemaFile(location, error))
            return true;
        if (!error.contains(QStringLiteral("namespace provided differs from the schema")))
            MsgBox(error, vbOKOnly | vbExclamation, QStringLiteral("Schema error!"));
        return false;
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmSXMLEdit@ValidateSchema"));
    }
    return false;
}

void SchemaView::ShowCompactView() {}
