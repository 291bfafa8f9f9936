#include "memberdb/SubscribeCommand.h"

#include <QVariant>

#include <exception>
#include <optional>

#include "foundation/AddressDataHooks.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/ListOptions.h"
#include "foundation/MailRoutines.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/TextSplitting.h"
#include "foundation/UserMessages.h"
#include "memberdb/BlockedAddressList.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/ExampleMember.h"
#include "memberdb/FailureCodes.h"
#include "memberdb/GroupChecks.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupNames.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryServices.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/MemberDbServices.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MemberRecordServices.h"
#include "memberdb/ProcessingErrorsTable.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/RemovedAddressesTable.h"
#include "memberdb/RemovedEntryAccessors.h"
#include "memberdb/SubscribeServices.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString kTag = QStringLiteral("ProcessSubscribe");

void Log(const QString& Text) { AddToDebugLog(kTag, Text, false); }
QString BoolText(bool Value) { return Value ? QStringLiteral("True") : QStringLiteral("False"); }

// A response counts within this many days of the administrator's message.
constexpr double kResponseWindowDays = 28;

// The outcome and failure code of an address refused by its check code.
struct TAddressRefusal {
  int Outcome;
  int Failure;
};
TAddressRefusal RefusalOfCheckCode(int Code) {
  switch (Code) {
    case vcBlockedText: return {9005, 14};
    case vcBlockedAddress: return {9004, 7};
    case vcUnsubscriber: return {9012, 9};
    case vcBlockedCountry: return {9002, 11};
    case vcBlockedDomain: return {9003, 16};
    case vcUndeliverable: return {9014, 17};
    case vcUnknownTLD: return {9015, 20};
    default: return {9008, 6};
  }
}

// After the join of a new member whose record holds the summary of that
// join: the join's history as UpdateMemberGroupSummary records it, or the
// record back to no group when it joined nothing.
void FinishNewMemberSummary(TdmML& DM, int MemberID, int GroupID, TDateTime Date, bool Joined) {
  if (!LocateMemberRecord(DM, MemberID)) return;
  if (Joined) {
    if (GroupID > 0) AddToCurrentMemberHistory(DM, 1011, QString(), GroupID, Date, 0);
    return;
  }
  EditRecord(*DM.tblMain, [](TLORNEXTable& M) {
    M.FieldByName("GroupMembership")->SetAsInteger(0);
    M.FieldByName("LastGroupJoined")->SetAsInteger(-1);
  });
}

}  // namespace

// The state of one single-group request on its way through the command.
struct TSubscribeCommand::TRun {
  explicit TRun(const TSubscribeRequest& R) : Request(R) {}
  const TSubscribeRequest& Request;
  TSmtpAddress Address;
  TQVTAddress Details;
  QString Email;
  QString Group;  // the group text, trimmed; the chosen or created name once known
  bool GroupNamed = false;
  int GroupID = -1;
  int WrongAction = 0, NoGroupAction = 0;
  TDateTime Date = 0;
  bool Valid = false;
  int CheckCode = 0;
  bool Found = false;
  int MemberID = -1;
  bool InGroup = false;
  int Outcome = scUnexpectedError;
  QString ErrorText = QStringLiteral("Unexpected Error");
  int Failure = 0;
  bool Result = false;
  QString AckKey;  // the acknowledgement of the outcome; '' none
  bool ErrorLogged = false;
};

TSubscribeCommand::TSubscribeCommand(TdmML& DM, TSubscribeSettings Settings)
    : fDM(DM), fSettings(std::move(Settings)), fValidation(&DM, fSettings.Validation) {}

