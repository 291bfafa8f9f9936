#include "memberdb/UnsubscribeCommand.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/EmailSyntax.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "foundation/NumberRoutines.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/FailureCodes.h"
#include "memberdb/GroupChecks.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupNames.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/MemberDbServices.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/ProcessingErrorsTable.h"
#include "memberdb/ReadQuery.h"
#include "memberdb/RemovedAddresses.h"
#include "memberdb/RemovedAddressesTable.h"
#include "memberdb/SqlText.h"
#include "memberdb/SubscribeServices.h"
#include "memberdb/UnsubscribeServices.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString kTag = QStringLiteral("ProcessUnsubscribe");
const QString kRoundTag = QStringLiteral("_ProcessUnsubscribe");
const QString kAllGroups = QStringLiteral("ALL GROUPS");

QString BoolText(bool Value) { return Value ? QStringLiteral("True") : QStringLiteral("False"); }

// The domain of a "*@domain" request when it could name real members: not
// empty and a valid domain of an address. '' otherwise.
QString RequestDomain(const QString& Email) {
  const QString domain = Email.mid(2).trimmed();
  if (domain.isEmpty() || !domain.contains(u'.')) return QString();
  return IsValidEmailAddressSyntax(QStringLiteral("x@") + domain) ? domain : QString();
}

// "*@" with or without a domain: an empty domain is refused as a domain
// without members rather than taken for an address.
bool IsDomainRequest(const QString& Email) {
  return QString(Email).remove(QRegularExpression(QStringLiteral("^\\s+"))).startsWith(QLatin1String("*@"));
}

}  // namespace

// The group of a single-group request, resolved once for all its rounds.
struct TUnsubscribeCommand::TGroupChoice {
  QString Group;  // trimmed; "ALL GROUPS" for all groups; the chosen name once asked
  bool Named = false;  // the request named a group (before any question)
  bool AllGroups = false;
  int GroupID = -1;
};

// The state of one round.
struct TUnsubscribeCommand::TRound {
  TRound(const TUnsubscribeRequest& R, const TGroupChoice& C) : Request(R), Choice(C) {}
  const TUnsubscribeRequest& Request;
  const TGroupChoice& Choice;
  TSmtpAddress Address;
  TQVTAddress Details;
  QString Email;
  TDateTime Date = 0;
  bool Found = false;
  bool InGroup = false;
  int MemberID = -1;
  int Outcome = ucUnexpected;
  QString ErrorText = QStringLiteral("Unexpected Error");
  int Failure = 0;
  bool Result = false;
  QString AckKey;  // '' none
  bool AckSuccess = false;
  QString AckSuffix, AckEnglishSuffix;  // the unsubscribed-on texts
};

TUnsubscribeCommand::TUnsubscribeCommand(TdmML& DM, TListCommandSettings Settings)
    : fDM(DM), fSettings(std::move(Settings)), fValidation(&DM, fSettings.Subscribe.Validation) {}

bool TUnsubscribeCommand::RemoveFromAllGroups(const TSmtpAddress& Address, const TQVTAddress& Details,
                                              const QString& SourceTag, bool SkipChecks, int HistoryMode) {
  TUnsubscribeRequest request;
  request.Group = kAllGroups;
  request.Address = Address;
  request.Details = Details;
  request.SourceTag = SourceTag;
  request.SkipChecks = SkipChecks;
  request.HistoryMode = HistoryMode;
  request.ByAdministrator = true;
  request.DirectEntry = true;
  return ProcessUnsubscribe(request);
}

bool TUnsubscribeCommand::ProcessUnsubscribe(const TUnsubscribeRequest& Request) {
  AddToDebugLog(kTag, "Begin (" + GetSmtpAddressText(Request.Address) + ")", false);
  TUnsubscribeRequest request = Request;
  if (request.Date < 1) request.Date = CurrentDateTime();
  const QString email = GetSmtpAddressEmail(request.Address);
  if (IsDomainRequest(email)) return ProcessDomain(request, email.trimmed());

  if (fSettings.Subscribe.Database.FixCommonEmailErrors && !email.isEmpty())
    fValidation.TryFixEmailAddress(request.Address);
  if (GetSmtpAddressEmail(request.Address).isEmpty() && fSettings.Subscribe.Database.OnlyInsertEmailEntries) {
    fLastProcessingResult = QStringLiteral("Not Processed: Invalid E-mail Address");
    fLastOutcome = 0;
    fLastFailureCode = 6;
    return false;
  }
  if (!request.Group.contains(u',')) return ProcessOneGroup(request);
  AddToDebugLog(kTag, "Processing Multiple Groups: " + request.Group, false);
  bool any = false;
  for (const QString& name : SplitGroupList(request.Group)) {
    if (name.trimmed().isEmpty()) continue;
    TUnsubscribeRequest one = request;
    one.Group = name.trimmed();
    if (ProcessOneGroup(one)) any = true;
  }
  return any;
}

