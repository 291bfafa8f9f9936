#pragma once

class QAbstractButton;

// Gives the buttons the filter's captions and hints and, for 72 and 73,
// hides the first; other indexes leave them unchanged.
void SetOtherFilterButtons(int Index, QAbstractButton* SelectedButton, QAbstractButton* AllButton);