bool TSubscribeCommand::ProcessSubscribe(const TSubscribeRequest& Request) {
  Log("Begin: Add " + GetSmtpAddressText(Request.Address) + " / " + Request.Group);
  if (GetSmtpAddressEmail(Request.Address).isEmpty() && fSettings.Database.OnlyInsertEmailEntries) {
    fLastProcessingResult = QStringLiteral("Not Added: Invalid E-mail Address");
    fLastOutcome = 0;
    fLastFailureCode = 6;
    Log(QStringLiteral("Simple Email Check: Invalid"));
    return false;
  }
  if (!Request.Group.contains(u',')) return ProcessOneGroup(Request);
  Log("Processing Multiple Groups: " + Request.Group);
  bool any = false, first = true;
  for (const QString& name : SplitGroupList(Request.Group)) {
    if (name.trimmed().isEmpty()) continue;
    TSubscribeRequest one = Request;
    one.Group = name.trimmed();
    one.FollowUpGroup = Request.FollowUpGroup || !first;
    first = false;
    if (ProcessOneGroup(one)) any = true;
  }
  return any;
}

bool TSubscribeCommand::ProcessOneGroup(const TSubscribeRequest& Request) {
  TRun run(Request);
  run.Address = Request.Address;
  run.Address.Email = GetSmtpAddressEmail(Request.Address);
  run.Details = Request.Details;
  run.Email = run.Address.Email;
  run.Group = Request.Group.trimmed();
  run.GroupNamed = !run.Group.isEmpty();
  run.Date = Request.Date < 1 ? CurrentDateTime() : Request.Date;
  run.WrongAction = Request.WrongGroupAction == -1 ? GetWrongGroupWhenSubscribe(fSettings.Database)
                                                   : Request.WrongGroupAction;
  run.NoGroupAction =
      Request.NoGroupAction == -1 ? GetNoGroupWhenSubscribe(fSettings.Database) : Request.NoGroupAction;

  if (!Request.SkipChecks && fValidation.IsIgnoredDomain(run.Address)) {
    Log("Ignore Address: " + run.Email);
    fLastProcessingResult.clear();
    fLastOutcome = 0;
    fLastFailureCode = 0;
    return false;
  }
  if (fSettings.Database.FixNameCasing && !run.Address.Name.trimmed().isEmpty()) {
    QString email = run.Email, name = run.Address.Name;
    NormalizeEmailAndName(email, name, true);
    run.Address.Name = name;
  }
  // The country decides the blocked-country rule; the member's names and
  // language are completed when its fields are written.
  if (fSettings.Database.GuessCountry && run.Details.Country.isEmpty() && !run.Email.isEmpty()) {
    QString language;
    GuessAddressCountry(run.Email, true, run.Details.Country, false, language);
  }

  try {
    // The group.
    if (run.GroupNamed) {
      const QString underscored = QString(run.Group).replace(u' ', u'_');
      if (SupportedGroup(fDM, run.Group)) {
        run.GroupID = GetGroupID(*fDM.tblGroups, run.Group, false, false, false);
      } else if (underscored != run.Group && SupportedGroup(fDM, underscored)) {
        run.Group = underscored;
        run.GroupID = GetGroupID(*fDM.tblGroups, run.Group, false, false, false);
      } else {
        run.GroupID = ApplyGroupAction(run, run.WrongAction, true);
      }
    } else {
      run.GroupID = ApplyGroupAction(run, run.NoGroupAction, false);
    }
    Log("Group Index: " + QString::number(run.GroupID));

    // The address.
    run.Valid = fValidation.ValidEmailAddress(run.Address, true, run.Group, fSettings.Database.FixCommonEmailErrors,
                                              run.CheckCode, run.Details.Country);
    run.Email = run.Address.Email;
    Log("ValidEmailAddress: " + BoolText(run.Valid));

    // The member.
    TLORNEXTable& members = *fDM.tblMain;
    if (!Request.FollowUpGroup && fSettings.Database.AllowDuplicateEmailAddresses && Request.DirectEntry) {
      members.SetFiltered(false);
      run.Found = false;
    } else if (run.Email.isEmpty() && !run.Address.Name.trimmed().isEmpty()) {
      run.Found = LocateByFullNameAndDetails(fDM, run.Address.Name.trimmed(), run.Details);
    } else {
      run.Found = LocateMemberByEmail(fDM, run.Address, elmNameOrAny, true);
    }
    Log("Address Found: " + BoolText(run.Found));
    if (members.Filtered()) Log(QStringLiteral("ERROR TBLMAIN STILL FILTERED!!!"));
    if (run.Found) run.MemberID = GetCurrentMemberID(fDM);
    run.InGroup = run.Found && run.GroupID >= 0 && LocateMemberGroupLink(fDM, run.MemberID, run.GroupID);
    Log("Group Found: " + BoolText(run.InGroup));

    DecideOutcome(run);
  } catch (const std::exception& e) {
    run.Outcome = scUnexpectedError;
    run.ErrorText = ExceptionMessage(e);
    run.Failure = 0;
    run.Result = false;
    run.AckKey = QStringLiteral("UNEXPECTED_ERROR_OCCURED");
    Log("Error: " + run.ErrorText);
    if (!run.ErrorLogged) WriteErrorLog(run);
  }
  Close(run);
  return run.Result;
}

