#pragma once
// Placing the controls of the main window's dialogs, whose geometry is given
// in twips.

#include <initializer_list>

class QDialog;
class QLabel;
class QWidget;

// Puts the widget at left, top with the width and height, all in twips,
// relative to its parent.
void PlaceTwips(QWidget* widget, double left, double top, double width, double height);
// A fixed dialog border: the client area is this size in twips and cannot be
// resized; no minimise or maximise button.
void SetFixedClientTwips(QDialog* dialog, double width, double height);
// Where the font needs more room than the design gave a column of labels,
// widens them to their text and moves the controls to their right along.
void FitLabelColumn(std::initializer_list<QLabel*> labels, std::initializer_list<QWidget*> controls);
// Moves the window to the centre of the screen it is on.
void CentreOnScreen(QWidget* window);
