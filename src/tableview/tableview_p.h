#pragma once
// What the table view's own files share.

#include "core/nodekeys.h"
#include "platform/text.h"

#include <QStringView>

class QComboBox;
class QObject;
class QWidget;
class TableView;

// Calls f(name, value) for each pair of an attribute string, read as every
// reader of one reads it (ForEachAttributePair, core/nodekeys.h): a value in
// either quote, as stored (escaped). Nothing is copied: the views point into
// the string.
template <class F>
void ForEachAttribute(QStringView attributes, F&& f)
{
    ForEachAttributePair(attributes,
                         [&](const AttributePairPlace& p) { f(p.Name(attributes), p.Value(attributes)); });
}

// The statistics combo of an XML window's table (cmbSum): an editable combo
// with the tooltip "Drop down to select...", hidden until ShowCalc places it,
// whose drop-down, choice, keys and lost focus reach the table's handlers.
QComboBox* MakeStatisticsCombo(TableView& table, QWidget* parent, QObject* alive);