int TSubscribeCommand::ApplyGroupAction(TRun& Run, int Action, bool Named) {
  switch (Action) {
    case 0: {
      const QString configured = fSettings.Database.DefaultGroup.trimmed();
      const int id = configured.isEmpty() ? -1 : GetGroupID(*fDM.tblGroups, configured, false, false, false);
      return id > 0 ? id : GetDefaultGroupID(fDM);
    }
    case 1: return -1;
    case 2:
      if (Named && (IsAllGroupsName(Run.Group, false) || Run.Group.contains(u'@'))) return -1;
      return AskGroup(Run) ? Run.GroupID : -1;
    case 3:
      if (Named) return -1;  // created once the member is known
      return AskGroup(Run) ? Run.GroupID : -1;
    default: return AskGroup(Run) ? Run.GroupID : -1;
  }
}

bool TSubscribeCommand::AskGroup(TRun& Run) {
  if (!fSettings.UserCanBeAsked) {
    Log(QStringLiteral("Group chooser: nobody can be asked"));
    return false;
  }
  QString group = Run.Group;
  if (!CheckGroup(fDM, group, false, gkSubscribe, Run.Address, true)) return false;
  const int id = GetGroupID(*fDM.tblGroups, group, false, false, false);
  if (id < 0) return false;
  Run.Group = group;
  Run.GroupNamed = true;
  Run.GroupID = id;
  return true;
}

