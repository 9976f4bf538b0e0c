// The window's members for the text view's editing commands (their work is
// the text view's, textview/closetag.cpp), and what each kind does with a
// text that Validate found well-formed.

#include "docwindow/docwindow.h"
#include "docwindow/frmxmledit.h"
#include "platform/interaction.h"
#include "platform/xmldom.h"
#include "textview/textview.h"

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
// compile is reported by ValidateSchema, also when silent.
void frmSXMLEdit::ValidXMLParsed(const XmlDocument& doc, bool i_bIsSilent)
{
    SaveXMLFile(false);
    const TreeNode root = tvXML.Root();
    if (ValidateSchema(root ? root.Text() : QString(), doc.Namespaces()) && !i_bIsSilent)
        SayValid();
}
