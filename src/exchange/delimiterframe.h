#pragma once
// The frame of delimiter choices that the text import and the text export
// both show: five options (Tab, Semicolon, Comma, Space, Other:) and the box
// of the other delimiter, one character long.

#include <QString>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;

// Builds the frame `Frame1` in `owner` with the options' captions given,
// the first option chosen; the group reports a click by the option's index.
QButtonGroup* BuildDelimiterFrame(QWidget* owner, const char* const (&captions)[5], QGroupBox*& frame,
                                  QRadioButton* (&options)[5], QLineEdit*& other);

// The delimiter chosen: tab, ";", ",", a blank, or the other box's text; ""
// when no option is chosen.
QString ChosenDelimiter(QRadioButton* const (&options)[5], const QLineEdit* other);
