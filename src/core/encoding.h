#pragma once
// The encodings offered to the user, and small helpers for filling lists.

#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;
class CommonDialog;

// The fourteen encoding names, in the order they are offered.
const QStringList& EncodingNames();

// Inserts the encoding names at positions 0 to 13; neither clears nor selects.
void LoadEncoding(QComboBox* combo);
// Selects the first entry equal to `encoding` (case matters); otherwise the
// selection stays as it was.
void FindEncoding(const QString& encoding, QComboBox* combo);
// Clears the control and fills it with the items in order; always true.
bool FillComboOrList(QComboBox* combo, const QStringList& items);
bool FillComboOrList(QListWidget* list, const QStringList& items);
// Presets the colour dialog with the colour rounded to a whole number.
void InitialColorDialog(CommonDialog& dialog, double colour);
