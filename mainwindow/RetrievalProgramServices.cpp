#include "mainwindow/RetrievalProgramServices.h"

#include <QPointer>

#include "foundation/SettingsFolder.h"
#include "incoming/RetrievalAccounts.h"
#include "incoming/retrieval/AutoResponderRule.h"
#include "incoming/retrieval/RetrievalRun.h"
#include "incoming/retrieval/RetrievalServices.h"
#include "gui/incoming/dlgGetMessages.h"
#include "mainwindow/CheckDriverHooks.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SubscribeSettings.h"
#include "mainwindow/frmmain.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/SubscribeCommand.h"
#include "sending/SendingProfiles.h"

namespace {

QPointer<Tfrmmain> gWindow;

class TProgramRetrievalServices final : public TRetrievalServices {
public:
  TdmML* Database() override {
    TMailingListDataModule* dm = dmML();
    return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
  }

  TRetrievalSettings Settings() override {
    TRetrievalSettings s;
    if (!gWindow) return s;
    const TSettingsRecords& r = gWindow->Settings().Records();
    s.ChokeDownload = r.Debug.ChokeDownload;
    s.SaveSubscribeMessages = r.Database.SaveSubscribeMessages;
    s.UseSenderAddressForForwarding = r.GeneralSending.UseSenderAddressForForwarding;
    s.DoNotSupportSenderAddress = r.Commands.DoNotSupportSenderAddress;
    s.ForwardAttachments = r.MemberSending.ForwardAttachments;
    s.FailedMail = r.Bounce.FailedMail;
    s.AllowRemoteAdminCommands = r.RemoteAdmin.AllowRemoteAdminCommands;
    s.FixNameCasing = r.Database.FixNameCasing;
    s.AutoRespondersSendOptIn = r.Flags.AutoRespondersSendOptIn;
    s.AutoRespondersSendAcknowledgement = r.Flags.AutoRespondersSendAcknowledgement;
    s.DebugLog = gWindow->DebugLogOn();
    for (int role : {kAdminRole, kAutomatedRole, kForwardingRole}) {
      const QString email = SendingProfiles().GetSenderAddress(role).Email.trimmed();
      if (!email.isEmpty() && !s.OwnAddresses.contains(email, Qt::CaseInsensitive)) s.OwnAddresses << email;
    }
    return s;
  }

  bool SubscribeToGroup(const QString& Email, const QString& Name, const QString& Groups, const QString& SourceTag,
                        const QString& MessageFile, bool SendOptIn, bool SendAcknowledgement) override {
    TdmML* dm = Database();
    if (!dm || !gWindow) return false;
    TSubscribeCommand command(*dm, SubscribeSettingsOf(gWindow->Settings().Records(), false));
    TSubscribeRequest request;
    request.Group = Groups;
    request.Address = MakeSmtpAddress(Email, Name, false);
    request.InsertionInfo = MakeTildeTag(106, SourceTag);
    request.SubscribeMessageFile = MessageFile;
    request.DoubleOptIn = SendOptIn;
    request.SendAcknowledgement = SendAcknowledgement;
    return command.ProcessSubscribe(request);
  }

  bool StoreAccount(const TRetrievalAccount& Account) override {
    if (!gWindow || !gWindow->HasRetrievalAccounts()) return false;
    TRetrievalAccounts& accounts = gWindow->RetrievalAccounts();
    for (int i = 0; i < accounts.Count(); ++i) {
      TRetrievalAccount a = accounts.GetAccount(i);
      if (a.ID != Account.ID) continue;
      accounts.SetAccount(i, Account);
      gWindow->SaveRetrievalAccounts(SettingsFolderPath(QStringLiteral("Accounts.ini")));
      return true;
    }
    return false;
  }
};

TProgramRetrievalServices gServices;

TPopRunOptions PopOptionsOf(TRetrievalAccounts& Accounts) {
  TPopRunOptions o;
  o.PopMaxMessageSize = Accounts.PopMaxMessageSize;
  o.POPShowConnectionErrors = Accounts.POPShowConnectionErrors;
  o.POPDontForwardBounces = Accounts.POPDontForwardBounces;
  o.TimeOutMS = Accounts.GetPopTimeOutMS();
  return o;
}

// One account's run behind the check driver's window interface.
class TAccountRunWindow final : public TRetrievalWindow {
public:
  TAccountRunWindow(const TRetrievalRequest& Request, TPopRunOptions Options, QWidget* Owner)
      : fRun(Request, RetrievalServices().Settings(), Options), fOwner(Owner) {}

  void Start() override {
    fRun.Pipeline().SetAttended(false, nullptr);
    fRun.Run([this](int Number, int Count, const QString&) {
      if (fWindow && Number >= 0) fWindow->UpdateProgressDisplay(Number, Count);
    });
    fWindow.reset();
    fRun.Close();
  }

  void ShowModal() override {
    TdlgGetMessages window(fRun, fOwner);
    window.StartOnShow = true;
    window.exec();
    fRun.Close();
  }

  void ShowWindow() override {
    if (fWindow) return;
    fWindow = std::make_unique<TdlgGetMessages>(fRun, fOwner);
    fWindow->StartOnShow = false;
    fWindow->show();
  }

private:
  TRetrievalRun fRun;
  QWidget* fOwner;
  std::unique_ptr<TdlgGetMessages> fWindow;  // shown while a background run goes on
};

}  // namespace

TRetrievalRequest RetrievalRequestOf(const TAccountRetrieval& R) {
  TRetrievalRequest q;
  q.Account = R.Account;
  q.ProcessListMail = R.IsListAccount;
  q.ProcessMemberMessages = R.ForwardMembersMessages;
  q.ProcessAutoResponders = R.WithAutoResponders;
  q.ResponderMode = R.Kind;
  if (R.Kind == kResponderOwnAccount) {
    q.ResponderRuleName = R.RuleText;
    q.ResponderCaption = R.RuleName;
  }
  q.TaskCaption = R.ProgressText;
  return q;
}

void InstallRetrievalProgramServices(Tfrmmain& Window) {
  gWindow = &Window;
  SetRetrievalServices(&gServices);
  SetRetrievalWindowHook([](const TAccountRetrieval& Request, QWidget* Owner) -> std::unique_ptr<TRetrievalWindow> {
    if (!gWindow) return nullptr;
    return std::make_unique<TAccountRunWindow>(RetrievalRequestOf(Request), PopOptionsOf(gWindow->RetrievalAccounts()),
                                               Owner);
  });
  SetAutoResponderRuleListHook([] {
    TAutoResponderRuleList list;
    const QString file = RespondingRulesFileName();
    const TAutoResponderRuleCounts counts = GetAutoResponderRuleList(file);
    list.OnListAccounts = counts.ListCount;
    list.OnResponderAccount = counts.AutoResponderCount;
    for (const QString& section : counts.OwnAccountSections) {
      TAutoResponderRuleEntry entry;
      entry.Line = section;
      GetAutoResponderRuleAccount(file, section, entry.Name, entry.Account);
      list.OwnAccounts << entry;
    }
    return list;
  });
}
