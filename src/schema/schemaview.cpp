/*
 * Sets up the view by creating its locked text pane under the given parent widget.
 */
#include "schema/schemaview.h"

#include "docwindow/frmxmledit.h"
#include "platform/textpane.h"

SchemaView::SchemaView(frmXMLEdit& form, QWidget* parent) : m_form(form)
{
    txtSchema = new TextPane(parent);
    txtSchema->setObjectName(QStringLiteral("txtSchema"));
    txtSchema->SetLocked(true);
}
