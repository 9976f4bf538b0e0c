/*
 * Gathers the options for a text export and writes the result to a file. Preview and OK both go
 * through GetResXML, which reads the controls, finds the XML window in front and has that window
 * build the text. OK then asks for a path, settles the extension and the overwriting question, and
 * saves. The level box lies on top of a radio button's caption, so it is placed by measuring that
 * caption and not by a layout.
 */
#include "exchange/frmexporttxt.h"

#include "exchange/delimiterframe.h"

#include "core/docform.h"
#include "core/errorreporter.h"
#include "core/sources.h"
#include "docwindow/frmxmledit.h"
#include "mainwindow/frmmdimain.h"
#include "platform/interaction.h"
#include "platform/longwork.h"
#include "platform/text.h"
#include "platform/textpane.h"
#include "platform/units.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace {

const QString kTextFilter = QStringLiteral("Text file (*.txt)|*.txt");
const QString kTitle = QStringLiteral("Export Text");

// The caption of the limited depth, with room for the level box after "Limited to:".
const QString kLimitedCaption = QStringLiteral("Limited to:           sub-levels ");
// Has to stay the beginning of kLimitedCaption: PlaceLevelBox measures this text to find where the
// gap starts.
const QString kLimitedLead = QStringLiteral("Limited to: ");

}  // namespace

frmExportTxt::frmExportTxt(QWidget* parent) : ExchangeDialog(QStringLiteral("frmExportTxt"), kTitle, parent)
{
    resize(TwipsToPixelsX(9600), TwipsToPixelsY(7800));

    // The order gives the buttons their places in optChoose. "Other:" is the last, at index 4,
    // which optChoose_Click tests for.
    static const char* const captions[5] = {"Tab", "Semicolon (;)", "Comma (,)", "Space", "Other:"};
    auto* delimiterGroup = BuildDelimiterFrame(this, captions, Frame1, optChoose, txtOther);

    chkFirst = new QCheckBox(QStringLiteral("First &Row Contains Field Names"), this);
    chkFirst->setObjectName(QStringLiteral("chkFirst"));
    chkUseAttr = new QCheckBox(QStringLiteral("Attributes by default (or else element)"), this);
    chkUseAttr->setObjectName(QStringLiteral("chkUseAttr"));
    chkUseAttr->setChecked(true);

    Frame2 = new QGroupBox(QStringLiteral("Export node depth"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* depth = new QVBoxLayout(Frame2);
    auto* depthGroup = new QButtonGroup(this);
    optAll = new QRadioButton(QStringLiteral("All sub-levels nodes"), Frame2);
    optAll->setObjectName(QStringLiteral("optAll"));
    optLimitLs = new QRadioButton(kLimitedCaption, Frame2);
    optLimitLs->setObjectName(QStringLiteral("optLimitLs"));
    depthGroup->addButton(optAll);
    depthGroup->addButton(optLimitLs);
    optAll->setChecked(true);
    // A child of the radio button, so it moves along with it and its position is counted from the
    // button's corner. It is in no layout; without PlaceLevelBox it would not sit in the gap.
    txtLs = new QLineEdit(QStringLiteral("1"), optLimitLs);
    txtLs->setObjectName(QStringLiteral("txtLs"));
    // Lets eventFilter see the box receive the focus without a subclass of QLineEdit.
    txtLs->installEventFilter(this);
    depth->addWidget(optAll);
    depth->addWidget(optLimitLs);

    chkOnlySelected = new QCheckBox(QStringLiteral("Export selected node only"), this);
    chkOnlySelected->setObjectName(QStringLiteral("chkOnlySelected"));
    cmdPreview = NewButton(QStringLiteral("Preview"), QStringLiteral("cmdPreview"), this);
    txtSample = NewPreviewPane(this);
    AddOkCancel();

    auto* checks = new QHBoxLayout;
    checks->addWidget(chkFirst);
    checks->addSpacing(TwipsToPixelsX(300));
    checks->addWidget(chkUseAttr);
    checks->addStretch(1);
    auto* depthRow = new QHBoxLayout;
    depthRow->addWidget(Frame2);
    auto* selectedColumn = new QVBoxLayout;
    selectedColumn->addStretch(1);
    selectedColumn->addWidget(chkOnlySelected);
    selectedColumn->addWidget(cmdPreview, 0, Qt::AlignLeft);
    depthRow->addSpacing(TwipsToPixelsX(300));
    depthRow->addLayout(selectedColumn);
    depthRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(checks);
    layout->addLayout(depthRow);
    layout->addWidget(txtSample, 1);
    layout->addLayout(OkCancelRow());
    PlaceLevelBox();

    connect(delimiterGroup, &QButtonGroup::idClicked, this, &frmExportTxt::optChoose_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &frmExportTxt::cmdPreview_Click);
}

void frmExportTxt::PlaceLevelBox()
{
    // Over the blanks of the caption, after "Limited to:".
    QStyleOptionButton option;
    // Gives the style the button's present rectangle, font and state. The text is not part of
    // initFrom and is set separately.
    option.initFrom(optLimitLs);
    option.text = optLimitLs->text();
    const QRect label = optLimitLs->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, optLimitLs);
    const QFontMetrics metrics(optLimitLs->font());
    // The contents rectangle begins after the round indicator, so the gap starts at its left edge
    // plus the width of "Limited to: ". The box's width is measured in blanks of the same font,
    // which keeps it clear of "sub-levels" at other font sizes.
    const int left = label.left() + metrics.horizontalAdvance(kLimitedLead);
    const int width = metrics.horizontalAdvance(QStringLiteral("          "));
    // Never higher than the button, and centred in its height. With a hint of 20 and a font height
    // of 12 the box is 16 high and starts at 2; with a hint of 18 and a font height of 16 it is
    // cut to 18 and starts at 0.
    const int height = std::min(optLimitLs->sizeHint().height(), metrics.height() + 4);
    txtLs->setGeometry(left, (optLimitLs->sizeHint().height() - height) / 2, width, height);
}

void frmExportTxt::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Measured again on showing, as the style and font in force may differ from those in the
    // constructor.
    PlaceLevelBox();
}

