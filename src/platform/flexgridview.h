#pragma once
// The grid control on screen: a QTableView that shows one FlexGrid (which it
// owns) without headers of its own (the grid's fixed rows and columns are
// drawn as its headers), with the grid's column widths and row heights, and
// that turns the user's mouse and keys into the grid's selection and into
// the control's events.
//
// Selection by the user: a click sets the anchor and the moving end on the
// cell; with Shift held, or while the button is held and the pointer moves,
// only the moving end follows. A click on a fixed row selects that column
// from the first row after the fixed ones to the last; a click in a column
// below the grid's SelectorCols selects that row from the clicked column to
// the last. The arrows, Home, End, Page Up and Page Down move the moving end
// (with Shift) or both (without), never into the fixed rows or columns, and
// the view scrolls the cell into sight across; CellShown asks the owner to do
// the same down the rows when the grid is taller than what shows of it.
// Qt's current index is the moving end.
//
// Events, in the program's numbering (buttons 1 left, 2 right, 4 middle;
// shift 1 Shift, 2 Ctrl, 4 Alt; positions in twips in the grid's own
// coordinates): a press gives MouseDown; a release gives MouseUp and, for the
// left button, Click, except the release that ends a double click; the
// second press of a double click gives DblClick. A key that types a
// character (without Ctrl or Alt) gives KeyPress with its character code,
// after the grid's own key handling; a released key gives KeyUp. The focus
// coming in (other than from a pop-up) gives GotFocus. Wheel, when set, may
// take the vertical wheel (return true) before the view does.

#include <QTableView>
#include <cstdint>
#include <functional>

class FlexGrid;

class FlexGridView : public QTableView {
    Q_OBJECT
public:
    explicit FlexGridView(QWidget* parent = nullptr);
    ~FlexGridView() override;

    FlexGrid& Grid() const { return *m_grid; }

    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void()> GotFocus;
    std::function<void(int16_t& keyAscii)> KeyPress;
    std::function<void(int16_t& keyCode, int16_t shift)> KeyUp;
    std::function<void(int16_t button, int16_t shift, float x, float y)> MouseDown;
    std::function<void(int16_t button, int16_t shift, float x, float y)> MouseUp;
    std::function<void(int row)> CellShown;
    std::function<bool(int angleDelta)> Wheel;

    // The anchor cell's place and size in twips, relative to the grid's own
    // top left corner (what the grid shows of it: scrolled across as it is).
    double CellLeft() const;
    double CellTop() const;
    double CellWidth() const;
    double CellHeight() const;
    // The font the anchor cell is drawn in.
    QString CellFontName() const;
    double CellFontSize() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    enum class Drag { None, Cells, Rows, Columns };
    void SyncSelection();
    void ApplySizes();
    void TrackMouse(const QPoint& at);
    void PressAt(int row, int col, bool extend);
    void DragTo(int row, int col);
    bool Navigate(QKeyEvent* event);
    void Report(const std::function<void(int16_t, int16_t, float, float)>& handler, QMouseEvent* event,
                bool pressedButton);

    FlexGrid* m_grid = nullptr;
    Drag m_drag = Drag::None;
    bool m_doubleClicked = false;
};
