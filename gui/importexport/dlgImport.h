#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include <memory>

#include "importexport/ImportContext.h"
#include "importexport/ImportWizardPages.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;
class TdmImportWithSM;
class TManualEntryAckCheckboxes;
class TXStringGrid;
class TXjvCheckTreeViewComboBox;
struct TAutomatedMessages;
struct TDoubleOptInSettings;
struct TUserDefaults;

// What the wizard reads from the program: the database, the import's
// settings and the remembered choices it reads and writes.
struct TImportWizardHost {
  TdmML& DM;
  TImportSettings Settings;
  TUserDefaults* Defaults = nullptr;       // DefaultDelimiter, ImportingDefaultToUpdate
  TAutomatedMessages* Automated = nullptr;  // the remembered acknowledgement box
  TDoubleOptInSettings* OptIn = nullptr;    // the remembered double opt-in box
  QString CurrentGroups;                    // the main window's current group(s)
  QString* LastImportGroup = nullptr;       // set by a single-column import
};

// "Import Contacts": a file, the mapping of its columns onto member fields,
// the group and the subscription options, handed to the import routines.
class TdlgImport : public QDialog {
  Q_OBJECT
public:
  explicit TdlgImport(TImportWizardHost Host, QWidget* Owner = nullptr);
  ~TdlgImport() override;

  // Unattended: no message boxes but the multiple-addresses warning, and
  // an empty group becomes the database's default group. Set before a file
  // is given.
  bool Silent = false;
  bool FileLoaded() const { return fFileLoaded; }
  // The file can be imported without showing the wizard.
  bool MappingComplete() const { return fMappingComplete; }

  // Puts the name into the file box and loads it.
  void SetImportFile(const QString& FileName, bool Reload);
  void FormShow();
  // Runs the import with the current choices; true when something was imported.
  bool ImportContacts();

  // The handlers of the form.
  void btnNextClick();
  void btnPreviousClick();
  void btnOKClick();
  void btnbrowseClick();
  void btnUpClick(bool Up);
  void chkHeaderRowClick();
  void cmbDelimitChange();
  void cmbGroupChange();
  void cmbTableNameChange();
  void lnkGuessMappingClick();
  void rdbSingleColumn_Click();
  // Writes a destination code into the current row, as a menu choice does.
  void SelectDestination(int Code);
  // Opens the destination menu under the current cell.
  void ShowDestinationMenu();

  // Pieces of the state the tests read.
  int Page() const { return fPages.Page; }
  QList<int> Destinations() const { return fCodes; }
  QStringList ImportFieldNames() const;
  QChar SeparatorInUse() const;
  // The import data module (its readers may be replaced before a file is given).
  TdmImportWithSM& dmImport() { return *fImport; }

  QLabel* lblHeading;
  QStackedWidget* pgcWiz;
  QWidget* tabStep1;
  QWidget* tabStep2;
  QWidget* tabStep3;
  QLabel* lblFilename;
  QLineEdit* edtFilename_;
  QPushButton* btnbrowse;
  QPushButton* btnDataSource;
  QLabel* lblTableName;
  QComboBox* cmbTableName;
  QLabel* lblFormat;
  QRadioButton* rdbSingleColumn_;
  QRadioButton* rdbMultipleColumns_;
  QRadioButton* rdbNoColumns;
  QWidget* pnlAction;
  QLabel* lblAction;
  QRadioButton* rdbImportMembers;
  QRadioButton* rdbUpdateMembers;
  TXStringGrid* grdFieldMap;
  QCheckBox* chkHeaderRow;
  QLabel* lblDelimit;
  QComboBox* cmbDelimit;
  QLabel* lblDelimitEg;
  QLabel* lnkGuessMapping;
  QPushButton* btnUp;
  QPushButton* btnDown;
  QLabel* lblGroup;
  TXjvCheckTreeViewComboBox* cmbGroup;
  QPushButton* btnNewGroup;
  QLabel* lblImportOptions;
  QCheckBox* chkSendAcknowledgement;
  QCheckBox* chkSendDoubleOptIn;
  QPushButton* btnNext;
  QPushButton* btnPrevious;
  QPushButton* btnFinish;
  QPushButton* btnCancel;
  QPushButton* btnHelp;
  QMenu* popSelectField;
  QPlainTextEdit* TextImport;

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void done(int Result) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void BuildForm();
  void BuildDestinationMenu();
  void FileChange(bool Reload);
  bool IsComponentRead() const;
  bool IsScriptOrWebForm() const;
  bool IsMultiColumn() const;
  void GuessContainsMultipleCol(const QString& Line);
  void SetMultipleColumns(bool Multi);
  // The caption's step count follows the pages the file's kind uses.
  void UpdateStepCaption();
  void ResetGrid(bool KeepDestinations);
  void UpdateFieldMappingGrid(bool UseSaved, bool GuessLayout, bool GuessDestinations);
  void ShowDestinations();
  void SizeGridColumns();
  QString DestinationText(int Code) const;
  void SaveFieldMapping();
  void UpdateActionButtons();
  void UpdateOptions();
  void ShowPage(int Page);
  bool LeavePage();
  QString FirstTextLine() const;
  QString GroupText() const;
  // A message unless Silent.
  void Tell(int Kind, const QString& Text);

  TImportWizardHost fHost;
  std::unique_ptr<TdmImportWithSM> fImport;
  std::unique_ptr<TManualEntryAckCheckboxes> fBoxes;
  TImportWizardPages fPages;
  QStringList fLines;  // the lines of a text file (TextImport's content)
  QList<int> fCodes;   // the destination of each grid row below the title
  bool fFileLoaded = false;
  bool fMappingComplete = false;
  bool fLoadedUnformatted = false;  // the lines were read as the addresses found in the text
  int fSelectWidth = 0;  // the "Select..." part of a destination cell, for hit testing
};

// The prompting import of a file (start-up switch, watched folder, backup
// command): a complete mapping imports at once without showing the wizard;
// otherwise the wizard is shown, but never in Silent mode, where such a
// file is not imported. True when something was imported.
bool ImportMemberFileThroughWizard(TImportWizardHost Host, const QString& FileName, bool Silent,
                                   QWidget* Owner = nullptr);
// The wizard shown (the import commands, a file opened by its type); the
// file is loaded first when given. True when something was imported.
bool ShowImportWizard(TImportWizardHost Host, const QString& FileName, QWidget* Owner = nullptr);
