// The text panes' clipboard and their drops: Cut, Copy, Paste, Delete and
// Select All on the pane used last, the paste of copied list items, and a
// node of the tree dropped into the text as XML.

#include "textview/textview.h"

#include "core/errorreporter.h"
#include "docwindow/docwindow.h"
#include "docwindow/dragdata.h"
#include "docwindow/treeclipboard.h"
#include "listview/listview.h"
#include "platform/inputcodes.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "platform/units.h"
#include "textview/rtfcolor.h"

#include <QClipboard>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <cmath>

namespace {

// The longest insertion that is coloured character by character.
constexpr int kLongestColouredInsertion = 512;

// The drag's states as the drag-over handlers take them.
constexpr int16_t vbEnter = 0;
constexpr int16_t vbOver = 2;

QString ClipboardText() { return QGuiApplication::clipboard()->text(); }

// Raises the window's bControlChange for a change the program makes, and puts
// back what it was, also when the change fails.
class ControlChange {
public:
    explicit ControlChange(DocWindow& form) : m_form(form), m_before(form.bControlChange)
    {
        m_form.bControlChange = true;
    }
    ~ControlChange() { m_form.bControlChange = m_before; }
    ControlChange(const ControlChange&) = delete;
    ControlChange& operator=(const ControlChange&) = delete;

private:
    DocWindow& m_form;
    bool m_before;
};

void Twips(const QPointF& p, float& x, float& y)
{
    x = float(PixelsToTwipsX(int(std::lround(p.x()))));
    y = float(PixelsToTwipsY(int(std::lround(p.y()))));
}

// Routes the drag events of a pane's viewport to the text view; a drop that
// the view leaves to the pane (text from anywhere) is coloured afterwards.
class PaneDropFilter : public QObject {
public:
    PaneDropFilter(TextView& view, DocWindow& form, TextPane* pane, QObject* parent)
        : QObject(parent), m_view(view), m_form(form), m_pane(pane)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_relay.Passing(event))
            return false;
        if (event->type() == QEvent::Drop && !m_form.mbDragging) {
            m_relay.Deliver(watched, event);
            if (event->isAccepted())
                m_view.ColourDroppedText(m_pane);
            return true;
        }
        return m_view.PaneDragEvent(m_pane, event);
    }

private:
    TextView& m_view;
    DocWindow& m_form;
    TextPane* m_pane;
    EventRelay m_relay;
};

}  // namespace

QString TextView::ProcedureName(const char* procedure) const
{
    return m_form.ClassName() + QLatin1Char('@') + QString::fromLatin1(procedure);
}

// ------------------------------------------------------------ clipboard

void TextView::RichTextDelete(TextPane* pane)
{
    try {
        pane->SetFocus();
        // At the end of the text nothing is selected, and nothing goes.
        if (pane->SelLength() == 0)
            pane->SetSelLength(1);
        pane->SetSelText(QString());
    } catch (...) {
        ReportCurrentError(ProcedureName("RichTextDelete"));
    }
}

void TextView::RichTextCopy(TextPane* pane)
{
    try {
        pane->SetFocus();
        // Nothing selected, nothing copied: the clipboard keeps its text.
        const QString text = pane->SelText();
        if (!text.isEmpty())
            QGuiApplication::clipboard()->setText(text);
    } catch (...) {
        ReportCurrentError(ProcedureName("RichTextCopy"));
    }
}

void TextView::RichTextCut(TextPane* pane)
{
    try {
        if (pane->SelLength() == 0)
            return;
        pane->SetFocus();
        const QString text = pane->SelText();
        RichTextCopy(pane);
        // A copy that did not reach the clipboard takes nothing out of the text.
        if (ClipboardText() != text)
            return;
        RichTextDelete(pane);
    } catch (...) {
        ReportCurrentError(ProcedureName("RichTextCut"));
    }
}

