/*
 * Builds a fixed-size options dialog with two tabbed pages, fills it from the global settings and
 * writes the user's choices back to those globals and the settings store. The constructor makes
 * and connects the widgets, Form_Load then has to put the values in force into them, and from
 * there on the widgets hold the pending values. A picked colour lives just in the text colour of
 * its sample box until Apply reads it from there. OK is Apply followed by closing, while Cancel
 * closes without storing what is pending.
 */
#include "mainwindow/frmoptions.h"

#include "mainwindow/dialoglayout.h"

#include "core/encoding.h"
#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/settings.h"
#include "platform/commondialog.h"
#include "platform/error.h"
#include "platform/interaction.h"
#include "platform/settingsstore.h"
#include "platform/text.h"
#include "platform/units.h"
#include "textview/rtfcolor.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include <limits>

namespace {

// Must stay in ascending order, since SelectOrAdd finds the place for a missing size by looking
// for the first larger entry.
const char* const kSizes[] = {"8", "9", "10", "11", "12", "14", "16", "18", "24"};

// The parent widget owns what this helper and the three below create, so nothing here is deleted
// by hand. Positions are in twips, relative to that parent.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, double left, double top, double width,
                  double height)
{
    QLabel* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    // Without this Qt could take a caption such as "Comment <!-- xx -->" for rich text and swallow
    // the part in angle brackets.
    l->setTextFormat(Qt::PlainText);
    PlaceTwips(l, left, top, width, height);
    return l;
}

QLineEdit* MakeBox(QWidget* parent, const char* name, double left, double top, double width, double height)
{
    QLineEdit* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    PlaceTwips(e, left, top, width, height);
    return e;
}

// The name is a QString here, not a literal as in the other helpers, because the colour buttons
// get names built from an index, such as "cmdColor(2)".
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, double left, double top,
                        double width, double height)
{
    QPushButton* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);  // Enter presses no button
    PlaceTwips(b, left, top, width, height);
    return b;
}

QGroupBox* MakeFrame(QWidget* parent, const char* name, const QString& caption, double left, double top, double width,
                     double height)
{
    QGroupBox* g = new QGroupBox(caption, parent);
    g->setObjectName(QLatin1String(name));
    PlaceTwips(g, left, top, width, height);
    return g;
}

// A colour number (red in the low byte) and the toolkit's colour.
QColor ToQColor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// The inverse of ToQColor for 24-bit colours: red 255, green 128, blue 0 gives 255 + 256 * 128 =
// 33023, and splitting 33023 into bytes gives 255, 128 and 0 again. Alpha is not kept.
int32_t FromQColor(const QColor& c) { return c.red() + 256 * c.green() + 65536 * c.blue(); }

// Selects the item with this text; a text the list lacks is put in, among the
// numbers in order or else at the end, so the dialog always shows the value
// in force.
void SelectOrAdd(QComboBox* combo, const QString& text, bool numeric)
{
    int at = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at < 0) {
        at = combo->count();
        if (numeric) {
            const double value = Val(text);
            // With the sizes above, 13 stops at 14 and goes in at index 5. For 30 no entry is
            // larger, so the index stays at the count, 9, and the item is appended.
            for (int i = 0; i < combo->count(); ++i) {
                if (Val(combo->itemText(i)) > value) {
                    at = i;
                    break;
                }
            }
        }
        combo->insertItem(at, text);
    }
    combo->setCurrentIndex(at);
}

// Pairs an input box with the name that the range message in cmdApply_Click shows for it.
struct NumberBox {
    QLineEdit* box;
    const char* caption;
};

}  // namespace

