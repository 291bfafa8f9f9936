#pragma once

#include <QString>

// The plain rules of the blocked-address editor: what its commands may do
// for the rows it shows, its texts and what closing it does.
struct TBlockedListEditorState {
  int Rows = 0;             // entries in the grid
  int Selected = 0;         // rows selected
  bool Modified = false;    // entries were added (Add, Import, Paste)
  bool CheckTicked = true;  // "Check new addresses do not exist in mailing list"
  // Export and print: the office stand-ins, or the older paths when
  // [Toolbox] UseOlderExcelExport is on.
  bool UseOlderExcelExport = false;
  bool OfficeOutputAvailable = false;

  bool DeleteEnabled() const { return Selected > 0; }
  bool EditEnabled() const { return Selected > 0; }
  bool CopyEnabled() const { return Selected > 0; }
  bool OutputAvailable() const { return UseOlderExcelExport || OfficeOutputAvailable; }
  bool ExportEnabled() const { return Rows > 0 && OutputAvailable(); }
  bool PrintEnabled() const { return ExportEnabled(); }
  // The check box can be changed once entries were added.
  bool CheckEnabled() const { return Modified; }
  // The hints of the two output buttons.
  QString ExportHint() const;
  QString PrintHint() const;

  // Deleting asks first above one row and sets the bulk-change flag above ten.
  bool AskBeforeDelete() const { return Selected > 1; }
  bool BulkDelete() const { return Selected > 10; }
  QString DeleteQuestion() const;

  // Closing: the check box becomes the stored setting when entries were
  // added, and the members are checked against the new entries when it is ticked.
  bool StoreCheckSetting() const { return Modified; }
  bool CheckMembersOnClose() const { return Modified && CheckTicked; }
};

// The texts of the editor.
namespace BlockedListTexts {
inline const QString kCaption = QStringLiteral("Edit Blocked Addresses");
inline const QString kHeading = QStringLiteral("Blocked Addresses and Domains");
inline const QString kSubheading = QStringLiteral("The following addresses and domains cannot join your mailing list");
inline const QString kAddPrompt = QStringLiteral(
    "Specify the e-mail addresses or domains to block, one per line (for example \"someone@example.com\" for an "
    "address, \"*@example.com\" for every address of a domain):");
inline const QString kEditCaption = QStringLiteral("Edit Blocked Address");
inline const QString kEditPrompt = QStringLiteral("Edit a blocked email address or domain:");
inline const QString kAlreadyExists = QStringLiteral("This address already exists in your block list.");
inline const QString kNoSelection = QStringLiteral("You have not selected any records.");
inline const QString kCheckHint = QStringLiteral(
    "When you close this window QVT will check that the addresses and domains you have added are not listed in "
    "your mailing list (Shift-click to check all blocked addresses)");
inline const QString kFindHint = QStringLiteral("Find an address");
inline const QString kHelpTopic = QStringLiteral("index25.htm");
}  // namespace BlockedListTexts
