#pragma once

#include <QDialog>
#include <memory>

class QIcon;
class TdmML;

// The icon shown beside a custom field type's name.
QIcon CustomFieldTypeIcon(int FieldType);

namespace Ui {
class TdlgCustomFieldEdit;
}

// "Custom Field": creates a custom field, or edits the current record of
// the custom field list table. OK checks the name and saves; only a
// successful save closes the dialog with OK.
class TdlgCustomFieldEdit : public QDialog {
  Q_OBJECT
public:
  TdlgCustomFieldEdit(TdmML& DM, bool EditMode, QWidget* Parent = nullptr);
  ~TdlgCustomFieldEdit() override;

  // The name the field had when the dialog opened ('' in create mode).
  const QString& RememberedName() const { return fRememberedName; }
  QString FieldName() const;
  int FieldType() const;
  // The saved field's ID (after OK).
  int FieldID() const { return fFieldID; }
  // The OK button's work: the checks, then the save.
  bool Save();

public slots:
  void accept() override;

private:
  std::unique_ptr<Ui::TdlgCustomFieldEdit> ui;
  TdmML& fDM;
  bool fEditMode;
  QString fRememberedName;
  int fFieldID = -1;
};
