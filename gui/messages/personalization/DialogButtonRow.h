#pragma once

class QBoxLayout;
class QPushButton;
class QWidget;

// The personalization dialogs' bottom row: Help at the left, OK (the
// default button) and Cancel at the right.
struct TDialogButtonRow {
  QPushButton* Help = nullptr;
  QPushButton* OK = nullptr;
  QPushButton* Cancel = nullptr;
};

// Appends the row to Layout; the buttons belong to Dialog.
TDialogButtonRow AddDialogButtonRow(QWidget* Dialog, QBoxLayout* Layout);
