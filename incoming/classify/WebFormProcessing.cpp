/*
 * Carries out web-form submissions: the form is parsed with its schema, the member address and
 * action are settled, and the matching list, vacation, history or confirmation routine is called.
 * Saved forms and confirmed changes are rebuilt as submissions and take the same path through
 * ProcessWebFormMessage. A change to an existing member sent from another address is parked as
 * text with a confirmation request, and ProcessConfirmedWebForm later unpacks that text. Failures
 * inside the main routine travel as exceptions to one handler, which logs them, writes history and
 * returns false.
 */
#include "incoming/classify/WebFormProcessing.h"

#include <QFile>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "foundation/TextFiles.h"
#include "foundation/WebFormMapping.h"
#include "incoming/classify/WebFormParser.h"
#include "incoming/listreplies/ListReplyServices.h"
#include "incoming/retrieval/RetrievalServices.h"
#include "memberdb/CustomFields.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/ListCommands.h"
#include "memberdb/MemberEvents.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/VacationMode.h"
#include "memberdb/dmML.h"
#include "messages/automated/AckTemplateFiles.h"
#include "tasks/automated/AutomatedMessageQueue.h"
#include "tasks/automated/AutomatedSenders.h"

namespace {

// Email may be empty when the form failed before an address was found; the failure is recorded all
// the same.
void WebFormFailure(TdmML& DM, const QString& Email, const QString& Text) {
  AddToDebugLog(QStringLiteral("ProcessWebFormMessage"), QStringLiteral("Error: ") + Text);
  // This runs inside the caller's exception handler, so a failing history write is caught and
  // logged here instead of escaping ProcessWebFormMessage.
  try {
    THistoryDataTable history(*DM.tblHistory);
    AddToHistory(history, MakeSmtpAddressFromEmail(Email, false), -105, Text, 0, 0, 0);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("ProcessWebFormMessage"), QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
  }
}

// Actions that change an existing member; anyone else's form for them waits
// for the member's confirmation.
bool ChangesTheMember(TWebFormAction Action) {
  switch (Action) {
    case TWebFormAction::UpdateDetails:
    case TWebFormAction::UpdateDetailsAndGroups:
    case TWebFormAction::UpdateGroups:
    case TWebFormAction::Vacation:
    case TWebFormAction::VacationEnable:
    case TWebFormAction::VacationDisable:
    case TWebFormAction::Response:
    case TWebFormAction::Read:
      return true;
    // Unsubscribe and ChangeAddress ask for confirmation in their own switch cases and need no
    // parking.
    default:
      return false;
  }
}

// What a parked change keeps of the submission: the schema's name on the
// first line, then the body lines.
QString ParkedSubmission(const TWebFormSubmission& Sub) {
  // ProcessConfirmedWebForm takes this apart again, so both must keep the same layout. An empty
  // schema name still leaves its empty first line; dropping it would turn the first body line into
  // the schema name. Only schema and body survive parking, not the reply file or the other
  // settings of the submission.
  return Sub.Schema + u'\n' + Sub.BodyLines.join(u'\n');
}

}  // namespace

