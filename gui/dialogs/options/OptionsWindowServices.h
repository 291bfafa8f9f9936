#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>

class TdmML;
class TRetrievalAccounts;
class TSendingProfiles;
class TXjvCheckTreeView;

// What the Options window's pages ask of the program while they are open:
// the open database, the main window's group tree and the effects that
// apply at once. An empty member is a service that is not there: its
// control is disabled.
struct TOptionsWindowServices {
  std::function<TdmML*()> Database;                  // the open database; null when none
  std::function<TXjvCheckTreeView*()> MainGroupTree;  // the Groups view's tree (combos copy it)
  // "Allow sub-grouping" applied at once: the setting, the main group tree.
  std::function<void(bool Allow)> SetAllowSubGroups;
  // "Show graphics on buttons" applied at once.
  std::function<void(bool Disabled)> SetButtonGlyphsDisabled;
  std::function<void()> SetUpWizard;           // "Email Software Wizard..."
  std::function<int()> CurrentEmailSoftware;   // [Settings] EmailSoftware now
  std::function<bool()> ShowSmsOptions;        // the SMS gateway settings; false when cancelled
  std::function<void()> ShowHomePageSettings;  // "Home Page Options..."
  std::function<void()> ShowOutlookOptions;    // "Outlook Options..."
  std::function<void()> ShowAdvancedDatabaseOptions;
  std::function<void()> ShowOptimizeSettings;  // the optimisation dialog in settings mode
  std::function<void()> OptimizeDatabaseNow;   // saves the settings, then the optimisation dialog
  std::function<void()> SetLoadAllRecords;     // the member grid reloads its records after OK
  // "Edit Format..." / "Create Web Form..." of the web-form messages, over the chosen schema.
  std::function<void(const QString& Schema)> EditWebFormFormat;
  std::function<void(const QString& Schema)> CreateWebForm;
  std::function<TSendingProfiles*()> SendingProfiles;      // the program's sending profiles
  std::function<void(bool Visible)> SetSendingRightsVisible;  // the "Sending Rights" command
  // "Other Sending Options..." with the window's recipients per message and
  // reminder switch in force while it is open.
  std::function<void(int RecipientsPerMessage, bool SendReminder)> ShowOtherSendingOptions;
  std::function<void()> EditUnforwardableMessage;  // the member-sending warning message
  // An image of the main window's small image list (the tabs' page images).
  std::function<QIcon(int ImageIndex)> SmallImage;
  // The program's retrieval accounts, edited in place and saved at once.
  std::function<TRetrievalAccounts*()> RetrievalAccounts;
  std::function<void()> SaveRetrievalAccounts;
  // An automatic message's editor by its routine's name ("EditWelcomeMessage",
  // "EditSubscribeDoubleOptInMessage", ...), for the whole mailing list.
  std::function<void(const QString& Editor)> EditAutomaticMessage;
  // The group editor on its "Messages" page.
  std::function<void(const QString& Group)> EditGroupMessages;
  // "Remote Admin Commands...": the settings window, saved at once.
  std::function<void()> EditRemoteAdminSettings;
  // The blocked-address table of the open database: its summary and editor.
  std::function<QString()> BlockedAddressesSummary;
  std::function<void()> EditBlockedAddresses;
  // The exceptions list copied into the blocking options, then every member
  // checked against it.
  std::function<void(const QStringList& Texts)> FindBlockedAddresses;
  // The automatic blocking file: chosen (true with the name), the remembered
  // last import cleared, and an import now.
  std::function<bool(QString& FileName)> BrowseForBlockingFile;
  std::function<void()> ClearLastBlockingImport;
  std::function<void(const QString& FileName)> ImportBlockingFile;
};