void TSubscribeCommand::DecideOutcome(TRun& Run) {
  const TSubscribeRequest& request = Run.Request;
  // A group named in the request is created by action 3 when the group
  // rules accept the name; the name came from outside.
  if (Run.GroupID == -1 && Run.GroupNamed && Run.WrongAction == 3) {
    QString name = Run.Group;
    if (!fSettings.AllowGroupsContainingSpaces && !AllowGroupsContainingSpaces()) name.replace(u' ', u'_');
    if (ValidateGroupName(name, false, false, true) && !IsAllGroupsName(name, false)) {
      const int id = CreateGroup(fDM, false, name, TGroupProperties{});
      if (id > 0) {
        Run.GroupID = id;
        Run.Group = GetGroupName(*fDM.tblGroups, id, false);
      }
    } else {
      Log("Group name refused: " + name);
    }
  }

  if (Run.GroupID < 0) {
    if (Run.GroupNamed) {
      Run.Outcome = 9009, Run.Failure = 3, Run.AckKey = QStringLiteral("INVALID_SUBSCRIBE_GROUP");
    } else {
      Run.Outcome = 9016, Run.Failure = 21, Run.AckKey = QStringLiteral("NO_SUBSCRIBE_GROUP");
    }
    WriteErrorLog(Run);
    return;
  }
  if (!request.AllowLockedGroup && IsGroupLocked(fDM, Run.GroupID)) {
    Run.Outcome = 9010, Run.Failure = 12, Run.AckKey = QStringLiteral("SUBSCRIBE_LOCKED_GROUP");
    WriteErrorLog(Run);
    return;
  }

  // A member counts as valid unless a former unsubscriber of this group.
  if (Run.Found) {
    Run.Valid = Run.CheckCode != vcUnsubscriber;
    if (Run.GroupNamed && !fSettings.Validation.IgnoreUnsubscriberBlocking && fDM.tblRemoved &&
        fDM.tblRemoved->Active()) {
      TRemovedDataTable removed(*fDM.tblRemoved);
      if (CheckRemovedListBlocking(removed, Run.Address, Run.Group, false) == rkUnsubscribed) {
        Run.CheckCode = vcUnsubscriber;
        Run.Valid = false;
      }
    }
  }
  if (!Run.Valid && !request.SkipChecks && !Run.Email.isEmpty()) {
    RefuseInvalidAddress(Run, Run.CheckCode);
    return;
  }

  // The administrator's approval, asked for this request alone.
  if (!request.DirectEntry && fSettings.Database.ConfirmAllSubscribes && !Run.Email.isEmpty()) {
    const QString who = Run.Address.Name.trimmed().isEmpty()
                            ? Run.Email
                            : QStringLiteral("%1 (%2)").arg(Run.Address.Name.trimmed(), Run.Email);
    const QString group = Run.Group.isEmpty() ? QStringLiteral("<Unspecified>") : Run.Group;
    const bool allowed =
        fSettings.UserCanBeAsked &&
        ShowUserMessage(TMessageKind::Question,
                        QStringLiteral("%1 is attempting to join the group, %2.").arg(who, group) +
                            "\n\nDo you want to allow this?",
                        TMessageButtons::YesNo) == TMessageAnswer::Yes;
    if (!allowed) {
      Run.Outcome = 9011, Run.Failure = 15, Run.AckKey = QStringLiteral("SUBSCRIBE_ADMIN_BLOCKED");
      WriteErrorLog(Run);
      return;
    }
  }

  if (Run.Found) TrackResponse(Run);

  if (Run.Found && (!fSettings.Database.MultipleCategorySupport || Run.InGroup)) {
    KeepExistingMember(Run);
    return;
  }
  if (request.DoubleOptIn) {
    // The member joins only once the confirmation comes back; a request
    // that cannot be sent adds nothing.
    const TDoubleOptRequest optIn{Run.Address, Run.Date, request.InsertionInfo, request.CustomFields,
                                  request.Language, Run.Details, Run.Group};
    if (RequestDoubleOptConfirmation(optIn)) {
      Log(QStringLiteral("Sent Opt-in"));
      Run.Outcome = scOptInSent, Run.Failure = 0, Run.Result = true;
      return;
    }
    throw EError(QStringLiteral("The double opt-in confirmation request could not be sent"));
  }
  AddMember(Run);
}

void TSubscribeCommand::RefuseInvalidAddress(TRun& Run, int Code) {
  const TAddressRefusal refusal = RefusalOfCheckCode(Code);
  Run.Outcome = refusal.Outcome;
  Run.Failure = refusal.Failure;
  WriteErrorLog(Run);
  if (Code == vcBlockedAddress || Code == vcBlockedDomain) {
    QString entry;
    try {
      EmailInBlockedAddressesList(fDM, Run.Email, &entry);
    } catch (const std::exception& e) {
      Log("Error: " + ExceptionMessage(e));
    }
    if (!entry.isEmpty()) IncrementBlockedAddressHitCount(fDM, entry, Run.Date);
  }
  const int mode = HistoryServices().BlockingOptions().GetBlockedAckMode();
  if (mode == 2) {
    if (Code == vcBlockedAddress) Run.AckKey = QStringLiteral("EMAIL_INVALID_BLOCKED_ADDRESS");
    if (Code == vcBlockedCountry) Run.AckKey = QStringLiteral("EMAIL_INVALID_BLOCKED_COUNTRY");
    if (Code == vcBlockedDomain) Run.AckKey = QStringLiteral("EMAIL_INVALID_BLOCKED_DOMAIN");
  }
  if (Code == vcUnsubscriber && (mode == 1 || mode == 2)) Run.AckKey = QStringLiteral("BLOCKED_DUE_TO_UNSUBSCIBE");
}

