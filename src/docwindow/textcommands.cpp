// The window's members for the text view's editing commands (their work is
// the text view's, textview/closetag.cpp), and what each kind does with a
// text that Validate found well-formed.

#include "docwindow/docwindow.h"
#include "docwindow/frmxmledit.h"
#include "platform/interaction.h"
#include "platform/xmldom.h"
#include "textview/textview.h"

#include <QScopedValueRollback>

bool DocWindow::Validate(bool i_bIsSilent) { return textView->Validate(i_bIsSilent); }
void DocWindow::InsertString(const QString& i_sSrc) { textView->InsertString(i_sSrc); }
void DocWindow::CloseTag() { textView->CloseTag(); }
QString DocWindow::GetCloseTag(TextPane* i_oText) { return textView->GetCloseTag(i_oText); }

namespace {
void SayValid() { MsgBox(QStringLiteral("It is valid XML!"), vbOKOnly); }
}  // namespace

void frmXMLEdit::ValidXMLParsed(const XmlDocument&, bool i_bIsSilent)
{
    if (!i_bIsSilent)
        SayValid();
}

// The schema is compiled from its file: the document is saved first (a
// document without a file of its own asks for one). A schema that does not
// compile is reported by ValidateSchema, also when silent. The save parses
// an edit still in the pane into the tree, and that parse leaves its compile
// to this one, which compiles the file as the save left it: the schema is
// compiled once and a compile error shown once.
void frmSXMLEdit::ValidXMLParsed(const XmlDocument& doc, bool i_bIsSilent)
{
    {
        const QScopedValueRollback compileFollows(m_compileFollowsSave, true);
        SaveXMLFile(false);
    }
    const TreeNode root = tvXML.Root();
    if (ValidateSchema(root ? root.Text() : QString(), doc.Namespaces()) && !i_bIsSilent)
        SayValid();
}
