#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "incoming/OutlookFolder.h"
#include "incoming/RetrievalAccount.h"

class QWidget;

// Services of the incoming-mail, mail-client and dialog layers that the
// list-mail check calls. Each logs the missing service once when nothing is
// installed and answers the safe way.

// What the retrieval window is given for one account.
struct TAccountRetrieval {
  TRetrievalAccount Account;  // a copy
  bool IsListAccount = false;
  bool ForwardMembersMessages = false;
  bool WithAutoResponders = false;
  int Kind = 0;  // 0 a list or the member-forwarding account, 1 the auto-responder account, 2 a rule's own
  QString RuleText;
  QString RuleName;
  QString ProgressText;       // "n of m", '' for a check of one account
  bool InBackground = false;  // the main window is minimised or in the tray
};

// The retrieval window of one account, prepared and marked as started by the
// check. It sets the program's OperationCancelled when the user cancels.
class TRetrievalWindow {
public:
  virtual ~TRetrievalWindow() = default;
  // Fetches and processes the account without showing the window.
  virtual void Start() = 0;
  // Shows the window modally; it starts itself.
  virtual void ShowModal() = 0;
  // Shows the window of a retrieval that runs in the background.
  virtual void ShowWindow() = 0;
};

using TRetrievalWindowFactory = std::function<std::unique_ptr<TRetrievalWindow>(const TAccountRetrieval&, QWidget*)>;
// The prepared window; null when the retrieval is not installed.
std::unique_ptr<TRetrievalWindow> CreateRetrievalWindow(const TAccountRetrieval& Request, QWidget* Owner);
void SetRetrievalWindowHook(TRetrievalWindowFactory Hook);

// The active auto-responder rules by the account they read.
struct TAutoResponderRuleEntry {
  QString Line;  // the rule as stored
  QString Name;
  TRetrievalAccount Account;  // the rule's own account
};
struct TAutoResponderRuleList {
  int OnListAccounts = 0;
  int OnResponderAccount = 0;
  QList<TAutoResponderRuleEntry> OwnAccounts;
};
// The rules of "RespondingRules.ddt"; none when not installed.
TAutoResponderRuleList GetAutoResponderRuleList();
void SetAutoResponderRuleListHook(std::function<TAutoResponderRuleList()> Hook);

// One Outlook folder retrieval task handed to the mail-client folder processing.
struct TRetrievalTaskRun {
  TOutlookFolder Folder;
  QString MoveProcessed;  // the processed-messages folder in its text form
  bool Choices[4] = {false, false, false, false};
  int Action = 1;
  QString Group;
  int BounceType = 0;
  int AfterMessageProcessing = 0;
  bool SendOptIn = false;
  bool SendAcknowledgement = false;
  QString WebFormSchema;
  QString ExportFileName;
  QString WebFormFieldDelimiter;
  QString ProgressCaption;
  QString Title;
};
// Processes the folder; false when not installed.
bool ProcessOutlookFolder(const TRetrievalTaskRun& Task);
void SetProcessOutlookFolderHook(std::function<bool(const TRetrievalTaskRun&)> Hook);

// Watched folders: mode 0 imports the member files placed there, mode 1 sends
// the message files. False when not installed.
constexpr int kWatchedFolderImport = 0;
constexpr int kWatchedFolderSend = 1;
bool ProcessWatchedFolder(const QString& Folder, int Mode);
void SetWatchedFolderHook(std::function<bool(const QString& Folder, int Mode)> Hook);
