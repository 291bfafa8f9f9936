/*
 * Runs one account's check from start to finish. The request's switches become the pipeline's
 * message state, the account type picks the source, and closing saves the database information and
 * removes what the run left behind. Run goes either to the POP session this object owns or to the
 * mail-client hook installed from outside, and both work on the same pipeline. The abort flag
 * belongs to the running program, so Run clears it before it reads anything.
 */
#include "incoming/retrieval/RetrievalRun.h"

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "foundation/ServiceRegistry.h"
#include "incoming/Pop3Client.h"
#include "memberdb/DatabaseInformation.h"
#include "memberdb/dmML.h"

namespace {
// A function-local static is built at first use, so another file may install its hook during its
// own static initialisation.
TServiceHook<bool(TMessagePipeline&, const TPopRetrieval::TProgress&, QString&)>& MailClientHook() {
  static TServiceHook<bool(TMessagePipeline&, const TPopRetrieval::TProgress&, QString&)> hook(
      "SetMailClientRetrievalHook", "the mail-client retrieval");
  return hook;
}
// Calling the function here builds the hook at start-up even when nothing installs or uses it.
[[maybe_unused]] const bool gRegistered = (MailClientHook(), true);
}  // namespace

void SetMailClientRetrievalHook(TMailClientRetrieval Hook) { MailClientHook().Set(std::move(Hook)); }

TMessageState RunStateOf(const TRetrievalRequest& Request) {
  TMessageState s;
  s.Account = Request.Account;
  s.ProcessListMail = Request.ProcessListMail;
  s.ProcessMemberMessages = Request.ProcessMemberMessages;
  s.ProcessAutoResponders = Request.ProcessAutoResponders;
  s.ResponderMode = Request.ResponderMode;
  s.ResponderRuleName = Request.ResponderRuleName;
  s.ResponderCaption = Request.ResponderCaption;
  return s;
}

// The member order in the class matters: fPop is given the pipeline and the client, so both must
// be built before it and, in reverse order, destroyed after it.
TRetrievalRun::TRetrievalRun(const TRetrievalRequest& Request, TRetrievalSettings Settings, TPopRunOptions Options)
    : fRequest(Request),
      fOptions(Options),
      fPipeline(RunStateOf(Request), std::move(Settings)),
      fClient(std::make_unique<TPop3Client>()),
      fPop(std::make_unique<TPopRetrieval>(fPipeline, *fClient, Options)) {
  // Settings has been moved from by now, so the switch is read back from the pipeline.
  if (fPipeline.Settings().DebugLog)
    fClient->SetLogHook([](const QString& Tag, const QString& Text) { AddToDebugLog(Tag, Text); });
  else
    fClient->SetLogHook([](const QString&, const QString&) {});
}

TRetrievalRun::~TRetrievalRun() { Close(); }

bool TRetrievalRun::Run(const TPopRetrieval::TProgress& Progress) {
  const QString tag = QStringLiteral("StartRetrieval");
  AddToDebugLog(tag, QStringLiteral("begin"));
  RetrievalServices().SetAborted(false);
  const int type = fRequest.Account.GetAccountType();
  AddToDebugLog(tag, QStringLiteral("RetrievalMethod=%1").arg(type));
  bool ok = true;
  fLastError.clear();
  if (type == kPopAccount) {
    fPop->SetProgress(Progress);
    ok = fPop->RetrievePopMessages();
    if (!ok) {
      fLastError = fPop->LastError();
      const QString text = TPopRetrieval::SessionErrorText(fLastError, fRequest.Account.Pop.Host);
      // An empty text means the error deserves no box; the caller still gets false and LastError.
      if (!text.isEmpty() && fOptions.POPShowConnectionErrors && fPipeline.Attended())
        ShowUserMessage(TMessageKind::Warning,
                        QStringLiteral("Error Connecting to \"%1\"\n\n%2").arg(fRequest.Account.GetName(), text));
    }
  } else if (type == kOutlookAccount || type == kEmailSoftwareAccount) {
    // Without a hook ok stays true: the run counts as successful although nothing was read.
    if (MailClientHook().Provided())
      ok = MailClientHook()(fPipeline, Progress, fLastError);
    else
      AddToDebugLog(tag, QStringLiteral("The mail-client retrieval is not available; nothing read"));
  }
  AddToDebugLog(tag, QStringLiteral("end"));
  return ok;
}

void TRetrievalRun::Close() {
  if (fClosed) return;
  // Set before the work starts, so the destructor's call after an explicit Close does nothing.
  fClosed = true;
  Pop_Disconnect(*fClient);
  SaveDatabaseInformation();
  fPipeline.CleanUp();
}

void TRetrievalRun::SaveDatabaseInformation() {
  TdmML* dm = RetrievalServices().Database();
  if (!dm) return;
  // Close also runs from the destructor, where an escaping exception would end the program, so a
  // failed save is just logged.
  try {
    WriteDatabaseInformation(dm->DatabaseFolder(), dm->DatabaseProperties, GetSettingsFolder());
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("GetMessages.FormClose"),
                  QStringLiteral("Error saving the database information: ") + ExceptionMessage(E));
  }
}