bool ProcessWebFormMessage(const TWebFormSubmission& Sub, TdmML& DM, const TListMailProgramSettings& S,
                           bool MayAnswerMessage, QString* Error) {
  const QString tag = QStringLiteral("ProcessWebFormMessage");
  // Declared outside the try so that the handler can name the address once it is known.
  QString email;
  try {
    TWebFormMapping schema;
    schema.SetSchemaName(Sub.Schema);
    schema.Load(true);
    // Splitting an empty text yields one empty line rather than none, so a single blank line also
    // counts as no body.
    if (Sub.BodyLines.isEmpty() || (Sub.BodyLines.size() == 1 && Sub.BodyLines[0].trimmed().isEmpty()))
      throw EError(QStringLiteral("Web Submission Message contains no body"));
    QStringList customNames;
    if (schema.FormsCustomFields) customNames = LoadCustomFieldNames(DM);
    const TWebFormContent f = ParseWebFormBody(Sub.BodyLines, schema, customNames, S.FixNameCasing,
                                               Sub.SendAcknowledgement, true);
    email = f.Email;
    // The sender stands in when the form has no address and UseSender is set, or when the
    // placeholder appears as the form's value or as the schema's e-mail label. Fields.value(1)
    // gives an empty string for a shorter list instead of reading past its end.
    if ((email.isEmpty() && Sub.UseSender) || email.compare(QLatin1String("%Use_Message_Sender%"), Qt::CaseInsensitive) == 0 ||
        schema.Fields.value(1) == QLatin1String("%Use_Message_Sender%"))
      email = Sub.SenderAddress.trimmed();
    if (email.isEmpty()) throw EError(QStringLiteral("No E-mail address was found"));
    const TWebFormAction action = WebFormActionOf(f.Action);
    // Rejected before anything is changed or sent, so the switch below never sees this action.
    if (action == TWebFormAction::Unrecognized) throw EError(QStringLiteral("Unrecognized Action: ") + f.Action);
    const TSmtpAddress address = MakeSmtpAddress(email, f.FullName, S.FixNameCasing);
    // Both sides must agree: the incoming message may be answered, and neither the submission nor
    // its Verbosity line silences acknowledgements.
    const bool answer = MayAnswerMessage && f.SendAcknowledgement;
    const QString insertion = MakeTildeTag(101, email);
    const TDateTime date = Sub.MessageDate;
    bool result = true;
    AddToDebugLog(tag, QStringLiteral("Action: %1 for %2").arg(f.Action, email));
    // A form about an existing member from any other address is only a request.
    const bool parked = ChangesTheMember(action) && !SameEmailAddress(email, Sub.SenderAddress) &&
                        GetMemberIDOfAddress(DM, address) > 0;
    if (parked) {
      AddToDebugLog(tag, QStringLiteral("The member is asked to confirm the change: ") + email);
      // To the address alone: the form's name field is anyone's text (days for a vacation).
      if (!RequestWebFormChangeConfirmation(MakeSmtpAddressFromEmail(email, false), f.Action.isEmpty() ? QStringLiteral("Subscribe") : f.Action,
                                            ParkedSubmission(Sub), date))
        throw EError(QStringLiteral("No confirmation request was sent to ") + email);
    }
    // A parked form skips its action but still counts as processed, and the reply section after
    // the switch still runs.
    switch (parked ? TWebFormAction::Nothing : action) {
      case TWebFormAction::Subscribe: {
        TSubscribeRequest r;
        r.Group = f.Groups;
        r.Address = address;
        r.Details = f.Details;
        r.Language = f.Language;
        r.CustomFields = f.CustomValues;
        r.InsertionInfo = insertion;
        r.Date = date;
        r.SubscribeMessageFile = Sub.MessageFile;
        r.SendAcknowledgement = answer;
        // The form's content never switches the opt-in off.
        r.DoubleOptIn = !GetSubDoubleOptMessageFileOfGroup(f.Groups).isEmpty();
        TListCommands lists(DM, S.Lists);
        lists.ProcessSubscribeOrUnsubscribe(true, r);
        break;
      }
      case TWebFormAction::Unsubscribe: {
        // Anyone can fill in a form: only the address itself confirms.
        TDoubleOptRequest r;
        r.Subscribe = false;
        r.Address = address;
        r.Date = date;
        r.InsertionInfo = insertion;
        // A form that names no group asks to leave all of them.
        r.Group = f.Groups.isEmpty() ? QStringLiteral("All") : f.Groups;
        // Nothing is unsubscribed here, so without a request sent the form has achieved nothing
        // and is treated as a failure.
        if (!RequestConfirmationFromAddress(r)) throw EError(QStringLiteral("No confirmation request was sent"));
        break;
      }
      // The new address is the form's own field for it or, failing that, a name field containing
      // "@", as ParseWebFormBody sets it.
      case TWebFormAction::ChangeAddress:
        // Anyone can fill in a form: the old address confirms the change.
        if (f.NewEmail.trimmed().isEmpty()) throw EError(QStringLiteral("No new E-mail address was found"));
        if (!RequestAddressChangeConfirmation(address, MakeSmtpAddressFromEmail(f.NewEmail, false), date))
          AddToDebugLog(tag, QStringLiteral("No confirmation request was sent"));
        break;
      case TWebFormAction::UpdateDetails:
      case TWebFormAction::UpdateDetailsAndGroups:
      case TWebFormAction::UpdateGroups: {
        TModifyRequest r;
        // The two flags derive from the action: UpdateDetails sets only the details flag,
        // UpdateGroups only the groups flag, and UpdateDetailsAndGroups sets both.
        r.UpdateGroups = action != TWebFormAction::UpdateDetails;
        r.UpdateDetails = action != TWebFormAction::UpdateGroups;
        r.Groups = f.Groups;
        r.Address = address;
        r.Details = f.Details;
        r.InsertionInfo = insertion;
        r.Date = date;
        r.SendAcknowledgement = answer;
        r.DoubleOptIn = !GetSubDoubleOptMessageFileOfGroup(f.Groups).isEmpty();
        r.SubscribeMessageFile = Sub.MessageFile;
        r.Language = f.Language;
        r.CustomFields = f.CustomValues;
        r.Notes = f.Comment;
        TListCommands lists(DM, S.Lists);
        lists.ProcessModifyUserEntry(r);
        break;
      }
      case TWebFormAction::Vacation:
      case TWebFormAction::VacationEnable:
      case TWebFormAction::VacationDisable: {
        TVacationMode vacation(DM);
        // The name field doubles as the vacation argument. Vacation passes its text on unchanged,
        // while Enable and Disable read it as a number of days: "14" gives 14, and text that is no
        // number gives 0.
        if (action == TWebFormAction::Vacation) {
          vacation.ProcessVacationCommand(address, f.FullName, date, answer);
        } else {
          bool ok = false;
          const int days = f.FullName.toInt(&ok);
          vacation.SetVacationStatus(address, action == TWebFormAction::VacationEnable, true, date, answer,
                                     ok ? days : 0);
        }
        break;
      }
      case TWebFormAction::Response:
        // The comment field carries the text of the response; for Read, below, it takes the place
        // of the subject.
        RecordMemberResponse(DM, address, f.Comment, date);
        break;
      case TWebFormAction::Read:
        RecordReadReceipt(DM, address, f.Comment, date, S.Classify.Bounce.BounceDays);
        break;
      case TWebFormAction::GroupInfo:
        // Information is sent only if the setting allows it and the form may be answered.
        // Otherwise the request is dropped without an error and the form still counts as
        // processed.
        if (S.Commands.AllowGroupInfo && answer) SendGroupInformation(address, f.Groups);
        break;
      case TWebFormAction::SubscriptionInfo:
        if (S.Commands.AllowSubInfo && answer) SendSubscriptionInformation(address, f.Groups);
        break;
      case TWebFormAction::Nothing:
      case TWebFormAction::Unrecognized:
        break;
    }
    // Depends on MayAnswerMessage alone, so a form with "Verbosity: Silent" still gets this
    // configured reply.
    if (!Sub.ReplyMessageFile.isEmpty() && MayAnswerMessage) {
      TQueuedMessage m;
      m.TaskName = Sub.Description;
      m.FileName = Sub.ReplyMessageFile;
      m.Recipient = address;
      SetSmtpAddressText(m.From, Sub.Sender);
      m.HistoryCode = Sub.HistoryCode;
      m.HistoryDetail = Sub.Reference;
      m.Date = date;
      m.GroupName = f.Groups;
      m.ExtraFields = f.CustomValues;
      m.Language = f.Language;
      m.Member = f.Details;
      m.CcList = Sub.CcAddress;
      // The one step that can make the result false without an exception.
      result = SendMessageFromFile(m);
      TScheduledMessages schedule;
      schedule.Message = m;
      // The schedule lies beside the reply under the same base name: "welcome.txt" leads to
      // "welcome.skd". It is processed whether or not the reply was sent.
      const QString skd = Sub.ReplyMessageFile.left(Sub.ReplyMessageFile.lastIndexOf(u'.')) + QStringLiteral(".skd");
      ProcessScheduledMessagesFile(skd, schedule);
    }
    return result;
  } catch (const std::exception& E) {
    const QString text = QString::fromUtf8(E.what());
    if (Error) *Error = text;
    WebFormFailure(DM, email, text);
    return false;
  }
}

