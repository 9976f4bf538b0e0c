/*
 * Places a text box with its button, or a combo, over one cell of a list, and moves an open editor
 * as the list scrolls. Opening runs from a point to a row, then to a column, and ends in the
 * editor's position, text and focus. Scrolling later shifts that position and parks the editor
 * when its row leaves the top. The parked state lives in a property on the widget, so all code
 * here reads and sets Left through EditorLeft and SetEditorLeft. Row rectangles come in pixels and
 * are turned into twips before use.
 */
#include "listview/listplacement.h"

#include "core/errorreporter.h"
#include "listview/listeditors.h"
#include "listview/xsdattributes.h"
#include "platform/statusbar.h"
#include "platform/twipgeometry.h"
#include "platform/units.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace {

// A widget that has never had this property reads as false, so an editor not yet placed counts as
// not parked.
const char* const kParked = "listEditorParked";

// A row whose text cell is not edited in place.
bool TextCellClosed(XmlNodeType kind)
{
    return kind == NODE_TEXT || kind == NODE_ATTRIBUTE || kind == NODE_COMMENT || kind == NODE_PROCESSING_INSTRUCTION;
}

// The list's selected item as the placement takes it: the item selected, or
// else the list's current item, which a deselection leaves where it was
// (the combo's own deselection keeps its row in hand so).
ListItem SelectedOrCurrent(const ListControl& list)
{
    if (const ListItem selected = list.SelectedItem())
        return selected;
    return list.ItemOf(list.Selection()->currentIndex());
}

}  // namespace

double EditorLeft(const QWidget& editor)
{
    // The mark is asked first because the pixel position cannot give the value back: at 15 twips a
    // pixel, -10000 falls between pixels, and a test for equality would fail.
    if (editor.property(kParked).toBool())
        return kParkedLeft;
    return TwLeft(&editor);
}

void SetEditorLeft(QWidget& editor, double left)
{
    // The widget stands at the parking Left as near as whole pixels allow;
    // the mark keeps the exact value.
    SetTwLeft(&editor, left);
    // The comparison is exact, so park with the constant itself; any other value clears the mark.
    editor.setProperty(kParked, left == kParkedLeft);
}

ListRect GetItemRect(ListControl& list, int32_t index0, int16_t kind)
{
    try {
        return list.ItemRect(index0, kind);
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_ListView.GetItemRect"));
    }
    // Callers carry on with this result: a Top and Bottom of 0 put the text box at 30 twips with
    // no height.
    return ListRect{kind, 0, 0, 0};
}

void ClearListViewSelected(ListControl& list)
{
    try {
        if (list.Count() > 0)
            list.ClearSelection();
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_ListView.ClearListViewSelected"));
    }
}

