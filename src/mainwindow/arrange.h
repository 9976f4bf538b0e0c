#pragma once
// The Window menu's arrangements of the document windows in the main
// window's document area.
//
// - 0 cascade: the windows that are not minimised, from the back one to the
//   front one, each a title bar's height further down and right than the one
//   before, all of one size that leaves room for the staircase; after as many
//   steps as a third of the area's height holds, the staircase starts again
//   at the top left.
// - 1 tile horizontally: the windows one above the other, each the width of
//   the area; with four or more, in several columns (k = the whole square
//   root of the count: rows of k windows side by side, the last row taking
//   the rest).
// - 2 tile vertically: the windows side by side, each the height of the area;
//   with four or more, columns of k windows one above the other, the last
//   column taking the rest.
// - 3 arrange icons: the minimised windows in a row along the bottom from the
//   left, a new row above when one is full.
//
// The tiles go from the front window (top left) to the back one. The last
// row or column reaches the area's edge. A maximised window is restored
// first. While windows are minimised, the others leave a row of icons free
// at the bottom. The active window stays the active one.

class QMdiArea;

void ArrangeSubWindows(QMdiArea* area, int mode);
