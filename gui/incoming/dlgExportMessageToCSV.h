#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Export Messages to CSV File": the file a folder task writes its messages
// to, and whether the messages are web forms whose fields become columns.
class TdlgExportMessageToCSV : public QDialog {
  Q_OBJECT
public:
  // An empty FieldDelimiter opens unticked with the default schema's separator.
  TdlgExportMessageToCSV(const QString& FileName, const QString& FieldDelimiter, QWidget* Parent = nullptr);

  QString FileName() const;
  // '' when the box is unticked.
  QString FieldDelimiter() const;
  void btnSelectClick();

  QLineEdit* edtFilename;
  QPushButton* btnSelect;
  QCheckBox* chkIsWebForm;
  QLineEdit* edtWebFormFieldDelimiter;
  QPushButton* btnOK;
  QPushButton* btnCancel;

private:
  void UpdateEnabled();
};

// The dialog; True (with the file name and the delimiter) on OK.
bool EditCsvExportSettings(QWidget* Owner, QString& FileName, QString& FieldDelimiter);
