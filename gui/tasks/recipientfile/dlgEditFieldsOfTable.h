#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class TLORNEXTable;
class TXStringGrid;

// "Edit Fields": every field of a table's current row as text in a
// two-column grid; OK writes the changed rows back into the row and posts
// it. Only the table is changed, never a file it was read from.
class TdlgEditFieldsOfTable : public QDialog {
  Q_OBJECT
public:
  TdlgEditFieldsOfTable(TLORNEXTable& Table, QWidget* Owner = nullptr);

  // The text shown for a value that cannot be edited.
  static QString NotModifiableText() { return QStringLiteral("(Value cannot be modified)"); }
  void SetHeading(const QString& Heading, const QString& Note);
  // Writes the changed rows and posts; false, after an error box, when that fails.
  bool SaveChanges();

  QLabel* lblHeading;
  QLabel* lblNote;
  TXStringGrid* sgdFields;
  QPushButton* btnOK;
  QPushButton* btnCancel;

  void accept() override;

private:
  void LoadFields();

  TLORNEXTable& fTable;
  QList<bool> fChanged;  // per grid row
  bool fLoading = false;
};

// Edits the current row of Table with the caption, heading and note given;
// true when OK was pressed.
bool EditFieldsOfTable(TLORNEXTable& Table, const QString& Caption, const QString& Heading, const QString& Note,
                       QWidget* Owner = nullptr);