bool TUnsubscribeCommand::ProcessDomain(const TUnsubscribeRequest& Request, const QString& Email) {
  const QString domain = RequestDomain(Email);
  QStringList members;
  // A malformed domain names nobody; members without a domain never match it.
  if (!domain.isEmpty()) GetAddressesOfDomain(fDM, QStringLiteral("*@") + domain, members);
  QStringList addresses;
  for (const QString& a : members)
    if (!addresses.contains(a, Qt::CaseInsensitive)) addresses << a;
  const TSmtpAddress domainAddress{QString(), Email};
  const int groupID = GroupIDOfText(Request.Group);
  THistoryDataTable history(*fDM.tblHistory);

  if (addresses.isEmpty()) {
    if (Request.HistoryMode == 2) {
      AddToHistory(history, domainAddress, ucDomainWithoutMembers, Request.Group, groupID, 0, Request.Date);
      if (fDM.tblErrors) {
        TProcessingErrorsDataTable errors(*fDM.tblErrors);
        const QString group = Request.Group.trimmed().isEmpty() || IsAllGroupsName(Request.Group, false)
                                  ? kAllGroups
                                  : Request.Group.trimmed();
        AddToErrorLog(errors, -1, Request.DirectEntry ? 1 : 0, domainAddress, Request.Details, Request.Language,
                      nullptr, group, Request.Date, QString(), 4, GetFailureCodeText(4), false);
      }
    }
    fLastProcessingResult = GetFailureCodeText(4);
    fLastOutcome = ucDomainWithoutMembers;
    fLastFailureCode = 4;
    if (Request.SendAcknowledgement) {
      TGroupChoice choice;
      choice.Group = Request.Group.trimmed();
      TRound round(Request, choice);
      round.Address = domainAddress;
      round.Email = Email;
      round.Details = Request.Details;
      round.Date = Request.Date;
      round.AckKey = QStringLiteral("NO_EXISTS_DOMAIN");
      Acknowledge(round);
    }
    return false;
  }

  // The request came by mail from anyone: the administrator confirms it
  // every time, and nobody to ask means no.
  const QString question =
      QStringLiteral("Processing command: UNSUBSCRIBE %1 %2").arg(Email, Request.Group) + "\r\n\r\n" +
      QStringLiteral("There are %1 e-mail addresses for the domain, %2, in the database. Are you sure you want to "
                     "process this command?")
          .arg(IntToStrSep(addresses.size()), GetEmailDomain(Email, true, true));
  const bool confirmed =
      fSettings.Subscribe.UserCanBeAsked &&
      ShowUserMessage(TMessageKind::Question, question, TMessageButtons::YesNo) == TMessageAnswer::Yes;
  if (!confirmed) {
    AddToDebugLog(kTag, "Domain request cancelled: " + Email, false);
    fLastProcessingResult = QStringLiteral("Admin cancelled processing");
    return false;
  }
  bool any = false, last = false;
  for (const QString& a : addresses) {
    TUnsubscribeRequest one = Request;
    one.Address = TSmtpAddress{QString(), a};
    one.MemberID = 0;
    last = ProcessUnsubscribe(one);
    any = any || last;
    if (Request.ByAdministrator && (Request.HistoryMode == 2 || (Request.HistoryMode == 1 && last)))
      AddToHistory(history, one.Address, ucRemovedByAdmin, QString(), groupID, 0, Request.Date);
  }
  if (!Request.ByAdministrator && (Request.HistoryMode == 2 || (Request.HistoryMode == 1 && last)))
    AddToHistory(history, domainAddress, ucDomainRemoved, Request.Group, addresses.size(), 0, Request.Date);
  if (fDM.tblRemoved) {
    TRemovedDataTable removed(*fDM.tblRemoved);
    if (!AddToRemovedList(removed, domainAddress, QString(), Request.Language, rkUnsubscribed, Request.Date,
                          QString(), groupID, QString(), nullptr))
      AddToDebugLog(kTag, "Error: the domain " + Email + " could not be added to the removed list");
  }
  return any;
}