void TSubscribeCommand::TrackResponse(TRun& Run) {
  TLORNEXTable& members = *fDM.tblMain;
  const TDateTime sent = QDateTimeToDateTime(members.FieldByName("AdminSentDate")->AsVariant().toDateTime());
  const TDateTime lastResponse = QDateTimeToDateTime(members.FieldByName("LastClick")->AsVariant().toDateTime());
  const int messageID = members.FieldByName("AdminSentMsgID")->AsInteger();
  if (sent < 1 || Run.Date - sent >= kResponseWindowDays || sent <= lastResponse) return;
  const int method = GetAutoSetResponseMethod(fSettings.Tracking);
  if (method == 2 && IsInCommaText(Run.Group, fSettings.Tracking.ResponseGroups, true))
    AddToCurrentMemberHistory(fDM, 8004, QString(), Run.GroupID, Run.Date, messageID);
  else if (method == 1)
    AddToCurrentMemberHistory(fDM, 8005, QString(), 0, Run.Date, messageID);
}

void TSubscribeCommand::KeepExistingMember(TRun& Run) {
  const TSubscribeRequest& request = Run.Request;
  Log("AllowMultipleGroupsMembership: " + BoolText(fSettings.Database.MultipleCategorySupport));
  if (Run.InGroup) Run.Outcome = scAlreadyInGroup, Run.Failure = 19;
  else Run.Outcome = scAlreadyMember, Run.Failure = 23;
  if (!request.DirectEntry) {
    if (Run.InGroup && LocateMemberGroupLink(fDM, Run.MemberID, Run.GroupID))
      EditRecord(*fDM.tblLinks, [](TLORNEXTable& Link) {
        Link.FieldByName("SubscribeCount")->SetAsInteger(Link.FieldByName("SubscribeCount")->AsInteger() + 1);
      });
    AddToCurrentMemberHistory(fDM, scResubscribe, QString(), Run.InGroup ? Run.GroupID : -1, Run.Date, 0);
  }
  UpdateOldEntry(Run);
  TLORNEXTable& members = *fDM.tblMain;
  if (members.FieldByName("Vacation")->AsBoolean())
    EditRecord(members, [](TLORNEXTable& Member) { Member.FieldByName("Vacation")->SetAsBoolean(false); });
  Run.AckKey = Run.GroupNamed && fSettings.Database.MultipleCategorySupport
                   ? QStringLiteral("ALREADY_EXISTS_GROUP")
                   : QStringLiteral("ALREADY_EXISTS_GENERAL");
  if (fSettings.Database.ResetLastReminderOnResubscribe && Run.InGroup &&
      LocateMemberGroupLink(fDM, Run.MemberID, Run.GroupID))
    EditRecord(*fDM.tblLinks, [](TLORNEXTable& Link) { Link.FieldByName("LastReminder")->SetAsVariant(QVariant()); });
  Run.Result = false;
}

void TSubscribeCommand::UpdateOldEntry(TRun& Run) {
  Log("UpdateFieldsofOldEntry: " + BoolText(fSettings.UpdateFieldsOfOldEntry));
  if (!fSettings.UpdateFieldsOfOldEntry) return;
  const TSubscribeRequest& request = Run.Request;
  SetCurrentMemberFields(fDM, Run.Address.Name.trimmed(), Run.Details, true, false, request.Notes,
                         &request.CustomFields, request.Language);
}

