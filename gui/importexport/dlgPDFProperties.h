#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLineEdit;

// The PDF document's properties: title, author and subject.
class TdlgPDFProperties : public QDialog {
  Q_OBJECT
public:
  TdlgPDFProperties(QWidget* Parent, const QString& Title, const QString& Author, const QString& Subject);

  QLineEdit* edtTitle;
  QLineEdit* edtAuthor;
  QLineEdit* edtSubject;
  QDialogButtonBox* btnButtons;
};