QPushButton* NewEditorButton(QWidget* parent)
{
    auto* button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(QStringLiteral("cmdPop"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumSize(0, 0);
    SetTwWidth(button, 240);
    button->hide();
    return button;
}

bool SetLisviewText(ListControl& list, ListTextBox& editor, float x, float y, QWidget& button, int16_t& leftOffset,
                    bool& hideButton)
{
    // Each statement stands alone: a failing one is reported and the next
    // runs, so an editor may be left partly placed (its old width, say).
    ReportAndGoOn step(QStringLiteral("m_ListView.SetLisviewText"));
    bool result = false;
    ListItem hit;
    // If the test fails, hit stays empty and the function ends before the selection is touched.
    step([&] { hit = list.HitTest(kRowHitX, y); });
    if (!hit)
        return false;
    step([&] { ClearListViewSelected(list); });
    step([&] { list.SetSelectedItem(hit); });
    ListItem selected;
    step([&] { selected = list.SelectedItem(); });
    // When the selection did not take, the first row is used instead; Item counts from 1, while
    // GetItemRect counts from 0.
    if (!selected) {
        if (list.Count() == 0)
            return false;
        step([&] {
            ClearListViewSelected(list);
            list.SetSelectedItem(list.Item(1));
            selected = list.SelectedItem();
        });
    }
    ListRect rect;
    step([&] { rect = GetItemRect(list, selected.Index() - 1, lvirLabel); });
    // The caller's variable changes too: a 0 becomes 85, and later calls with that variable leave
    // it at 85.
    if (leftOffset != kLeftInset)
        leftOffset = int16_t(leftOffset + kLeftInset);
    // The column under x, its edges included.
    const auto within = [&](ListColumn column) {
        const double left = list.ColumnLeft(column);
        return left <= x && x <= left + list.ColumnWidth(column);
    };
    ListColumn column = ListColumn::Name;
    // Value is tested first, so an x on an edge shared with Text opens the value cell. If a test
    // throws, the column stays Name and nothing opens.
    step([&] {
        if (within(ListColumn::Value))
            column = ListColumn::Value;
        else if (within(ListColumn::Text))
            column = ListColumn::Text;
    });
    // The row stays selected although no editor opens.
    if (column == ListColumn::Name)
        return false;
    if (column == ListColumn::Text) {
        bool closed = false;
        step([&] { closed = TextCellClosed(hit.SmallIcon()); });
        if (closed) {
            step([&] { editor.hide(); });
            return false;
        }
    }
    const double tppy = TwipsPerPixelY();
    step([&] { SetEditorLeft(editor, list.ColumnLeft(column) + leftOffset); });
    step([&] {
        const double width = list.ColumnWidth(column);
        // With a 240 twip button, a column 2000 wide gives 2000 - 45 - 85 - 240 = 1630 for Value
        // and 2000 - 240 = 1760 for Text.
        SetTwWidth(&editor, (column == ListColumn::Value ? std::fabs(width - kValueRightMargin - kLeftInset) : width) -
                                TwWidth(&button));
    });
    step([&] { SetTwTop(&editor, kTopInset + tppy * rect.Top); });
    step([&] { SetTwHeight(&editor, tppy * (rect.Bottom - rect.Top)); });
    // The button is placed from the editor's final Left and width, so this must follow the steps
    // that set them.
    step([&] { SetEditorLeft(button, EditorLeft(editor) + TwWidth(&editor)); });
    step([&] { SetTwTop(&button, TwTop(&editor)); });
    step([&] { SetTwHeight(&button, TwHeight(&editor)); });
    step([&] { editor.SetText(selected.SubItem(column)); });
    step([&] { StatusBar1().SetPanelText(1, editor.Text()); });
    step([&] { editor.Tag = ColumnTag(column); });
    step([&] {
        editor.show();
        button.show();
    });
    step([&] { editor.setFocus(Qt::MouseFocusReason); });
    step([&] {
        editor.raise();
        button.raise();
    });
    // Failed steps do not stop the run, so true means that the row and column allow an editor, not
    // that each step succeeded.
    result = true;
    step([&] { button.setVisible(!hideButton); });
    return result;
}

void SetListViewComboBox(ListControl& list, ListComboBox& combo, float x, float /*y*/, const QString& schemaPrefix)
{
    // One try covers the whole body, so the first failure ends the placement, unlike in
    // SetLisviewText.
    try {
        // The item is taken before the deselection, which would otherwise leave nothing to read;
        // the row is not selected again afterwards.
        const ListItem item = list.SelectedItem();
        ClearListViewSelected(list);
        QStringList values;
        if (item)
            GetSpecialListByAttribute(values, item.Text());
        // The built-in types are offered as names of the schema's namespace.
        if (!schemaPrefix.isEmpty() && item && item.Text() == QStringLiteral("type")) {
            // With the prefix "xs", a value "string" becomes "xs:string".
            for (QString& value : values)
                value = schemaPrefix + QLatin1Char(':') + value;
        }
        // The old values go even when no row is selected, so the combo is then left empty.
        combo.clear();
        combo.addItems(values);
        if (!item)
            return;
        const ListRect rect = GetItemRect(list, item.Index() - 1, lvirLabel);
        // The column strictly inside its edges.
        const auto inside = [&](ListColumn column) {
            const double left = list.ColumnLeft(column);
            // For a column from 1000 to 3000, both 1000 and 3000 are outside; the text box would
            // accept them.
            return left < x && x < left + list.ColumnWidth(column);
        };
        const double top = kTopInset + TwipsPerPixelY() * rect.Top;
        ListColumn column = ListColumn::Name;
        if (inside(ListColumn::Value)) {
            ClearListViewSelected(list);
            SetEditorLeft(combo, kLeftInset + list.ColumnLeft(ListColumn::Value));
            SetTwWidth(&combo, std::fabs(list.ColumnWidth(ListColumn::Value) - kValueRightMargin - kLeftInset));
            column = ListColumn::Value;
        } else if (inside(ListColumn::Text)) {
            if (TextCellClosed(item.SmallIcon())) {
                combo.hide();
                return;
            }
            SetEditorLeft(combo, kLeftInset + list.ColumnLeft(ListColumn::Text));
            SetTwWidth(&combo, list.ColumnWidth(ListColumn::Text));
            column = ListColumn::Text;
        } else {
            // The combo keeps its place and visibility here, though its values have already been
            // replaced.
            return;
        }
        SetTwTop(&combo, top);
        // The text is set after the values are filled in, since clearing the combo would drop it.
        combo.SetText(item.SubItem(column));
        StatusBar1().SetPanelText(1, combo.Text());
        combo.Tag = ColumnTag(column);
        combo.show();
        combo.setFocus(Qt::MouseFocusReason);
        combo.raise();
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_ListView.SetListViewComboBox"));
    }
}

void SetListviewTextboxPosition(ListControl& list, QWidget& editor, bool horizontal, int32_t delta, QWidget* button,
                                float& savedLeft)
{
    try {
        if (!SelectedOrCurrent(list))
            return;
        // For a parked editor with a saved Left of 1200, a delta of -300 makes the saved Left 900
        // and the widget stays put.
        if (horizontal) {
            // A parked editor comes back where the rows have gone meanwhile.
            if (EditorLeft(editor) == kParkedLeft)
                savedLeft += float(delta);
            else
                SetEditorLeft(editor, EditorLeft(editor) + delta);
        } else {
            // Top moves while parked as well; that is how a later call can tell that the row is
            // back in view.
            SetTwTop(&editor, TwTop(&editor) + delta);
            const ListItem first = list.GetFirstVisible();
            const double firstTop = first ? first.Top() : 0;
            const bool parked = EditorLeft(editor) == kParkedLeft;
            // With the first visible row at 300, an editor at 330 moved by -225 stands at 105 and
            // is parked; moved by 225 it is at 330 again and returns. Testing the parked state
            // keeps further scrolling from overwriting the saved Left with -10000.
            if (TwTop(&editor) < firstTop && !parked) {
                savedLeft = float(EditorLeft(editor));
                SetEditorLeft(editor, kParkedLeft);
            } else if (TwTop(&editor) >= firstTop && parked) {
                SetEditorLeft(editor, savedLeft);
            }
        }
        // The button is optional. Adding the editor's width to the parked Left would give a value
        // that no longer counts as parked, hence the separate case.
        if (button) {
            // A parked editor parks its button with it.
            SetEditorLeft(*button, EditorLeft(editor) == kParkedLeft ? kParkedLeft
                                                                     : EditorLeft(editor) + TwWidth(&editor));
            SetTwTop(button, TwTop(&editor));
            SetTwHeight(button, TwHeight(&editor));
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_ListView.SetListviewTextboxPosition"));
    }
}

bool IsPointInItem(const ListItem& item, float x, float y)
{
    const double left = item.Left();
    const double top = item.Top();
    // A point on the border between two rows belongs to neither.
    return left < x && x < left + item.Width() && top < y && y < top + item.Height();
}

ListItem GetSelectedItemAtPoint(ListControl& list, float x, float y)
{
    if (list.Count() == 0)
        return {};
    // The selected rows alone are visited, in list order.
    for (const ListItem& item : list.SelectedItems()) {
        if (IsPointInItem(item, x, y))
            return item;
    }
    // The empty item tests false, so callers can check the result directly.
    return {};
}