void TSubscribeCommand::AddMember(TRun& Run) {
  const TSubscribeRequest& request = Run.Request;
  fDM.DatabaseProperties.NewDatabase = false;
  try {
    if (Run.Found) {
      Run.Outcome = scAlreadyInGroup, Run.Failure = 19;
      UpdateOldEntry(Run);
    } else {
      AppendNewMember(Run);
    }
  } catch (const std::exception& e) {
    Run.Outcome = scUnexpectedError;
    Run.ErrorText = ExceptionMessage(e);
    Run.Failure = 0;
    Run.AckKey = QStringLiteral("UNEXPECTED_ERROR_OCCURED");
    Log("Error: " + Run.ErrorText);
    WriteErrorLog(Run);
    return;
  }
  // A new member's record holds its group summary already (see AppendNewMember).
  const bool summaryWritten = !Run.Found;
  const int joined = AddUserToGroup(fDM, request.ByAdministrator, Run.MemberID, Run.GroupID, Run.Date,
                                    request.InsertionInfo, false, true, false, request.SubscribeMessageFile,
                                    !summaryWritten, true);
  if (summaryWritten) FinishNewMemberSummary(fDM, Run.MemberID, Run.GroupID, Run.Date, joined == mrDone);
  if (joined == mrFailed) throw EError(QStringLiteral("Error adding user to group"));
  Run.Outcome = scAdded, Run.Failure = 0, Run.Result = true;
  if (request.SendAcknowledgement) {
    const QString group = Run.GroupNamed ? Run.Group : GetDefaultGroupName(fDM);
    if (!SendWelcomeMessage(TWelcomeMessage{Run.Address, group, Run.Date, Run.Details, request.CustomFields,
                                            request.Language}))
      AddToDebugLog(kTag, "Error: the welcome message to " + Run.Email + " was not sent");
    Run.AckKey = Run.GroupNamed ? QStringLiteral("ADDED_GROUP") : QStringLiteral("ADDED_GENERAL");
  }
  MemberDbServices().UpdateWeeklyStatsDisplay();
}

void TSubscribeCommand::AppendNewMember(TRun& Run) {
  const TSubscribeRequest& request = Run.Request;
  RemoveExampleMember(fDM, fDM.DatabaseProperties);
  TLORNEXTable& members = *fDM.tblMain;
  members.SetFiltered(false);
  // A former member's details come back with the address; without one the
  // request's fields go into the appended record, which is written once.
  std::optional<TRemovedDataTable> removed;
  if (!fSettings.ReAddingRemovedEntries && !Run.Email.isEmpty() && fDM.tblRemoved && fDM.tblRemoved->Active()) {
    removed.emplace(*fDM.tblRemoved);
    if (!removed->LocateEmail(Run.Email, false)) removed.reset();
  }
  AppendRecord(members, [&](TLORNEXTable& M) {
    SetCurrentMemberEmail(fDM, Run.Email, false);
    M.FieldByName("Comments")->SetAsString(request.Notes);
    SetDateTimeField(M, "RecordDate", Run.Date);
    // The summary of the join that follows (FinishNewMemberSummary).
    M.FieldByName("GroupMembership")->SetAsInteger(1);
    M.FieldByName("LastGroupJoined")->SetAsInteger(Run.GroupID);
    M.FieldByName("BounceCount")->SetAsInteger(request.InitialBounceCount);
    M.FieldByName("LastBounce")->SetAsVariant(QDate(1899, 12, 30));
    M.FieldByName("NewUser")->SetAsBoolean(true);
    for (const char* F : {"AdminSentDate", "UserSentDate", "LastClick"}) M.FieldByName(F)->SetAsFloat(0);
    for (const char* F : {"AdminSentMsgID", "AdminSentCount", "UserSentCount", "SearchHit", "GroupHit", "ClickCount",
                          "ActivityCount", "ReminderSentCount"})
      M.FieldByName(F)->SetAsInteger(0);
    M.FieldByName("SendRights")->SetAsBoolean(!fSettings.DefaultNoMemberSending);
    for (const char* F : {"Tagged", "PlainText", "Vacation"}) M.FieldByName(F)->SetAsBoolean(false);
    SetDateTimeField(M, "LastActivity", Run.Date);
    M.FieldByName("Language")->SetAsString(MemberRecords::LanguageNameToCode(request.Language));
    SetDateTimeField(M, "LastReminder", Run.Date);
    SetCurrentMemberModified(fDM);
    if (!removed)
      SetCurrentMemberFields(fDM, Run.Address.Name.trimmed(), Run.Details, false, true, request.Notes, nullptr,
                             request.Language);
  });
  Run.MemberID = GetCurrentMemberID(fDM);
  if (!removed) {
    // What SetCurrentMemberFields does after its edit.
    MemberRecords::SetCustomFieldsOfCurrentUser(fDM, request.CustomFields, true);
    return;
  }
  QStringList customFields;
  const TQVTAddress details = GetRemovedAddressRecord(fDM, customFields);
  QString groups, notes;
  GetRemovedEntryGroupsAndNotes(fDM, groups, notes);
  const TRemovedRecord record = removed->CurrentRecord();
  SetCurrentMemberFields(fDM, record.FullName, details, true, true, notes, &customFields, record.Language);
  SetCurrentMemberFields(fDM, Run.Address.Name.trimmed(), Run.Details, true, false, request.Notes,
                         &request.CustomFields, request.Language);
}

