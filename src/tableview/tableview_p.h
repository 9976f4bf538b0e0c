#pragma once
// What the table view's own files share.

#include "platform/text.h"

#include <QStringView>

class QComboBox;
class QObject;
class QWidget;
class TableView;

// Calls f(name, value) for each pair of an attribute string, read as
// GetAllAttributesNameAndValue reads it (core/nodekeys.h): the pieces between
// double quotes alternate between names (blanks at the ends trimmed, the last
// character, the "=", dropped) and values (as stored, escaped); a pair whose
// name piece is blank is passed over. Nothing is copied: the views point into
// the string.
template <class F>
void ForEachAttribute(QStringView attributes, F&& f)
{
    const auto trim = [](QStringView s) {
        qsizetype b = 0;
        qsizetype e = s.size();
        while (b < e && s[b] == QLatin1Char(' '))
            ++b;
        while (e > b && s[e - 1] == QLatin1Char(' '))
            --e;
        return s.mid(b, e - b);
    };
    qsizetype from = 0;
    while (from < attributes.size()) {
        const qsizetype open = attributes.indexOf(QLatin1Char('"'), from);
        if (open < 0)
            return;
        const qsizetype close = attributes.indexOf(QLatin1Char('"'), open + 1);
        const QStringView name = trim(attributes.mid(from, open - from));
        const QStringView value =
            close < 0 ? attributes.mid(open + 1) : attributes.mid(open + 1, close - open - 1);
        if (!name.isEmpty())
            f(name.left(name.size() - 1), value);
        if (close < 0)
            return;
        from = close + 1;
    }
}

// The statistics combo of an XML window's table (cmbSum): an editable combo
// with the tooltip "Drop down to select...", hidden until ShowCalc places it,
// whose drop-down, choice, keys and lost focus reach the table's handlers.
QComboBox* MakeStatisticsCombo(TableView& table, QWidget* parent, QObject* alive);