int TUnsubscribeCommand::GroupIDOfText(const QString& Group) {
  const QString group = Group.trimmed();
  if (group.isEmpty() || IsAllGroupsName(group, false) || !SupportedGroup(fDM, group)) return -1;
  return GetGroupID(*fDM.tblGroups, group, false, false, false);
}

bool TUnsubscribeCommand::ProcessOneGroup(const TUnsubscribeRequest& Request) {
  fLastRounds = 0;
  if (!Request.SkipChecks && fValidation.IsIgnoredDomain(Request.Address)) {
    AddToDebugLog(kRoundTag, "Ignore Address: " + GetSmtpAddressEmail(Request.Address), false);
    fLastProcessingResult.clear();
    fLastOutcome = 0;
    fLastFailureCode = 0;
    return false;
  }
  TGroupChoice choice;
  ResolveGroup(Request, choice);
  const bool duplicates = fSettings.Subscribe.Database.AllowDuplicateEmailAddresses;
  bool any = false;
  for (int round = 0;; ++round) {
    if (round == kMaxUnsubscribeRounds) {
      AddToDebugLog(kTag, QStringLiteral("*** ERROR *** SURPASSED LIMIT"));
      break;
    }
    bool optOutSent = false;
    ++fLastRounds;
    if (!RunRound(Request, choice, round > 0, optOutSent)) break;
    any = true;
    if (!duplicates || GetSmtpAddressEmail(Request.Address).isEmpty() || optOutSent) break;
  }
  return any;
}

bool TUnsubscribeCommand::ResolveGroup(const TUnsubscribeRequest& Request, TGroupChoice& Choice) {
  Choice.Group = Request.Group.trimmed();
  if (Choice.Group.compare(QLatin1String("Me"), Qt::CaseInsensitive) == 0) Choice.Group.clear();
  Choice.Named = !Choice.Group.isEmpty();
  if (IsAllGroupsName(Choice.Group, false)) {
    Choice.Group = kAllGroups;
    Choice.AllGroups = true;
    return true;
  }
  if (Choice.Named && SupportedGroup(fDM, Choice.Group)) {
    Choice.GroupID = GetGroupID(*fDM.tblGroups, Choice.Group, false, false, false);
    return Choice.GroupID >= 0;
  }
  const TDatabaseSettings& settings = fSettings.Subscribe.Database;
  const int action = Choice.Named ? GetWrongGroupWhenUnsubscribe(settings) : GetNoGroupWhenUnsubscribe(settings);
  if (action == 1) return false;
  if (action == 4) {
    Choice.Group = kAllGroups;
    Choice.AllGroups = true;
    return true;
  }
  if (!fSettings.Subscribe.UserCanBeAsked) {
    AddToDebugLog(kRoundTag, QStringLiteral("Group chooser: nobody can be asked"), false);
    return false;
  }
  QString chosen = Choice.Group;
  TSmtpAddress address = Request.Address;
  if (!ChooseGroup(CheckGroupQuestion(Choice.Group, gkUnsubscribe), chosen, &address)) return false;
  chosen = chosen.trimmed();
  if (chosen.isEmpty() || IsAllGroupsName(chosen, false)) {
    Choice.Group = kAllGroups;
    Choice.AllGroups = true;
    return true;
  }
  if (!SupportedGroup(fDM, chosen)) return false;
  Choice.Group = chosen;
  Choice.GroupID = GetGroupID(*fDM.tblGroups, chosen, false, false, false);
  return Choice.GroupID >= 0;
}

