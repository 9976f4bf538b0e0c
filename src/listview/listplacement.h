#pragma once
// Placing a list's in-place editors and the list's geometry: the row under a
// point, a row's rectangle, the text box with its "..." button or the value
// combo over a row's value cell (column 1) or text cell (column 2), the
// editor kept over its row while the list scrolls, and the selected row
// under a point.
//
// Every procedure is given the list and the controls it works on (a document
// window's ListView1, txtListView, cmdPop and cmbValue; the compact view's
// list and editor) and keeps nothing: what must last between calls, the Left
// of a parked editor, is the caller's, passed by reference.
//
// Positions are twips. The editors lie in the list's container, where the
// list's top edge is at 0; a list whose left edge is not at 0 is allowed for
// by the left offset. An editor scrolled above the first visible row is
// parked: its Left reads kParkedLeft (the widget is out of sight) until it
// is given a Left again.

#include "platform/listcontrol.h"

#include <QString>
#include <cstdint>

class ListComboBox;
class ListTextBox;
class QPushButton;
class QWidget;

constexpr double kParkedLeft = -10000;

// The placement insets: the row is found at this x whatever column was hit;
// an editor stands this far right of its column's left edge and this far
// below its row's top; the value cell keeps this margin (besides the inset)
// on its right.
constexpr float kRowHitX = 200;
constexpr int16_t kLeftInset = 85;
constexpr double kTopInset = 30;
constexpr double kValueRightMargin = 45;

// The "..." button beside a list's text box (named cmdPop), hidden, 240
// twips wide, never taking the focus: the text box's width leaves room for
// it, shown or not.
QPushButton* NewEditorButton(QWidget* parent);

// An editor's Left in twips, kParkedLeft while it is parked; setting
// kParkedLeft parks it, any other value puts it there.
double EditorLeft(const QWidget& editor);
void SetEditorLeft(QWidget& editor, double left);

// The rectangle of the row at the 0-based index, in pixels (kind 2 the
// label, 3 the whole row); after an error, reported in debug mode, the kind
// in Left and zeros elsewhere.
ListRect GetItemRect(ListControl& list, int32_t index0, int16_t kind);
// Deselects every row (without visiting them).
void ClearListViewSelected(ListControl& list);
// Selects the row at height y and opens the text box over its cell at x: the
// value cell (Tag "1") or, for an element or CDATA row, the text cell (Tag
// "2"); the cell's text goes into the box and status panel 1. True when it
// opened. A click in column 0, right of the last column, or below the last
// row opens nothing; a text cell of another row hides the box. A left
// offset other than 85 becomes offset + 85 (the caller's variable too). The
// button shows beside the box unless `hideButton`. A failing step is
// reported in debug mode and the next one runs.
bool SetLisviewText(ListControl& list, ListTextBox& editor, float x, float y, QWidget& button, int16_t& leftOffset,
                    bool& hideButton);
// Fills the combo with the value list of the selected row's attribute (the
// built-in types with the schema prefix for `type`) and opens it over the
// cell at x (strictly inside the column), with the cell's text.
void SetListViewComboBox(ListControl& list, ListComboBox& combo, float x, float y, const QString& schemaPrefix);
// Moves an open editor by `delta` twips, sideways or up and down, and the
// button with it. Moved above the first visible row, the editor is parked
// (its Left saved in `savedLeft`); back at or below it, it gets the saved
// Left again. A sideways move of a parked editor moves the Left it will
// come back to. Nothing happens while the list has no selected row.
void SetListviewTextboxPosition(ListControl& list, QWidget& editor, bool horizontal, int32_t delta, QWidget* button,
                                float& savedLeft);
// Whether the point lies strictly inside the row's first column (twips).
bool IsPointInItem(const ListItem& item, float x, float y);
// The first selected row, in list order, that holds the point; nothing else.
ListItem GetSelectedItemAtPoint(ListControl& list, float x, float y);
