#pragma once
// The table view of a document window: the panel pctTableView with the
// inner panel pctTV that will hold the grids of a group of sibling nodes and
// the scroll bar vsTableView that moves it. The grids come with their own
// work; for now the panels and the scroll bar exist and are laid out.

#include "platform/xmldom.h"

#include <QString>

class DocWindow;
class QLineEdit;
class QScrollBar;
class QWidget;

class TableView {
public:
    TableView(DocWindow& form, QWidget* parent);

    QWidget* pctTableView = nullptr;
    QWidget* pctTV = nullptr;          // the grids' panel, inside pctTableView
    QScrollBar* vsTableView = nullptr; // scrolls pctTV, at its right edge
    // The in-place cell editor, visible while a cell is edited (the editing
    // comes with the grids).
    QLineEdit* txtTView = nullptr;

    // The table for the tree's selected node (to come).
    void ShowTableView();
    // Re-arranges the table for the current size of pctTableView: the
    // scroll bar at 1, at pctTV's right edge and as tall as the panel, and
    // shown only when pctTV is taller than the panel (the grids to come).
    void SetTableViewOutlook();
    // Parses the text (the parser's message shown when it fails) and gives
    // the parsed document's first child; nothing for an empty text or a
    // text that does not parse.
    XmlNode ConvertStringToXMLNode(const QString& i_sXML);

private:
    DocWindow& m_form;
};
