#include "mainwindow/StartupCommandHooks.h"

#include "foundation/ServiceRegistry.h"

namespace {

TServiceHook<bool(const QString&)> gImport("SetImportMemberFileHook", "the import of a member file");
TServiceHook<bool(const QString&)> gWebForm("SetWebFormFileHook", "the processing of a saved web-form submission");
TServiceHook<bool(const QString&)> gCampaign("SetOpenCampaignHook", "opening a campaign");
TServiceHook<TSendMessageResult(const TSendMessageRequest&)> gSendWindow("SetSendMessageWindowHook",
                                                                         "the send-message window");
TServiceHook<bool(const QStringList&, const QString&)> gSms("SetSmsWindowHook", "the SMS window");
TServiceHook<bool(const QString&, bool)> gLetter("SetLetterEditorHook", "the letter editor");
TServiceHook<bool(const QString&, const QString&)> gForward("SetForwardMailClientItemHook",
                                                            "forwarding a mail-client item");
TServiceHook<QStringList(const QStringList&)> gSenders("SetMailClientItemSendersHook",
                                                       "the senders of mail-client items");
TServiceHook<bool(const QStringList&, bool)> gAddItems("SetAddMailClientItemsHook",
                                                       "adding the addresses of mail-client items");
TServiceHook<bool(int)> gSync("SetOutlookSyncHook", "the Outlook contact synchronisation");

}  // namespace

bool ImportMemberFile(const QString& FileName) { return gImport.Provided() && gImport(FileName); }
void SetImportMemberFileHook(std::function<bool(const QString&)> Hook) { gImport.Set(std::move(Hook)); }
bool ImportMemberFileAvailable() { return gImport.Provided(); }

bool ProcessWebFormFile(const QString& FileName) { return gWebForm.Provided() && gWebForm(FileName); }
void SetWebFormFileHook(std::function<bool(const QString&)> Hook) { gWebForm.Set(std::move(Hook)); }
bool WebFormFileAvailable() { return gWebForm.Provided(); }

bool PromptToSendCampaign(const QString& FileName) { return gCampaign.Provided() && gCampaign(FileName); }
void SetOpenCampaignHook(std::function<bool(const QString&)> Hook) { gCampaign.Set(std::move(Hook)); }
bool OpenCampaignAvailable() { return gCampaign.Provided(); }

TSendMessageResult ShowSendMessageWindow(const TSendMessageRequest& Request) {
  return gSendWindow.Provided() ? gSendWindow(Request) : TSendMessageResult();
}
void SetSendMessageWindowHook(std::function<TSendMessageResult(const TSendMessageRequest&)> Hook) {
  gSendWindow.Set(std::move(Hook));
}
bool SendMessageWindowAvailable() { return gSendWindow.Provided(); }

bool PromptToSendSMSMessage(const QStringList& Recipients, const QString& Text) {
  return gSms.Provided() && gSms(Recipients, Text);
}
void SetSmsWindowHook(std::function<bool(const QStringList&, const QString&)> Hook) { gSms.Set(std::move(Hook)); }
bool SmsWindowAvailable() { return gSms.Provided(); }

bool ShowLetterEditor(const QString& Text, bool Labels) { return gLetter.Provided() && gLetter(Text, Labels); }
void SetLetterEditorHook(std::function<bool(const QString&, bool)> Hook) { gLetter.Set(std::move(Hook)); }
bool LetterEditorAvailable() { return gLetter.Provided(); }

bool ForwardMailClientItem(const QString& EntryID, const QString& Groups) {
  return gForward.Provided() && gForward(EntryID, Groups);
}
void SetForwardMailClientItemHook(std::function<bool(const QString&, const QString&)> Hook) {
  gForward.Set(std::move(Hook));
}
bool ForwardMailClientItemAvailable() { return gForward.Provided(); }

QStringList MailClientItemSenders(const QStringList& EntryIDs) {
  return gSenders.Provided() ? gSenders(EntryIDs) : QStringList();
}
void SetMailClientItemSendersHook(std::function<QStringList(const QStringList&)> Hook) {
  gSenders.Set(std::move(Hook));
}
bool MailClientItemSendersAvailable() { return gSenders.Provided(); }

bool AddMailClientItemsToGroup(const QStringList& EntryIDs, bool MailItems) {
  return gAddItems.Provided() && gAddItems(EntryIDs, MailItems);
}
void SetAddMailClientItemsHook(std::function<bool(const QStringList&, bool)> Hook) { gAddItems.Set(std::move(Hook)); }
bool AddMailClientItemsAvailable() { return gAddItems.Provided(); }

bool RunOutlookSync(int Kind) { return gSync.Provided() && gSync(Kind); }
void SetOutlookSyncHook(std::function<bool(int)> Hook) { gSync.Set(std::move(Hook)); }
bool OutlookSyncAvailable() { return gSync.Provided(); }
