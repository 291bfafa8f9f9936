/*
 * Keeps requests that wait for a confirmation as rows of tblPending, sends the messages asking for
 * it and carries a request out once it is confirmed. A request writes its row first, because the
 * row's Index goes into the token, then queues the message and counts it as sent. A reply passes
 * from ProcessConfirmationReponse to Confirm, which finds the row and checks the token, and on to
 * CarryOut, which deletes the row and acts. The methods share the position of tblPending:
 * CurrentRowToken, ResendCurrentPendingRequest and CarryOut work on whichever row is current.
 */
#include "incoming/listreplies/DoubleOptIn.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QVariantList>

#include <cmath>
#include <exception>
#include <vector>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/MailRoutines.h"
#include "foundation/QVTAddress.h"
#include "foundation/XMessage.h"
#include "incoming/listreplies/ConfirmationToken.h"
#include "incoming/listreplies/ListReplyServices.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/EventCounts.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupNames.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/SqlDateText.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "foundation/LanguageCodes.h"
#include "messages/automated/AckTemplateFiles.h"
#include "tasks/automated/AutomatedMessageQueue.h"
#include "tasks/automated/AutomatedSenders.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// Source tag of a membership made by a confirmed request.
constexpr int kConfirmedRequestTag = 104;

QString Text(TLORNEXTable& T, const char* Field) { return T.FieldByName(QLatin1String(Field))->AsString(); }
int Int(TLORNEXTable& T, const char* Field) { return T.FieldByName(QLatin1String(Field))->AsInteger(); }

// Group -1 is stored for an unsubscribe from all groups and for address and web form changes,
// which belong to no group.
QString GroupNameOf(TdmML& DM, int GroupID) {
  return GroupID == -1 ? QStringLiteral("ALL GROUPS") : GetGroupName(*DM.tblGroups, GroupID, true);
}