void TextView::RichTextPaste(TextPane* pane)
{
    const QString name = ProcedureName("RichTextPaste");
    try {
        try {
            pane->SetFocus();
        } catch (...) {
            // The schema window gives up; the XML window goes on.
            if (m_form.IsSchemaWindow())
                throw;
            ReportCurrentError(name);
        }
        // An empty clipboard leaves the selection where it is.
        const QString text = ClipboardText();
        if (!text.isEmpty())
            pane->SetSelText(text);
    } catch (...) {
        ReportCurrentError(name);
    }
}

void TextView::PasteListViewItemsToTextView(TextPane* i_oText)
{
    try {
        const QString text = m_form.GetCopiedListViewItemsXML();
        if (!text.isEmpty())
            i_oText->SetSelText(text);
    } catch (...) {
        ReportCurrentError(ProcedureName("PasteListViewItemsToTextView"));
    }
}

void TextView::Paste()
{
    if (m_form.brtxtXML2Focus())
        RichTextPaste(rtxtXML2);
    else if (!ClipboardText().isEmpty())
        RichTextPaste(rtxtXML);
    else if (giClipKind == 2)
        PasteListViewItemsToTextView(rtxtXML);
}

void TextView::SelectAllAtTextView()
{
    TextPane* pane = FocusedPane();
    pane->SetSelStart(0);
    pane->SetSelLength(pane->TextLength());
}

// The window's members; after each the menus follow the pane's selection.

void DocWindow::Delete()
{
    try {
        TextPane* pane = textView->FocusedPane();
        textView->RichTextDelete(pane);
        textView->SetMenuState(pane);
    } catch (...) {
        ReportFailure("Delete");
    }
}

void DocWindow::Copy()
{
    try {
        textView->RichTextCopy(textView->FocusedPane());
    } catch (...) {
        ReportFailure("Copy");
    }
}

void DocWindow::Cut()
{
    try {
        TextPane* pane = textView->FocusedPane();
        textView->RichTextCut(pane);
        textView->SetMenuState(pane);
    } catch (...) {
        ReportFailure("Cut");
    }
}

void DocWindow::Paste()
{
    try {
        textView->Paste();
        textView->SetMenuState(textView->FocusedPane());
    } catch (...) {
        ReportFailure("Paste");
    }
}

void DocWindow::SelectAllAtTextView()
{
    try {
        textView->SelectAllAtTextView();
        textView->SetMenuState(textView->FocusedPane());
    } catch (...) {
        ReportFailure("SelectAllAtTextView");
    }
}

// ------------------------------------------------------------ drag and drop

void TextView::ConnectPaneDrops(TextPane* pane)
{
    auto* filter = new PaneDropFilter(*this, m_form, pane, pane);
    pane->viewport()->installEventFilter(filter);
    m_eventFilters.push_back(filter);
}

// While a drag of tree nodes or list items started in this window is under
// way (mbDragging), its drag-over and drop go to the panes' handlers; any
// other drag is left to the pane.
bool TextView::PaneDragEvent(TextPane* pane, QEvent* event)
{
    const bool second = pane == rtxtXML2;
    float x = 0;
    float y = 0;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        if (!m_form.mbDragging)
            return false;
        auto* e = static_cast<QDragMoveEvent*>(event);
        Twips(e->position(), x, y);
        const int16_t state = event->type() == QEvent::DragEnter ? vbEnter : vbOver;
        if (second)
            rtxtXML2_DragOver(e->source(), x, y, state);
        else
            rtxtXML_DragOver(e->source(), x, y, state);
        e->setDropAction(Qt::CopyAction);
        e->accept();
        return true;
    }
    case QEvent::DragLeave:
        // The caret stays where the drag left it.
        return m_form.mbDragging;
    case QEvent::Drop: {
        if (!m_form.mbDragging)
            return false;
        auto* e = static_cast<QDropEvent*>(event);
        Twips(e->position(), x, y);
        m_dropData = e->mimeData();
        if (second)
            rtxtXML2_DragDrop(e->source(), x, y);
        else
            rtxtXML_DragDrop(e->source(), x, y);
        m_dropData = nullptr;
        e->setDropAction(Qt::CopyAction);
        e->accept();
        return true;
    }
    default:
        return false;
    }
}

