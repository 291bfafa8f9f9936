#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTextEdit;
struct TExportDataParams;
namespace Ui {
class TdlgExport;
}

// What the export dialog takes from the main window.
struct TExportDialogContext {
  int Mode = 0;               // the window's view (GetCurrentMode)
  int SelectedRows = 0;       // selected rows of the member grid
  QString CheckedGroups;      // the checked groups' text
  int CheckedGroupID = -1;    // the checked group's ID when there is one
  QString SettingsIniFile;    // Settings.ini
  QString CurrentFolder;      // offered when no file is remembered
  // The selected members' IDs through the batch operation; false: none.
  std::function<bool(QList<int>& IDs)> CollectSelectedIDs;
  // Runs the export; its result.
  std::function<bool(const TExportDataParams& Params)> Export;
};

// The contacts-sheet choice of the export's save dialog, for the
// program's run; every use of the save dialog sets it anew.
bool& ExportContactSheetChosen();
// The save dialog "Choose an Export Filename" from CurrentName; true with
// FileName (its filter's extension added) and ContactSheet when chosen,
// false (ContactSheet false) when cancelled.
bool ChooseExportFileName(const QString& CurrentName, bool& ContactSheet, QString& FileName);

// "Export Mailing List": the file, the members (displayed, all, selected,
// the current group) and the fields; OK hands them to the export and
// closes whatever its result. [Export_Defaults] keeps the choices.
class TdlgExport : public QDialog {
  Q_OBJECT
public:
  TdlgExport(TExportDialogContext Context, QWidget* Parent);
  ~TdlgExport() override;

  void FormShow();
  void saveClick();
  void edtFilenameChange();
  void cmbDelimitCharChange();
  void lnkSelectAllClick(bool Check);
  void btnOKClick();
  void btnHelpClick();

  QLineEdit* edtFilename;
  QPushButton* btnFilename;
  QRadioButton* rdbExportDisplayed_;
  QRadioButton* rdbExportAll;
  QRadioButton* rdbExportSelected;
  QRadioButton* rdbExportGroup;
  QLabel* lblDelimiter;
  QComboBox* cmbDelimitChar;
  QListWidget* cbxFields;
  QTextEdit* edtOutput;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  std::unique_ptr<Ui::TdlgExport> ui;
  TExportDialogContext fContext;
  bool fShown = false;
};

// Shows the dialog modally over Parent and frees it; true when it closed
// with OK.
bool ShowExportDialog(const TExportDialogContext& Context, QWidget* Parent);
