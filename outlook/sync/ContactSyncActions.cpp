#include "outlook/sync/ContactSyncActions.h"

#include <functional>

#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/UserMessages.h"
#include "foundation/XLogFile.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/ListCommands.h"
#include "memberdb/MemberGroupChanges.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/SendTaskAddressHook.h"
#include "memberdb/dmML.h"
#include "outlook/OutlookRoutines.h"
#include "outlook/RedemptionObjects.h"
#include "outlook/sync/OutlookContacts.h"

TContactSyncActions::TContactSyncActions(TdmML& DM, TListCommands& Commands, TContactSyncSettings Settings)
    : fDM(DM), fCommands(Commands), fSettings(std::move(Settings)) {}

void TContactSyncActions::CheckSyncMember(int MemberID, const TSmtpAddress& Address) {
  if (!LocateMemberID(fDM, MemberID, true) ||
      GetCurrentMemberAddress(fDM).Email.trimmed().compare(GetSmtpAddressEmail(Address), Qt::CaseInsensitive) != 0)
    throw EError(QStringLiteral("Could not find member in QVT"));
}

PMailItem TContactSyncActions::GetSyncOutlookContact(IMailSession& NameSpace, const QString& EntryID,
                                                     const TSmtpAddress& Address, bool CheckEmail) {
  PMailItem contact;
  if (GetItemFromEntryID(NameSpace, EntryID, contact, false) != olContactItem)
    throw EError(QStringLiteral("Could not find contact in Outlook"));
  if (CheckEmail && ExtendedMAPISwitch()) {
    const auto safe = CreateRedemptionSafeContactItem(contact);
    if (safe->Email1Address().compare(GetSmtpAddressEmail(Address), Qt::CaseInsensitive) != 0)
      throw EError(QStringLiteral("Could not identify contact in Outlook"));
  }
  return contact;
}

bool TContactSyncActions::HandleSyncActionError(int MemberID, const TSmtpAddress& Address, int HistoryCode,
                                                TXLogFile& Log, bool& Ask, const QString& ActionText,
                                                const QString& ErrorText) {
  const QString email = GetSmtpAddressEmail(Address);
  Log.Log(QStringLiteral("ERROR %1, %2: %3").arg(ActionText, email, ErrorText));
  THistoryDataTable history(*fDM.tblHistory);
  AddToHistoryEx(history, MemberID, Address, HistoryCode, ErrorText, 0, 0, 0);
  if (!Ask) return true;
  const QString question = QStringLiteral("An error was encountered %1, %2: ").arg(ActionText, email) + "\r\n\r\n" +
                           ErrorText + "\r\n\r\n" + "Do you want to continue synchronizing?";
  switch (ShowUserMessage(TMessageKind::Question, question, TMessageButtons::YesNoAll)) {
    case TMessageAnswer::Yes: return true;
    case TMessageAnswer::All: Ask = false; return true;
    default: return false;
  }
}

namespace {

// Runs one action: the hourglass, the first log line, and any failure
// handed to HandleSyncActionError with the action's code and text.
bool RunAction(TContactSyncActions& Actions, TXLogFile& Log, bool& Ask, const QString& FirstLine, int MemberID,
               const TSmtpAddress& Address, int FailureCode, const QString& ActionText,
               const std::function<void()>& Steps) {
  const THourglass hourglass = ShowHourglass();
  Log.Log(FirstLine + GetSmtpAddressEmail(Address));
  try {
    Steps();
    return true;
  } catch (const std::exception& E) {
    return Actions.HandleSyncActionError(MemberID, Address, FailureCode, Log, Ask, ActionText, ExceptionMessage(E));
  }
}

}  // namespace

bool TContactSyncActions::SyncAddOutlookContact(int MemberID, const PMailFolder& ContactsFolder, TXLogFile& Log,
                                                bool& Ask, bool SetCategories, const TSmtpAddress& Address) {
  return RunAction(*this, Log, Ask, QStringLiteral("Add to Outlook: "), MemberID, Address, shAddContactFailed,
                   QStringLiteral("adding the Outlook contact"), [&] {
                     CheckSyncMember(MemberID, Address);
                     if (!ContactsFolder) throw EError(QStringLiteral("No contacts folder was given"));
                     WriteMemberToOutlookContact(ContactsFolder->CreateItem(olContactItem),
                                                 CurrentContactMember(fDM), SetCategories);
                     AddToCurrentMemberHistory(fDM, shContactAdded, QString(), 0, 0, 0);
                   });
}

bool TContactSyncActions::SyncUpdateOutlookContact(IMailSession& NameSpace, const QString& EntryID, int MemberID,
                                                   TXLogFile& Log, bool& Ask, bool SetCategories,
                                                   const TSmtpAddress& Address) {
  return RunAction(*this, Log, Ask, QStringLiteral("Update Outlook Contact: "), MemberID, Address,
                   shUpdateContactFailed, QStringLiteral("updating the Outlook contact"), [&] {
                     CheckSyncMember(MemberID, Address);
                     const PMailItem contact = GetSyncOutlookContact(NameSpace, EntryID, Address, false);
                     WriteMemberToOutlookContact(contact, CurrentContactMember(fDM), SetCategories);
                     AddToCurrentMemberHistory(fDM, shContactUpdated, QString(), 0, 0, 0);
                   });
}