// Creates and connects widgets without reading a single setting; the values come with Form_Load.
frmOptions::frmOptions(CommonDialog& commonDialog, QWidget* parent) : QDialog(parent), m_dialog(commonDialog)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    SetFixedClientTwips(this, 6150, 4920);

    // The tab strip: its tabs, and a body the pages lie on.
    tbsOptions = new QTabBar(this);
    tbsOptions->setObjectName(QStringLiteral("tbsOptions"));
    tbsOptions->setDrawBase(false);
    tbsOptions->addTab(QStringLiteral("General"));
    tbsOptions->setTabData(0, QStringLiteral("general"));
    tbsOptions->addTab(QStringLiteral("Editor Format"));
    tbsOptions->setTabData(1, QStringLiteral("editorformat"));
    tbsOptions->setTabToolTip(1, QStringLiteral("Set TextView Color"));
    // Measured after the tabs are added, because the height depends on the style and on the tabs'
    // contents.
    const int tabHeight = tbsOptions->sizeHint().height();
    tbsOptions->setGeometry(TwipsToPixelsX(120), TwipsToPixelsY(120), TwipsToPixelsX(5895), tabHeight);
    auto* body = new QFrame(this);
    body->setObjectName(QStringLiteral("tbsOptionsBody"));
    body->setFrameShape(QFrame::StyledPanel);
    // The body starts one pixel inside the tab strip so that their edges overlap. The tab height
    // is added to the top and taken from the height, so the bottom edge stays put whatever the
    // style makes of the tabs.
    body->setGeometry(TwipsToPixelsX(120), TwipsToPixelsY(120) + tabHeight - 1, TwipsToPixelsX(5895),
                      TwipsToPixelsY(4245) - tabHeight + 1);

    for (int i = 0; i < 2; ++i) {
        // The pages are children of the dialog, not of the body. They are created after it and so
        // lie above it, and tbsOptions_Click moves them in the dialog's coordinates.
        picOptions[i] = new QFrame(this);
        picOptions[i]->setObjectName(QStringLiteral("picOptions(%1)").arg(i));
        PlaceTwips(picOptions[i], 240, 480, 5685, 3780);
    }

    // General.
    fraSample1 = MakeFrame(picOptions[0], "fraSample1", QStringLiteral("Parameters"), 240, 120, 5295, 3465);
    MakeLabel(fraSample1, "Label1", QStringLiteral("Encoding:"), 240, 390, 855, 255);
    cmbEnc = new QComboBox(fraSample1);
    cmbEnc->setObjectName(QStringLiteral("cmbEnc"));
    cmbEnc->setEditable(false);
    PlaceTwips(cmbEnc, 1080, 360, 1695, 315);
    QLabel* label3 = MakeLabel(fraSample1, "Label3", QStringLiteral("Tree Tool Tip Length:"), 240, 840, 1575, 255);
    txtTTLen = MakeBox(fraSample1, "txtTTLen", 2040, 840, 735, 315);
    QLabel* label4 = MakeLabel(fraSample1, "Label4", QStringLiteral("Tree Node Text Length:"), 240, 1200, 1815, 255);
    txtTNTLen = MakeBox(fraSample1, "txtTNTLen", 2040, 1200, 735, 315);
    FitLabelColumn({label3, label4}, {txtTTLen, txtTNTLen});
    MakeLabel(fraSample1, "Label2", QStringLiteral("Undo Steps:"), 240, 1560, 975, 255)->hide();
    // Though hidden, this box carries giUndoSteps from Form_Load to cmdApply_Click, which reads
    // and stores it like the visible ones.
    txtUndoSteps = MakeBox(fraSample1, "txtUndoSteps", 1200, 1515, 495, 315);
    txtUndoSteps->hide();

    // Editor Format.
    fraColors = MakeFrame(picOptions[1], "fraColors", QStringLiteral("TextView Colors"), 120, 120, 5415, 2025);
    // The row order fixes the colour index used throughout: 0 comment, 1 slash or quote, 2 great
    // or less, 3 equal. Sample, cmdColor_Click, Form_Load and cmdApply_Click all rely on it, so a
    // change here must be made there too.
    const struct {
        const char* label;
        QString caption;
        double labelWidth;
        const char* sample;
        QString text;
    } samples[] = {
        {"Label6", QStringLiteral("Comment <!-- xx -->"), 1935, "txtComment", QStringLiteral("<!-- xyz -->")},
        {"Label5", QStringLiteral("Slash or Quote / \""), 1935, "txtSlash", QStringLiteral("/ \"")},
        {"Label7", QStringLiteral("Great or Less <  >"), 1815, "txtGL", QStringLiteral("< >")},
        {"Label8", QStringLiteral("Equal ="), 1095, "txtEqual", QStringLiteral("=")},
    };
    // Addresses of the members, in the same order as the table, so that the loop can set each
    // member while it builds the rows.
    QLineEdit** sampleBoxes[] = {&txtComment, &txtSlash, &txtGL, &txtEqual};
    QFont sampleFont(QStringLiteral("Courier New"));
    sampleFont.setPointSizeF(12);
    QLabel* sampleLabels[4] = {};
    for (int i = 0; i < 4; ++i) {
        const double top = 360 + 360 * i;
        sampleLabels[i] = MakeLabel(fraColors, samples[i].label, samples[i].caption, 120, top, samples[i].labelWidth, 255);
        QLineEdit* sample = MakeBox(fraColors, samples[i].sample, 2040, top, 2815, 285);
        sample->setReadOnly(true);
        sample->setFont(sampleFont);
        sample->setText(samples[i].text);
        *sampleBoxes[i] = sample;
        cmdColor[i] = MakeButton(fraColors, QStringLiteral("cmdColor(%1)").arg(i), QStringLiteral("..."), 4800, top, 375,
                                 285);
        // The index is captured by value, since the loop variable is gone by the time a button is
        // clicked.
        connect(cmdColor[i], &QPushButton::clicked, this, [this, i] { cmdColor_Click(i); });
    }
    FitLabelColumn({sampleLabels[0], sampleLabels[1], sampleLabels[2], sampleLabels[3]},
                   {txtComment, txtSlash, txtGL, txtEqual, cmdColor[0], cmdColor[1], cmdColor[2], cmdColor[3]});
    Frame1 = MakeFrame(picOptions[1], "Frame1", QStringLiteral("Font"), 120, 2280, 5415, 1305);
    QLabel* label9 = MakeLabel(Frame1, "Label9", QStringLiteral("Font Name"), 120, 360, 855, 255);
    txtFontName = MakeBox(Frame1, "txtFontName", 1080, 360, 1935, 285);
    cmdFont = MakeButton(Frame1, QStringLiteral("cmdFont"), QStringLiteral("..."), 3000, 360, 375, 285);
    QLabel* label10 = MakeLabel(Frame1, "Label10", QStringLiteral("Size:"), 120, 840, 495, 255);
    cmbSize = new QComboBox(Frame1);
    cmbSize->setObjectName(QStringLiteral("cmbSize"));
    cmbSize->setEditable(false);
    for (const char* size : kSizes)
        cmbSize->addItem(QLatin1String(size));
    // Adding the first item to an empty combo box selects it. Clearing that lets Form_Load leave
    // the box blank when gdTextSize is not positive, and cmdApply_Click then leaves the size
    // alone.
    cmbSize->setCurrentIndex(-1);
    PlaceTwips(cmbSize, 1080, 840, 1935, 315);
    FitLabelColumn({label9, label10}, {txtFontName, cmdFont, cmbSize});

    cmdOK = MakeButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), 2040, 4455, 1215, 375);
    cmdCancel = MakeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), 3360, 4455, 1215, 375);
    cmdApply = MakeButton(this, QStringLiteral("cmdApply"), QStringLiteral("Apply"), 4800, 4455, 1215, 375);

    // Connected after the tabs and pages exist: adding the first tab already emits currentChanged,
    // and tbsOptions_Click needs both pages.
    connect(tbsOptions, &QTabBar::currentChanged, this, [this](int) { tbsOptions_Click(); });
    connect(cmdFont, &QPushButton::clicked, this, &frmOptions::cmdFont_Click);
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOptions::cmdCancel_Click);
}

