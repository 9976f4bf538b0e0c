#pragma once
// Placing the controls of the main window's dialogs, whose geometry is given
// in twips.

class QDialog;
class QWidget;

// Puts the widget at left, top with the width and height, all in twips,
// relative to its parent.
void PlaceTwips(QWidget* widget, double left, double top, double width, double height);
// A fixed dialog border: the client area is this size in twips and cannot be
// resized; no minimise or maximise button.
void SetFixedClientTwips(QDialog* dialog, double width, double height);
// Moves the window to the centre of the screen it is on.
void CentreOnScreen(QWidget* window);