void TextView::rtxtXML_DragOver(QObject*, float x, float y, int16_t)
{
    try {
        if (!m_form.mbDragging)
            return;
        rtxtXML->SetFocus();
        SetCaretFromPoint(rtxtXML, x, y);
    } catch (...) {
        ReportCurrentError(ProcedureName("rtxtXML_DragOver"));
    }
}

void TextView::rtxtXML2_DragOver(QObject*, float x, float y, int16_t)
{
    try {
        if (!m_form.mbDragging)
            return;
        rtxtXML2->SetFocus();
        SetCaretFromPoint(rtxtXML2, x, y);
    } catch (...) {
        ReportCurrentError(ProcedureName("rtxtXML2_DragOver"));
    }
}

void TextView::rtxtXML_DragDrop(QObject*, float, float)
{
    DropNodeOnPane(rtxtXML, rtxtXML2, ProcedureName("rtxtXML_DragDrop"));
}

void TextView::rtxtXML2_DragDrop(QObject*, float, float)
{
    // The schema window's second pane reports under its own spelling.
    DropNodeOnPane(rtxtXML2, rtxtXML,
                   m_form.IsSchemaWindow() ? QStringLiteral("frmsXMLEdit@rtxtXML2_DragDrop")
                                           : ProcedureName("rtxtXML2_DragDrop"));
}

// The tree's selected node's XML text goes in at the caret, selected (and
// coloured when it is short); the other pane takes the same text and
// selection. Rows dragged out of the list put in the XML of their element,
// text and comment rows, as a list copy gives it. The insertion is an edit
// as typing is. A drop is no copy: the clipboard keeps what it holds.
void TextView::DropNodeOnPane(TextPane* pane, TextPane* other, const QString& reportName)
{
    try {
        if (!m_form.mbDragging) {
            m_form.mbDragging = false;
            return;
        }
        QString text;
        WindowDrag rows;
        if (ReadWindowDrag(m_dropData, kListItemsFormat, rows)) {
            std::vector<ListClipItem> records;
            NodeListView& list = *rows.window->listView;
            for (const QString& key : rows.keys)
                if (const ListItem row = list.ListView1->Find(key))
                    records.push_back(list.RecordOf(row));
            text = m_form.listView->ListRecordsXML(records, rows.window.data());
        } else {
            const TreeNode dragged = m_form.tvXML.SelectedItem();
            if (dragged)
                text = ClipboardXML(dragged);
        }
        if (text.isEmpty()) {
            m_form.mbDragging = false;
            return;
        }
        const int at = pane->SelStart();
        pane->SetSelText(text);
        const int inserted = pane->SelStart() - at;
        pane->SetSelStart(at);
        pane->SetSelLength(inserted);
        if (pane->SelLength() <= kLongestColouredInsertion) {
            ControlChange control(m_form);
            SetSeltextColor(pane);
        }
        {
            ControlChange control(m_form);
            // At level 3 nothing is coloured: the plain text is the same.
            if (m_form.miTextSizeLevel >= 3)
                other->SetTextOf(pane);
            else
                other->SetTextRTF(pane->TextRTF());
            other->SetSelStart(pane->SelStart());
            other->SetSelLength(pane->SelLength());
        }
        m_form.mbDragging = false;
    } catch (...) {
        ReportCurrentError(reportName);
    }
}

// Text that the pane itself took from a drag is left selected: it takes its
// colours as typed text would, when it is short enough.
void TextView::ColourDroppedText(TextPane* pane)
{
    try {
        const int length = pane->SelLength();
        if (length == 0 || length > kLongestColouredInsertion)
            return;
        ControlChange control(m_form);
        SetSeltextColor(pane);
    } catch (...) {
        ReportCurrentError(ProcedureName(pane == rtxtXML2 ? "rtxtXML2_OLEDragDrop" : "rtxtXML_OLEDragDrop"));
    }
}
