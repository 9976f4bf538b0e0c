/*
 * Shows the file, colour, font and printer dialogs, starting them from the object's public fields
 * and writing the user's choices back. Each one first asks CurrentResponder(): when there is a
 * responder, its Answer to a Prompt takes the place of the Qt dialog. A cancelled dialog goes
 * through Cancelled() before any field is written, so the earlier values stay. The last folder and
 * the printer are shared by all CommonDialog objects.
 */
#include "platform/commondialog.h"

#include "platform/error.h"
#include "platform/interaction.h"
#include "platform/longwork.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <cmath>
#include <memory>

namespace {
// The folder of the file last chosen in a file dialog: the next file dialog
// that is given no folder of its own starts there, as the platform's does.
QString g_lastFolder;

// Red sits in the lowest byte: 255 is pure red and 16711680 (255 * 65536) pure blue. Bits above
// the lowest 24 are dropped.
QColor ToQColor(int colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }
int FromQColor(const QColor& c) { return c.red() + 256 * c.green() + 65536 * c.blue(); }
}  // namespace

QPrinter& ProgramPrinter()
{
    // Built on the first call, when Qt's application object must already exist, and then kept, so
    // later callers find the settings made in the set-up dialog.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

QStringList CommonDialog::QtNameFilters(const QString& filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // A last description without a pattern is dropped, and an empty filter gives an empty list.
    // "XML|*.xml;*.xsl" becomes "XML (*.xml *.xsl)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns = patterns.simplified();
        // Qt reads the patterns from the last brackets, separated by blanks;
        // "*.*" means every file here, as it does in the filters' own notation.
        QStringList qtPatterns = patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString& p : qtPatterns)
            if (p == QStringLiteral("*.*"))
                p = QStringLiteral("*");
        const QString shown = QLatin1Char('(') + qtPatterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        // A description that already ends with its patterns in brackets keeps
        // its words, the brackets holding the patterns as Qt reads them.
        const QString trimmed = desc.trimmed();
        // The comparison uses the patterns as written, before "*.*" became "*": "All (*.*)" with
        // "*.*" matches and gives "All (*)", not "All (*.*) (*)".
        const int open = trimmed.lastIndexOf(QLatin1Char('('));
        if (trimmed.endsWith(QLatin1Char(')')) && open >= 0 &&
            trimmed.mid(open + 1).remove(QLatin1Char(')')).replace(QLatin1Char(';'), QLatin1Char(' ')).simplified() ==
                patterns)
            out << trimmed.left(open) + shown;
        else
            out << desc + QLatin1Char(' ') + shown;
    }
    return out;
}

void CommonDialog::Cancelled()
{
    // Without CancelError this returns normally, so each caller must itself return straight after
    // it.
    if (CancelError)
        throw AppError::FromNumber(ErrNo::Cancel);
}

void CommonDialog::ShowFile(bool save)
{
    const WorkPause pause;
    const BoxShown shown;
    const QStringList filters = QtNameFilters(Filter);
    if (Responder* r = CurrentResponder()) {
        Prompt p;
        p.kind = save ? Prompt::Kind::SaveFile : Prompt::Kind::OpenFile;
        p.title = DialogTitle;
        p.defaultText = FileName;
        p.filter = Filter;
        p.filterIndex = FilterIndex;
        p.flags = Flags;
        const Answer a = r->Respond(p, nullptr);
        if (a.cancelled) {
            Cancelled();
            return;
        }
        FileName = a.text;
        FileTitle = QFileInfo(a.text).fileName();
        // An answer without a filter number keeps the earlier FilterIndex.
        if (a.filterIndex > 0)
            FilterIndex = a.filterIndex;
        return;
    }

    QFileDialog dlg(DialogParent(), DialogTitle.isEmpty() ? (save ? QStringLiteral("Save As") : QStringLiteral("Open"))
                                                          : DialogTitle);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!save)
        dlg.setFileMode((Flags & cdlOFNFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt asks before overwriting by default, so a missing flag has to switch the question off.
    if (save && !(Flags & cdlOFNOverwritePrompt))
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // FilterIndex counts from 1 and the list from 0: with three filters, 2 picks filters[1],
        // while 0 or 4 falls back to filters[0].
        const int index = (FilterIndex >= 1 && FilterIndex <= filters.size()) ? FilterIndex - 1 : 0;
        dlg.selectNameFilter(filters[index]);
    }
    QFileInfo preset(FileName);
    // InitDir wins over the folder of a preset FileName, and that over the last folder used. A
    // relative FileName has no say in the folder; only its name part is preselected below.
    if (!InitDir.isEmpty())
        dlg.setDirectory(InitDir);
    else if (!FileName.isEmpty() && preset.isAbsolute())
        dlg.setDirectory(preset.absolutePath());
    else if (!g_lastFolder.isEmpty())
        dlg.setDirectory(g_lastFolder);
    if (!FileName.isEmpty())
        dlg.selectFile(preset.fileName());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
        Cancelled();
        return;
    }
    FileName = dlg.selectedFiles().front();
    FileTitle = QFileInfo(FileName).fileName();
    g_lastFolder = QFileInfo(FileName).absolutePath();
    // Turns the filter's text back into its number from 1. With no filters nothing is found and
    // FilterIndex stays as it was.
    const int chosen = filters.indexOf(dlg.selectedNameFilter());
    if (chosen >= 0)
        FilterIndex = chosen + 1;
}