// Maps a colour index to its sample box. Other indexes give a null pointer, which both callers
// test for.
QLineEdit* frmOptions::Sample(int index) const
{
    switch (index) {
    case 0: return txtComment;
    case 1: return txtSlash;
    case 2: return txtGL;
    case 3: return txtEqual;
    default: return nullptr;
    }
}

// Changes the sample's palette and no setting, so the colour stays pending until cmdApply_Click.
// An index without a box is ignored.
void frmOptions::SetSampleColor(int index, int32_t colour)
{
    if (QLineEdit* sample = Sample(index)) {
        QPalette p = sample->palette();
        p.setColor(QPalette::Text, ToQColor(colour));
        sample->setPalette(p);
    }
}

// Reads back what SetSampleColor put into the palette; an index without a box gives 0, which is
// black.
int32_t frmOptions::SampleColor(int index) const
{
    const QLineEdit* sample = Sample(index);
    return sample ? FromQColor(sample->palette().color(QPalette::Text)) : 0;
}

void frmOptions::Form_Load()
{
    try {
        // Comes first because the lines below copy the globals into the widgets.
        LoadSettings();
        CentreOnScreen(this);
        LoadEncoding(cmbEnc);
        // Drops any selection made while the list was filled, so that an index below 0 after
        // FindEncoding means no entry was picked.
        cmbEnc->setCurrentIndex(-1);
        FindEncoding(gsEncoding, cmbEnc);
        // An encoding in force that the list lacks is shown as the list's last
        // entry, so that Apply keeps it.
        if (cmbEnc->currentIndex() < 0)
            SelectOrAdd(cmbEnc, gsEncoding, false);
        txtUndoSteps->setText(QString::number(giUndoSteps));
        txtTTLen->setText(QString::number(giTreeToolTipShowLength));
        txtTNTLen->setText(QString::number(giTreeNodeTextShowLength));
        if (gdTextSize > 0)
            SelectOrAdd(cmbSize, CStr(gdTextSize), true);
        SetSampleColor(0, glCommentColor);
        SetSampleColor(1, glSlashColor);
        SetSampleColor(2, glGLColor);
        SetSampleColor(3, glEqualColor);
        txtFontName->setText(gsTextName);
        tbsOptions->setCurrentIndex(0);
        // Called directly because setCurrentIndex emits no signal when the first tab is already
        // current, and the second page would then stay where the constructor put it.
        tbsOptions_Click();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmOptions@Form_Load"));
    }
}

