// The File menu's commands that open, close and save documents, page set-up,
// and the file-name dialogs that the rest of the program asks through.

#include "mainwindow/frmmdimain.h"

#include "core/docform.h"
#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/sources.h"
#include "docwindow/docwindow.h"
#include "docwindow/openfile.h"
#include "platform/error.h"
#include "platform/files.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

const QString kAllFiles = QStringLiteral("All Files (*.*)|*.*");

// The document types File > Open offers ahead of "All Files (*.*)".
QString OpenFilter()
{
    const QString patterns = QStringLiteral(
        "*.xml;*.xsd;*.wsdl;*.uddi;*.biz;*.svg;*.tsd;*.vml;*.vxml;*.xdr;*.xsl;*.xslt;*.wml;*.cml;*.dtd;*.dcd;"
        "*.xhtml;*.html;*.html;*.txt;*.csv;*.asp;*.jsp;*.aspx;*.css;*.fo;*.mml;*.math;*.mtx;*.rdf;*.smil");
    return QStringLiteral("XML;Schema; etc.(") + patterns + QStringLiteral(")|") + patterns +
           QStringLiteral("|XML File (*.xml)|*.xml|Schema File (*.xsd)|*.xsd");
}

}  // namespace

QString frmMDIMain::ShowOpenDialog(const QString& filter, const QString& qualifiedName)
{
    CommonDialog& dialog = dlgCommonDialog;
    dialog.FileName.clear();
    dialog.DialogTitle = QStringLiteral("Open file");
    dialog.CancelError = true;
    dialog.Filter = filter;
    dialog.Flags = cdlOFNExplorer;
    try {
        dialog.ShowOpen();
    } catch (const AppError& e) {
        if (e.Number() == ErrNo::Cancel)
            return QString();
        ReportError(e, qualifiedName);
    } catch (...) {
        ReportCurrentError(qualifiedName);
    }
    return dialog.FileName;
}

QString frmMDIMain::GetFileName(const QString& i_sExt)
{
    return ShowOpenDialog(QStringLiteral("All Files (*.") + i_sExt + QStringLiteral(")|*.") + i_sExt,
                          QStringLiteral("frmMDIMain.GetFileName ERROR"));
}

QString frmMDIMain::GetFileNameByFilter(const QString& i_sFilter)
{
    return ShowOpenDialog(i_sFilter.isEmpty() ? kAllFiles : i_sFilter + QLatin1Char('|') + kAllFiles,
                          QStringLiteral("frmMDIMain.GetFileNameByFilter ERROR"));
}

QString frmMDIMain::GetSaveFileAs(const QString& i_sOldName, const QString& i_sFilter)
{
    try {
        CommonDialog& dialog = dlgCommonDialog;
        dialog.DialogTitle = QStringLiteral("Save As");
        dialog.CancelError = true;
        dialog.Filter = i_sFilter.isEmpty() ? kAllFiles : i_sFilter + QLatin1Char('|') + kAllFiles;
        dialog.FileName = i_sOldName;
        dialog.ShowSave();
        return dialog.FileName;
    } catch (...) {
        return QString();
    }
}

void frmMDIMain::OpenXMLFile()
{
    try {
        const QString path = GetFileNameByFilter(OpenFilter());
        gsCurrentFile = path;
        // A picture, a program or another file that is not text is not opened.
        if (!path.isEmpty() && !IsBinaryFile(path)) {
            DocWindow* none = nullptr;
            OpenFile(path, none);
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@OpenXMLFile"));
    }
}

void frmMDIMain::mnuFileOpen_Click()
{
    try {
        OpenXMLFile();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuFileOpen_Click"));
    }
}

bool frmMDIMain::CloseActiveWindow()
{
    DocWindow* w = ActiveWindow();
    if (!w)
        return false;
    // The window's own closing asks whether to save, and may keep it open.
    QMdiSubWindow* sub = w->SubWindow();
    return sub ? sub->close() : w->close();
}

void frmMDIMain::mnuFileClose_Click()
{
    try {
        CloseActiveWindow();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuFileClose_Click"));
    }
}

void frmMDIMain::mnuCloseAll_Click()
{
    try {
        // The active window closes, then the next one that becomes active.
        // A window that stays open, whether the user cancelled its save
        // question or its save failed, ends the command with that window
        // active, so the user sees which document is still unsaved.
        while (DocWindow* w = ActiveWindow()) {
            if (!CloseActiveWindow() || ActiveWindow() == w)
                break;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuCloseAll_Click"));
    }
}

void frmMDIMain::mnuFileSaveAll_Click()
{
    try {
        DocWindow* active = ActiveWindow();
        // The other windows first: a save that names a document writes its
        // name into gsCurrentFile and the address box, which belong to the
        // active window, so they are put back before the active one saves.
        const QString current = gsCurrentFile;
        const QString address = cmbAddress->currentText();
        for (QMdiSubWindow* sub : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
            auto* w = qobject_cast<DocWindow*>(sub->widget());
            if (w && w != active)
                w->SaveXMLFile(false);
        }
        gsCurrentFile = current;
        cmbAddress->setEditText(address);
        if (active)
            active->SaveXMLFile(false);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuFileSaveAll_Click"));
    }
}

void frmMDIMain::mnuFilePageSetup_Click()
{
    try {
        dlgCommonDialog.DialogTitle = QStringLiteral("Page Setup");
        dlgCommonDialog.ShowPageSetup();
    } catch (...) {
        // Nothing of the dialog's outcome is used; Cancel included, nothing is said.
    }
}