void TSubscribeCommand::WriteErrorLog(TRun& Run) {
  Run.ErrorLogged = true;
  if (!fDM.tblErrors) return;
  const TSubscribeRequest& request = Run.Request;
  TProcessingErrorsDataTable errors(*fDM.tblErrors);
  AddToErrorLog(errors, 1, request.DirectEntry ? 1 : 0, Run.Address, Run.Details, request.Language,
                &request.CustomFields, request.Group.trimmed(), Run.Date, request.SubscribeMessageFile, Run.Failure,
                Run.Outcome == scUnexpectedError ? Run.ErrorText : GetFailureCodeText(Run.Failure), false);
}

void TSubscribeCommand::Acknowledge(const TRun& Run) {
  const TSubscribeRequest& request = Run.Request;
  if (!request.SendAcknowledgement || Run.AckKey.isEmpty()) return;
  if (!AckStringsProvided()) {
    AddToDebugLog(kTag, "Error: the acknowledgement " + Run.AckKey + " to " + Run.Email + " was not sent");
    return;
  }
  const QString text = GetLocalizedAckString(Run.AckKey, request.Language);
  if (text.isEmpty()) return;
  const TSubscribeAcknowledgement ack{Run.Address,           Run.AckKey.startsWith(QLatin1String("ADDED_")),
                                      text,                  Run.Date,
                                      Run.Group,             request.CustomFields,
                                      request.Language,      Run.Details,
                                      GetEnglishAckString(Run.AckKey)};
  if (!SendSubscribeAcknowledgement(ack))
    AddToDebugLog(kTag, "Error: the acknowledgement " + Run.AckKey + " to " + Run.Email + " was not sent");
}

void TSubscribeCommand::Close(TRun& Run) {
  Acknowledge(Run);
  if (Run.Result) {
    Log("Hist Result (OK): " + QString::number(Run.Outcome));
  } else {
    fLastProcessingResult = GetFailureCodeText(Run.Failure);
    Log("Hist Result (Error): " + QString::number(Run.Outcome) + " / " + fLastProcessingResult);
  }
  const int mode = Run.Request.HistoryMode;
  const bool quiet = Run.Outcome == scOptInSent || Run.Outcome == scAdded || Run.Outcome == scAlreadyInGroup ||
                     Run.Outcome == scAlreadyMember;
  if ((mode == 2 || (mode == 1 && Run.Result)) && !quiet && fDM.tblHistory) {
    THistoryDataTable history(*fDM.tblHistory);
    if (Run.Outcome == scUnexpectedError)
      AddToHistory(history, Run.Address, scUnexpectedError, Run.ErrorText, 0, 0, Run.Date);
    else
      AddToHistory(history, Run.Address, Run.Outcome, Run.Group, Run.GroupID, 0, Run.Date);
  }
  fLastOutcome = Run.Outcome;
  fLastFailureCode = Run.Failure;
  Log("End: " + BoolText(Run.Result));
}
