/*
 * Declares a dialog that offers its edits as public pointers.
 */
#pragma once

#include <QDialog>

#include <memory>

class QDialogButtonBox;
class QLineEdit;
namespace Ui {
class TdlgPDFProperties;
}

// The PDF document's properties: title, author and subject.
class TdlgPDFProperties : public QDialog {
  Q_OBJECT
public:
  TdlgPDFProperties(QWidget* Parent, const QString& Title, const QString& Author, const QString& Subject);
  ~TdlgPDFProperties() override;

  QLineEdit* edtTitle;
  QLineEdit* edtAuthor;
  QLineEdit* edtSubject;
  QDialogButtonBox* btnButtons;

private:
  // Owns the generated form object only; the widgets themselves are children of the dialog.
  std::unique_ptr<Ui::TdlgPDFProperties> ui;
};
