/*
 * Moves members from an old e-mail address to a new one, for a single address or a whole domain.
 * ChangeEmailDomain expands a domain wildcard into its addresses and hands them one by one to
 * ChangeEmailAddress, which checks the request and then either edits the member's record or merges
 * the member into the one that already owns the new address. Refused requests go through Refuse,
 * which logs them, may answer the sender and keeps the reason in fLastProcessingResult. The work
 * is done on the current record of the data module's shared tables, so a member must be located
 * before it is edited or removed.
 */
#include "memberdb/MemberAddressChange.h"

#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/EmailSyntax.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "foundation/NameRoutines.h"
#include "foundation/NumberRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/ProcessingErrorsTable.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/SendTaskAddressHook.h"
#include "memberdb/SubscribeServices.h"
#include "memberdb/UnsubscribeServices.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString kTag = QStringLiteral("ChangeEmailAddress");

void Inform(bool Interactive, const QString& Text) {
  if (Interactive) ShowUserMessage(TMessageKind::Information, Text);
}

// Table rows read again after a rollback, so the cursors show the old state.
void RefreshAfterRollback(TdmML& DM) {
  for (TLORNEXTable* table : {DM.tblMain.get(), DM.tblLinks.get(), DM.tblGroups.get()}) {
    // The try sits inside the loop so that one table failing to refresh is logged and the others
    // still get their turn. It also keeps such an error from replacing the one Merge is about to
    // rethrow.
    try {
      if (table && table->Active()) table->Refresh();
    } catch (const std::exception& e) {
      AddToDebugLog(kTag, "Error: " + ExceptionMessage(e));
    }
  }
}

}  // namespace

// One request as handed to Merge, Refuse and Acknowledge. Both Email fields hold the result of
// GetSmtpAddressEmail and Date is already resolved, so the helpers use them as they are.
struct TMemberAddressChange::TChange {
  TSmtpAddress Old, New;
  bool Interactive = false;
  bool SendAcknowledgement = false;
  TDateTime Date = 0;
  bool ByAdministrator = false;
};

// fValidation is built from fSettings, not from the moved-from parameter, so fSettings has to be
// declared before fValidation in the class.
TMemberAddressChange::TMemberAddressChange(TdmML& DM, TAddressChangeSettings Settings)
    : fDM(DM), fSettings(std::move(Settings)), fValidation(&DM, fSettings.Validation) {}