void CommonDialog::ShowOpen() { ShowFile(false); }
void CommonDialog::ShowSave() { ShowFile(true); }

void CommonDialog::ShowColor()
{
    const BoxShown shown;
    if (Responder* r = CurrentResponder()) {
        Prompt p;
        p.kind = Prompt::Kind::Color;
        p.title = DialogTitle;
        p.flags = Flags;
        // The colour goes out as decimal text and comes back as the answer's numeric value.
        p.defaultText = QString::number(Color);
        const Answer a = r->Respond(p, nullptr);
        if (a.cancelled)
            return Cancelled();
        Color = int(a.value);
        return;
    }
    const QColor c = QColorDialog::getColor(ToQColor(Color), DialogParent(), DialogTitle);
    // Qt reports a cancelled colour dialog by an invalid colour.
    if (!c.isValid())
        return Cancelled();
    Color = FromQColor(c);
}

void CommonDialog::ShowFont()
{
    const BoxShown shown;
    if (Responder* r = CurrentResponder()) {
        Prompt p;
        p.kind = Prompt::Kind::Font;
        p.title = DialogTitle;
        p.defaultText = FontName;
        const Answer a = r->Respond(p, nullptr);
        if (a.cancelled)
            return Cancelled();
        if (!a.text.isEmpty())
            FontName = a.text;
        // Zero or less means no size was given, so the old one stays; bold and italic are not
        // touched on this path.
        if (a.value > 0)
            FontSize = a.value;
        return;
    }
    QFont initial(FontName);
    // Qt accepts only sizes above zero here; a FontSize of 0 leaves the font at Qt's default size.
    if (FontSize > 0)
        initial.setPointSizeF(FontSize);
    initial.setBold(FontBold);
    initial.setItalic(FontItalic);
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, DialogParent(), DialogTitle);
    // After a cancel getFont still returns a usable font, the initial one, so only ok tells the
    // two cases apart.
    if (!ok)
        return Cancelled();
    FontName = f.family();
    FontSize = f.pointSizeF();
    FontBold = f.bold();
    FontItalic = f.italic();
}

void CommonDialog::ShowPageSetup() { ShowPrinterDialog(true); }

void CommonDialog::ShowPrinterDialog(bool pageSetup)
{
    const BoxShown shown;
    if (Responder* r = CurrentResponder()) {
        Prompt p;
        p.kind = Prompt::Kind::Printer;
        p.title = DialogTitle;
        const Answer a = r->Respond(p, nullptr);
        if (a.cancelled)
            return Cancelled();
        return;
    }
    // Both dialogs work directly on the shared printer, so there is nothing to copy back into this
    // object's fields.
    std::unique_ptr<QDialog> dlg;
    if (pageSetup)
        dlg = std::make_unique<QPageSetupDialog>(&ProgramPrinter(), DialogParent());
    else
        dlg = std::make_unique<QPrintDialog>(&ProgramPrinter(), DialogParent());
    if (!DialogTitle.isEmpty())
        dlg->setWindowTitle(DialogTitle);
    if (dlg->exec() != QDialog::Accepted)
        return Cancelled();
}
