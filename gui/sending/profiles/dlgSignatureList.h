#pragma once

#include <QDialog>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

// "Edit Signatures": the enabled signatures sorted by name with a preview
// of the selected one; New, Edit and Delete save at once.
class TdlgSignatureList : public QDialog {
  Q_OBJECT
public:
  explicit TdlgSignatureList(QWidget* Owner = nullptr);

  // Refills the list keeping the signature with ID selected.
  void FillList(int ID);
  // The selected signature's ID; 0 for none.
  int SelectedID() const;
  void NewClick();
  void EditClick();
  void DeleteClick();

  QListWidget* lstSignatures;
  QPlainTextEdit* memPreview;
  QPushButton* btnNew;
  QPushButton* btnEdit;
  QPushButton* btnDelete;
  QPushButton* btnOK;
  QPushButton* btnCancel;

private:
  void SelectionChanged();
};