bool TUnsubscribeCommand::RunRound(const TUnsubscribeRequest& Request, const TGroupChoice& Choice,
                                   bool FollowUpRound, bool& OptOutSent) {
  TRound round(Request, Choice);
  round.Address = Request.Address;
  round.Address.Email = GetSmtpAddressEmail(Request.Address);
  round.Email = round.Address.Email;
  round.Details = Request.Details;
  round.Date = Request.Date < 1 ? CurrentDateTime() : Request.Date;
  AddToDebugLog(kRoundTag, "Begin (" + GetSmtpAddressText(round.Address) + ")", false);
  try {
    FindMember(round, FollowUpRound);
    if (FollowUpRound && !round.InGroup) return false;

    if (!Choice.AllGroups && Choice.GroupID < 0) {
      if (Choice.Named) {
        round.Outcome = ucInvalidGroup, round.Failure = 8, round.AckKey = QStringLiteral("INVALID_UNSUBSCRIBE_GROUP");
      } else {
        round.Outcome = ucNoGroup, round.Failure = 22, round.AckKey = QStringLiteral("NO_UNSUBSCRIBE_GROUP");
      }
      WriteErrorLog(round, round.Failure, GetFailureCodeText(round.Failure));
    } else {
      if (Request.SendAcknowledgement && round.Found && LocateMemberRecord(fDM, round.MemberID)) {
        if (round.Address.Name.trimmed().isEmpty()) round.Address.Name = GetCurrentMemberAddress(fDM).Name;
        if (round.Details == TQVTAddress{}) round.Details = GetCurrentMemberAddressRecord(fDM);
      }
      if (round.InGroup) {
        bool sent = false;
        if (Request.DoubleOptIn) {
          TDoubleOptRequest optOut;
          optOut.Subscribe = false;
          optOut.Address = round.Address;
          optOut.MemberID = round.MemberID;
          optOut.Date = round.Date;
          optOut.InsertionInfo = Request.SourceTag;
          optOut.Language = Request.Language;
          optOut.Details = round.Details;
          optOut.Group = Choice.Group;
          sent = RequestDoubleOptConfirmation(optOut);
        }
        if (sent) {
          round.Outcome = ucOptOutSent, round.Failure = 0, round.Result = !FollowUpRound;
          OptOutSent = true;
        } else {
          Remove(round);
        }
      } else {
        NotInGroup(round);
      }
    }
  } catch (const std::exception& e) {
    round.Outcome = scUnexpectedError;
    round.ErrorText = ExceptionMessage(e);
    round.Failure = 0;
    round.Result = false;
    round.AckKey = QStringLiteral("UNEXPECTED_ERROR_OCCURED");
    round.AckSuccess = false;
    AddToDebugLog(kRoundTag, "Error: " + round.ErrorText);
    WriteErrorLog(round, 0, round.ErrorText);
  }
  Close(round);
  return round.Result;
}

void TUnsubscribeCommand::FindMember(TRound& Round, bool FollowUpRound) {
  const TGroupChoice& choice = Round.Choice;
  const bool duplicates = fSettings.Subscribe.Database.AllowDuplicateEmailAddresses;
  auto inGroup = [&](int MemberID) {
    if (choice.AllGroups) return true;
    return choice.GroupID >= 0 && LocateMemberGroupLink(fDM, MemberID, choice.GroupID);
  };
  if (Round.Request.MemberID > 0 && !FollowUpRound) {
    Round.Found = LocateMemberRecord(fDM, Round.Request.MemberID);
  } else if (Round.Email.isEmpty() && !Round.Address.Name.trimmed().isEmpty()) {
    Round.Found = LocateByFullNameAndDetails(fDM, Round.Address.Name.trimmed(), Round.Details);
  } else if (!duplicates) {
    Round.Found = LocateMemberByEmail(fDM, Round.Address, elmNameOrAny, true);
  } else if (!Round.Email.isEmpty()) {
    // Every member of the address: the first one still in the group, else
    // (on the first round) the first one at all. Later rounds take only
    // members still in the group, so each round removes a further one.
    QList<int> ids;
    ReadQueryRows(fDM,
                  QStringLiteral("SELECT %1 FROM %2 WHERE UPPER(%3) = %4")
                      .arg(SqlName("Index"), fDM.SqlTableName(*fDM.tblMain), SqlName("Email"),
                           SqlText(Round.Email.toUpper())),
                  [&](TDataSet& Row) { ids << Row.Field(0)->AsInteger(); });
    std::sort(ids.begin(), ids.end());
    int chosen = -1;
    for (int id : ids)
      if (inGroup(id)) {
        chosen = id;
        break;
      }
    if (chosen < 0 && !FollowUpRound && !ids.isEmpty()) chosen = ids.first();
    Round.Found = chosen > 0 && LocateMemberRecord(fDM, chosen);
  }
  if (Round.Found) Round.MemberID = GetCurrentMemberID(fDM);
  Round.InGroup = Round.Found && inGroup(Round.MemberID);
  AddToDebugLog(kRoundTag, "Found: " + BoolText(Round.Found) + ", in group: " + BoolText(Round.InGroup), false);
}

