#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TShellTree;

// "Create/Open Mailing List Database": the folder chooser. The tree and the
// folder box follow each other; the memo tells what the folder holds.
class TdlgOpenDB : public QDialog {
  Q_OBJECT
public:
  explicit TdlgOpenDB(QWidget* Parent = nullptr);

  void SetHeading(const QString& Heading);
  void SetLegacyMode(bool Legacy) { fLegacyMode = Legacy; }
  void SetAllowNewFolder(bool Allow);
  // Whether a database is open in the program (OK refuses older formats then).
  void SetDatabaseOpen(bool Open) { fDatabaseOpen = Open; }
  // The recent databases for the folder box's list.
  void SetRecentFolders(const QStringList& Folders);
  void SetFolder(const QString& Folder);
  QString Folder() const;
  QStringList MemoLines() const;

  // Asks for the name of a new folder (default: an input box); false when cancelled.
  std::function<bool(QString& Name)> AskFolderName;

  void ShellTree1Change();
  void edtpathChange();
  void btnNewFolderClick();
  void btnOKClick();

  QLabel* lblHeading;
  TShellTree* ShellTree1;
  QComboBox* edtpath;
  QPlainTextEdit* edtDB;
  QPushButton *btnNewFolder, *btnOK, *btnCancel;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void UpdateButtons();

  bool fLegacyMode = false;
  bool fDatabaseOpen = false;
  bool fAllowNewFolder = true;
  bool fFollowing = false;  // the tree is being moved to the folder box's folder
};

// Shows the chooser; on OK Folder takes the folder box's text. An empty
// Heading keeps the default one.
bool ShowOpenDBDialog(QWidget* Owner, const QString& Caption, bool LegacyMode, QString& Folder, bool AllowNewFolder,
                      const QString& Heading, bool DatabaseOpen = false, const QStringList& RecentFolders = {});