bool frmExportTxt::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the box by mouse or by Tab chooses the limited depth, so a number typed there
    // counts. The event is passed on, as the box still needs it for its cursor.
    if (watched == txtLs && event->type() == QEvent::FocusIn)
        txtLs_GotFocus();
    return QDialog::eventFilter(watched, event);
}

frmXMLEdit* frmExportTxt::ExportWindow() const
{
    if (frmXMLEdit* window = ActiveXmlWindow())
        return window;
    MsgBox(QStringLiteral("There is no XML document to export: the text comes from the table view of the XML "
                          "document window in front. Open one, or bring it to the front, and export again."),
           vbExclamation, kTitle);
    return nullptr;
}

QString frmExportTxt::GetDelimiter() const { return ChosenDelimiter(optChoose, txtOther); }

QString frmExportTxt::GetResXML()
{
    // Each step that fails is reported and the next one runs.
    ReportAndGoOn step(HereName("GetResXML"));
    // The values that stand when a step fails: element mode, no field names, all levels.
    bool attributes = false;
    bool names = false;
    int16_t depthType = 0;
    int16_t depth = 0;
    bool nothing = false;
    QString delimiter;
    step([&] {
        attributes = chkUseAttr->isChecked();
        names = chkFirst->isChecked();
    });
    step([&] {
        if (optAll->isChecked()) {
            depthType = 0;
            depth = 0;
        }
    });
    step([&] {
        if (optLimitLs->isChecked()) {
            depthType = 1;
            // "3" gives depth type 1 with depth 3. A depth of 0 asks for no levels, so the method
            // ends before the window is looked for.
            depth = CInt(Val(txtLs->text()));
            nothing = depth == 0;
        }
    });
    if (nothing)
        return QString();
    step([&] { delimiter = GetDelimiter(); });
    QString text;
    step([&] {
        if (frmXMLEdit* window = ExportWindow())
            text = window->GetTreeNodeResText(delimiter, chkOnlySelected->isChecked(), attributes, names, depthType,
                                              depth);
    });
    return text;
}

void frmExportTxt::cmdPreview_Click()
{
    try {
        // A preview cancelled leaves the one shown before.
        const LongWork work;
        // The text is built in full before SetText is called, so an exception on the way leaves
        // the pane untouched.
        txtSample->SetText(GetResXML());
    } catch (...) {
        ReportHere("cmdPreview_Click");
    }
}

void frmExportTxt::OKButton_Click()
{
    try {
        // Tested before any work, so that without a window the message comes up and no file is
        // asked for. GetResXML looks the window up again for itself.
        if (!ExportWindow())
            return;
        // The inner block ends the LongWork before the save dialog opens, while the text outlives
        // it.
        QString text;
        {
            // A cancelled export asks for no file and writes none.
            const LongWork work;
            text = GetResXML();
        }
        // An empty path means that no file was chosen; this dialog then stays open with its
        // options.
        QString path = frmMDIMain::Current().GetSaveFileAs(QString(), kTextFilter);
        if (path.isEmpty())
            return;
        // "report" becomes "report.txt", while "report.csv" is kept. This comes before the test
        // for an existing file, so the name tested is the one written.
        if (GetExtName(path).isEmpty())
            path += QStringLiteral(".txt");
        // The save dialog asked about no file: a file already there, under
        // the name typed or the one ".txt" made of it, is asked about here.
        if (FileExist(path) && MsgBox(path + QStringLiteral(" already exists. Do you want to replace it?"),
                                      vbYesNo | vbInformation, kTitle) != vbYes)
            return;
        // A write that fails has told the user why; the dialog closes all the same.
        SaveStringToFile(text, path);
        accept();
    } catch (...) {
        ReportHere("OKButton_Click");
    }
}

void frmExportTxt::optChoose_Click(int index)
{
    try {
        // Choosing "Other:" takes the user straight to the box for the delimiter; the other
        // choices need no more input.
        if (index == 4)
            txtOther->setFocus();
    } catch (...) {
        ReportHere("optChoose_Click");
    }
}

void frmExportTxt::txtLs_GotFocus()
{
    try {
        // Both depth buttons are in one exclusive group, so this also unchecks optAll.
        optLimitLs->setChecked(true);
    } catch (...) {
        ReportHere("txtLs_GotFocus");
    }
}
