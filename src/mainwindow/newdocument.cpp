// The document windows' constructors and the address box's open command.

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/treebuild.h"
#include "docwindow/frmxmledit.h"
#include "docwindow/openfile.h"
#include "mainwindow/frmmdimain.h"
#include "platform/inputcodes.h"
#include "platform/longwork.h"
#include "platform/text.h"
#include "platform/textpane.h"
#include "platform/urltext.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

// Opens document windows for XML and schema text, and opens whatever the address box holds.
// NewXMLFile and NewSXMLFile take a numbered name when none is given, bring an already open window
// to the front instead of making a second one, and otherwise build a window and load or start its
// document. Both publish the name in gsCurrentFile and leave a NewWindowTakeBack ready to undo
// window, name and number on a cancel. The address box's handlers pass their text to OpenFile, and
// Enter also adds it to the box's list.
QString NewDocumentName(int32_t& counter, const char* ending)
{
    // Raised before use: a counter at 0 gives "new1.xml" for the ending ".xml".
    ++counter;
    return QStringLiteral("new") + QString::number(counter) + QLatin1String(ending);
}

// A new window is made before its document is read into it: when the
// reading is cancelled, the window goes again, and the name it took with it.
class NewWindowTakeBack {
public:
    // Must be built before a name is taken: the counter and gsCurrentFile as they stand here are
    // what a cancel brings back.
    explicit NewWindowTakeBack(int32_t& counter) : m_counter(counter), m_count(counter), m_current(gsCurrentFile) {}
    void Made(DocWindow* window) { m_window = window; }
    // Inside the catch block.
    void IfCancelled()
    {
        // Any other error leaves the window, its name and the raised counter as they are.
        if (!HandlingCancel())
            return;
        // Null when the cancel came before Made, or when the window has been destroyed since:
        // QPointer clears itself.
        if (m_window)
            m_window->Discard();
        gsCurrentFile = m_current;
        m_counter = m_count;
    }

private:
    int32_t& m_counter;
    int32_t m_count;
    QString m_current;
    QPointer<DocWindow> m_window;
};

}  // namespace

// Compares Tag exactly, letter case included. The third argument is ignored.
bool frmMDIMain::HaveSameNameForm(const QString& i_sFileName, bool i_bSetFocus, bool)
{
    // From the window made last to the first.
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    // With no windows the index starts at -1 and the loop is skipped.
    for (int16_t i = int16_t(windows.size() - 1); i >= 0; --i) {
        auto* form = qobject_cast<DocWindow*>(windows[i]->widget());
        if (!form || form->Tag != i_sFileName)
            continue;
        if (i_bSetFocus) {
            windows[i]->raise();
            m_mdiArea->setActiveSubWindow(windows[i]);
            SetActiveForm(form);
        }
        return true;
    }
    return false;
}

void frmMDIMain::NewXMLFile(const QString& i_sXML, const QString& i_sFileName)
{
    // The temporary selects the && overload, which does the work.
    NewXMLFile(DocumentText(i_sXML), i_sFileName);
}

void frmMDIMain::NewXMLFile(const DocumentText& i_sXML, const QString& i_sFileName)
{
    // The caller's text is const, so a copy is made for the && overload to consume.
    NewXMLFile(DocumentText(i_sXML), i_sFileName);
}

void frmMDIMain::NewXMLFile(DocumentText&& i_sXML, const QString& i_sFileName)
{
    // Stands outside the try block so that the catch block can reach it.
    NewWindowTakeBack takeBack(giNewXMLCount);
    try {
        QString name;
        if (Trim(i_sFileName).isEmpty())
            name = NewDocumentName(giNewXMLCount, ".xml");
        else if (HaveSameNameForm(i_sFileName, true, true))
            return;
        else
            name = i_sFileName;
        gsCurrentFile = name;
        DocWindow* window = CreateDocWindow(false);
        // Registered before loading, so a cancel inside LoadDocument finds the window to discard.
        takeBack.Made(window);
        // Showing the window may have run another window's focus handler.
        gsCurrentFile = name;
        window->Tag = name;
        window->SetCaption(name);
        if (!i_sXML.IsEmpty()) {
            // Receives the name as the caller gave it, so it is blank for a numbered document, not
            // "new1.xml".
            window->LoadDocument(std::move(i_sXML), i_sFileName);
        } else {
            AddTreeRoot(*window, true);
            // The starting text is the document's own, not an edit: it is
            // no undo step.
            window->TreeToTextView();
            window->DoTree();
            window->msOpenText.Take(window->rtxtXML);
            window->bLoaded = true;
        }
    } catch (...) {
        takeBack.IfCancelled();
        ReportCurrentError(QStringLiteral("frmMDIMain.NewXMLFile"));
    }
}

void frmMDIMain::NewSXMLFile(const QString& i_sXML, const QString& i_sFileName)
{
    NewWindowTakeBack takeBack(giNewSXMLCount);
    try {
        QString name;
        if (Trim(i_sFileName).isEmpty())
            name = NewDocumentName(giNewSXMLCount, ".xsd");
        else if (HaveSameNameForm(i_sFileName, true, true))
            return;
        else
            name = i_sFileName;
        gsCurrentFile = name;
        frmSXMLEdit* window = CreateDocWindow(true)->SchemaWindow();
        takeBack.Made(window);
        gsCurrentFile = name;
        window->Tag = name;
        // Unlike in NewXMLFile, the root is added even when text is about to be loaded.
        AddTreeRootS(*window, true);
        window->SetCaption(name);
        if (!i_sXML.isEmpty()) {
            window->LoadDocument(DocumentText(i_sXML), i_sFileName);
        } else {
            window->TreeToTextView();
            window->msOpenText.Take(window->rtxtXML);
            window->bLoaded = true;
        }
        window->mbIsDirectLoad = true;
    } catch (...) {
        takeBack.IfCancelled();
        ReportCurrentError(QStringLiteral("frmMDIMain.NewSXMLFile"));
    }
}

void frmMDIMain::cmbAddress_Click()
{
    try {
        const QString text = cmbAddress->currentText();
        if (Trim(text).isEmpty())
            return;
        gsCurrentFile = text;
        DocWindow* none = nullptr;
        OpenFile(text, none);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@cmbAddress_Click"));
    }
}

void frmMDIMain::cmbAddress_KeyUp(int KeyCode, int)
{
    try {
        if (cmbAddress->currentText().isEmpty() || KeyCode != kKeyEnter)
            return;
        // Catches its own errors, so the entry is listed even when opening failed.
        cmbAddress_Click();
        ProcessList(cmbAddress);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@cmbAddress_KeyUp"));
    }
}

void frmMDIMain::ProcessList(QComboBox* i_oCombo)
{
    try {
        const QString text = i_oCombo->currentText();
        // The list keeps no user name or password of a web address.
        const QString entry = RemoveUrlCredentials(text);
        for (int i = 0; i < i_oCombo->count(); ++i) {
            if (i_oCombo->itemText(i) == entry)
                return;
        }
        i_oCombo->addItem(entry);
        // Adding to an empty list makes Qt select the new item and show it; this puts the typed
        // text back.
        i_oCombo->setEditText(text);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain.ProcessList"));
    }
}
