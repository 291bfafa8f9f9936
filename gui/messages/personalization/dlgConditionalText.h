#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TConditionEditors;

// "Insert Conditional Text": a condition on a field (field, operator and a
// value editor for the field's type), the text shown when it holds and an
// optional text for when it does not.
class TdlgConditionalText : public QDialog {
  Q_OBJECT
public:
  TdlgConditionalText(quint8 Groups, const QStringList& List, QWidget* Owner = nullptr);

  // The block that OK inserts.
  QString Block() const;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void FieldChanged();
  void OperatorChanged();
  void btnOKClick();
  QString FieldNameOfSelection() const;

  bool fGivenNames = false;  // the fields are the given names, every one text

  QLabel* lblHeading;
  QComboBox* cmbField;
  QComboBox* cmbOperator;
  TConditionEditors* pnlValue;
  QPlainTextEdit* memText;
  QPlainTextEdit* memElseText;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnHelp;
};

// The dialog over Owner; Text is '' when cancelled, else the block.
void PromptForConditionalText(QWidget* Owner, quint8 Groups, const QStringList& List, QString& Text);
