/*
 * Supplies the fixed list of encoding names, puts names or other items into combo boxes and list
 * widgets, and presets a colour dialog. The functions that take a control report a null one under
 * a fixed procedure name instead of throwing to their caller. The two list fillers share one
 * template and differ only in how an item is written at its position.
 */
#include "core/encoding.h"

#include "core/errorreporter.h"
#include "platform/commondialog.h"
#include "platform/text.h"

#include <QComboBox>
#include <QListWidget>

const QStringList& EncodingNames()
{
    static const QStringList names = {
        QStringLiteral("UTF-7"),  QStringLiteral("UTF-8"),     QStringLiteral("UTF-16"),   QStringLiteral("GB2312"),
        QStringLiteral("8859-1"), QStringLiteral("8859-2"),    QStringLiteral("ASCII"),    QStringLiteral("ISO-646"),
        QStringLiteral("850"),    QStringLiteral("1252"),      QStringLiteral("1255"),     QStringLiteral("SHIFT-JIS"),
        QStringLiteral("MS-KANJI"), QStringLiteral("BIG5")};
    return names;
}

void LoadEncoding(QComboBox* combo)
{
    try {
        if (!combo)
            throw AppError::FromNumber(ErrNo::ObjectNotSet);
        const QStringList& names = EncodingNames();
        // Goes in front of entries the box already has, since nothing is cleared: an old entry
        // ends up at position 14 or later.
        for (int i = 0; i < names.size(); ++i)
            combo->insertItem(i, names[i]);
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@LoadEncoding"));
    }
}

void FindEncoding(const QString& encoding, QComboBox* combo)
{
    try {
        if (!combo)
            throw AppError::FromNumber(ErrNo::ObjectNotSet);
        for (int i = 0; i <= combo->count() - 1; ++i) {
            if (combo->itemText(i) == encoding) {
                combo->setCurrentIndex(i);
                break;
            }
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@FindEncoding"));
    }
}

namespace {
// Clearing and each item have a try of their own, so a failure is reported and the next item is
// still tried. A null control with three items makes four reports.
template <class Control, class SetAt>
bool FillItems(Control* control, const QStringList& items, SetAt setAt)
{
    try {
        if (!control)
            throw AppError::FromNumber(ErrNo::ObjectNotSet);
        control->clear();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain.FillComboOrList Error"));
    }
    for (int i = 0; i < items.size(); ++i) {
        try {
            // Positions are held to the signed 16-bit range: items from index 32768 on are each
            // reported as an overflow and left out.
            if (i > 32767)
                throw AppError::FromNumber(ErrNo::Overflow);
            if (!control)
                throw AppError::FromNumber(ErrNo::ObjectNotSet);
            setAt(control, i, items[i]);
        } catch (...) {
            ReportCurrentError(QStringLiteral("frmMDIMain.FillComboOrList Error"));
        }
    }
    return true;
}
}  // namespace

bool FillComboOrList(QComboBox* combo, const QStringList& items)
{
    return FillItems(combo, items, [](QComboBox* c, int i, const QString& text) {
        if (i < c->count()) {
            c->setItemText(i, text);
        } else {
            // Read before the insertion, because Qt makes the first item put into an empty box the
            // current one.
            const bool wasEmpty = c->count() == 0;
            c->insertItem(i, text);
            // Adding an item selects nothing; an editable box keeps its empty text.
            if (wasEmpty)
                c->setCurrentIndex(-1);
        }
    });
}

bool FillComboOrList(QListWidget* list, const QStringList& items)
{
    return FillItems(list, items, [](QListWidget* l, int i, const QString& text) {
        if (i < l->count())
            l->item(i)->setText(text);
        else
            l->insertItem(i, text);
    });
}

void InitialColorDialog(CommonDialog& dialog, double colour)
{
    try {
        dialog.Color = CLng(colour);
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@InitialColorDialog"));
    }
}
