#pragma once
// What the compact view tests share: a schema of each kind of declaration
// open on its compact tab, and the user's clicks and keys on the sample
// tree, the list, the bars and the main tree, made with QTest so that they
// go the way the platform's do (the menus' shortcuts first).

#include "schemahelper.h"

#include "platform/listcontrol.h"

#include <QString>

class QWidget;

// The root element "order" holds an element of a built-in type, a reference
// to the global "item", a text from an enumeration and a nested "line";
// "code" is declared by order, item and line, "lang" globally and referred
// to; "unused" is a global element no sample reaches.
extern const char* const kOrderSchema;

// The schema saved as "order.xsd" in the test's folder and open in a large
// window with the compact tab chosen (the sample built, its root selected).
frmSXMLEdit* OpenCompact(const QString& text = QString::fromLatin1(kOrderSchema));

// The sample node with that caption (the nth in document order).
TreeNode Sample(DocWindow* w, const QString& text, int nth = 1);
// A click (or double click) of the button on the sample node.
void ClickSample(DocWindow* w, TreeNode node, Qt::MouseButton button = Qt::LeftButton);
// The list's row whose name reads `name`; a click on its cell of the column.
ListItem Row(DocWindow* w, const QString& name);
void ClickRow(DocWindow* w, const QString& name, int column = 0, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void DoubleClickRow(DocWindow* w, const QString& name, int column = 0);
// A key pressed and released on a widget, as the user makes it.
void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types the text over the whole of an open editor and presses Enter.
void TypeAndEnter(QWidget* editor, const QString& text);
// The in-place editor open in the sample tree or the list, nothing when none is.
QWidget* OpenLabelEditor(QWidget* view);

// The list's rows, one line each: "E" element, "A" attribute, "T" text,
// the name, the second column after "=" when it is not empty, the third
// after "|" when it is not empty; "*" marks the selected row.
QString Rows(DocWindow* w);
// The main tree's selected node as DeclName gives it ("" for none).
QString MainSelection(DocWindow* w);
// The attribute string of a declaration, found as Decl finds it.
QString DeclTag(DocWindow* w, const QString& construct, const QString& name);