bool TContactSyncActions::SyncDeleteOutlookContact(IMailSession& NameSpace, const QString& EntryID,
                                                   const TSmtpAddress& Address, TXLogFile& Log, bool& Ask) {
  return RunAction(*this, Log, Ask, QStringLiteral("Delete Outlook Contact: "), 0, Address, shDeleteContactFailed,
                   QStringLiteral("deleting the Outlook contact"), [&] {
                     GetSyncOutlookContact(NameSpace, EntryID, Address, false)->Delete();
                     AddToMemberHistory(fDM, Address, shContactDeleted, QString(), 0, 0, 0);
                   });
}

bool TContactSyncActions::SyncAddMember(IMailSession& NameSpace, const QString& EntryID, const TSmtpAddress& Address,
                                        TXLogFile& Log, QStringList& BlockedReasons, QStringList& BlockedAddresses,
                                        bool& Ask, bool SubscribeFlag, const QString& Groups,
                                        bool GroupsFromCategories) {
  return RunAction(*this, Log, Ask, QStringLiteral("Add to QVT: "), 0, Address, shAddMemberFailed,
                   QStringLiteral("adding the QVT member"), [&] {
                     const TOutlookContactDetails c = ReadOutlookContact(GetSyncOutlookContact(NameSpace, EntryID, Address, true));
                     TSubscribeRequest request;
                     request.Group = GroupsFromCategories ? CategoriesToGroupNames(c.Categories) : Groups;
                     request.Address = c.Email1;
                     request.Details = c.Details;
                     request.Language = c.Language;
                     request.Notes = c.Notes;
                     request.WrongGroupAction = 3;  // groups named by categories are made
                     request.NoGroupAction = 0;
                     request.HistoryMode = 2;
                     request.SendAcknowledgement = SubscribeFlag;
                     request.InsertionInfo = MakeTildeTag(stContactSynchronization);
                     if (fCommands.ProcessSubscribe(request)) {
                       AddToCurrentMemberHistory(fDM, shMemberAdded, QString(), 0, 0, 0);
                       return;
                     }
                     const QString email = GetSmtpAddressEmail(c.Email1);
                     BlockedAddresses.append(email);
                     QString reason = fCommands.LastProcessingResult();
                     if (reason.isEmpty()) reason = QStringLiteral("Unexpected error");
                     if (TAddressValidation(&fDM, fSettings.Validation).IsIgnoredDomain(c.Email1)) {
                       reason = QStringLiteral("Address in Ignore list");
                     } else {
                       BlockedReasons.append(reason + u'|' + email);
                       THistoryDataTable history(*fDM.tblHistory);
                       AddToHistoryEx(history, 0, c.Email1, shContactBlocked, reason, 0, 0, 0);
                     }
                     Log.Log(QStringLiteral("EMAIL BLOCKED BY RULE, %1: %2").arg(email, reason));
                   });
}

bool TContactSyncActions::SyncUpdateMember(int MemberID, IMailSession& NameSpace, const QString& EntryID,
                                           TXLogFile& Log, bool& Ask, bool GroupsFlag, const QString& DefaultGroups,
                                           bool GroupsFromCategories, const TSmtpAddress& Address) {
  return RunAction(*this, Log, Ask, QStringLiteral("Update QVT Member: "), MemberID, Address, shUpdateMemberFailed,
                   QStringLiteral("updating the QVT member"), [&] {
                     CheckSyncMember(MemberID, Address);
                     const TOutlookContactDetails c = ReadOutlookContact(GetSyncOutlookContact(NameSpace, EntryID, Address, true));
                     const bool sameEmail = GetCurrentMemberAddress(fDM).Email.trimmed().compare(
                                                GetSmtpAddressEmail(c.Email1), Qt::CaseInsensitive) == 0;
                     SetCurrentMemberEmail(fDM, GetSmtpAddressEmail(c.Email1), true);
                     SetCurrentMemberFields(fDM, c.Email1.Name, c.Details, true, true, c.Notes, nullptr, c.Language);
                     if (!sameEmail) UpdateSendTasksForMemberAddress(fDM, MemberID, c.Email1);
                     if (GroupsFromCategories && !c.Categories.trimmed().isEmpty()) {
                       QString groups = CategoriesToGroupNames(c.Categories);
                       if (groups.isEmpty()) groups = DefaultGroups;
                       if (!ChangeCurrentMemberGroups(fDM, gcSetExactly, groups,
                                                      MakeTildeTag(stContactSynchronization), GroupsFlag, false, 0,
                                                      false, QString(), fSettings.AddGroupChangesToRemovedList))
                         throw EError(QStringLiteral("Error encountered setting group membership for ") +
                                      GetSmtpAddressEmail(c.Email1));
                     }
                     AddToCurrentMemberHistory(fDM, shMemberUpdated, QString(), 0, 0, 0);
                   });
}

bool TContactSyncActions::SyncDeleteMember(int MemberID, const TSmtpAddress& Address, TXLogFile& Log, bool& Ask) {
  return RunAction(*this, Log, Ask, QStringLiteral("Delete QVT Member: "), MemberID, Address, shDeleteMemberFailed,
                   QStringLiteral("deleting the QVT member"), [&] {
                     CheckSyncMember(MemberID, Address);
                     if (!RemoveCurrentMemberAndSubbedGroups(fDM, 0, QStringLiteral("Delete due to synchronization"),
                                                             false, 0, shMemberDeleted, false))
                       throw EError(QStringLiteral("Unable to delete member"));
                   });
}