void TUnsubscribeCommand::Remove(TRound& Round) {
  const TUnsubscribeRequest& request = Round.Request;
  const TGroupChoice& choice = Round.Choice;
  const int kind = request.ByAdministrator ? rkDeletedByAdmin : rkUnsubscribed;
  if (!choice.AllGroups) {
    if (RemoveUserFromGroup(fDM, Round.MemberID, choice.GroupID, kind, Round.Date, false, true, true, true, true,
                            true) == mrFailed)
      throw EError(QStringLiteral("Error removing the member from the group"));
    Round.Outcome = ucRemovedFromGroup;
  } else {
    if (!LocateMemberRecord(fDM, Round.MemberID)) throw EError(QStringLiteral("User ID could not be located"));
    if (!RemoveCurrentMemberAndSubbedGroups(fDM, kind, request.SourceTag, false, Round.Date, -1, true))
      throw EError(QStringLiteral("Error removing the member from the mailing list"));
    Round.Outcome = request.ByAdministrator ? ucRemovedByAdmin : ucRemovedFromAll;
  }
  Round.Failure = 0;
  Round.Result = true;
  Round.AckKey = choice.Named && !choice.AllGroups && fSettings.Subscribe.Database.MultipleCategorySupport
                     ? QStringLiteral("REMOVED_GROUP")
                     : QStringLiteral("REMOVED_GENERAL");
  Round.AckSuccess = true;
  MemberDbServices().UpdateWeeklyStatsDisplay();
  AddToDebugLog(kRoundTag, QStringLiteral("End"), false);
}

void TUnsubscribeCommand::NotInGroup(TRound& Round) {
  const TUnsubscribeRequest& request = Round.Request;
  const TGroupChoice& choice = Round.Choice;
  const bool duplicates = fSettings.Subscribe.Database.AllowDuplicateEmailAddresses;
  const bool multiple = fSettings.Subscribe.Database.MultipleCategorySupport;
  const bool groupNamed = choice.Named && !choice.AllGroups;
  TRemovedDataTable removed(*fDM.tblRemoved);
  TDateTime removalDate = 0;
  if (Round.Found && groupNamed) {
    Round.Outcome = ucNotInGroup, Round.Failure = 10;
    if (!duplicates) removalDate = GetLastRemovalDate(removed, Round.Address, choice.Group);
  } else {
    Round.Outcome = ucNotMember, Round.Failure = 4;
    removalDate = GetLastRemovalDate(removed, Round.Address, QString());
  }
  fLastProcessingResult = GetFailureCodeText(Round.Failure);
  if (removalDate >= 1)
    fLastProcessingResult += " (Removed " + DateTimeToFriendlyText(true, false, removalDate) + ")";

  // The acknowledgement tells of an earlier removal, not of the entry below.
  const TDateTime ackDate = request.SendAcknowledgement
                                ? GetLastRemovalDate(removed, Round.Address,
                                                     multiple && groupNamed ? choice.Group : QString())
                                : 0;
  if (!request.DirectEntry && fSettings.AddFailedUnsubscribesToRemovedList &&
      !AddToRemovedList(removed, Round.Address, QVTAddressToStr(Round.Details), request.Language, rkUnsubscribed,
                        Round.Date, QString(), choice.GroupID, QString(), nullptr))
    AddToDebugLog(kRoundTag, "Error: " + Round.Email + " could not be added to the removed list");
  if (request.HistoryMode == 2 && removalDate < 1)
    WriteErrorLog(Round, Round.Failure, GetFailureCodeText(Round.Failure));

  if (!request.SendAcknowledgement) return;
  const bool groupKey = Round.Found && groupNamed && multiple;
  if (ackDate >= 1) {
    const QString key = groupKey ? QStringLiteral("ADDRESS_UNSUBSCRIBED_ON_DATE_GROUP")
                                 : QStringLiteral("ADDRESS_UNSUBSCRIBED_ON_DATE_GENERAL");
    const QString when = QLocale().toString(DateTimeToQDateTime(ackDate), QLocale::ShortFormat);
    QString text = GetLocalizedAckString(key, request.Language), english = GetEnglishAckString(key);
    text.replace(QLatin1String("%s"), when);
    english.replace(QLatin1String("%s"), when);
    if (!text.isEmpty()) Round.AckSuffix = "\r\n\r\n" + text;
    if (!english.isEmpty()) Round.AckEnglishSuffix = "\r\n\r\n" + english;
  }
  // An address that left earlier the same day had its removal acknowledged
  // then; a second note for the same day's requests is not sent.
  if (ackDate >= 1 && DateOfDateTime(ackDate) == DateOfDateTime(Round.Date)) return;
  Round.AckKey = groupKey ? QStringLiteral("NO_EXISTS_GROUP") : QStringLiteral("NO_EXISTS_GENERAL");
  Round.AckSuccess = false;
}

