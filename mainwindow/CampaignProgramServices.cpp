#include "mainwindow/CampaignProgramServices.h"

#include <QPointer>

#include <memory>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "gui/tasks/campaigns/dlgNewCampaign.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/GroupPanel.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SendMessageProgramServices.h"
#include "mainwindow/SendingProgramServices.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/frmmain.h"
#include "memberdb/dmML.h"
#include "gui/messages/ackeditor/AckEditorHooks.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/RecipientCount.h"
#include "tasks/SendListTable.h"
#include "gui/tasks/SendRecipientsDialogs.h"
#include "gui/tasks/dlgSendRecipients.h"

namespace {

const QString kTag = QStringLiteral("PromptToSendCampaign");
constexpr int kSendListEditCopy = 0;
constexpr int kOtherFiltersMode = 6;

void Log(const QString& Text) { AddToDebugLog(kTag, Text); }

// The custom filters of the Other Filters view that a campaign's recipient
// choice leaves on the member table.
bool IsCampaignCustomFilter(int Index) { return (Index >= 22 && Index <= 25) || Index == 27; }

TCampaignWindowSettings CampaignSettingsOf(Tfrmmain& Window) {
  TCampaignWindowSettings s;
  s.Sending = SendMessageWindowSettings(Window);
  const TSettingsRecords& r = Window.Settings().Records();
  s.DateFormat = r.Personalization.PersonalizationCustomDateFormat;
  s.CurrentYear = r.Personalization.PersonalizationCustomDateCurrentYearText;
  const QPointer<Tfrmmain> window(&Window);
  s.Closed = [window] {
    if (!window || window->GetCurrentMode() != kOtherFiltersMode ||
        !IsCampaignCustomFilter(window->GetCustomFilterIndex()))
      return;
    TMailingListDataModule* dm = dmML();
    if (dm && dm->DatabaseOpen() && dm->MemberDatabase()->tblMain) dm->MemberDatabase()->tblMain->SetFiltered(false);
  };
  return s;
}

bool PreviewOpenCampaign(const TAckPreviewRun& Run, bool& Result) {
  TdlgNewCampaign* w = dlgNewCampaign();
  TdlgSendRecipients* r = dlgSendRecipients();
  if (!w || !r) return false;
  TAckPreviewSource source;
  source.Description = w->GetRecipientsDescription();
  source.RecipientsPerMessage = w->GetRecipientsPerMessage();
  source.RecipientCount = w->GetTotalRecipientCount();
  source.Recipients = &r->PreviewRecipients();
  Result = Run(source);
  return true;
}

bool OpenCampaignProfile(QString& Profile, QString& Sender, bool& IsDefault) {
  TdlgNewCampaign* w = dlgNewCampaign();
  if (!w) return false;
  const int id = w->CurrentProfileID();
  Profile = QString::number(id);
  Sender = GetSmtpAddressText(w->SenderOverride());
  IsDefault = id == SendingProfiles().GetProfileID(kAdminRole);
  return true;
}

}  // namespace

bool Tfrmmain::PromptToSendCampaign(const QString& Source, bool AskRecipientFile, const QStringList* Recipients) {
  Log(QStringLiteral("Start (sending = %1)").arg(Source));
  if (!SendingProfiles().HasProfiles()) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("You have not created a sending profile.  You can do this under File > Options, "
                                   "Sending"),
                    TMessageButtons::OK, this);
    return false;
  }
  Log(QStringLiteral("Commence, createdmmailsend"));
  CreatedmMailSend(*this);
  newformpreparation();
  TMailingListDataModule* module = dmML();
  TdmML* db = module && module->DatabaseOpen() ? module->MemberDatabase() : nullptr;
  Log(QStringLiteral("Create SendMailTable"));
  bool listOpen = false;
  if (db) {
    try {
      listOpen = !CreateOrLoadSendMailTable(*db, kSendListEditCopy, QString(), false).isEmpty();
    } catch (const std::exception& E) {
      Log(QStringLiteral("Error: ") + ExceptionMessage(E));
    }
  }
  bool result = false;
  bool keepList = false;
  if (!listOpen) {
    Log(QStringLiteral("CreateSendMailTable not created"));
  } else {
    Log(QStringLiteral("CreateForms"));
    try {
      auto w = std::make_unique<TdlgNewCampaign>(*db, CampaignSettingsOf(*this), this);
      const QPointer<TdlgNewCampaign> shown(w.get());
      CreateSendRecipientsDialogs(this, 1, [shown] {
        if (shown) shown->UpdateRecipientStatus(-1);
      });
      struct TFreeDialogs {
        ~TFreeDialogs() { FreeSendRecipientsDialogs(); }
      } freeDialogs;
      if (Recipients && !Recipients->isEmpty()) {
        dlgSendRecipients()->SetCustomList(*Recipients);
        dlgSendRecipients()->SetRecipientSource(rsCustomList);
      }
      // A campaign opened by type is loaded for review; only Start Sending sends it.
      if (!Source.isEmpty()) w->LoadCampaignFile(Source);
      if (!AskRecipientFile || dlgSendRecipients()->EditRecipientFile(true)) w->exec();
      result = w->Outcome() != 0;
      keepList = w->Outcome() == 1;
      w.reset();
    } catch (const std::exception& E) {
      const QString message = ExceptionMessage(E);
      Log(QStringLiteral("Campaign Dialog Error: ") + message);
      ShowUserMessage(TMessageKind::Error,
                      QStringLiteral("An error was encountered displaying the Campaign dialog:\r\n\r\n") + message,
                      TMessageButtons::OK, this);
    }
  }
  // A stored campaign's first task owns the list now; its run opens the file itself.
  if (listOpen && db) CloseSendListTable(*db, kSendListEditCopy, !keepList);
  Log(QStringLiteral("Close NewFormPrep"));
  AfterDialogDisplay(false, false);
  ResetActivityPause();
  Log(QStringLiteral("End"));
  return result;
}

void InstallCampaignServices(Tfrmmain& Window) {
  const QPointer<Tfrmmain> window(&Window);
  SetOpenCampaignHook([window](const QString& FileName) {
    return window && window->PromptToSendCampaign(FileName, false, nullptr);
  });
  Window.ActionList().SetHandler(QStringLiteral("actNewCampaign"), [window] {
    if (!window) return;
    window->GroupPanel().ConfirmShowPendingGroups();
    window->PromptToSendCampaign(QString(), false, nullptr);
  });
  SetAckCampaignPreviewHook(&PreviewOpenCampaign);
  SetAckCampaignProfileHook(&OpenCampaignProfile);
}