// True also covers requests that change nothing: equal addresses, or an ignored domain without
// Force. The result text is set on refusal but not cleared here, so it is meaningful after false.
bool TMemberAddressChange::ChangeEmailAddress(const TSmtpAddress& OldAddress, const TSmtpAddress& NewAddress,
                                              bool Force, bool Interactive, bool SendAcknowledgement,
                                              TDateTime Date, bool ByAdministrator) {
  TChange change{OldAddress, NewAddress, Interactive, SendAcknowledgement, DateOrNow(Date, 0), ByAdministrator};
  change.Old.Email = GetSmtpAddressEmail(OldAddress);
  change.New.Email = GetSmtpAddressEmail(NewAddress);
  // A change of case alone is a change; the member is never merged with itself.
  if (change.Old.Email == change.New.Email) return true;
  // Force skips the ignored-domain test but not the validation below, which still runs with one of
  // its flags switched off.
  if (!Force && (fValidation.IsIgnoredDomain(change.Old) || fValidation.IsIgnoredDomain(change.New))) {
    AddToDebugLog(kTag, "Ignore Address: " + change.Old.Email + " or " + change.New.Email);
    return true;
  }
  // An empty address is refused outright; unlike an invalid one, it cannot be accepted by
  // answering a question.
  if (change.New.Email.isEmpty()) {
    if (Interactive)
      ShowUserMessage(TMessageKind::Error,
                      QStringLiteral("You have not specified an email address to replace the old one."));
    return Refuse(change, acInvalidNew, 2, change.New.Email, QStringLiteral("EMAIL_ADDRESS_INVALID"), change.Old,
                  QStringLiteral("New email address was not specified"));
  }
  int code = 0;
  // Validation works on a copy, so change.New stays as it was requested.
  TSmtpAddress checked = change.New;
  if (!fValidation.ValidEmailAddress(checked, !Force, QString(), false, code, QString())) {
    // The question appears when the call is interactive and the settings allow asking; otherwise
    // an invalid address is refused without a prompt.
    const bool accepted =
        Interactive && fSettings.UserCanBeAsked &&
        ShowUserMessage(TMessageKind::Question,
                        QStringLiteral("The specified e-mail address, %1, does not appear to be valid:").arg(change.New.Email) +
                            "\r\n\r\n" + GetEmailErrorCode(code) + "\r\n\r\nAre you sure you want to use it?",
                        TMessageButtons::YesNo) == TMessageAnswer::Yes;
    if (!accepted)
      return Refuse(change, acInvalidNew, 2, change.New.Email, QStringLiteral("EMAIL_ADDRESS_INVALID"), change.Old,
                    QStringLiteral("New email address was invalid"));
  }

  try {
    // The owner of the new address is looked up first, so that no other member lookup comes
    // between locating the old member and working on it as the current record.
    const int otherID = GetMemberIDOfAddress(fDM, change.New);
    if (!LocateMemberByEmail(fDM, change.Old, elmNameOrAny, true)) {
      Inform(Interactive, QStringLiteral("The address, %1, could not be found!").arg(change.Old.Email));
      // The acknowledgement goes to the new address here, because the old one belongs to no
      // member; the refusals above answer the old address, as the new one is unusable.
      return Refuse(change, acNotFound, 1, change.New.Email, QStringLiteral("NO_EXISTS_GENERAL"), change.New,
                    QStringLiteral("Address not found in mailing list"));
    }
    const int oldID = GetCurrentMemberID(fDM);
    // If member 12 asks for an address owned by member 40, 12 is merged into 40. If the lookup
    // returns 12 itself, as it can when just the case differs, or returns no member, the record is
    // edited in place. With duplicates allowed it is edited as well, and both members then share
    // the address.
    if (otherID > 0 && otherID != oldID && !fSettings.AllowDuplicateEmailAddresses) {
      Merge(change, oldID, otherID);
    } else {
      TLORNEXTable& members = *fDM.tblMain;
      EditRecord(members, [&](TLORNEXTable& M) {
        SetCurrentMemberEmail(fDM, change.New.Email, false);
        // The name sent with the new address fills gaps and overwrites nothing: it is used when
        // FullName is blank, and then FirstName and LastName are set just where they are empty.
        const QString name = change.New.Name.trimmed();
        if (M.FieldByName("FullName")->AsString().trimmed().isEmpty() && !name.isEmpty()) {
          M.FieldByName("FullName")->SetAsString(name);
          if (M.FieldByName("FirstName")->AsString().isEmpty())
            M.FieldByName("FirstName")->SetAsString(ExtractFirstName(name, false));
          if (M.FieldByName("LastName")->AsString().isEmpty())
            M.FieldByName("LastName")->SetAsString(ExtractLastName(name));
        }
        SetCurrentMemberModified(fDM);
      });
      AddToCurrentMemberHistory(fDM, ByAdministrator ? acChangedByAdmin : acChanged, change.New.Email, 0,
                                change.Date, 0);
      // The edited member keeps its ID, so its send tasks are found by oldID and given the new
      // address.
      UpdateSendTasksForMemberAddress(fDM, oldID, change.New);
    }
    if (SendAcknowledgement) Acknowledge(change, QStringLiteral("EMAIL_ADDRESS_UPDATED"), change.New, true);
    return true;
  } catch (const std::exception& e) {
    const QString message = ExceptionMessage(e);
    AddToDebugLog(kTag, "Error: " + message);
    // Drops an edit left open by the failure before Refuse writes its log entries. The empty key
    // passed there means that no acknowledgement is sent for an unexpected error.
    CancelQuietly(*fDM.tblMain);
    Inform(Interactive, "An error was encountered:\r\n\r\n" + message);
    return Refuse(change, acError, 0, message, QString(), change.Old,
                  QStringLiteral("Unexpected error encountered"));
  }
}

