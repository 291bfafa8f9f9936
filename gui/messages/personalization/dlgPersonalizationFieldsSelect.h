#pragma once

#include <QDialog>
#include <QStringList>

#include <vector>

#include "messages/editor/personalization/PersonalizationCandidates.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QWidget;

// "Insert Personalization Field": categories, their fields, the selected
// field's placeholder and the date-adjustment, file and group panels.
class TdlgPersonalizationFieldsSelect : public QDialog {
  Q_OBJECT
public:
  TdlgPersonalizationFieldsSelect(const TPersonalizationFieldsInput& Input, QWidget* Owner = nullptr);

  // The placeholder as the panels make it ('' while no field is selected).
  QString SelectedPlaceholder() const;
  // NormalizeFieldPlaceholder of the selected placeholder.
  QString InsertedText() const;
  // The category chosen when a dialog closed last in this run.
  static QString& LastCategory();

private:
  void CategoryChanged();
  void FieldChanged();
  void UpdatePlaceholder();
  void SelectFile();
  void btnOKClick();
  const TPersonalizationCandidate* Selected() const;

  TPersonalizationFieldsInput fInput;
  std::vector<TPersonalizationCandidate> fCandidates;
  QString fPlaceholder;
  bool fGroupsFilled = false;

  QListWidget* lbxCategories;
  QTreeWidget* lvwFields;
  QLineEdit* edtSelectedField;
  QWidget* pnlDateAdjust;
  QComboBox* cmbPlusMinus;
  QSpinBox* spnDateAdjust;
  QComboBox* cmbDatePeriod;
  QWidget* pnlFile;
  QLineEdit* edtFileName;
  QPushButton* btnSelectFile;
  QWidget* pnlGroup;
  QComboBox* cmbGroup;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnHelp;
};

// The field dialog over Owner; Text is '' when cancelled, else the text to insert.
void PromptForPersonalizationField(QWidget* Owner, quint8 Groups, const QStringList& List, QString& Text);
// "Select a File" for the read-from-file field, starting in the message
// folder; false when cancelled.
bool SelectPersonalizationFile(QString& FileName);
