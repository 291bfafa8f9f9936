#pragma once

#include <initializer_list>

class QHBoxLayout;
class QPushButton;

// A row of buttons at the right edge of a dialog (OK, Cancel).
QHBoxLayout* RightButtonRow(std::initializer_list<QPushButton*> Buttons);
