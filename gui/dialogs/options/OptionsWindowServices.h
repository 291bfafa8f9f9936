#pragma once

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
  std::function<TRetrievalAccounts*()> RetrievalAccounts;  // the account list, edited at once
  std::function<void(bool Visible)> SetSendingRightsVisible;  // the "Sending Rights" command
  // "Other Sending Options..." with the window's recipients per message and
  // reminder switch in force while it is open.
  std::function<void(int RecipientsPerMessage, bool SendReminder)> ShowOtherSendingOptions;
  std::function<void()> EditUnforwardableMessage;  // the member-sending warning message
};
