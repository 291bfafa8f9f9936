/*
 * Carries out requests to subscribe, unsubscribe or modify a member through three command objects
 * built on the same data module and settings. List mail commands are turned into a subscribe
 * request, which the dispatcher passes on or converts into an unsubscribe request. A modify
 * request finds the member by address, settles a new address, then writes details and groups; with
 * no groups left it becomes an unsubscribe, and for an unknown member it can become a subscribe.
 * The text of the last outcome is handed into the subscribe and unsubscribe commands and taken
 * back after each run.
 */
#include "memberdb/ListCommands.h"

#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/EmailSyntax.h"
#include "foundation/Exceptions.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/FailureCodes.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/SendTaskAddressHook.h"
#include "memberdb/dmML.h"

namespace {

const QString kModifyTag = QStringLiteral("ProcessModifyUserEntry");

QString BoolText(bool Value) { return Value ? QStringLiteral("True") : QStringLiteral("False"); }

TAddressChangeSettings AddressChangeSettings(const TListCommandSettings& S) {
  TAddressChangeSettings settings;
  settings.AllowDuplicateEmailAddresses = S.Subscribe.Database.AllowDuplicateEmailAddresses;
  settings.Validation = S.Subscribe.Validation;
  settings.UserCanBeAsked = S.Subscribe.UserCanBeAsked;
  return settings;
}

}  // namespace

// The other members are built from fSettings, not from Settings, which has been moved from by
// then. This relies on fSettings being declared before them in the class, since members are
// initialized in declaration order.
TListCommands::TListCommands(TdmML& DM, TListCommandSettings Settings)
    : fDM(DM),
      fSettings(std::move(Settings)),
      fSubscribe(DM, fSettings.Subscribe),
      fUnsubscribe(DM, fSettings),
      fAddressChange(DM, AddressChangeSettings(fSettings)) {}

bool TListCommands::ProcessSubscribe(const TSubscribeRequest& Request) {
  // The command keeps its own result text, so the shared one goes in before the run and comes back
  // after it. If the command throws, the shared text stays as it was.
  fSubscribe.SetLastProcessingResult(fLastProcessingResult);
  const bool result = fSubscribe.ProcessSubscribe(Request);
  fLastProcessingResult = fSubscribe.LastProcessingResult();
  return result;
}

bool TListCommands::ProcessUnsubscribe(const TUnsubscribeRequest& Request) {
  fUnsubscribe.SetLastProcessingResult(fLastProcessingResult);
  const bool result = fUnsubscribe.ProcessUnsubscribe(Request);
  fLastProcessingResult = fUnsubscribe.LastProcessingResult();
  return result;
}

bool TListCommands::ProcessSubscribeOrUnsubscribe(bool Subscribe, const TSubscribeRequest& Request) {
  if (Subscribe) {
    // The request is copied so that the two flags can be forced off; a caller that needs them has
    // to call ProcessSubscribe directly.
    TSubscribeRequest request = Request;
    request.ByAdministrator = false;
    request.FollowUpGroup = false;
    return ProcessSubscribe(request);
  }
  // Only the fields an unsubscribe can use are carried over; custom fields and the group actions,
  // for example, are dropped.
  TUnsubscribeRequest request;
  request.Group = Request.Group;
  request.Address = Request.Address;
  request.Details = Request.Details;
  request.Language = Request.Language;
  request.SourceTag = Request.InsertionInfo;
  request.Date = Request.Date;
  request.SkipChecks = Request.SkipChecks;
  request.SendAcknowledgement = Request.SendAcknowledgement;
  request.DoubleOptIn = Request.DoubleOptIn;
  request.DirectEntry = Request.DirectEntry;
  request.HistoryMode = Request.HistoryMode;
  request.MemberID = 0;
  request.ByAdministrator = false;
  return ProcessUnsubscribe(request);
}

