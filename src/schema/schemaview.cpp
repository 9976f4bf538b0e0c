#include "schema/schemaview.h"

#include "docwindow/docwindow.h"
#include "platform/textpane.h"

#include <QTreeView>

SchemaView::SchemaView(DocWindow& form, QWidget* parent) : m_form(form)
{
    if (form.IsSchemaWindow()) {
        CreateCompactView(parent);
    } else {
        txtSchema = new TextPane(parent);
        txtSchema->setObjectName(QStringLiteral("txtSchema"));
        txtSchema->SetLocked(true);
    }
}

SchemaView::~SchemaView()
{
    // The compact view's events go first; the tree's view and model go
    // before the tree they show.
    if (lvRes)
        lvRes->SetEvents(nullptr);
    delete m_compactEvents;
    m_compactEvents = nullptr;
    delete tvResView;
}
