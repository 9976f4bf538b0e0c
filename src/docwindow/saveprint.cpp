// Saving, Save As and printing a document window's text.

#include "docwindow/docwindow.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/sources.h"
#include "core/xmlparse.h"
#include "docwindow/frmxmledit.h"
#include "listview/listview.h"
#include "mainwindow/frmmdimain.h"
#include "platform/commondialog.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/interaction.h"
#include "platform/textcodec.h"
#include "platform/textpane.h"
#include "platform/xmldom.h"
#include "tableview/tableview.h"
#include "textview/textview.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>
#include <optional>

bool DocWindow::SaveXMLFile(bool i_bIsSaveAs) { return SaveDocument(i_bIsSaveAs, false); }

void DocWindow::SaveAs() { SaveXMLFile(true); }

namespace {

const QString kChangedQuestion = QStringLiteral("This XML file has been changed. Do you want to save it?");

// The text a save writes of the first pane's text: the writer ends the file
// with a line break of its own, so a text that ends with one already (a file
// opened as it was written) gives it no second, or each save would add an
// empty line to the file.
QString SavedBody(const QString& text) { return text.endsWith(QStringLiteral("\r\n")) ? text.chopped(2) : text; }

// The window other than `self` whose document is the file `path`, if any.
DocWindow* OtherWindowOfFile(frmMDIMain& main, const DocWindow* self, const QString& path)
{
    for (QMdiSubWindow* sub : main.MdiArea()->subWindowList()) {
        auto* w = qobject_cast<DocWindow*>(sub->widget());
        if (w && w != self && (w->Tag == path || IsSameFile(w->Tag, path)))
            return w;
    }
    return nullptr;
}

}  // namespace

std::optional<DocumentText> DocWindow::TextTheSaveMends() const
{
    if (FirstStandIn(QByteArrayView(rtxtXML->LentUtf8())) < 0)
        return std::nullopt;
    QByteArray bytes;
    try {
        bytes = DocumentFileBytes(SavedBody(rtxtXML->Text()), msFileLineBreak, mFileMark);
    } catch (const AppError&) {
        return std::nullopt;  // the save tells why it writes nothing
    }
    DocumentText read = ReadDocumentText(bytes);
    if (!read.isUtf8 && FirstStandIn(read.text) >= 0)
        return std::nullopt;
    XmlDocument doc;
    if (!doc.CheckXml(read.ToString()))
        return std::nullopt;
    return read;
}