bool TListCommands::ProcessListMailCommand(bool Subscribe, const TListMailCommand& Command,
                                           bool AcknowledgeAndConfirm) {
  TSubscribeRequest request;
  request.Group = Command.Group;
  request.Address = Command.Address;
  request.Details = Command.Details;
  request.Language = Command.Language;
  request.CustomFields = Command.CustomFields;
  request.InsertionInfo = Command.InsertionInfo;
  request.Date = Command.Date;
  request.SkipChecks = false;
  request.SendAcknowledgement = AcknowledgeAndConfirm;
  request.DoubleOptIn = AcknowledgeAndConfirm;
  request.DirectEntry = false;
  request.HistoryMode = 2;
  request.AllowLockedGroup = false;
  request.WrongGroupAction = -1;
  request.NoGroupAction = -1;
  return ProcessSubscribeOrUnsubscribe(Subscribe, request);
}

bool TListCommands::ProcessModifyUserEntry(const TModifyRequest& Request) {
  AddToDebugLog(kModifyTag, "Start: " + GetSmtpAddressText(Request.Address), false);
  // Cleared first, so a modify that succeeds without a nested command leaves an empty text and not
  // that of an earlier request.
  fLastProcessingResult.clear();
  try {
    return Modify(Request);
  } catch (const std::exception& e) {
    const QString message = ExceptionMessage(e);
    AddToDebugLog(kModifyTag, "Exception: " + message);
    // With Reraise the exception goes to the caller and its message is not put into the result
    // text.
    if (Request.Reraise) throw;
    fLastProcessingResult = message;
    return false;
  }
}

