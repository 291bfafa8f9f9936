/*
 * Decides who may send to a group and carries out address-based changes to members. The checks
 * find the sender with the look-up cursor tblMain_LookUp and then read rights and Index from the
 * row it stands on, so the look-up has to succeed before those reads count. Exceptions end here:
 * the checks log them and answer with a refusal or 0, while the changes put the text into one
 * shared error string and return false.
 */
#include "memberdb/SendRights.h"

#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "memberdb/FieldVocabulary.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupNames.h"
#include "memberdb/MemberDbServices.h"
#include "memberdb/MemberFieldSet.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// A successful change does not clear this, so it describes the latest failure and is meaningful
// only after a call has returned false.
QString gLastAddressChangeError;

QString BoolText(bool Value) { return Value ? QStringLiteral("True") : QStringLiteral("False"); }

QString NotFoundText(const TSmtpAddress& Address) {
  return QStringLiteral("%1 was not found in the mailing list").arg(GetSmtpAddressEmail(Address));
}

// The rule's verdict for rights 1 and 2: the sender is a member whose
// SendRights is on (tblMain_LookUp then stands on it).
bool LookupMemberMaySend(TdmML& DM, const TSmtpAddress& Address) {
  return LocateLookupMemberByEmail(DM, Address, elmNameOrAny, true) &&
         DM.tblMain_LookUp->FieldByName("SendRights")->AsBoolean();
}

// Returns 0 for an empty name, the all-groups name or an unknown group, 1 for a group that is
// closed to member sending and 2 for an open one. The flag is read from the row of tblGroups that
// is current after GroupExists.
int JudgeGroup(TdmML& DM, const QString& Name) {
  const QString Trimmed = Name.trimmed();
  if (Trimmed.isEmpty() || IsAllGroupsName(Trimmed, false) || !GroupExists(DM, Trimmed, false)) return 0;
  return DM.tblGroups->FieldByName("UsersCanSendTo")->AsBoolean() ? 2 : 1;
}

}  // namespace

QString LastAddressChangeError() { return gLastAddressChangeError; }
void SetLastAddressChangeError(const QString& Text) { gLastAddressChangeError = Text; }

bool MemberCanSend(TdmML& DM, const TSmtpAddress& Address, const QString& GroupName) {
  const QString Tag = QStringLiteral("MemberCanSend");
  TMemberDbServices& Settings = MemberDbServices();
  int Rights = Settings.ForwardingRights();
  AddToDebugLog(Tag, QStringLiteral("Who can forward to %1: %2").arg(GroupName).arg(Rights));
  if (Rights > 4 || Rights < 0) {
    AddToDebugLog(Tag, QStringLiteral("Who can forward ERROR"));
    // The local value is replaced too, because the switch uses it: a stored 7 would otherwise
    // reach the default branch and be judged like rights 4.
    Rights = 2;
    Settings.SetForwardingRights(Rights);
  }
  const QString Email = GetSmtpAddressEmail(Address);
  // Only rights 0 can do without an address; the other rules look the sender up by it.
  if (Email.isEmpty() && Rights != 0) return false;
  try {
    switch (Rights) {
      case 0: return true;
      case 1:
      case 2: {
        bool Result = LookupMemberMaySend(DM, Address);
        // Rights 1 needs only the member's SendRights. Rights 2 also needs a link between the
        // member and GroupName, unless ForwardingGroup is 3. Testing Result first keeps the Index
        // from being read when no member was found.
        if (Result && Rights == 2 && Settings.ForwardingGroup() != 3)
          Result = LocateTblLinksUserIDGroup(DM, DM.tblMain_LookUp->FieldByName("Index")->AsInteger(), GroupName);
        TLORNEXTable& Lookup = *DM.tblMain_LookUp;
        // This tells only that there is a row to read for the log, not that the sender was found;
        // Result is already settled.
        const bool OnRecord = !Lookup.IsEmpty();
        AddToDebugLog(Tag, QStringLiteral("%1 (%2): %3")
                               .arg(OnRecord ? Lookup.FieldByName("Email")->AsString() : QString(),
                                    BoolText(OnRecord && Lookup.FieldByName("SendRights")->AsBoolean()),
                                    BoolText(Result)));
        return Result;
      }
      // The sender need not be a member here; the address list alone decides.
      case 3: return IsEmailInList(Email, Settings.ForwardingAddresses());
      default: {
        // Rights 4 asks for membership in the permitted groups and looks at neither SendRights nor
        // GroupName. With the all-groups name, being a member is enough.
        if (!LocateLookupMemberByEmail(DM, Address, elmNameOrAny, true)) return false;
        const QString Permitted = Settings.PermittedMemberSendingGroup();
        if (IsAllGroupsName(Permitted.trimmed(), false)) return true;
        return IsMemberInGroups(DM, DM.tblMain_LookUp->FieldByName("Index")->AsInteger(), Permitted);
      }
    }
  } catch (const std::exception& e) {
    AddToDebugLog(Tag, "Error: " + ExceptionMessage(e));
    return false;
  }
}