// The event of a request message sent, per action, address and group.
const QString kRequestEvent = QStringLiteral("request");
// Counted apart from kRequestEvent, by address alone, so that changes of differing content add up
// to one daily figure.
const QString kChangeEvent = QStringLiteral("change request");
// Change requests of any content to one address in a day.
constexpr int kMaxChangeRequestsPerDay = 3;
QString RequestKey(int Action, const QString& Email, const QString& What) {
  // The address is lower-cased so that its letter case does not open a second count. The last two
  // values go in by one call, so a percent sign in the address is not taken for a place marker.
  return QStringLiteral("%1 %2 %3").arg(Action).arg(Email.trimmed().toLower(), What);
}
// What a change request asks, as a short digest.
QString ChangeDigest(const QString& Details) {
  // Gives a key of 32 hex digits for details of any length, line breaks included.
  return QString::fromLatin1(QCryptographicHash::hash(Details.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

// An empty result means that the group has no request message; the callers then try the default
// file or give up.
QString MessageFileOf(bool Subscribe, const QString& GroupName) {
  return Subscribe ? GetSubDoubleOptMessageFileOfGroup(GroupName) : GetUnsubDoubleOptInMessageFile(GroupName);
}

}  // namespace

// A confirmation on its way to Confirm. ProcessConfirmationReponse fills it from a mail;
// ConfirmRequestByNumber leaves token and sender empty and sets ByAdministrator, which Confirm
// accepts in place of both.
struct TDoubleOptIn::TReply {
  int Number = 0;
  QString Token;  // empty: a tag of the number alone
  bool ByAdministrator = false;
  TSmtpAddress Sender;
  QString SavedMessageFile;
};

TDoubleOptIn::TDoubleOptIn(TdmML& DM, TDoubleOptInProgram Program) : fDM(DM), fProgram(std::move(Program)) {}

// Leaves tblPending on the row found, which the caller then reads and edits. The action is not
// compared: a later unsubscribe takes over the row of a pending subscribe for the same address and
// group.
bool TDoubleOptIn::LocateRequest(const QString& Email, int GroupID) {
  TLORNEXTable& p = *fDM.tblPending;
  // A filter left on the table could hide the row looked for. It stays off afterwards.
  p.SetFiltered(false);
  for (p.First(); !p.Eof(); p.Next())
    if (Int(p, "Action") != paVacation && Int(p, "Group") == GroupID &&
        Text(p, "Email").trimmed().compare(Email, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

bool TDoubleOptIn::LocateChangeRequest(const QString& Email, int Action, const QString& Details) {
  TLORNEXTable& p = *fDM.tblPending;
  p.SetFiltered(false);
  // Walks backwards, so of several equal changes the one nearest the end of the table is found.
  // Details must match exactly, while the address ignores case.
  for (p.Last(); !p.Bof(); p.Prior())
    if (Int(p, "Action") == Action && Text(p, "Details") == Details &&
        Text(p, "Email").trimmed().compare(Email, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

QString TDoubleOptIn::CurrentRowToken() {
  TLORNEXTable& p = *fDM.tblPending;
  // Reads the values from the row and not from the request in hand, because Confirm verifies
  // against the row. The row must therefore be written first; changing its Email, Group or Action
  // later voids the tokens sent for it.
  return MakeConfirmationToken(ConfirmationSecret(fDM.DatabaseFolder()), Int(p, "Index"), Text(p, "Email"),
                               Int(p, "Group"), Int(p, "Action"));
}

// Splits a text of several groups at commas and semicolons. "A, b;a;" gives A and b: empty parts
// and repeats in another letter case are dropped.
QStringList TDoubleOptIn::RequestGroups(const QString& Groups) {
  const QString name = Groups.trimmed();
  if (!name.contains(u',') && !name.contains(u';')) return {name};
  // A group whose own name holds a comma or semicolon is recognised before the split and kept
  // whole.
  if (GetGroupID(*fDM.tblGroups, name, false, true, false) >= 0) return {name};
  QStringList list;
  for (const QString& part : name.split(QRegularExpression(QStringLiteral("[,;]")))) {
    const QString group = part.trimmed();
    if (!group.isEmpty() && !list.contains(group, Qt::CaseInsensitive)) list << group;
  }
  return list;
}

bool TDoubleOptIn::RequestDoubleOptConfirmation(const TDoubleOptRequest& R, bool Forced) {
  const QStringList groups = RequestGroups(R.Group);
  if (groups.size() <= 1) return RequestForGroup(R, Forced);
  // One request per group of the list; all of them or the caller acts on none.
  bool all = true;
  for (const QString& group : groups) {
    TDoubleOptRequest one = R;
    one.Group = group;
    // A failure does not stop the loop: the remaining groups still get their requests, and only
    // the result tells that one is lacking.
    if (!RequestForGroup(one, Forced)) all = false;
  }
  if (!all)
    AddToDebugLog(QStringLiteral("RequestDoubleOptConfirmation"),
                  QStringLiteral("Error: not every group's request could be made: ") + R.Group);
  return all;
}

bool TDoubleOptIn::SentToday(int Action, const QString& Email, const QString& What) {
  TLORNEXTable& p = *fDM.tblPending;
  // Needs tblPending on the row LocateRequest or LocateChangeRequest found. After a subscribe, an
  // unsubscribe and another subscribe on one day, the row holds the unsubscribe; without this test
  // the earlier subscribe count would suppress the message now needed.
  if (Int(p, "Action") != Action) return false;
  TEventCounts sent(TEventCounts::FileNameInFolder(fDM.DatabaseFolder()));
  return sent.Count(kRequestEvent, RequestKey(Action, Email, What), CurrentDateTime(), 1) > 0;
}

// Called only after the message was queued, so a failed attempt does not use up the day's message.
void TDoubleOptIn::RecordSent(int Action, const QString& Email, const QString& What) {
  TEventCounts sent(TEventCounts::FileNameInFolder(fDM.DatabaseFolder()));
  sent.Add(kRequestEvent, RequestKey(Action, Email, What), CurrentDateTime());
}

// Makes or renews the request for one group. True means that a request stands, be it new or
// already sent today; false covers a group without request message, a refused address, an unknown
// group and an error.
bool TDoubleOptIn::RequestForGroup(const TDoubleOptRequest& R, bool Forced) {
  const QString tag = QStringLiteral("RequestDoubleOptConfirmation");
  const TDateTime date = R.Date >= 1 ? R.Date : CurrentDateTime();
  const QString email = GetSmtpAddressEmail(R.Address).trimmed();
  bool result = false;
  try {
    QString file = MessageFileOf(R.Subscribe, R.Group);
    // Only a forced request falls back to the default message. Otherwise a missing file ends the
    // call before anything is written.
    if (file.isEmpty() && Forced)
      file = R.Subscribe ? GetDefaultSubDoubleOptMessageFile() : GetDefaultUnsubDoubleOptMessageFile();
    if (file.isEmpty()) return false;
    if (IsEmailInList(email, fProgram.NeverSendDomains_List)) {
      AddToDebugLog(tag, "Address in never send list: " + email);
      return false;
    }
    int groupID = -1;
    // Only an unsubscribe may name all groups, and it keeps -1. A subscribe has to name a group
    // that exists.
    if (R.Subscribe || !IsAllGroupsName(R.Group, false)) {
      groupID = GetGroupID(*fDM.tblGroups, R.Group, false, true, false);
      if (groupID < 0) {
        AddToDebugLog(tag, "Error: no group of the name " + R.Group);
        return false;
      }
    }
    const int action = R.Subscribe ? paSubscribe : paUnsubscribe;
    const bool pending = LocateRequest(email, groupID);
    // The order matters: SentToday reads the row LocateRequest has just made current.
    if (pending && SentToday(action, email, QString::number(groupID))) {
      // A flood of requests for one address sends it one message a day.
      AddToDebugLog(tag, QStringLiteral("The request of today stands, no second message: %1 (%2)")
                             .arg(email, QString::number(Int(*fDM.tblPending, "Index"))));
      return true;
    }
    AddToDebugLog(tag, (R.Subscribe ? QStringLiteral("Start, Send (Add) DoubleOpt-In to email: ")
                                    : QStringLiteral("Start, Send (Remove) DoubleOpt-Out to email: ")) +
                           email);
    TLORNEXTable& p = *fDM.tblPending;
    // Serves both a new row and a renewed one. The new date and the cleared ReminderSent let a
    // renewed request age from the start and be reminded again.
    const auto fill = [&](TLORNEXTable& t) {
      SetDateTimeField(t, "Date", date);
      t.FieldByName(QStringLiteral("Action"))->SetAsInteger(R.Subscribe ? paSubscribe : paUnsubscribe);
      // Takes no table argument but writes to the pending row of fDM, the same one t refers to, so
      // it must run inside the edit.
      SetCurrentPendingAddress(fDM, MakeSmtpAddress(email, R.Address.Name, false));
      t.FieldByName(QStringLiteral("Group"))->SetAsInteger(groupID);
      t.FieldByName(QStringLiteral("AddressFields"))->SetAsString(QVTAddressToLine(R.Details));
      if (!R.CustomFields.isEmpty())
        t.FieldByName(QStringLiteral("CustomFields"))->SetAsString(R.CustomFields.join(QLatin1Char('\n')));
      t.FieldByName(QStringLiteral("Details"))->SetAsString(R.InsertionInfo);
      t.FieldByName(QStringLiteral("ReminderSent"))->SetAsBoolean(false);
      // Stored as a code; ResendCurrentPendingRequest turns it back into a name.
      t.FieldByName(QStringLiteral("Language"))->SetAsString(LanguageNameToCode(R.Language, QString()));
      t.FieldByName(QStringLiteral("UserID"))->SetAsInteger(R.MemberID);
      // The request goes out with a token now: no longer one of the older format.
      t.FieldByName(QStringLiteral("LegacyIndex"))->SetAsInteger(0);
    };
    // An edited row keeps its Index. A token from an earlier message therefore still verifies if
    // the action is the same, and fails if the action has changed.
    if (pending) EditRecord(p, fill);
    else AppendRecord(p, fill);
    // Read after the write, since a new row has its number only then.
    const int number = Int(p, "Index");
    AddToDebugLog(tag, "Processing ID: " + QString::number(number));
    const QString requestTag = MakeConfirmationTag(number, CurrentRowToken());
    const bool queued =
        R.Subscribe ? SendSubscribeDoubleOptInRequest(file, R.Address, R.Details, false, false, requestTag, date,
                                                      R.Group, R.CustomFields, R.Language)
                    : SendUnsubscribeDoubleOptInRequest(file, R.Address, R.Details, false, false, requestTag, date,
                                                        R.Group, R.CustomFields, R.Language);
    // The row stays in tblPending when queueing fails, but the throw skips RecordSent, so this
    // attempt is not counted as sent.
    if (!queued)
      throw EError(R.Subscribe ? QStringLiteral("Send Subscribe Confirmation Failure")
                               : QStringLiteral("Send Unsubscribe Confirmation Failure"));
    RecordSent(action, email, QString::number(groupID));
    result = true;
  } catch (const std::exception& e) {
    AddToDebugLog(tag, "Error: " + ExceptionMessage(e));
    AddToMemberHistory(fDM, R.Address, ohRequestFailed, ExceptionMessage(e), 0, 0, 0);
    result = false;
  }
  AddToDebugLog(tag, QStringLiteral("End, result=") + (result ? "True" : "False"));
  return result;
}

namespace {

// The message asking Address to confirm a change request row: an address
// change (Details the new address) or a web form's change (Details the
// form's action word on its first line).
bool QueueChangeRequest(int Action, const TSmtpAddress& Address, const QString& Details, const QString& RequestTag,
                        TDateTime Date, bool Reminder) {
  const QString email = GetSmtpAddressEmail(Address).trimmed();
  QString what, body;
  if (Action == paAddressChange) {
    what = QStringLiteral("the change of your address");
    body = QStringLiteral("A change of your mailing list address %1 to %2 was asked for.").arg(email, Details);
  } else {
    what = QStringLiteral("the change of your membership");
    // Shows only the first line of Details, the form's action. The lines after it are the
    // submission that CarryOut hands on.
    body = QStringLiteral("A web form asked for a change of your mailing list membership (%1) for %2.")
               .arg(Details.section(QLatin1Char('\n'), 0, 0).trimmed(), email);
  }
  body += QStringLiteral("\n\nReply to this message to confirm it. Without your reply nothing changes.\n");
  TQueuedMessage m;
  m.TaskName = (Action == paAddressChange ? QStringLiteral("Address Change Confirmation to ")
                                          : QStringLiteral("Membership Change Confirmation to ")) +
               email;
  m.Recipient = Address;
  m.Date = Date;
  // ParseConfirmationTag looks for this "QVT-ID:" in the reply's subject and reads up to the
  // bracket, so both must keep the same form.
  const QString subject = (Reminder ? QStringLiteral("Reminder: please confirm ") : QStringLiteral("Please confirm ")) +
                          what + QStringLiteral("  (QVT-ID:%1)").arg(RequestTag);
  return SendMessageNoFile(MakeTextXMessage(subject, body, QString(), false), m);
}

}  // namespace

// Shared by address and web form changes. Unlike RequestForGroup it adds a row each time, so
// different changes for one address wait side by side, each with its own number. True can also
// mean that nothing was sent because the request of today stands or the daily limit is reached.
bool TDoubleOptIn::RequestChange(const QString& Tag, int Action, const TSmtpAddress& Address, const QString& Details,
                                 TDateTime Date) {
  const TDateTime date = Date >= 1 ? Date : CurrentDateTime();
  const QString email = GetSmtpAddressEmail(Address).trimmed();
  try {
    if (email.isEmpty() || Details.trimmed().isEmpty()) return false;
    if (IsEmailInList(email, fProgram.NeverSendDomains_List)) {
      AddToDebugLog(Tag, "Address in never send list: " + email);
      return false;
    }
    AddToDebugLog(Tag, QStringLiteral("Start, ") + email);
    TLORNEXTable& p = *fDM.tblPending;
    // The same change again within the day: the pending request stands.
    const QString digest = ChangeDigest(Details);
    // SentToday is given the digest, so only a repeat of the very same change counts as sent.
    if (LocateChangeRequest(email, Action, Details) && SentToday(Action, email, digest)) {
      AddToDebugLog(Tag, QStringLiteral("The request of today stands, no second message: %1 (%2)")
                             .arg(email, QString::number(Int(p, "Index"))));
      return true;
    }
    // Other changes: a few requests a day to one address.
    TEventCounts changes(TEventCounts::FileNameInFolder(fDM.DatabaseFolder()));
    // Tested before the row is added. With a limit of 3, counts of 0, 1 and 2 pass; the fourth
    // change of a day leaves neither row nor message, yet returns true.
    if (changes.Count(kChangeEvent, email, CurrentDateTime(), 1) >= kMaxChangeRequestsPerDay) {
      AddToDebugLog(Tag, QStringLiteral("No further change request to %1 today").arg(email));
      return true;
    }
    AppendRecord(p, [&](TLORNEXTable& t) {
      SetDateTimeField(t, "Date", date);
      t.FieldByName(QStringLiteral("Action"))->SetAsInteger(Action);
      SetCurrentPendingAddress(fDM, MakeSmtpAddress(email, Address.Name, false));
      // This -1 goes into the token too and is what VerifiesForSomeGroup tries for requests
      // without a group.
      t.FieldByName(QStringLiteral("Group"))->SetAsInteger(-1);
      t.FieldByName(QStringLiteral("Details"))->SetAsString(Details);
      t.FieldByName(QStringLiteral("ReminderSent"))->SetAsBoolean(false);
      t.FieldByName(QStringLiteral("UserID"))->SetAsInteger(0);
    });
    const int number = Int(p, "Index");
    AddToDebugLog(Tag, "Processing ID: " + QString::number(number));
    // The tag is built here because the token needs the Index of the row just added.
    if (!QueueChangeRequest(Action, Address, Details, MakeConfirmationTag(number, CurrentRowToken()), date, false))
      throw EError(Action == paAddressChange ? QStringLiteral("Send Address Change Confirmation Failure")
                                             : QStringLiteral("Send Membership Change Confirmation Failure"));
    // Both counts follow a successful queueing: one for this very change, one for the address's
    // daily limit.
    RecordSent(Action, email, digest);
    changes.Add(kChangeEvent, email, CurrentDateTime());
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(Tag, "Error: " + ExceptionMessage(e));
    AddToMemberHistory(fDM, Address, ohRequestFailed, ExceptionMessage(e), 0, 0, 0);
    return false;
  }
}

bool TDoubleOptIn::RequestAddressChangeConfirmation(const TSmtpAddress& OldAddress, const TSmtpAddress& NewAddress,
                                                    TDateTime Date) {
  // The message goes to the old address, so whoever reads mail there has to agree. The new address
  // is kept in Details.
  return RequestChange(QStringLiteral("RequestAddressChangeConfirmation"), paAddressChange, OldAddress,
                       GetSmtpAddressEmail(NewAddress).trimmed(), Date);
}

bool TDoubleOptIn::RequestWebFormChangeConfirmation(const TSmtpAddress& Member, const QString& Action,
                                                    const QString& Submission, TDateTime Date) {
  // simplified() folds any line break within the action, so the first line break in Details is
  // surely the one put in here. The message shows what stands before it, CarryOut uses what
  // follows.
  return RequestChange(QStringLiteral("RequestWebFormChangeConfirmation"), paWebFormChange, Member,
                       Action.simplified() + QLatin1Char('\n') + Submission, Date);
}

// Works on the current row of tblPending and reports failure by throwing, so callers need a
// handler. The token is recomputed from the unchanged row, which gives the same tag as the first
// message; a reply to either one confirms.
void TDoubleOptIn::ResendCurrentPendingRequest(bool Reminder) {
  TLORNEXTable& p = *fDM.tblPending;
  if (Int(p, "Action") == paAddressChange || Int(p, "Action") == paWebFormChange) {
    const QString details =
        Int(p, "Action") == paAddressChange ? Text(p, "Details").trimmed() : Text(p, "Details");
    if (!QueueChangeRequest(Int(p, "Action"), GetCurrentPendingAddress(fDM), details,
                            MakeConfirmationTag(Int(p, "Index"), CurrentRowToken()), DateTimeField(p, "Date"),
                            Reminder))
      throw EError(Int(p, "Action") == paAddressChange ? QStringLiteral("Send Address Change Confirmation Failure")
                                                       : QStringLiteral("Send Membership Change Confirmation Failure"));
    return;
  }
  // Undoes the joining by line breaks in RequestForGroup; empty entries are dropped.
  const QStringList custom = Text(p, "CustomFields").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const QString group = GroupNameOf(fDM, Int(p, "Group"));
  const bool subscribe = Int(p, "Action") == paSubscribe;
  const QString language = LanguageCodeToName(Text(p, "Language"));
  const TDateTime date = DateTimeField(p, "Date");
  const TQVTAddress details = StrToQVTAddress(Text(p, "AddressFields"));
  const TSmtpAddress address = GetCurrentPendingAddress(fDM);
  // The file is looked up anew, so the present settings of the group apply, not those at the time
  // of the request.
  QString file = MessageFileOf(subscribe, group);
  if (file.isEmpty()) {
    const QString fallback = subscribe ? GetDefaultSubDoubleOptMessageFile() : GetDefaultUnsubDoubleOptMessageFile();
    // The default counts only if it exists on disk; with neither file the request is not sent
    // again.
    if (SafeFileExists(fallback)) file = fallback;
  }
  if (file.isEmpty())
    throw EError(subscribe ? QStringLiteral("Subscribe Double Opt-Ins are no longer enabled!")
                           : QStringLiteral("Unsubscribe Double Opt-Outs are no longer enabled!"));
  const QString requestTag = MakeConfirmationTag(Int(p, "Index"), CurrentRowToken());
  const bool queued = subscribe ? SendSubscribeDoubleOptInRequest(file, address, details, false, Reminder, requestTag,
                                                                  date, group, custom, language)
                                : SendUnsubscribeDoubleOptInRequest(file, address, details, false, Reminder,
                                                                    requestTag, date, group, custom, language);
  if (!queued)
    throw EError(subscribe ? QStringLiteral("Send Subscribe Confirmation Failure")
                           : QStringLiteral("Send Unsubscribe Confirmation Failure"));
}

bool TDoubleOptIn::ResendPendingRequest(int RequestNumber) {
  try {
    TLORNEXTable& p = *fDM.tblPending;
    p.SetFiltered(false);
    // Vacation rows share this table but are not confirmation requests, so their numbers count as
    // not found.
    if (!p.Locate(QStringLiteral("Index"), RequestNumber, 0) || Int(p, "Action") == paVacation)
      throw EError(QStringLiteral("Confirmation ID not found"));
    // The daily count is not consulted here, and the message goes out as a first request and not
    // as a reminder.
    ResendCurrentPendingRequest(false);
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("ResendPendingRequest"), "Error: " + ExceptionMessage(e));
    return false;
  }
}

// Only reads the tag and gathers the reply; whether it is accepted is settled in Confirm. A
// subject without a tag or with a broken one such as "12-" ends here.
bool TDoubleOptIn::ProcessConfirmationReponse(const QString& Subject, const QString& SavedMessageFile,
                                              const TSmtpAddress& Sender) {
  const QString tag = QStringLiteral("ProcessConfirmationReponse");
  AddToDebugLog(tag, "Start, Subject: " + Subject);
  const TConfirmationTag parsed = ParseConfirmationTag(Subject);
  if (!parsed.Found || !parsed.ValidNumber) {
    AddToDebugLog(tag, QStringLiteral("Error: the confirmation tag holds no request number"));
    return false;
  }
  TReply reply;
  reply.Number = parsed.Number;
  reply.Token = parsed.Token;
  reply.Sender = Sender;
  reply.SavedMessageFile = SavedMessageFile;
  return Confirm(reply);
}

// Needs neither token nor sender: the caller vouches for the request.
bool TDoubleOptIn::ConfirmRequestByNumber(int RequestNumber, const QString& SavedMessageFile) {
  TReply reply;
  reply.Number = RequestNumber;
  reply.ByAdministrator = true;
  reply.SavedMessageFile = SavedMessageFile;
  return Confirm(reply);
}

// Checks a token whose row is gone, so that group and action are no longer known. It tries them
// all with the sender's address: 10 groups make 11 group values with -1, times 4 actions, at most
// 44 tokens. A reply from an address other than the one asked does not verify.
bool TDoubleOptIn::VerifiesForSomeGroup(const TReply& Reply) {
  const QString email = GetSmtpAddressEmail(Reply.Sender).trimmed();
  if (email.isEmpty() || Reply.Token.isEmpty()) return false;
  const QByteArray secret = ConfirmationSecret(fDM.DatabaseFolder());
  std::vector<int> groups{-1};
  TLORNEXTable& g = *fDM.tblGroups;
  const bool filtered = g.Filtered();
  // Lifted so that every group takes part, then set back to what it was for other users of the
  // table.
  g.SetFiltered(false);
  for (g.First(); !g.Eof(); g.Next()) groups.push_back(Int(g, "Index"));
  g.SetFiltered(filtered);
  for (int group : groups)
    for (int action : {paSubscribe, paUnsubscribe, paAddressChange, paWebFormChange})
      if (VerifyConfirmationToken(secret, Reply.Number, email, group, action, Reply.Token)) return true;
  return false;
}

// Decides on a reply. A row that exists needs the administrator, a matching token or, for an
// imported request, the right sender. Without a row, a number that was once given out is taken as
// already dealt with.
bool TDoubleOptIn::Confirm(const TReply& Reply) {
  const QString tag = QStringLiteral("ProcessConfirmationReponse");
  bool result = false;
  try {
    if (Reply.Number <= 0) return false;
    AddToDebugLog(tag, "Start, ConfirmID: " + QString::number(Reply.Number));
    TLORNEXTable& p = *fDM.tblPending;
    p.SetFiltered(false);
    if (p.Locate(QStringLiteral("Index"), Reply.Number, 0) && Int(p, "Action") != paVacation) {
      bool accepted = Reply.ByAdministrator;
      // A token that is present must verify; a wrong one does not fall back to the comparison of
      // senders below.
      if (!accepted && !Reply.Token.isEmpty()) {
        // Checked against the row's address and not the sender's, so a member may reply from
        // another mailbox.
        accepted = VerifyConfirmationToken(ConfirmationSecret(fDM.DatabaseFolder()), Reply.Number, Text(p, "Email"),
                                           Int(p, "Group"), Int(p, "Action"), Reply.Token);
        if (!accepted) AddToDebugLog(tag, QStringLiteral("Error: the confirmation token does not verify"));
      } else if (!accepted) {
        // A tag without token confirms only a request imported from the older
        // format, whose messages carried none, and only from its own address.
        if (Int(p, "LegacyIndex") <= 0) {
          AddToDebugLog(tag, QStringLiteral("Error: a confirmation without token"));
        } else {
          accepted = GetSmtpAddressEmail(Reply.Sender).trimmed().compare(Text(p, "Email").trimmed(),
                                                                          Qt::CaseInsensitive) == 0;
          if (!accepted)
            AddToDebugLog(tag, QStringLiteral("Error: a confirmation without token from another address"));
        }
      }
      // The && keeps CarryOut, which deletes the row, from running for a refused reply.
      result = accepted && CarryOut(Reply.SavedMessageFile);
    } else if (Reply.Number < kFirstRequestNumber || Reply.Number > p.GetLastAutoIncValue()) {
      AddToDebugLog(tag, QStringLiteral("Error: Confirmation ID not found"));
    } else if (Reply.ByAdministrator || VerifiesForSomeGroup(Reply)) {
      AddToDebugLog(tag, QStringLiteral("ID not found, assume a reprocess"));
      // A second reply to a request already carried out counts as a success, though nothing is
      // done again.
      result = true;
    } else {
      AddToDebugLog(tag, QStringLiteral("Error: Confirmation ID not found and the token does not verify"));
    }
  } catch (const std::exception& e) {
    AddToDebugLog(tag, "Error: " + ExceptionMessage(e));
    result = false;
  }
  AddToDebugLog(tag, QStringLiteral("End, Result: ") + (result ? "True" : "False"));
  return result;
}

// Expects tblPending on an accepted request. Each branch copies what it needs before Delete, as
// the row's fields are gone afterwards, and deletes before acting, so a repeated reply finds no
// row and cannot carry the request out twice. The result is true once the row is used up;
// exceptions pass to Confirm.
bool TDoubleOptIn::CarryOut(const QString& SavedMessageFile) {
  TLORNEXTable& p = *fDM.tblPending;
  if (Int(p, "Action") == paAddressChange) {
    const TSmtpAddress oldAddress = GetCurrentPendingAddress(fDM);
    const TSmtpAddress newAddress = MakeSmtpAddressFromEmail(Text(p, "Details").trimmed(), false);
    const TDateTime date = DateTimeField(p, "Date");
    p.Delete();
    if (!fProgram.ChangeEmailAddress) {
      AddToDebugLog(QStringLiteral("ProcessConfirmationReponse"),
                    QStringLiteral("Error: no address change to carry the request out"));
      return true;
    }
    fProgram.ChangeEmailAddress(oldAddress, newAddress, date);
    return true;
  }
  if (Int(p, "Action") == paWebFormChange) {
    const QString email = Text(p, "Email").trimmed();
    // Everything after the first line: Details of the lines "update", "a=1" and "b=2" give the
    // last two.
    const QString submission = Text(p, "Details").section(QLatin1Char('\n'), 1);
    p.Delete();
    if (!CarryOutConfirmedWebForm(email, submission))
      AddToDebugLog(QStringLiteral("ProcessConfirmationReponse"),
                    QStringLiteral("Error: the confirmed web form was not carried out"));
    return true;
  }
  const bool subscribe = Int(p, "Action") == paSubscribe;
  TSubscribeRequest r;
  r.Group = GroupNameOf(fDM, Int(p, "Group"));
  r.Address = GetCurrentPendingAddress(fDM);
  r.Details = StrToQVTAddress(Text(p, "AddressFields"));
  r.Language = Text(p, "Language");
  // Adds a bar and a tag with today's date to the stored information, which marks the membership
  // as made by a confirmed request.
  r.InsertionInfo =
      Text(p, "Details") + QLatin1Char('|') + MakeTildeTag(kConfirmedRequestTag, DateToShortText(CurrentDate()));
  r.Date = DateTimeField(p, "Date");
  r.CustomFields = Text(p, "CustomFields").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  r.SubscribeMessageFile = SavedMessageFile;
  r.SendAcknowledgement = true;
  // The confirmation has just been given, so the subscribe processing must not ask for another.
  r.DoubleOptIn = false;
  r.HistoryMode = 2;
  p.Delete();
  if (!fProgram.ProcessSubscribeOrUnsubscribe) {
    AddToDebugLog(QStringLiteral("ProcessConfirmationReponse"),
                  QStringLiteral("Error: no subscribe processing to carry the request out"));
    return true;
  }
  fProgram.ProcessSubscribeOrUnsubscribe(subscribe, r);
  return true;
}

// Deletes requests past their age, then reminds of those still open. The order spares an expired
// request a reminder. A setting of 0 or less turns its step off.
bool TDoubleOptIn::ProcessOldDoubleOptRequests() {
  const QString tag = QStringLiteral("ProcessOldDoubleOptRequests");
  try {
    const TDateTime today = CurrentDate();
    TLORNEXTable& p = *fDM.tblPending;
    if (fProgram.OptIn.DeleteOldOptIns > 0) {
      // Vacation rows are kept whatever their age. With DeleteOldOptIns 30 and today as day 1000,
      // requests dated before day 970 go and one of day 970 stays.
      const QString where = QStringLiteral("(%1<>%2) and (%3<%4)")
                                .arg(SqlName(QStringLiteral("Action")))
                                .arg(paVacation)
                                .arg(SqlName(QStringLiteral("Date")),
                                     DateToSQLStr(true, today - fProgram.OptIn.DeleteOldOptIns));
      if (!fDM.EmptyTable(p, where, false)) throw EError(QStringLiteral("The old requests could not be deleted"));
    }
    if (fProgram.OptIn.RemindOldOptIns > 0) {
      const TDateTime cutoff = today - fProgram.OptIn.RemindOldOptIns;
      const TDateTime now = CurrentDateTime();
      // The numbers are collected first, because the second loop moves the table and edits its
      // rows, which would disturb a walk still under way.
      std::vector<int> due;
      p.SetFiltered(false);
      for (p.First(); !p.Eof(); p.Next()) {
        const TDateTime date = DateTimeField(p, "Date");
        if (Int(p, "Action") != paVacation && date < cutoff && now - date > fProgram.OptIn.RemindOldOptIns &&
            !p.FieldByName(QStringLiteral("ReminderSent"))->AsBoolean())
          due.push_back(Int(p, "Index"));
      }
      for (int number : due) {
        // Makes the row current for the two calls below; a number no longer in the table is passed
        // over.
        if (!p.Locate(QStringLiteral("Index"), number, 0)) continue;
        // Marked before sending, so a request is reminded once at most until it is renewed. If the
        // sending throws, the run ends, and the requests not yet reached keep their mark clear and
        // are due at the next run.
        EditRecord(p, [](TLORNEXTable& t) { t.FieldByName(QStringLiteral("ReminderSent"))->SetAsBoolean(true); });
        ResendCurrentPendingRequest(true);
      }
    }
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(tag, "ERROR: " + ExceptionMessage(e));
    return false;
  }
}
