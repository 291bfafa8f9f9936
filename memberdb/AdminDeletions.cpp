#include "memberdb/AdminDeletions.h"

#include "foundation/EmailSyntax.h"
#include "foundation/UserMessages.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/UnsubscribeCommand.h"
#include "memberdb/UnsubscribeServices.h"
#include "memberdb/dmML.h"

bool DeleteCurrentMemberByAdmin(TdmML& DM, TUnsubscribeCommand& Unsubscribe, int Mode, bool Interactive) {
  const int memberID = CurrentMemberID(DM);
  if (memberID < 0) return false;
  const TSmtpAddress address = GetCurrentMemberAddress(DM);
  if (Mode == adUnsubscribe) {
    TUnsubscribeRequest request;
    request.Group = QStringLiteral("ALL GROUPS");
    request.Address = address;
    request.MemberID = memberID;
    request.Details = GetCurrentMemberAddressRecord(DM);
    request.SourceTag = MakeTildeTag(stAdminProcessing);
    request.SendAcknowledgement = Unsubscribe.Settings().AckManualEntries;
    request.DoubleOptIn = Unsubscribe.Settings().DoubleOptInManualEntries;
    request.DirectEntry = true;
    request.HistoryMode = 2;
    return Unsubscribe.ProcessUnsubscribe(request);
  }
  if (Mode == adUndeliverable) return ProcessManualBounce(address, 0);
  return RemoveCurrentMemberAndSubbedGroups(DM, -9, QStringLiteral("Deletion of members by Administrator"),
                                            Interactive, CurrentDateTime(), 1001, true);
}

bool DeleteMemberByAddressAsAdmin(TdmML& DM, TUnsubscribeCommand& Unsubscribe, const TSmtpAddress& Address,
                                  int Mode, bool Interactive) {
  if (!IsValidEmailAddressSyntax(GetSmtpAddressEmail(Address))) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not selected a valid email address"));
    return false;
  }
  if (!LocateMemberByEmail(DM, Address, elmNameOrAny, true)) {
    ShowUserMessage(TMessageKind::Information,
                    "Address could not be found in your mailing list: " + GetSmtpAddressText(Address));
    return false;
  }
  return DeleteCurrentMemberByAdmin(DM, Unsubscribe, Mode, Interactive);
}