bool DocWindow::SaveDocument(bool i_bIsSaveAs, bool i_bForceSave)
{
    // While the window closes, anything that keeps the document unsaved after
    // a Yes (a cancelled dialog, No to replacing a file, a failed write)
    // keeps the window open, so no edit is lost.
    const auto keepOpen = [this] {
        ++miSavesDeclined;
        if (mbUnloading)
            mbCancelUnload = true;
        return false;
    };
    try {
        // An edit open in a view goes into the tree first, so that the file
        // holds what was typed.
        CommitOpenEditors();
        bool ask = mbUnloading;
        // A text the save mends is not well-formed as it stands, but the
        // file it writes is: nothing is asked about its form, and the window
        // then shows the file as it reads.
        std::optional<DocumentText> mended = TextTheSaveMends();
        if (!i_bForceSave) {
            bool treeEdited = false;
            // The table and the compact view edit the tree as the tree and
            // the list do: their text is the tree's, and a parse would build
            // the tree anew under the keys their rows and sample nodes hold.
            if (miPopupContext == PopupContext::kTree || miPopupContext == PopupContext::kList ||
                miPopupContext == PopupContext::kTable || miPopupContext == PopupContext::kCompact) {
                const TreeNode selected = tvXML.SelectedItem();
                const QString key = selected ? selected.Key() : QString();
                if (mbTreeChanged) {
                    TreeChangeTextView();
                    // A regeneration held back by a child without a caption
                    // (an emptied text) would leave the tree's edit out of
                    // the file: the text takes the tree's all the same.
                    if (mbTreeChanged) {
                        TreeToTextView();
                        mbTreeChanged = false;
                    }
                    if (!key.isEmpty())
                        if (TreeNode again = tvXML.Find(key))
                            again.SetSelected(true);
                    treeEdited = mbUnloading;
                }
            } else if (!mended) {
                // In a schema window the parse saves the document itself,
                // asking what this save would ask; its answer stands.
                const int declined = miSavesDeclined;
                textView->ParseBeforeSave();
                if (miSavesDeclined != declined)
                    return false;
            }
            if (!treeEdited) {
                const bool changed = !msOpenText.Matches(rtxtXML);
                if (!i_bIsSaveAs && !changed) {
                    // An XML text as saved is written again (and asked about
                    // on closing) while the error of its own parse is
                    // pending. The trial parse of an edit that a view's
                    // check refused leaves its error pending too, but that
                    // edit changed nothing.
                    if (!IsSchemaWindow() && !(goParseError && textView->HoldsUnparsedText()))
                        return false;
                    // A schema read from its own file is not written back
                    // while its window is being built.
                    if (const frmSXMLEdit* schema = SchemaWindow();
                        schema && (schema->mbIsDirectLoad || IsDrivePath(Tag)))
                        return false;
                }
            }
        }
        const QString text = rtxtXML->Text();
        // The baseline the save leaves: this text, kept without a copy of it.
        TextBaseline savedText;
        savedText.Take(rtxtXML);
        // A text that does not parse is written only when the user says so,
        // knowing where it fails.
        const std::optional<XmlParseError> error =
            mended ? std::nullopt : textView->ErrorOfText(rtxtXML, text);
        const QString notWellFormed =
            error ? QStringLiteral("The text is not well-formed XML: ") + ParseErrorPlace(*error) : QString();
        if (ask) {
            const QString question =
                error ? QStringLiteral("This XML file has been changed, and its text is not well-formed XML: ") +
                            ParseErrorPlace(*error) +
                            QStringLiteral("\r\n\r\nYes saves it as it is, not well-formed; No closes the window "
                                           "without saving; Cancel keeps the window open.")
                      : kChangedQuestion;
            const int answer = MsgBox(question, error ? vbYesNoCancel | vbExclamation : vbYesNoCancel);
            if (answer == vbNo) {
                ++miSavesDeclined;
                return false;
            }
            if (answer != vbYes)
                return keepOpen();
        } else if (error) {
            if (MsgBox(notWellFormed + QStringLiteral("\r\n\r\nYes saves it as it is, not well-formed; No leaves "
                                                      "the file as it was and the document unsaved."),
                       vbYesNo | vbExclamation) != vbYes) {
                ++miSavesDeclined;
                return false;
            }
        }

        frmMDIMain& main = frmMDIMain::Current();
        QString target = Tag;
        const bool rename = i_bIsSaveAs || !IsDrivePath(Tag);
        if (rename) {
            target = GetSaveFileAs(Tag);
            if (target.isEmpty())
                return keepOpen();
            // One file, one name, one window.
            target = NormalDocumentName(target);
            if (OtherWindowOfFile(main, this, target)) {
                MsgBox(target + QStringLiteral(" is open in another window. Saving this document over it would "
                                               "leave two windows on one file, each saving over the other's "
                                               "changes. Close that window first, or choose another name. "
                                               "Nothing was saved."),
                       vbExclamation | vbOKOnly, QStringLiteral("Save file ..."));
                return keepOpen();
            }
            if (FileExist(target) &&
                MsgBox(target + QStringLiteral(" already exists. Do you want to replace it?"), vbYesNo | vbInformation,
                       QStringLiteral("Save file ...")) != vbYes)
                return keepOpen();
        } else if (FileChangedSince(target, mtFileStamp) &&
                   MsgBox(target + QStringLiteral(" has been changed by another program since it was opened or "
                                                  "last saved here.\r\n\r\nYes writes this document over it, and "
                                                  "those changes are lost; No leaves the file as it is and this "
                                                  "document unsaved."),
                          vbYesNo | vbExclamation, QStringLiteral("Save file ...")) != vbYes) {
            return keepOpen();
        }
        // SaveStringToFile has told the user why when it fails; the document
        // then stays unsaved under its old name.
        FileStamp written;
        if (!SaveStringToFile(SavedBody(text), target, msFileLineBreak, mFileMark, &written))
            return keepOpen();
        mtFileStamp = written;
        if (rename)
            TakeDocumentName(target);
        main.cmbAddress->setEditText(gsCurrentFile);
        msOpenText = savedText;
        // The mended text as its file reads it, its tree built from it, as
        // a reload would show it; the baseline takes it. One undo step:
        // Undo gives back the text as it stood before the save.
        if (mended && !mbUnloading)
            textView->ReplaceAsOneStep([&] { LoadDocument(std::move(*mended), Tag); });
        mbTextChange = false;
        return true;
    } catch (...) {
        ReportFailure("SaveXMLFile");
        return false;
    }
}

QString DocWindow::GetSaveFileAs(const QString& i_sOldName)
{
    try {
        CommonDialog& dialog = frmMDIMain::Current().dlgCommonDialog;
        dialog.DialogTitle = QStringLiteral("Save As");
        dialog.CancelError = true;
        dialog.Filter = IsSchemaWindow()
                            ? QStringLiteral("Schema File (*.xsd)|*.xsd|XML File (*.xml)|*.xml|All files (*.*)|*.*")
                            : QStringLiteral("XML File (*.xml)|*.xml|Schema File (*.xsd)|*.xsd|All files (*.*)|*.*");
        dialog.FileName = i_sOldName;
        dialog.ShowSave();
        if (!dialog.FileName.isEmpty())
            return dialog.FileName;
    } catch (...) {
    }
    return QString();
}

void DocWindow::PrintXMLFile()
{
    QPrinter& printer = ProgramPrinter();
    QPainter painter;
    // A print that cannot start is told, not passed over in silence. With
    // no printer the output goes to no file; starting it would also leave
    // the printer unusable for the rest of the run.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    const QString target = toFile ? printer.outputFileName() : printer.printerName();
    if ((toFile && target.isEmpty()) || !painter.begin(&printer)) {
        MsgBox(target.isEmpty() ? QStringLiteral("No printer is set up, so the document was not printed.")
                                : QStringLiteral("The document could not be printed on ") + target + QLatin1Char('.'),
               vbExclamation);
        return;
    }
    // Three empty lines, then the text and one line break.
    const QString text = QStringLiteral("\r\n\r\n\r\n") + rtxtXML->Text() + QStringLiteral("\r\n");
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast();  // what follows the last line break
    const QFontMetrics metrics = painter.fontMetrics();
    const int step = metrics.lineSpacing();
    const int bottom = painter.viewport().height();
    int y = metrics.ascent();
    for (const QString& line : lines) {
        if (y + metrics.descent() > bottom) {
            printer.newPage();
            y = metrics.ascent();
        }
        painter.drawText(0, y, line);
        y += step;
    }
    painter.end();
}
