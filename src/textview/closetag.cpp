// The text view's editing commands of the XML and XSD menus and the text
// toolbar: the closing tag of the element at the caret, the entity strings
// put in where the user edits, and the check that the text is well-formed.
// Every parse goes through LoadXMLDocFromString, with the XML facade's safe
// settings.

#include "textview/textview.h"

#include "core/errorreporter.h"
#include "core/xmlparse.h"
#include "docwindow/docwindow.h"
#include "listview/listeditors.h"
#include "listview/listview.h"
#include "platform/interaction.h"
#include "platform/textpane.h"
#include "platform/xmldom.h"
#include "schema/compactview.h"
#include "schema/schemaview.h"
#include "tableview/tableview.h"
#include "textview/editkeys.h"
#include "textview/rtfcolor.h"

#include <QLineEdit>
#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The pane whose focus flag is set; nullptr when neither is.
TextPane* FlaggedPane(const DocWindow& form, TextPane* first, TextPane* second)
{
    if (form.brtxtXMLFocus)
        return first;
    if (form.brtxtXML2Focus())
        return second;
    return nullptr;
}

}  // namespace

void TextView::CopyPaneContent(TextPane* from)
{
    TextPane* to = from == rtxtXML ? rtxtXML2 : rtxtXML;
    const bool before = m_form.bControlChange;
    m_form.bControlChange = true;
    if (m_form.miTextSizeLevel == 3)
        to->SetTextOf(from);
    else
        to->SetTextRTF(from->TextRTF());
    m_form.bControlChange = before;
}

bool TextView::Validate(bool i_bIsSilent)
{
    bool result = false;
    try {
        // The panes are brought level from the pane in use, whose text is
        // the newer one, so an edit made in the second pane is what is checked
        // and kept.
        if (!rtxtXML->SameTextAs(rtxtXML2))
            CopyPaneContent(FocusedPane());
        XmlDocument doc;
        result = LoadXMLDocFromString(rtxtXML->Text(), doc, i_bIsSilent);
        if (result)
            m_form.ValidXMLParsed(doc, i_bIsSilent);
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@Validate"));
    }
    return result;
}

void TextView::InsertString(const QString& i_sSrc)
{
    try {
        const QString tab = m_form.SelectedTabKey();
        if (tab == TabKey::kText) {
            TextPane* pane = FlaggedPane(m_form, rtxtXML, rtxtXML2);
            if (!pane)
                return;
            // In front of the selection, as an edit of the pane's own, and
            // then selected and coloured.
            const int start = pane->SelStart();
            pane->SetSelLength(0);
            pane->SetSelText(i_sSrc);
            pane->SetSelStart(start);
            pane->SetSelLength(int(i_sSrc.size()));
            const bool before = m_form.bControlChange;
            m_form.bControlChange = true;
            SetSeltextColor(pane);
            m_form.bControlChange = before;
        } else if (tab == TabKey::kList) {
            m_form.listView->InsertIntoEditor(i_sSrc);
        } else if (CompactView* compact = m_form.SchemaCompactView(); compact && tab == TabKey::kCompact) {
            if (!compact->txtResLv->isHidden())
                compact->txtResLv->SetSelText(i_sSrc);
        } else if (tab == TabKey::kTable) {
            if (m_form.tableView->txtTView->isVisible())
                m_form.tableView->txtTView->insert(i_sSrc);
        } else if (SchemaView* schema = m_form.XmlSchemaView(); schema && tab == TabKey::kSchema) {
            schema->txtSchema->SetSelText(i_sSrc);
        }
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@InsertString"));
    }
}

QString TextView::GetCloseTag(TextPane* i_oText)
{
    QString result;
    try {
        if (!i_oText)
            return result;
        // Positions from 1 in the text before the caret; 0 for none.
        const QString before = i_oText->Text().left(i_oText->SelStart());
        const qsizetype a = before.lastIndexOf(QLatin1Char('<')) + 1;
        const qsizetype b = before.lastIndexOf(QStringLiteral("/>")) + 1;
        const qsizetype c = before.lastIndexOf(QStringLiteral("</")) + 1;
        if (std::max(b, c) > a) {
            MsgBox(QStringLiteral("This is too complex."), vbOKOnly);
            return result;
        }
        if (a == 0)
            return result;
        qsizetype p = 0;
        for (qsizetype i = a - 1; i < before.size(); ++i) {
            const QChar ch = before.at(i);
            if (ch == QLatin1Char(' ') || ch == QLatin1Char('>') || ch == QLatin1Char('\t') ||
                ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
                p = i + 1;
                break;
            }
        }
        if (p - a > 1) {
            const QString name = before.mid(a, p - a - 1);
            if (!name.startsWith(QLatin1Char('/')))
                result = QStringLiteral("</") + name + QLatin1Char('>');
            return result;
        }
        int32_t line = 0;
        GetLineStartPos(i_oText, line, int32_t(p), kCrLf);
        MsgBox(QStringLiteral("This line's position ") + QString::number(line) +
                   QStringLiteral(" should not be space, carriage returns, line feeds, or tabs."),
               vbOKOnly);
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@GetCloseTag"));
    }
    return result;
}

void TextView::CloseTag()
{
    try {
        if (m_form.SelectedTabKey() != TabKey::kText)
            return;
        TextPane* pane = FlaggedPane(m_form, rtxtXML, rtxtXML2);
        if (!pane)
            pane = rtxtXML;
        const int start = pane->SelStart();
        const int length = pane->SelLength();
        const QString tag = GetCloseTag(pane);
        if (tag.isEmpty()) {
            MsgBox(QStringLiteral("Please move cursor to end of current node's start tag."), vbOKOnly);
            return;
        }
        const int32_t stepsBefore = m_form.iUndoPointer;
        InsertString(tag);
        // Only a tag that went in as a step of its own is taken back by Undo;
        // otherwise Undo would take back the user's own typing.
        const bool inserted = m_form.iUndoPointer == stepsBefore + 1;
        if (m_form.Validate(true)) {
            const QString text = pane->Text();
            m_unparsed.reset();
            m_form.LoadText(text, 0);
            TextParsed(pane);
            if (TextPane* used = FlaggedPane(m_form, rtxtXML, rtxtXML2))
                CopyPaneContent(used);
            pane->SetSelStart(start);
            pane->SetSelLength(length);
        } else if (MsgBox(QStringLiteral("The XML is invalid. Please move cursor to end of start tag. Do you want to "
                                         "ignor it?"),
                          vbYesNo) == vbYes &&
                   inserted) {
            // The newest undo step is the tag just put in.
            m_form.rUndo();
        }
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral("@CloseTag"));
    }
}
