#pragma once
// What the commit of a cell's edit (the list's value box, the table's cell
// editor, the compact view's value box) did with the text typed. Each such
// commit has one shape: it checks the text, writes the tree and the text
// under one OneRegeneration (docwindow.h), and answers one of these. It
// reads as its steps, top to bottom, with early returns and one try around
// the whole that reports under the commit's name; the write by the row's
// kind is a named helper; a node that may be gone meanwhile is looked up
// with Find, never with the throwing Item.

// Done, written into the tree (or kept by the cell alone, where the row's
// kind writes nothing there, or nothing to write); Refused by a check, which
// has said why: the cell shows its old text again; RowGone, the row's
// element is no longer in the tree: the commit ends there, the editor
// closed, the cell as typed, the tree and the text untouched.
enum class CellCommit { Done, Refused, RowGone };
