#pragma once
// A control's position and size in twips, relative to its container, read and
// set at the widget boundary. Reading converts the widget's pixels; setting
// rounds to whole pixels. A negative width or height is refused with error
// 380 (invalid property value), as the controls of the system refuse it, and
// the control keeps what it had.

class QWidget;

double TwLeft(const QWidget* w);
double TwTop(const QWidget* w);
double TwWidth(const QWidget* w);
double TwHeight(const QWidget* w);

void SetTwLeft(QWidget* w, double left);
void SetTwTop(QWidget* w, double top);
void SetTwWidth(QWidget* w, double width);
void SetTwHeight(QWidget* w, double height);
// All four at once; nothing changes when the width or height is refused.
void SetTwGeometry(QWidget* w, double left, double top, double width, double height);
