/*
 * Gives the exchange dialogs their common base: a name, the OK and Cancel pair, and error reports
 * that name dialog and handler. A derived class calls AddOkCancel before OkCancelRow, since both
 * buttons are null until then; a click on OK reaches the derived OKButton_Click through the
 * virtual call.
 */
#include "exchange/exchangedialog.h"

#include "core/errorreporter.h"
#include "platform/textpane.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <algorithm>

bool BlanksOnly(const QString& text)
{
    // all_of holds for an empty string; a tab or a line break makes the answer false.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == QLatin1Char(' '); });
}

QPushButton* NewButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Qt makes push buttons in a dialog auto-default, and one with the focus would then take Enter
    // away from OK.
    button->setAutoDefault(false);
    return button;
}

TextPane* NewPreviewPane(QWidget* parent)
{
    auto* pane = new TextPane(parent);
    pane->setObjectName(QStringLiteral("txtSample"));
    pane->SetLocked(true);
    return pane;
}

ExchangeDialog::ExchangeDialog(const QString& className, const QString& caption, QWidget* parent)
    : QDialog(parent), m_className(className)
{
    setObjectName(className);
    setWindowTitle(caption);
}

void ExchangeDialog::AddOkCancel(const QString& okCaption)
{
    OKButton = new QPushButton(okCaption, this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = NewButton(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    connect(OKButton, &QPushButton::clicked, this, &ExchangeDialog::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &ExchangeDialog::CancelButton_Click);
}

QHBoxLayout* ExchangeDialog::OkCancelRow() const
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(OKButton);
    row->addWidget(CancelButton);
    return row;
}

void ExchangeDialog::CancelButton_Click()
{
    // An exception must not leave a slot and pass through Qt's event handling, so it is caught and
    // reported here.
    try {
        reject();
    } catch (...) {
        ReportHere("CancelButton_Click");
    }
}

void ExchangeDialog::ReportHere(const char* procedure) const { ReportCurrentError(HereName(procedure)); }

QString ExchangeDialog::HereName(const char* procedure) const
{
    return m_className + QLatin1Char('@') + QLatin1String(procedure);
}