int GroupPermitsUserSending(TdmML& DM, QString& Groups) {
  int Result = 0;
  try {
    // A single name is judged as it stands and Groups is not rewritten, whereas names taken from a
    // list come back trimmed.
    if (!Groups.contains(u',')) {
      Result = JudgeGroup(DM, Groups);
    } else {
      QStringList Permitting;
      bool AnyKnown = false;
      for (const QString& Name : SplitGroupList(Groups)) {
        const int Verdict = JudgeGroup(DM, Name);
        if (Verdict == 2) Permitting << Name.trimmed();
        AnyKnown = AnyKnown || Verdict == 1;
      }
      // For "A, B, C" with A open, B closed and C unknown, Groups becomes "A" and the result is 2.
      // Without A the result is 1 and Groups keeps its text.
      if (!Permitting.isEmpty()) {
        Groups = Permitting.join(u',');
        Result = 2;
      } else {
        Result = AnyKnown ? 1 : 0;
      }
    }
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("GroupPermitsUserSending"), "Error: " + ExceptionMessage(e));
    Result = 0;
  }
  // Logged after the list was narrowed, so for result 2 the text shows the groups that remain.
  AddToDebugLog(QStringLiteral("GroupPermitsUserSending"), QStringLiteral("Result for %1: %2").arg(Groups).arg(Result));
  return Result;
}

bool SetSendRightsOfAddress(TdmML& DM, const TSmtpAddress& Address, bool Enabled) {
  try {
    // The empty address is tested first, so that no look-up runs for it.
    if (GetSmtpAddressEmail(Address).isEmpty() || !LocateLookupMemberByEmail(DM, Address, elmNameOrAny, true)) {
      SetLastAddressChangeError(NotFoundText(Address));
      return false;
    }
    EditRecord(*DM.tblMain_LookUp, [Enabled](TLORNEXTable& M) { M.FieldByName("SendRights")->SetAsBoolean(Enabled); });
    return true;
  } catch (const std::exception& e) {
    SetLastAddressChangeError(ExceptionMessage(e));
    return false;
  }
}

bool UpdateFieldOfAddress(TdmML& DM, const TSmtpAddress& Address, const QString& FieldName, const QString& Value) {
  try {
    // The field name is checked before the member is looked up, so a wrong name is reported even
    // for an unknown address and moves no member cursor.
    if (!IsKnownFieldName(DM, FieldName.trimmed())) {
      SetLastAddressChangeError("Invalid field: " + FieldName);
      return false;
    }
    // This uses the main member cursor, not the look-up one, because SetCurrentMemberFieldValue
    // writes to the current member.
    if (GetSmtpAddressEmail(Address).isEmpty() || !LocateMemberByEmail(DM, Address, elmNameOrAny, true)) {
      SetLastAddressChangeError(NotFoundText(Address));
      return false;
    }
    SetCurrentMemberFieldValue(DM, FieldName.trimmed(), Value);
    return true;
  } catch (const std::exception& e) {
    SetLastAddressChangeError(ExceptionMessage(e));
    return false;
  }
}
