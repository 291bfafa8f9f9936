#include "mainwindow/MailClientProgramServices.h"

#include <QPointer>

#include "gui/controls/DialogRoutines.h"
#include "incoming/RetrievalAccounts.h"
#include "mainwindow/MailClientOutbox.h"
#include "mainwindow/MainWindowUtilityServices.h"
#include "mainwindow/SendingProgramServices.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/MemberCommandHooks.h"
#include "mainwindow/utilities/ConnectionErrors.h"
#include "mainwindow/utilities/ExchangeAddressDetection.h"
#include "mainwindow/utilities/LibraryRegistration.h"
#include "messages/MessageFileReaders.h"
#include "outlook/ItemSenders.h"
#include "outlook/MailClientSending.h"
#include "outlook/MailStoreSubmitter.h"
#include "outlook/OutlookItemRoutines.h"
#include "outlook/OutlookMessageFiles.h"
#include "outlook/OutlookRoutines.h"
#include "outlook/OutlookSearch.h"
#include "outlook/RedemptionObjects.h"
#include "outlook/retrieval/MailClientRetrieval.h"
#include "sending/mailsend/dmMailSend.h"

namespace {

QPointer<Tfrmmain> gWindow;

void SendLogLine(const QString& Line) {
  if (!gWindow) return;
  if (TdmMailSend* dm = CreatedmMailSend(*gWindow)) dm->AddToSendLog(Line);
}

}  // namespace

void InstallMailClientProgramServices(Tfrmmain& Window) {
  gWindow = &Window;
  InstallOutlookRetrievalServices();
  // Saved ".msg" and ".eml" files opened by the message editor.
  SetMailClientMessageReaderHook(
      [](const QString& FileName, TSmtpAddress& Sender, TXMessage& Message, QStringList& Attachments) {
        QString headers;
        TDateTime sent = 0;
        return ReadOutlookMessageFile(FileName, Sender, &Attachments, Message, headers, sent, nullptr, nullptr,
                                      nullptr);
      });
  SetMailClientSendHook([](const TMethodSend& Send) {
    TdmMailSend* dm = gWindow ? CreatedmMailSend(*gWindow) : nullptr;
    if (!dm) {
      TMethodResult r;
      r.Error = QStringLiteral("The sending module is not available");
      return r;
    }
    return MailClientMethodSend(*dm, Send);
  });
  TSubmitOptions submit;
  submit.Log = &SendLogLine;
  SetSubmitOptions(submit);
  SetMailClientSendAndReceiveHook(&OutlookDeliverNow);
  SetMailClientOutboxHook([](bool DraftsToo) {
    try {
      PMailClient app;
      PMailSession ns;
      GetOutlookAppAndNameSpace(app, ns);
      if (ns->GetDefaultFolder(olFolderOutbox)->ItemCount() > 8) return true;
      return DraftsToo && ns->GetDefaultFolder(olFolderDrafts)->ItemCount() > 24;
    } catch (const std::exception&) {
      return false;  // no store: nothing waits in it
    }
  });
  // "/S" of the toolbar: the addresses of the items handed over.
  SetMailClientItemSendersHook([](const QStringList& EntryIDs) {
    PMailClient app;
    PMailSession ns;
    GetOutlookAppAndNameSpace(app, ns);
    return GetItemSenderAddresses(*ns, EntryIDs);
  });
  SetAskExchangeAddressDetectionHook(&AskExchangeAddressDetection);
  SetSearchMailClientForMemberHook([](const TSmtpAddress& Member) {
    SearchOutlookForMember(Member, 0);
    return true;
  });
  SetMailClientRegistrationHook([](bool Register) {
    if (Register)
      RegisterRedemptionClasses();
    else
      UnregisterRedemptionClasses();
  });
  SetOutlookConnectionErrorHook([](const QString& ErrorText) {
    if (!gWindow) return;
    TConnectionErrorHost host;
    host.ShowConnectionErrors = [] { return gWindow && gWindow->RetrievalAccounts().OutlookShowConnectionErrors; };
    host.SetShowConnectionErrors = [](bool Value) {
      if (gWindow) gWindow->RetrievalAccounts().OutlookShowConnectionErrors = Value;
    };
    host.ShowWithDontShowAgain = [](const QString& Caption, const QString& Text) {
      bool dontShow = false;
      MessageDlgDontShowAgain(Caption, Text, TMsgDlgType::mtError, mbOK, mbOK, 0, dontShow);
      return dontShow;
    };
    host.RegisterLibraries = [] { RunRegisterQVTDLLs(); };
    host.CheckMailClientClasses = [] { CheckOutlookClassDefinitions(); };
    HandleOutlookConnectionError(ErrorText, host);
  });
}
