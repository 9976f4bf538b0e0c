#pragma once
// The text export: a document's elements as delimited text, read from the
// XML window's table grids level by level (frmXMLEdit::GetTreeNodeResText,
// defined in textexport.cpp; the dialog is frmExportTxt).
//
// What a field holds: a cell's value as the document holds it, as plain text
// (PlainCellText). How it is written: as it stands, or between double quotes
// with its quotes doubled when it holds the delimiter, a double quote, a CR
// or a LF (RFC 4180), so that the text import reads it back unchanged.

#include <QString>
#include <QStringView>

// A grid cell's text (escaped, as the tree stores attribute values and text)
// as a parser hands the value back: references to characters and to the
// predefined entities replaced, each line break of the text (CR LF, or a CR
// alone) a LF; a reference to an entity the document declares stays as
// written. The view is into `cell`, or into `scratch` when something changed.
QStringView PlainCellText(QStringView cell, QString& scratch);

// Appends one field: quoted as above when it must be, else as it stands.
void AppendDelimitedField(QString& out, QStringView value, QStringView delimiter);
