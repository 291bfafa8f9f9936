#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

#include "foundation/SmtpAddress.h"
#include "tasks/recipientfile/ClockDelay.h"
#include "tasks/recipientfile/RecipientColumns.h"
#include "tasks/recipientfile/RecipientRowValues.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TdmImportWithSM;

// "Specify Recipient List File": the file, worksheet or table whose rows a
// message is sent to, its address (or phone) and name columns and two
// filters. Once set up it serves as a cursor over the file's rows.
class TdlgRecipientsFromFile : public QDialog {
  Q_OBJECT
public:
  explicit TdlgRecipientsFromFile(QWidget* Owner = nullptr);
  ~TdlgRecipientsFromFile() override;

  // 1 e-mail, 2 SMS (a phone-number column), 3 letters (no address column).
  void SetMessageType(int Type);
  int MessageType() const { return fType; }
  // Modal: OK and Cancel; else only Close.
  void SetModalButtons(bool Modal);
  QString GetFileName() const;
  // Setting the name loads the file (with messages).
  void SetFileName(const QString& FileName);
  QStringList GetFieldNames() const;
  // Rows of the filtered table.
  int GetRecipientCount() const;
  bool Loaded() const { return fLoaded; }
  // Offers to reload a file that changed since it was loaded.
  void CheckSourceFileChanged();
  // Whether the choices serve the message type; the reason as information
  // (ShowInformation), else as a question whose Yes makes them valid.
  bool ValidateSelection(bool ShowInformation);

  // The cursor over the filtered rows (each only while the table is open).
  void FirstRecord();
  void NextRecord();
  void PriorRecord();
  void LastRecord();
  bool HasRecord() const;
  int CurrentIndex() const { return fRow; }

  // The current row's values.
  TSmtpAddress GetAddress() const;
  QString GetPhone() const;
  QString GetFullName() const;
  QString GetFirstName() const;
  QString GetLastName() const;
  // The value of a field or column name (see TRecipientRowValues); an
  // unknown name raises "Unknown Field" with RaiseIfUnknown, else gives ''.
  QString GetFieldValue(const QString& Name, bool RaiseIfUnknown) const;
  // The index of the next row (wrapping round) whose address text contains
  // Text, the cursor left there; -1 with the cursor back at Current.
  int FindAddress(const QString& Text, int Current);
  // "Edit Recipient Details" over the current row of the in-memory table;
  // true when OK was pressed. The file itself is never written.
  bool EditCurrentRecord();

  // The secondary address list of the list filter.
  QStringList SecondaryList;
  TRecipientColumns Columns() const;
  // Runs the filter when its delay has passed (the timer's tick).
  void tmrUpdateFilterTimer();
  // Restarts the filter delay, as a change of a filter control does.
  void FilterChanged();
  TdmImportWithSM& dmImport() { return *fImport; }

  QLineEdit* edtFilename;
  QPushButton* btnLoadRecip;
  QPushButton* btnDataSource;
  QCheckBox* chkHasHeaderRow;
  QLabel* lblTableName;
  QComboBox* cmbTableName;
  QLabel* lblEmailColumn;
  QComboBox* cmbEmailColumn;
  QCheckBox* chkFullnameColumn;
  QComboBox* cmbFullnameColumn;
  QCheckBox* chkFirstNameColumn;
  QComboBox* cmbFirstNameColumn;
  QCheckBox* chkLastNameColumn;
  QComboBox* cmbLastNameColumn;
  QCheckBox* chkAdvFilter;
  QComboBox* cmbAdvFilterField;
  QComboBox* cmbAdvFilterEvaluator;
  QLineEdit* edtAdvFilterValue;
  QCheckBox* chkEmailFilter;
  QPushButton* btnEmailFilter;
  QLabel* lblStatus;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnClose;
  QPushButton* btnHelp;
  QTimer* tmrUpdateFilter;

protected:
  void showEvent(QShowEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void BuildForm();
  void Reset();
  void LoadSource(bool ShowMessages, bool FileChanged);
  void UpdateControls();
  void ShowCount();
  void btnOKClick();
  void btnCloseClick();
  void EditSecondaryList();
  TRecipientRowValues RowValues() const;
  // Moves the cursor to a row of the filtered table.
  void GoToRow(int Row);

  std::unique_ptr<TdmImportWithSM> fImport;
  int fType = kRecipientEmail;
  bool fModal = true;
  bool fLoaded = false;
  QString fLoadError;
  double fFileDate = 0;  // the source's date when loaded; 0: not a file source
  int fRow = -1;         // the cursor's row in the filtered table
  TClockDelay fFilterDelay{750};
};
