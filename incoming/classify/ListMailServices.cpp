/*
 * Connects mail retrieval and the auto-responder rules to the member database through three
 * installed hooks. A hook asks the program for its open database and settings when it runs, so the
 * database may be opened, closed or exchanged between messages; with none open it logs an error
 * and returns false. For a list message a short-lived actions object is built over that database
 * and handed to ProcessMailingListMessage. Web forms reach ProcessWebFormMessage either through
 * those actions or straight from a hook.
 */
#include "incoming/classify/ListMailServices.h"

#include "foundation/DebugLogHook.h"
#include "incoming/AutoReplyGuard.h"
#include "incoming/MimeMessage.h"
#include "incoming/listreplies/ListReplyServices.h"
#include "incoming/retrieval/MessageState.h"
#include "incoming/retrieval/RetrievalServices.h"
#include "memberdb/MemberEvents.h"
#include "memberdb/dmML.h"

namespace {

// Not owned. The hooks capture nothing and read this pointer on every call, so the object must
// stay alive until InstallListMailServices is called with nullptr or another program.
TListMailProgram* gProgram = nullptr;

// A message without a parsed MIME form has nothing to test and may be answered. Otherwise an empty
// reason from AutomaticReplyRefusal permits the answer, and any other reason is logged before
// refusing.
bool MayAnswer(const TMessageState& State) {
  if (!State.Mime) return true;
  const QString why = AutomaticReplyRefusal(*State.Mime);
  if (why.isEmpty()) return true;
  AddToDebugLog(QStringLiteral("ProcessMailingListMessage"), QStringLiteral("No automatic answer: ") + why);
  return false;
}

// The classification's actions over the open database.
class TListMailDatabaseActions final : public TListMailActions {
public:
  TListMailDatabaseActions(TdmML& DM, const TListMailProgramSettings& Settings)
      : fDM(DM), fSettings(Settings), fCommands(DM, Settings) {}

  bool ProcessConfirmationResponse(const TMessageState& S) override {
    return ::ProcessConfirmationReponse(S.Subject, S.MessageFile, S.Sender);
  }
  bool IsUndeliverable(const TMessageState& S) override {
    return ::IsUndeliverableMessage(S.Subject, S.ReportText, S.Sender, Structure(S));
  }
  bool ProcessUndeliverable(const TMessageState& S) override {
    TUndeliverableMessage m;
    m.Subject = S.Subject;
    m.BodyText = S.BodyLines.join(u'\n');
    m.PartsText = S.ReportLines.join(u'\n');
    m.Recipients = S.ToList;
    m.TrackingAddress = S.HeaderSender;
    m.Sender = S.Sender;
    m.MessageDate = S.MessageDate;
    m.ReportText = S.ReportText;
    // Read the same way as in IsUndeliverable, so detection and processing work from the same
    // report structure.
    m.Structure = Structure(S);
    return ::ProcessUndeliverableMessage(m);
  }
  void RecordOutOfOffice(const TMessageState& S) override { RecordOutOfOfficeReply(fDM, S.Sender, S.MessageDate); }
  bool RecordReadReceipt(const TMessageState& S, const QString& Subject) override {
    // The member-ID header names whom a receipt is for.
    const TSmtpAddress who = IsSmtpAddressValid(S.HeaderSender) ? S.HeaderSender : S.Sender;
    return ::RecordReadReceipt(fDM, who, Subject, S.MessageDate, fSettings.Classify.Bounce.BounceDays);
  }
  bool ProcessWebForm(const TMessageState& S) override {
    TWebFormSubmission s;
    s.Schema = fSettings.Classify.WebForms.WebFormProcessingSchema;
    s.BodyLines = S.BodyLines;
    s.MessageFile = S.MessageFile;
    s.SenderAddress = S.Sender.Email;
    s.MessageDate = S.MessageDate;
    s.HistoryCode = 0;
    return ProcessWebFormMessage(s, fDM, fSettings, MayAnswer(S));
  }
  TCommandOutcome ProcessCommandLine(const QString& Line, const TMessageState& S) override {
    // With DoNotSupportSenderAddress set, ProcessAddress keeps its default and the command gets no
    // address from the sender.
    TCommandContext c;
    // The sender, never the member-ID header, is whom a command acts for.
    if (!fSettings.DoNotSupportSenderAddress) c.ProcessAddress = S.Sender;
    c.Recipient = S.FirstRecipient;
    c.MessageFile = S.MessageFile;
    c.Date = S.MessageDate;
    c.MayAnswer = MayAnswer(S);
    c.BodyLines = S.BodyLines;
    // Borrowed, not copied: the context points at the caller's state and must not be kept beyond
    // this call.
    c.Message = &S;
    return fCommands.ProcessCommandLineEx(Line, c);
  }

private:
  // The report structure of a message parsed by the POP retrieval; other
  // sources carry none.
  static TReportStructure Structure(const TMessageState& S) {
    return S.Mime ? ReadReportStructure(*S.Mime) : TReportStructure{};
  }

  TdmML& fDM;
  const TListMailProgramSettings& fSettings;
  TListMailCommands fCommands;
};

}  // namespace

bool ProcessListMailMessage(TMessageState& State, TdmML& DM, const TListMailProgramSettings& Settings) {
  TListMailDatabaseActions actions(DM, Settings);
  return ProcessMailingListMessage(State, Settings.Classify, actions);
}

void InstallListMailServices(TListMailProgram* Program) {
  // Set before the hooks go in, because they read it as soon as they are called.
  gProgram = Program;
  if (!Program) {
    SetListMailProcessorHook({});
    SetWebFormProcessorHook({});
    SetConfirmedWebFormHook({});
    return;
  }
  SetConfirmedWebFormHook([](const QString& Email, const QString& Submission) {
    TdmML* dm = gProgram ? gProgram->Database() : nullptr;
    if (!dm) {
      AddToDebugLog(QStringLiteral("ProcessWebFormMessage"), QStringLiteral("Error: no database is open"));
      return false;
    }
    return ProcessConfirmedWebForm(Email, Submission, *dm, gProgram->Settings());
  });
  SetListMailProcessorHook([](TMessageState& State) {
    TdmML* dm = gProgram ? gProgram->Database() : nullptr;
    if (!dm) {
      AddToDebugLog(QStringLiteral("ProcessMailingListMessage"), QStringLiteral("Error: no database is open"));
      return false;
    }
    // Settings() returns by value. The temporary lives until this full expression ends, which
    // covers the reference the actions object keeps; storing that object for later would leave the
    // reference dangling.
    return ProcessListMailMessage(State, *dm, gProgram->Settings());
  });
  SetWebFormProcessorHook([](const TWebFormSubmission& Submission) {
    TdmML* dm = gProgram ? gProgram->Database() : nullptr;
    if (!dm) {
      AddToDebugLog(QStringLiteral("ProcessWebFormMessage"), QStringLiteral("Error: no database is open"));
      return false;
    }
    // There is no TMessageState here to put to MayAnswer, so the answer is permitted; a Verbosity
    // line in the form can still quiet the acknowledgement.
    return ProcessWebFormMessage(Submission, *dm, gProgram->Settings(), true);
  });
}
