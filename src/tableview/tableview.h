#pragma once
// The table view of a document window: the panel pctTableView that will hold
// the grids of a group of sibling nodes. The grids come with their own work;
// for now the panel exists and its two entry points run.

#include "platform/xmldom.h"

#include <QString>

class DocWindow;
class QWidget;

class TableView {
public:
    TableView(DocWindow& form, QWidget* parent);

    QWidget* pctTableView = nullptr;

    // The table for the tree's selected node (to come).
    void ShowTableView();
    // Re-arranges the table for the current size of pctTableView.
    void SetTableViewOutlook();
    // Parses the text (the parser's message shown when it fails) and gives
    // the parsed document's first child; nothing for an empty text or a
    // text that does not parse.
    XmlNode ConvertStringToXMLNode(const QString& i_sXML);

private:
    DocWindow& m_form;
};