// Copies the old member's groups to the other member, updates that member's group summary and then
// removes the old member. The groups must be read before the removal. Inside a caller's
// transaction nothing is committed or rolled back here; that is left to its owner, who learns of a
// failure by ChangeEmailAddress returning false.
void TMemberAddressChange::Merge(const TChange& Change, int OldID, int OtherID) {
  // All or nothing: the old member keeps its memberships unless every step
  // went through.
  const bool ownTransaction = !fDM.InTransaction();
  if (ownTransaction) fDM.StartTransaction();
  try {
    QStringList groups;
    GetMemberGroupIDs(fDM, OldID, &groups);
    for (const QString& g : groups) {
      // Any result other than mrFailed counts as done and the loop goes on.
      if (AddUserToGroup(fDM, true, OtherID, g.toInt(), CurrentDateTime(), MakeTildeTag(stAdminAdjustment), false,
                         false, false, QString(), false, true) == mrFailed)
        throw EError(QStringLiteral("Error adding user to group"));
    }
    UpdateMemberGroupSummary(fDM, OtherID, 2, -1, 0, CurrentDateTime(), 0);
    // The removal acts on the current record, so the old member is located first; if that fails,
    // the || skips the removal and the merge is abandoned.
    if (!LocateMemberRecord(fDM, OldID) ||
        !RemoveCurrentMemberAndSubbedGroups(fDM, -999, QStringLiteral("Removing old address due to a MODIFY command"),
                                            false, CurrentDateTime(), -1, false))
      throw EError(QStringLiteral("Error removing old contact"));
    if (ownTransaction) fDM.CommitTransaction();
  } catch (...) {
    if (ownTransaction) {
      // A failing rollback is logged here so that the original error is still the one rethrown to
      // ChangeEmailAddress.
      try {
        fDM.RollbackTransaction();
      } catch (const std::exception& e) {
        AddToDebugLog(kTag, "Error: " + ExceptionMessage(e));
      }
      RefreshAfterRollback(fDM);
    }
    throw;
  }
  // Leaves the cursor on the surviving member, since the old record is gone.
  LocateMemberRecord(fDM, OtherID);
  AddToDebugLog(kTag, QStringLiteral("Merged member %1 into %2 (%3)").arg(OldID).arg(OtherID).arg(Change.New.Email));
}

// Returns false so that callers can return its result directly. History and error log are written
// where their tables exist, and an empty AckKey suppresses the acknowledgement even if one was
// requested.
bool TMemberAddressChange::Refuse(const TChange& Change, int HistoryCode, int Failure, const QString& Detail,
                                  const QString& AckKey, const TSmtpAddress& AckTo, const QString& Result) {
  if (fDM.tblHistory) {
    THistoryDataTable history(*fDM.tblHistory);
    AddToHistory(history, Change.Old, HistoryCode, Detail, 0, 0, Change.Date);
  }
  if (fDM.tblErrors) {
    TProcessingErrorsDataTable errors(*fDM.tblErrors);
    AddToErrorLog(errors, 5, Change.ByAdministrator ? 1 : 0, Change.Old, TQVTAddress{}, QString(), nullptr, QString(),
                  Change.Date, QString(), Failure, Change.New.Email, false);
  }
  if (Change.SendAcknowledgement && !AckKey.isEmpty()) Acknowledge(Change, AckKey, AckTo, false);
  fLastProcessingResult = Result;
  return false;
}

// A missing text or a failed send is logged and not reported to the caller, so it does not undo or
// fail the change.
void TMemberAddressChange::Acknowledge(const TChange& Change, const QString& Key, const TSmtpAddress& To,
                                       bool Success) {
  const QString text = GetLocalizedAckString(Key, QString());
  if (text.isEmpty()) {
    AddToDebugLog(kTag, "Error: the acknowledgement " + Key + " to " + To.Email + " was not sent");
    return;
  }
  TEmailUpdateAcknowledgement ack;
  ack.To = To;
  // Other is the address that is not being written to: a message to the new address names the old
  // one, and the reverse.
  ack.Other = GetSmtpAddressEmail(To) == Change.New.Email ? Change.Old : Change.New;
  ack.Success = Success;
  ack.Date = Change.Date;
  ack.EnglishText = GetEnglishAckString(Key);
  ack.Text = text;
  if (!SendEmailUpdateAcknowledgement(ack))
    AddToDebugLog(kTag, "Error: the acknowledgement " + Key + " to " + To.Email + " was not sent");
}

