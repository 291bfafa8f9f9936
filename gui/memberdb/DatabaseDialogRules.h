#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/DateRoutines.h"

// The checks and texts of the database dialogs, apart from their widgets.

// The folder chooser's one-line texts for folders without a current database.
extern const QString kV4FormatText;     // "Quorvant V4 Format Database" ("DBInfo.ddt")
extern const QString kV3FormatText;     // "Quorvant V3 Format Database" ("qvtold.dat")
extern const QString kNoDatabaseText;   // "No database found"

// The chooser's information memo for Folder: a current database gives its
// name (with " (vM.N)" below the current version), "%s members in %s groups"
// and "Created: %s, Accessed: %s"; other folders one of the texts above.
QStringList FolderInformationLines(const QString& Folder);
// The memo names an older-format database.
bool IsOlderFormatMemo(const QStringList& Lines);

// What OK of the chooser says against the folder after it exists: '' when it
// may close. Information marks a notice rather than a warning.
QString OpenFolderRefusal(const QStringList& MemoLines, bool LegacyMode, bool DatabaseOpen, const QString& Folder,
                          bool& Information);
// A folder name typed into "New Folder...": '' for a plain name, else why not.
QString NewFolderNameRefusal(const QString& Name);

// The new-database window's OK: '' when Name (trimmed) and Folder may be used.
QString CreateDatabaseRefusal(const QString& Name, const QString& Folder);
// The properties window's OK for a new name: '' when it may be used.
QString DatabaseNameRefusal(const QString& Name);

// The new-database window's proposed folder: it follows the name until the
// user edits the folder once.
class TCreateFolderProposal {
public:
  explicit TCreateFolderProposal(std::function<QString(const QString& Name)> DefaultPath)
      : fDefaultPath(std::move(DefaultPath)) {}
  // The folder to show for the new name; null once the folder was edited.
  QString NameChanged(const QString& Name) const;
  void FolderEdited() { fFolderTyped = true; }
  bool FolderTyped() const { return fFolderTyped; }

private:
  std::function<QString(const QString&)> fDefaultPath;
  bool fFolderTyped = false;
};

// What OK of the encryption window does.
enum class TPasswordStep {
  Refuse,     // Message says why; the window stays
  Unchanged,  // nothing to change; the window stays
  Confirm,    // NewPassword must be confirmed before the window closes
  Remove,     // the password is removed; the window closes
};
TPasswordStep PasswordChangeStep(bool Encrypt, const QString& Typed, const QString& Current, QString& NewPassword,
                                 QString& Message);
// The confirmation of a new password: '' when it matches.
QString ConfirmationRefusal(const QString& NewPassword, const QString& Confirmation);
// The password prompt's OK: '' unless the password is empty.
QString PasswordRefusal(const QString& Password);

// The start of the properties window's statistics period: 0 "This year",
// 1 "Last twelve months", 2 "All time".
TDateTime StatisticsPeriodStart(int Period, TDateTime Now);
// The size line: the size text and " (%d files)" when there are any.
QString DatabaseSizeText(int Kilobytes, int FileCount);
// The name of the cipher the table engine encrypts tables with, found by
// enciphering a probe with the engine.
QString DatabaseCipherName();
