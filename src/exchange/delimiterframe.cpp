/*
 * Builds the row of delimiter options and reads the choice back. An option's index ties the parts
 * together: it picks the caption, is the button's id in the group and picks the entry of
 * kDelimiters, so a change of order must be made in the captions and in that table alike.
 */
#include "exchange/delimiterframe.h"

#include "platform/units.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

QButtonGroup* BuildDelimiterFrame(QWidget* owner, const char* const (&captions)[5], QGroupBox*& frame,
                                  QRadioButton* (&options)[5], QLineEdit*& other)
{
    frame = new QGroupBox(QStringLiteral("Choose the delimiter that seperates your fields:"), owner);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* row = new QHBoxLayout(frame);
    auto* group = new QButtonGroup(owner);
    for (int i = 0; i < 5; ++i) {
        options[i] = new QRadioButton(QLatin1String(captions[i]), frame);
        options[i]->setObjectName(QStringLiteral("optChoose(%1)").arg(i));
        group->addButton(options[i], i);
        row->addWidget(options[i]);
    }
    options[0]->setChecked(true);
    other = new QLineEdit(frame);
    other->setObjectName(QStringLiteral("txtOther"));
    other->setMaxLength(1);
    other->setFixedWidth(TwipsToPixelsX(400));
    row->addWidget(other);
    row->addStretch(1);
    return group;
}

QString ChosenDelimiter(QRadioButton* const (&options)[5], const QLineEdit* other)
{
    static const QString kDelimiters[4] = {QStringLiteral("\t"), QStringLiteral(";"), QStringLiteral(","),
                                           QStringLiteral(" ")};
    for (int i = 0; i < 5; ++i) {
        // The fifth option reads the box, which may be empty, so an empty result can also mean
        // that this option was chosen and nothing typed.
        if (options[i]->isChecked())
            return i < 4 ? kDelimiters[i] : other->text().left(1);
    }
    return QString();
}
