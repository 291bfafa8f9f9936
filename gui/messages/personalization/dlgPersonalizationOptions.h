#pragma once

#include <QDialog>
#include <QStringList>

#include <vector>

#include "messages/editor/personalization/PersonalizationOptionsRules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TXStringGrid;

// "Personalization Settings": the defaults of the message's fields (written
// to "qvt_pers.ddt") and the program's date and postal-address settings.
class TdlgPersonalizationOptions : public QDialog {
  Q_OBJECT
public:
  TdlgPersonalizationOptions(const QString& MessageText, bool ShowAll, QWidget* Owner = nullptr);

  // The defaults files (the program's by default; tests point them elsewhere).
  static TPersonalizationDefaultsFiles& DefaultsFiles();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void FillGrid(bool ShowAll);
  void EditSelectedDefault();
  void DateFormatChanged();
  void UpdateExamples();
  void btnOKClick();

  bool fEdited = false;
  QString fMessageText;

  QTabWidget* pgcSettings;
  TXStringGrid* grdDefaults;
  QLabel* lnkShowAll;
  QComboBox* cmbDateFormat;
  QLineEdit* edtCustomFormat;
  QCheckBox* chkCurrentYear;
  QLineEdit* edtCurrentYear;
  QLabel* lblExamples;
  QComboBox* cmbPostalRecipient;
  QCheckBox* chkSkipCountry;
  QComboBox* cmbSkipCountry;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnHelp;
};

// The settings dialog for the fields of MessageText over Owner.
void ShowPersonalizationSettings(QWidget* Owner, const QString& MessageText, bool ShowAll);