bool TMemberAddressChange::ChangeEmailDomain(const TSmtpAddress& OldAddress, const TSmtpAddress& NewAddress,
                                             bool Force, bool Interactive, bool SendAcknowledgement, TDateTime Date,
                                             bool ByAdministrator) {
  fLastProcessingResult.clear();
  const QString oldEmail = GetSmtpAddressEmail(OldAddress), newEmail = GetSmtpAddressEmail(NewAddress);
  if (oldEmail == newEmail) return true;
  const TDateTime date = DateOrNow(Date, 0);
  if (IsDomainWildcard(oldEmail)) {
    // Skips the two leading wildcard characters: "*@example.org" gives "example.org". The syntax
    // check below needs a whole address, so it puts "x@" in front.
    const QString domain = oldEmail.mid(2).trimmed();
    QStringList members;
    // A malformed domain names nobody; members without a domain never match it.
    if (!domain.isEmpty() && domain.contains(u'.') && IsValidEmailAddressSyntax("x@" + domain))
      GetAddressesOfDomain(fDM, oldEmail, members);
    // Addresses differing just in case are taken once, so the count in the question and in the
    // history is of distinct addresses.
    QStringList addresses;
    for (const QString& a : members)
      if (!addresses.contains(a, Qt::CaseInsensitive)) addresses << a;
    if (addresses.isEmpty()) {
      Inform(Interactive, QStringLiteral("No addresses can be found for the domain, %1.").arg(domain));
      TChange change{TSmtpAddress{QString(), oldEmail}, TSmtpAddress{QString(), newEmail}, Interactive,
                     false, date, ByAdministrator};
      // Refuse is called for its log entries and result text; its false is dropped, because a
      // domain without members is not treated as a failure.
      Refuse(change, acDomainWithoutMembers, 18, newEmail, QString(), change.Old,
             QStringLiteral("No addresses of the domain where found"));
      return true;
    }
    // The request may have come by mail from anyone: confirmed every time,
    // and nobody to ask means no.
    const QString question =
        QStringLiteral("Processing command: CHANGE %1 TO %2").arg(oldEmail, newEmail) + "\r\n\r\n" +
        QStringLiteral("There are %1 e-mail addresses for the domain, %2, in the database. Are you sure you want to "
                       "update all of these addresses?")
            .arg(IntToStrSep(addresses.size()), GetEmailDomain(oldEmail, true, true));
    // Interactive plays no part here: a request made without it still asks, or is declined when
    // the settings do not allow asking.
    const bool confirmed =
        fSettings.UserCanBeAsked &&
        ShowUserMessage(TMessageKind::Question, question, TMessageButtons::YesNo) == TMessageAnswer::Yes;
    if (!confirmed) {
      fLastProcessingResult = QStringLiteral("Admin cancelled processing");
      return false;
    }
    // Stops at the first address that fails. Those already changed stay changed, and the domain's
    // history entry below is written after a full run alone.
    for (const QString& a : addresses) {
      const TSmtpAddress to{QString(), CombineUserAndDomain(a, newEmail)};
      if (!ChangeEmailAddress(TSmtpAddress{QString(), a}, to, Force, Interactive, SendAcknowledgement, date,
                              ByAdministrator))
        return false;
    }
    if (fDM.tblHistory) {
      THistoryDataTable history(*fDM.tblHistory);
      AddToHistory(history, TSmtpAddress{QString(), oldEmail}, acDomainChanged, newEmail, addresses.size(), 0, date);
    }
    return true;
  }

  bool result = ChangeEmailAddress(OldAddress, NewAddress, Force, Interactive, SendAcknowledgement, date,
                                   ByAdministrator);
  if (!fSettings.AllowDuplicateEmailAddresses) return result;
  // With duplicates allowed, several members can hold the old address and one call changes one of
  // them. For members 4, 9 and 15, the call above handles the first, rounds 1 and 2 the others,
  // and round 3 finds none and ends the loop. The bound limits this to 999 further calls, and the
  // acknowledgement goes out with the first call at most.
  for (int round = 1; result && round < 1000; ++round) {
    const int before = GetMemberIDOfAddress(fDM, OldAddress);
    if (before <= 0) break;
    result = ChangeEmailAddress(OldAddress, NewAddress, Force, Interactive, false, date, ByAdministrator);
    // Success with the same member still found means nothing moved, as with an ignored domain, so
    // another round would repeat the same work.
    if (result && GetMemberIDOfAddress(fDM, OldAddress) == before) break;
  }
  return result;
}
