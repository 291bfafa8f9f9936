#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Services of later subsystems that the start-up switches, the files opened
// by type and the send-message entry point call. Each logs the missing
// service once when nothing is installed and answers the safe way: nothing
// imported, sent or changed, false or empty.

// The calls below answer the safe way when the service is not installed;
// the ...Available() routines at the end tell a caller beforehand.

// Imports members from the file with the import dialog shown (its choices
// asked, never run unseen); true when members were imported.
bool ImportMemberFile(const QString& FileName);
void SetImportMemberFileHook(std::function<bool(const QString& FileName)> Hook);

// Processes a saved web-form submission (".formtxt") with the default schema.
bool ProcessWebFormFile(const QString& FileName);
void SetWebFormFileHook(std::function<bool(const QString& FileName)> Hook);

// Opens the campaign file for sending.
bool PromptToSendCampaign(const QString& FileName);
void SetOpenCampaignHook(std::function<bool(const QString& FileName)> Hook);

// The send-message window over the open send list (the edit copy).
struct TSendMessageRequest {
  QString Source;  // a message file, "Edit_T~A~S~K", "Resend_L~O~G" or ''
  bool EditTask = false;
  bool ChooseRecipientsFirst = false;
  QStringList Recipients;  // put into the recipient list when given
  QWidget* Owner = nullptr;
};
struct TSendMessageResult {
  bool Available = false;     // a window was shown
  bool Sent = false;          // it ended with a send
  bool KeepSendList = false;  // the send list belongs to a task now
};
TSendMessageResult ShowSendMessageWindow(const TSendMessageRequest& Request);
void SetSendMessageWindowHook(std::function<TSendMessageResult(const TSendMessageRequest&)> Hook);

// The SMS window and the letter editor, opened with a text; the letter
// editor in label mode with Labels.
bool PromptToSendSMSMessage(const QStringList& Recipients, const QString& Text);
void SetSmsWindowHook(std::function<bool(const QStringList& Recipients, const QString& Text)> Hook);
bool ShowLetterEditor(const QString& Text, bool Labels = false);
void SetLetterEditorHook(std::function<bool(const QString& Text, bool Labels)> Hook);

// The mail-client items of the toolbar add-in. Forwards the item to the
// groups (a group list, "NOT " before it for the other groups); false when
// the item is not found or not sent. Errors raise.
bool ForwardMailClientItem(const QString& EntryID, const QString& Groups);
void SetForwardMailClientItemHook(std::function<bool(const QString& EntryID, const QString& Groups)> Hook);
// The sender addresses of the items.
QStringList MailClientItemSenders(const QStringList& EntryIDs);
void SetMailClientItemSendersHook(std::function<QStringList(const QStringList& EntryIDs)> Hook);
// Adds the addresses of the items (senders of mail items, or contacts and
// distribution-list members) to groups through the folder-processing window.
bool AddMailClientItemsToGroup(const QStringList& EntryIDs, bool MailItems);
void SetAddMailClientItemsHook(std::function<bool(const QStringList& EntryIDs, bool MailItems)> Hook);
// The Outlook contact synchronisation (kind 0 from its wizard).
bool RunOutlookSync(int Kind);
void SetOutlookSyncHook(std::function<bool(int Kind)> Hook);

// Whether each service is installed; a missing one is logged (once).
bool ImportMemberFileAvailable();
bool WebFormFileAvailable();
bool OpenCampaignAvailable();
bool SendMessageWindowAvailable();
bool SmsWindowAvailable();
bool LetterEditorAvailable();
bool ForwardMailClientItemAvailable();
bool MailClientItemSendersAvailable();
bool AddMailClientItemsAvailable();
bool OutlookSyncAvailable();
