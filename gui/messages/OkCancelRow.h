#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;

// The bottom row of the picture dialogs: OK (the default button, named
// OkName) and Cancel (CancelName) at the right; Cancel rejects the dialog.
struct TOkCancelRow {
  QHBoxLayout* Layout;
  QPushButton* OK;
  QPushButton* Cancel;
};
TOkCancelRow MakeOkCancelRow(QDialog* Dialog, const char* OkName, const char* CancelName);
