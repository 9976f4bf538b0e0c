#pragma once
// The common dialog object: one object whose properties stay set between uses,
// so each user finds what the last one left. Filters are written
// "description|pattern;pattern|description|pattern" and shown as Qt's
// "description (pattern pattern)"; "*.*" is every file. A file dialog given
// no folder starts in the folder of the file last chosen. Open, save, colour,
// font, and the printer's page set-up.

#include <QString>

class QPrinter;

// Flags of the file dialogs.
enum CommonDialogFlags : int {
    cdlOFNReadOnly = 0x1,
    cdlOFNOverwritePrompt = 0x2,
    cdlOFNHideReadOnly = 0x4,
    cdlOFNNoChangeDir = 0x8,
    cdlOFNAllowMultiselect = 0x200,
    cdlOFNPathMustExist = 0x800,
    cdlOFNFileMustExist = 0x1000,
    cdlOFNCreatePrompt = 0x2000,
    cdlOFNExplorer = 0x80000,
    cdlCCRGBInit = 0x1,
};

class CommonDialog {
public:
    QString DialogTitle;
    QString Filter;
    int FilterIndex = 0;  // 1-based; 0 or out of range selects the first filter
    int Flags = 0;
    QString FileName;     // full path after a dialog; may be preset
    QString FileTitle;    // the chosen file's name without its folder
    QString InitDir;
    bool CancelError = false;  // Cancel raises error 32755 when set
    int Color = 0;             // colour number: red + 256 * green + 65536 * blue
    QString FontName;
    double FontSize = 0;
    bool FontBold = false;
    bool FontItalic = false;

    void ShowOpen();
    void ShowSave();
    void ShowColor();
    void ShowFont();
    // Page set-up (paper, orientation, margins) of the program's printer.
    void ShowPageSetup();

    // "desc|*.a;*.b|..." as the filter list of a file dialog.
    static QStringList QtNameFilters(const QString& filter);

private:
    void ShowFile(bool save);
    void ShowPrinterDialog(bool pageSetup);
    void Cancelled();
};

// The printer that printing and printer set-up share.
QPrinter& ProgramPrinter();