bool ProcessSavedWebForm(const QString& FileName, TdmML& DM, const TListMailProgramSettings& Settings) {
  const QString tag = QStringLiteral("ProcessSavedWebForm");
  constexpr qint64 kMaxFormBytes = 1 << 20;
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) {
    AddToDebugLog(tag, QStringLiteral("Error: the file cannot be read: ") + FileName);
    return false;
  }
  // Checked before reading, so an oversized file is refused as a whole instead of being cut; the
  // limit on the read also holds if the file grows in between.
  if (f.size() > kMaxFormBytes) {
    AddToDebugLog(tag, QStringLiteral("Error: the file is too large for a web form: ") + FileName);
    return false;
  }
  const QByteArray data = f.read(kMaxFormBytes);
  // Line breaks are made uniform first because the split below knows only the line feed.
  const QString text = NormalizeLineBreaks(DecodeText(data));
  TWebFormSubmission s;
  s.BodyLines = text.split(u'\n');
  s.MessageFile = FileName;
  // A saved file brings no message date, so the time of processing is used.
  s.MessageDate = CurrentDateTime();
  s.HistoryCode = 0;
  return ProcessWebFormMessage(s, DM, Settings, true);
}


// Rebuilds the submission that ParkedSubmission wrote. With the member as sender the address
// comparison in ProcessWebFormMessage now succeeds and the change runs instead of being parked
// again. A form that names a different existing member would still be parked, so a confirmation
// covers only the confirming address.
bool ProcessConfirmedWebForm(const QString& Email, const QString& Submission, TdmML& DM,
                             const TListMailProgramSettings& Settings) {
  TWebFormSubmission s;
  s.Schema = Submission.section(u'\n', 0, 0);
  // Everything after the first line feed is body, including blank lines.
  s.BodyLines = Submission.section(u'\n', 1).split(u'\n');
  // The member's own confirmation: the form now comes from the member.
  s.SenderAddress = Email;
  s.MessageDate = CurrentDateTime();
  s.HistoryCode = 0;
  return ProcessWebFormMessage(s, DM, Settings, true);
}