bool TListCommands::Modify(const TModifyRequest& Request) {
  // A lone "-" and blank text both end up as an empty string, so later steps have one test for "no
  // groups".
  const QString groups = Request.Groups.trimmed() == QLatin1String("-") ? QString() : Request.Groups.trimmed();
  TSmtpAddress address = Request.Address;
  address.Email = GetSmtpAddressEmail(Request.Address);
  TSmtpAddress newAddress = Request.NewAddress;
  newAddress.Email = GetSmtpAddressEmail(Request.NewAddress);
  // An empty or invalid new address is ignored, and so is one that differs only in case: "ANN"
  // against "ann" in the same address is no change of address.
  const bool hasNewAddress = IsValidEmailAddressSyntax(newAddress.Email) &&
                             newAddress.Email.compare(address.Email, Qt::CaseInsensitive) != 0;

  // This comes before any lookup, so a new address or new details for the member record are not
  // applied when all groups are taken away. Without UpdateGroups an empty text does not lead here.
  if (Request.UpdateGroups && groups.isEmpty()) {
    AddToDebugLog(kModifyTag, QStringLiteral("No groups, so unsub"), false);
    TUnsubscribeRequest unsubscribe;
    unsubscribe.Group = QStringLiteral("ALL GROUPS");
    unsubscribe.Address = address;
    unsubscribe.HistoryMode = Request.HistoryMode;
    unsubscribe.DoubleOptIn = Request.DoubleOptIn;
    unsubscribe.SendAcknowledgement = Request.SendAcknowledgement;
    unsubscribe.SkipChecks = Request.SkipChecks;
    unsubscribe.Date = Request.Date;
    unsubscribe.SourceTag = Request.InsertionInfo;
    unsubscribe.Language = Request.Language;
    unsubscribe.Details = Request.Details;
    return ProcessUnsubscribe(unsubscribe);
  }

  bool found = LocateMemberByEmail(fDM, address, elmNameOrAny, true);
  AddToDebugLog(kModifyTag, QStringLiteral("Found %1: %2").arg(address.Email, BoolText(found)), false);
  int memberID = found ? GetCurrentMemberID(fDM) : -1;
  TSmtpAddress storedAddress = found ? GetCurrentMemberAddress(fDM) : TSmtpAddress{};
  // Three cases follow. If only the new address is known, its member is the one to update. If both
  // are known, ChangeEmailDomain handles the change and the member is looked up again, as the ID
  // may now be another. If nobody has the new address, the record stays the same and the details
  // step writes the address.
  if (hasNewAddress) {
    AddToDebugLog(kModifyTag, QStringLiteral("Update to %1").arg(newAddress.Email), false);
    const int newID = GetMemberIDOfAddress(fDM, newAddress);
    if (newID > 0 && !found) {
      found = LocateMemberID(fDM, newID, true);
      memberID = found ? newID : -1;
    } else if (newID > 0 && found) {
      if (!fAddressChange.ChangeEmailDomain(address, newAddress, false, false, Request.SendAcknowledgement,
                                            Request.Date, false))
        throw EError("Error encountered updating email address for " + address.Email);
      found = LocateMemberByEmail(fDM, newAddress, elmNameOrAny, true);
      memberID = found ? GetCurrentMemberID(fDM) : -1;
    }
    // Read again because the current record may have changed above. It has to be taken before the
    // details step overwrites the e-mail, as it is compared with the new one there.
    if (found) storedAddress = GetCurrentMemberAddress(fDM);
    // From here on address means the new one, also for the subscribe at the end.
    address = newAddress;
  }

  if (found) {
    if (Request.UpdateDetails) {
      AddToDebugLog(kModifyTag, "Update user details, e.g. " + GetSmtpAddressText(address), false);
      SetCurrentMemberEmail(fDM, address.Email, true);
      SetCurrentMemberFields(fDM, address.Name.trimmed(), Request.Details, true, false, Request.Notes,
                             &Request.CustomFields, Request.Language);
      // Sending tasks are touched only if the stored e-mail really changed, letter case aside.
      if (storedAddress.Email.compare(address.Email, Qt::CaseInsensitive) != 0)
        UpdateSendTasksForMemberAddress(fDM, memberID, address);
      // The history item goes to whatever record is current, so the member is located by ID again
      // after the updates above.
      if (LocateMemberID(fDM, memberID, true))
        AddToCurrentMemberHistory(fDM, 10006, QString(), 0, CurrentDateTime(), 0);
    }
    if (Request.UpdateGroups) {
      AddToDebugLog(kModifyTag, "Update groups to: " + groups, false);
      // The group change also works on the current record. A failure of either call becomes an
      // exception, which ProcessModifyUserEntry logs and turns into the result text or raises
      // again.
      if (!LocateMemberID(fDM, memberID, true) ||
          !ChangeCurrentMemberGroups(fDM, gcSetExactly, groups, MakeTildeTag(stWebForm, address.Email),
                                     Request.SendAcknowledgement, Request.AllowLockedGroup, Request.WrongGroupAction,
                                     true, Request.SubscribeMessageFile,
                                     fSettings.Subscribe.Database.AddGroupChangesToRemovedList))
        throw EError("Error encountered setting group membership for " + address.Email);
    }
    return true;
  }

  AddToDebugLog(kModifyTag, "Address not found... Subscribe it? " + BoolText(Request.SubscribeIfNotFound), false);
  if (!Request.SubscribeIfNotFound) {
    fLastProcessingResult = GetFailureCodeText(1);
    return false;
  }
  TSubscribeRequest subscribe;
  // An empty groups text gets this far only when UpdateGroups is off; the new member then joins
  // the default group.
  subscribe.Group = groups.isEmpty() ? GetDefaultGroupName(fDM) : groups;
  subscribe.Address = address;
  subscribe.Details = Request.Details;
  subscribe.Language = Request.Language;
  subscribe.CustomFields = Request.CustomFields;
  subscribe.InsertionInfo = Request.InsertionInfo;
  subscribe.Date = Request.Date;
  subscribe.SkipChecks = Request.SkipChecks;
  subscribe.SendAcknowledgement = Request.SendAcknowledgement;
  subscribe.DoubleOptIn = Request.DoubleOptIn;
  subscribe.DirectEntry = false;
  subscribe.HistoryMode = Request.HistoryMode;
  subscribe.SubscribeMessageFile = Request.SubscribeMessageFile;
  subscribe.AllowLockedGroup = Request.AllowLockedGroup;
  subscribe.WrongGroupAction = Request.WrongGroupAction;
  subscribe.NoGroupAction = -1;
  subscribe.Notes = Request.Notes;
  subscribe.InitialBounceCount = Request.InitialBounceCount;
  subscribe.ByAdministrator = false;
  subscribe.FollowUpGroup = false;
  return ProcessSubscribe(subscribe);
}