void TUnsubscribeCommand::WriteErrorLog(const TRound& Round, int Failure, const QString& Text) {
  if (!fDM.tblErrors) return;
  const TUnsubscribeRequest& request = Round.Request;
  const QString group = Round.Choice.AllGroups || Round.Choice.Group.isEmpty() ? kAllGroups : Round.Choice.Group;
  TProcessingErrorsDataTable errors(*fDM.tblErrors);
  AddToErrorLog(errors, -1, request.DirectEntry ? 1 : 0, Round.Address, Round.Details, request.Language, nullptr,
                group, Round.Date, QString(), Failure, Text, false);
}

void TUnsubscribeCommand::Acknowledge(const TRound& Round) {
  const TUnsubscribeRequest& request = Round.Request;
  if (!request.SendAcknowledgement || Round.AckKey.isEmpty()) return;
  if (!AckStringsProvided()) {
    AddToDebugLog(kTag, "Error: the acknowledgement " + Round.AckKey + " to " + Round.Email + " was not sent");
    return;
  }
  const QString text = GetLocalizedAckString(Round.AckKey, request.Language);
  if (text.isEmpty()) return;
  TUnsubscribeAcknowledgement ack;
  ack.Address = Round.Address;
  ack.Success = Round.AckSuccess;
  ack.Text = text + Round.AckSuffix;
  ack.Date = Round.Date;
  ack.Group = Round.Choice.Group;
  ack.Language = request.Language;
  ack.Details = Round.Details;
  ack.EnglishText = GetEnglishAckString(Round.AckKey) + Round.AckEnglishSuffix;
  if (!SendUnsubscribeAcknowledgement(ack))
    AddToDebugLog(kTag, "Error: the acknowledgement " + Round.AckKey + " to " + Round.Email + " was not sent");
}

void TUnsubscribeCommand::Close(TRound& Round) {
  Acknowledge(Round);
  if (!Round.Result && Round.Failure != 4 && Round.Failure != 10)
    fLastProcessingResult = Round.Outcome == scUnexpectedError ? Round.ErrorText : GetFailureCodeText(Round.Failure);
  const int mode = Round.Request.HistoryMode;
  if ((mode == 2 || (mode == 1 && Round.Result)) && Round.Outcome != ucOptOutSent && fDM.tblHistory) {
    THistoryDataTable history(*fDM.tblHistory);
    if (Round.Outcome == ucUnexpected)
      AddToHistory(history, Round.Address, ucUnexpected, QStringLiteral("Unexpected Error"), 0, 0, Round.Date);
    else if (Round.Outcome == scUnexpectedError)
      AddToHistory(history, Round.Address, scUnexpectedError, Round.ErrorText, 0, 0, Round.Date);
    else if (Round.Choice.AllGroups)
      AddToHistory(history, Round.Address, Round.Outcome, QString(), -1, 0, Round.Date);
    else
      AddToHistory(history, Round.Address, Round.Outcome, Round.Choice.Group, Round.Choice.GroupID, 0, Round.Date);
  }
  fLastOutcome = Round.Outcome;
  fLastFailureCode = Round.Failure;
  AddToDebugLog(kRoundTag, "End: " + BoolText(Round.Result), false);
}
