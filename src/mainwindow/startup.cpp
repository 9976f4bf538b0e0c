/*
 * Start-up helpers that work on plain values, apart from ClassifyWindow, which reads a widget's
 * type and class. The command-line functions fit together in sequence: the arguments are joined
 * into one line, its outer quotes are stripped, and the resulting name is resolved against a
 * folder. ClassifyWindow turns a focused window into a kind, and ActivationTracker judges the
 * order in which those kinds arrive.
 */
#include "mainwindow/startup.h"

#include "mainwindow/frmabout.h"
#include "mainwindow/tools.h"
#include "platform/files.h"

#include <QDir>
#include <QRegularExpression>
#include <QWidget>

QStringList gsFindHistory;
QStringList gsReplaceHistory;
QString gsRecentFilesSection;
int32_t giNewXMLCount = 0;
int32_t giNewSXMLCount = 0;

void ResetMainWindowGlobals()
{
    gsFindHistory.clear();
    gsReplaceHistory.clear();
    gsRecentFilesSection.clear();
    giNewXMLCount = 0;
    giNewSXMLCount = 0;
    ResetToolMenuGlobals();
    gsHelpFile.clear();
}

QString JoinCommandLine(const QStringList& arguments)
{
    QStringList parts;
    for (const QString& a : arguments) {
        bool blank = false;
        for (QChar c : a)
            blank = blank || c.isSpace();
        parts << (blank ? QLatin1Char('"') + a + QLatin1Char('"') : a);
    }
    return parts.join(QLatin1Char(' '));
}

QString CommandLineDocument(const QString& commandLine)
{
    QString s = commandLine;
    if (s.startsWith(QLatin1Char('"')))
        s.remove(0, 1);
    // Tested after the first removal, so a lone quote gives an empty name. Inner quotes stay: "a
    // b" c becomes a b" c.
    if (s.endsWith(QLatin1Char('"')))
        s.chop(1);
    return s;
}

QString CommandLineDocumentPath(const QString& document, const QString& workingFolder)
{
    // "scheme:" at the start: an address, not a file name.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (document.trimmed().isEmpty() || IsDrivePath(document) || scheme.match(document).hasMatch())
        return document;
    // filePath returns an absolute name unchanged, so the folder is put only before relative ones.
    return QDir(workingFolder).filePath(document);
}

AddressBarGeometry LayOutAddressBar(double paneWidth, double labelWidth)
{
    AddressBarGeometry g;
    g.comboLeft = labelWidth;
    // A pane of 6000 with a label of 800 leaves 4000 for the combo, and navigation starts at 4800.
    // At 2000 or less nothing is left, so the combo takes 300 and the controls run past the pane.
    g.comboWidth = labelWidth + g.navigateWidth < paneWidth ? paneWidth - labelWidth - g.navigateWidth : 300;
    g.navigateLeft = g.comboLeft + g.comboWidth;
    return g;
}

WindowKind ClassifyWindow(const QWidget* window, const QWidget* mainWindow)
{
    if (!window)
        return WindowKind::Transient;
    if (window == mainWindow)
        return WindowKind::Main;
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen)
        return WindowKind::Transient;
    static const char* const standard[] = {"QMessageBox", "QInputDialog", "QFileDialog", "QColorDialog",
                                           "QFontDialog", "QPrintDialog", "QPageSetupDialog",
                                           "QPrintPreviewDialog", "QProgressDialog", "QErrorMessage"};
    for (const char* name : standard)
        if (window->inherits(name))
            return WindowKind::StandardDialog;
    return WindowKind::Form;
}

bool ActivationTracker::FocusMovedTo(WindowKind kind)
{
    // Leaves m_last alone: Form, pop-up, Main still counts as an activation, while Form,
    // StandardDialog, Main does not.
    if (kind == WindowKind::Transient)
        return false;
    const bool activation = kind == WindowKind::Main && m_known && m_last == WindowKind::Form;
    m_known = true;
    m_last = kind;
    return activation;
}