// Shows the current tab's page by position: the other page is moved far off to the left, not
// hidden. Tab i belongs to picOptions[i], so each tab needs a page.
void frmOptions::tbsOptions_Click()
{
    try {
        for (int i = 0; i < tbsOptions->count(); ++i) {
            const bool selected = tbsOptions->currentIndex() == i;
            picOptions[i]->move(TwipsToPixelsX(selected ? 210 : -20000), picOptions[i]->y());
            // Disabling the page that is out of sight keeps the Tab key from reaching its widgets.
            picOptions[i]->setEnabled(selected);
            if (selected)
                picOptions[i]->raise();
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmOptions@tbsOptions_Click"));
    }
}

void frmOptions::cmdColor_Click(int Index)
{
    // The picker is given the colour in force, not a pending one that the sample may already show.
    const int32_t inForce[] = {glCommentColor, glSlashColor, glGLColor, glEqualColor};
    if (Index < 0 || Index > 3)
        return;
    // Read before the try block so that the handler can put it back as well.
    const bool cancelError = m_dialog.CancelError;
    try {
        m_dialog.Flags = 3;
        InitialColorDialog(m_dialog, inForce[Index]);
        // Cancel is told apart by its error, so that the sample keeps its
        // colour; the shared dialog's own setting is put back.
        m_dialog.CancelError = true;
        m_dialog.ShowColor();
        m_dialog.CancelError = cancelError;
        // The global colour does not change here; cmdApply_Click compares it with the sample
        // later.
        SetSampleColor(Index, m_dialog.Color);
    } catch (...) {
        m_dialog.CancelError = cancelError;
        const AppError e = CurrentError();
        if (e.Number() != ErrNo::Cancel)
            ReportError(e, QStringLiteral("frmOptions@cmdColor_Click"));
    }
}

void frmOptions::cmdFont_Click()
{
    // Every error of the font dialog is ignored; the name box takes the
    // dialog's font name in any case (after Cancel, the name in force).
    try {
        m_dialog.Flags = 3;
        m_dialog.FontName = gsTextName;
    } catch (...) {
    }
    // Each step has its own try block, so an error from ShowFont does not skip the copy of the
    // name below.
    try {
        m_dialog.ShowFont();
    } catch (...) {
    }
    try {
        txtFontName->setText(m_dialog.FontName);
    } catch (...) {
    }
}

// Checks the numbers, then stores every value. The result is false just when a number is out of
// range, which keeps the dialog open after OK; an error caught at the end is reported and still
// gives true.
bool frmOptions::cmdApply_Click()
{
    try {
        // Every number is read and checked before anything is stored, so a
        // number out of range stores nothing at all.
        const NumberBox boxes[] = {{txtTNTLen, "Tree Node Text Length"},
                                   {txtTTLen, "Tree Tool Tip Length"},
                                   {txtUndoSteps, "Undo Steps"}};
        // Same order as boxes: 0 is the node text length, 1 the tool tip length, 2 the undo steps.
        // The storing code below picks them by these positions.
        int16_t numbers[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            // A number too large even to be read counts as out of range too.
            double value = std::numeric_limits<double>::infinity();
            try {
                // Rounding comes before the range check, and halves go to the even neighbour: 2.5
                // becomes 2, 32767.4 passes as 32767, but 32767.5 becomes 32768 and is refused.
                value = RoundHalfEven(Val(Trim(boxes[i].box->text())));
            } catch (const AppError& e) {
                if (e.Number() != ErrNo::Overflow)
                    throw;
            }
            // Written as a negated range so that a value that is not a number fails too, along
            // with the infinity left by an overflow.
            if (!(value >= -32768 && value <= 32767)) {
                MsgBox(QStringLiteral("%1 must be a whole number from -32768 to 32767.")
                           .arg(QLatin1String(boxes[i].caption)),
                       vbExclamation);
                // A hidden box cannot take the focus. A box on the page out of sight does not
                // count as hidden, because pages are moved and disabled instead.
                if (!boxes[i].box->isHidden()) {
                    // Must come before setFocus: the tab change runs tbsOptions_Click, which
                    // enables the page, and a disabled widget takes no focus. All these boxes lie
                    // on the first page.
                    tbsOptions->setCurrentIndex(0);
                    boxes[i].box->setFocus();
                    boxes[i].box->selectAll();
                }
                return false;
            }
            // The check above guarantees that the value fits 16 bits.
            numbers[i] = int16_t(value);
        }

        // With no encoding chosen the one in force stays.
        if (cmbEnc->currentIndex() >= 0)
            gsEncoding = cmbEnc->currentText();
        // The encoding and the three numbers are written on every Apply; the size, colours and
        // font name below are written just when they differ from the value in force.
        SaveSetting(gsAppName, kAppInternal, QStringLiteral("Encoding"), gsEncoding);
        giTreeNodeTextShowLength = numbers[0];
        SaveSetting(gsAppName, kAppInternal, QStringLiteral("TreeNodeTextShowLength"), QString::number(numbers[0]));
        giTreeToolTipShowLength = numbers[1];
        SaveSetting(gsAppName, kAppInternal, QStringLiteral("TreeToolTipShowLength"), QString::number(numbers[1]));
        giUndoSteps = numbers[2];
        SaveSetting(gsAppName, kAppInternal, QStringLiteral("Steps"), QString::number(numbers[2]));

        if (cmbSize->currentIndex() >= 0) {
            const double size = Val(cmbSize->currentText());
            if (size != gdTextSize) {
                gdTextSize = size;
                SaveSetting(gsAppName, kAppInternal, QStringLiteral("TextSize"), CStr(size));
            }
        }

        SaveChangedSetting(glCommentColor, SampleColor(0), QStringLiteral("CommentColor"));
        SaveChangedSetting(glSlashColor, SampleColor(1), QStringLiteral("SlashColor"));
        SaveChangedSetting(glGLColor, SampleColor(2), QStringLiteral("GLColor"));
        SaveChangedSetting(glEqualColor, SampleColor(3), QStringLiteral("EqualColor"));

        if (txtFontName->text() != gsTextName) {
            gsTextName = txtFontName->text();
            SaveSetting(gsAppName, kAppInternal, QStringLiteral("TextName"), gsTextName);
        }

        // Runs after the colour globals have taken their new values.
        SetRTFColorString();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmOptions@cmdApply_Click"));
    }
    return true;
}

// The setting is passed by reference, so the global itself is updated along with its stored copy.
// An equal value writes nothing.
void frmOptions::SaveChangedSetting(int32_t& setting, int32_t newValue, const QString& key)
{
    if (newValue == setting)
        return;
    setting = newValue;
    SaveSetting(gsAppName, kAppInternal, key, Str(newValue));
}

void frmOptions::cmdOK_Click()
{
    try {
        // After a refused number the dialog stays open, with the offending box selected if it is
        // visible.
        if (cmdApply_Click())
            accept();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmOptions@cmdOK_Click"));
    }
}

// Discards pending values but undoes nothing: what an earlier Apply stored stays in force.
void frmOptions::cmdCancel_Click()
{
    try {
        reject();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmOptions@cmdCancel_Click"));
    }
}
