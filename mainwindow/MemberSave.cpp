/*
 * Validates an edited or new member, settles a clash with another record of the same address, and
 * writes the result to the database. Save runs the checks in order, and they may adjust the
 * caller's values and state before WriteMember stores them. The steps share tblMain's current
 * record, so code that moves it has to put it back or locate its target again. The duplicate step
 * leaves its decision in fOtherID, fChoice and fStayOnOther, which WriteMember reads to choose
 * between appending, editing and removing. Messages go out after the database work, using the
 * groups collected in fJoined.
 */
#include "mainwindow/MemberSave.h"

#include <QRegularExpression>

#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/NameRoutines.h"
#include "foundation/QVTAddress.h"
#include "foundation/UserMessages.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/MemberDbServices.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/Reminders.h"
#include "memberdb/SubscribeServices.h"
#include "memberdb/UnsubscribeServices.h"
#include "memberdb/VacationMode.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendTaskAddress.h"

namespace {

const QString kTag = QStringLiteral("SaveMember");

constexpr int hcAddressChanged = 1003;
constexpr int hcAddressDetailsChanged = 1002;
constexpr int hcMerged = 1010;

QString Text(TLORNEXTable& T, const char* Name) { return T.FieldByName(Name)->AsString(); }

// The record fields the name and address rules compare against.
struct TStoredMember {
  QString Email, FullName, FirstName, LastName, Company, Address, City, State, ZIP, Country;
  bool Vacation = false;
};

// Reads whichever record is current, so the caller has to position tblMain first.
TStoredMember ReadStored(TLORNEXTable& m) {
  TStoredMember s;
  s.Email = Text(m, "Email");
  s.FullName = Text(m, "FullName");
  s.FirstName = Text(m, "FirstName");
  s.LastName = Text(m, "LastName");
  s.Company = Text(m, "Company");
  s.Address = Text(m, "Address");
  s.City = Text(m, "City");
  s.State = Text(m, "State");
  s.ZIP = Text(m, "ZIP");
  s.Country = Text(m, "Country");
  s.Vacation = m.FieldByName("Vacation")->AsBoolean();
  return s;
}

// Phone, mobile, fax and e-mail are not compared, so a change to those alone adds no
// address-details entry to the history.
bool AddressPartsDiffer(const TStoredMember& s, const TMemberSaveValues& v) {
  return s.Company != v.Company || s.Address != v.Address || s.City != v.City || s.State != v.State ||
         s.ZIP != v.ZIP || s.Country != v.Country;
}

// Used while another exception is being handled: an error from Cancel is swallowed so that it
// cannot replace the one that caused the failure.
void CancelQuietly(TLORNEXTable& T) {
  try {
    if (T.State() == dsEdit || T.State() == dsInsert) T.Cancel();
  } catch (...) {
  }
}

}  // namespace

TMemberSave::TMemberSave(TdmML& DM, TMemberSaveValues& Values, TMemberSaveState& State, TMemberSaveSettings Settings,
                         TMemberSaveServices Services)
    : fDM(DM), fValues(Values), fState(State), fSettings(std::move(Settings)), fServices(std::move(Services)) {}

// The checks return false when the user has been told or has cancelled. A failed lookup before the
// write raises to the caller, while an error inside WriteMember is shown here and becomes false.
bool TMemberSave::Save() {
  const THourglass hourglass = ShowHourglass();
  fIsNew = fState.Mode == memNew || fState.Mode == memNewCopy;
  TLORNEXTable& m = *fDM.tblMain;
  fWasFiltered = m.Filtered();
  if (!fIsNew && fState.MemberID > 0 && GetCurrentMemberID(fDM) != fState.MemberID &&
      !LocateMemberID(fDM, fState.MemberID, false))
    throw EError(QStringLiteral("Unable to locate member"));
  // A new member is compared with an empty record, not with whichever
  // member happens to be current.
  const TStoredMember stored = fIsNew ? TStoredMember() : ReadStored(m);
  fOldEmail = stored.Email;
  // For a new member the old address is empty, so a blank new address counts as unchanged; the
  // conditions below therefore test fIsNew as well.
  fEmailChanged = fValues.Email != fOldEmail;
  if ((fEmailChanged || fIsNew) && !CheckAddress()) return false;
  // Name rules.
  if (fValues.FullName != stored.FullName && fValues.FirstName == stored.FirstName &&
      fValues.LastName == stored.LastName) {
    // Without a stored first or last name there is nothing to overwrite, so the full name is split
    // without a question. A new member with just a full name typed takes this path. If both the
    // full name and a part were changed, neither branch runs and the values stay as typed.
    const bool ask = !(stored.FirstName.isEmpty() && stored.LastName.isEmpty());
    if (!ask || (fServices.Ask && fServices.Ask(QStringLiteral("You have changed the full name of this member. Do you "
                                                               "also want to update the first and last name fields?")))) {
      fValues.FirstName = ExtractFirstName(fValues.FullName, true);
      fValues.LastName = ExtractLastName(fValues.FullName);
    }
  } else if (fValues.FullName == stored.FullName &&
             (fValues.FirstName != stored.FirstName || fValues.LastName != stored.LastName)) {
    // The same rule in the other direction: an empty stored full name is built from the parts
    // without asking.
    const bool ask = !stored.FullName.isEmpty();
    if (!ask || (fServices.Ask && fServices.Ask(QStringLiteral("You have changed the first or last name of this "
                                                               "member. Do you also want to update the full name "
                                                               "field?"))))
      fValues.FullName = JoinFirstAndLastName(fValues.FirstName, fValues.LastName);
  }
  // Runs after the name rules because the full name can take part in the search, and before the
  // group check because a merge can supply the groups that check demands.
  if ((fEmailChanged || fIsNew) && !HandleDuplicate()) return false;
  if (!CheckGroups()) return false;
  try {
    WriteMember();
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Error saving database changes: ") + ExceptionMessage(e));
    return false;
  }
  return true;
}

bool TMemberSave::CheckAddress() {
  // With this setting off, even an empty address is accepted.
  if (!fSettings.OnlyInsertEmailEntries) return true;
  const QString email = fValues.Email.trimmed();
  if (email.isEmpty()) {
    ShowUserMessage(TMessageKind::Warning, QStringLiteral("You have not specified an e-mail address."));
    return false;
  }
  TAddressValidation validation(&fDM, fSettings.Validation);
  TSmtpAddress address{fValues.FullName, email};
  int code = 0;
  // A failed validation is not final: its code is turned into the text of a question, and Yes lets
  // the address through.
  if (validation.ValidEmailAddress(address, true, QString(), false, code, fValues.Country)) return true;
  return ShowUserMessage(TMessageKind::Question,
                         QStringLiteral("The specified e-mail address, %1, does not appear to be valid:\r\n\r\n%2"
                                        "\r\n\r\nAre you sure you want to use it?")
                             .arg(email, GetEmailErrorCode(code)),
                         TMessageButtons::YesNo) == TMessageAnswer::Yes;
}

// Searches for another record with this address and asks what to do with it. False means the user
// cancelled. The search moves tblMain, so the paths that do not reuse the found record go through
// restore.
bool TMemberSave::HandleDuplicate() {
  TLORNEXTable& m = *fDM.tblMain;
  const bool wasFiltered = m.Filtered();
  const int before = GetCurrentMemberID(fDM);
  // Names distinguish members only when duplicate addresses are allowed and a full name is given;
  // otherwise the address alone decides.
  const int mode = fSettings.AllowDuplicateEmailAddresses && !fValues.FullName.isEmpty() ? elmNameOrNoName
                                                                                         : elmEmailOnly;
  const bool found = LocateMemberByEmail(fDM, TSmtpAddress{fValues.FullName, fValues.Email}, mode, true);
  const int other = found ? GetCurrentMemberID(fDM) : 0;
  // Puts back the filter and the current record. Failing to find the frame's own member raises,
  // but failing to find the record that merely happened to be current is tolerated.
  auto restore = [&] {
    SetMainFiltered(fDM, wasFiltered);
    const int target = fState.MemberID > 0 ? fState.MemberID : before;
    if (target > 0 && !LocateMemberID(fDM, target, true) && fState.MemberID > 0)
      throw EError(QStringLiteral("Cannot locate record: ") + QString::number(fState.MemberID));
  };
  // Finding the member being edited is no clash.
  if (!found || (!fIsNew && other == fState.MemberID)) {
    restore();
    return true;
  }
  // Without a dialog service the choice is 0, which counts as cancel.
  const int choice = fServices.ConfirmDuplicate ? fServices.ConfirmDuplicate(fIsNew, fValues.Email) : 0;
  if (choice != 10001 && choice != 10002 && choice != 10003) {
    restore();
    return false;
  }
  fChoice = choice;
  fOtherID = other;
  // Has to run before restore, while the other member is still the current record.
  if (choice == 10002) MergeFromCurrentMember();
  // A new member that replaces or merges takes over the found record, which WriteMember then edits
  // instead of appending. The cursor is left there on purpose.
  if (fIsNew && choice != 10003) {
    fStayOnOther = true;
    return true;
  }
  if (!fIsNew) fDuplicateHandled = true;
  // Clearing the ID makes WriteMember leave the other record alone when a duplicate is added.
  if (choice == 10003) fOtherID = 0;
  restore();
  return true;
}

void TMemberSave::MergeFromCurrentMember() {
  TLORNEXTable& m = *fDM.tblMain;
  TMemberSaveValues& v = fValues;
  auto fill = [](QString& Field, const QString& Value) {
    if (Field.trimmed().isEmpty()) Field = Value;
  };
  // The names and title are taken as a unit, so a typed full name is not combined with the other
  // member's first or last name.
  if (v.FullName.trimmed().isEmpty()) {
    v.FullName = Text(m, "FullName");
    v.FirstName = Text(m, "FirstName");
    v.LastName = Text(m, "LastName");
    v.Title = Text(m, "Title");
  }
  fill(v.Company, Text(m, "Company"));
  // The address lines are also a unit: if only City was typed, the other record's street and ZIP
  // are not mixed in. Country can still be filled on its own below.
  if (v.Address.trimmed().isEmpty() && v.City.trimmed().isEmpty() && v.State.trimmed().isEmpty() &&
      v.ZIP.trimmed().isEmpty()) {
    v.Address = Text(m, "Address");
    v.City = Text(m, "City");
    v.State = Text(m, "State");
    v.ZIP = Text(m, "ZIP");
    v.Country = Text(m, "Country");
  }
  fill(v.Country, Text(m, "Country"));
  fill(v.Phone, Text(m, "Phone"));
  fill(v.Mobile, GetCurrentMemberMobile(fDM));
  fill(v.Fax, Text(m, "Fax"));
  fill(v.Gender, Text(m, "Sex"));
  fill(v.Language, Text(m, "Language"));
  fill(v.Notes, Text(m, "Comments"));
  if (v.Birthday <= 0) v.Birthday = DateTimeField(m, "Birthday");
  // Custom values fill the empty ones; names missing from the grid are added.
  for (const QString& name : LoadCustomFieldNames(fDM)) {
    const int id = GetCustomFieldID(fDM, name, false, true, false);
    QString value;
    if (id <= 0 || !GetCurrentMemberCustomFieldByID(fDM, id, value, false)) continue;
    // The value list may be shorter than the name list, so it is padded up to this position before
    // being indexed.
    const int at = int(fState.CustomNames.indexOf(name));
    if (at < 0) {
      fState.CustomNames << name;
      fState.CustomValues << LineBreaksToBars(value);
    } else {
      while (fState.CustomValues.size() <= at) fState.CustomValues << QString();
      if (fState.CustomValues[at].isEmpty()) fState.CustomValues[at] = LineBreaksToBars(value);
    }
  }
  // Without this flag, and the one for photos, WriteMember would skip the merged data of an
  // existing member.
  fState.CustomFieldsModified = true;
  fState.Photos << Text(m, "History").split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts);
  fState.PhotosModified = true;
  // A tree not loaded yet stands for the member's own groups.
  if (fState.GroupsState == 0 && fState.MemberID > 0) {
    // The group list is about to be treated as complete, so the member's own groups have to be in
    // it or ApplyGroups would remove them. With own groups 3 and 5 and the other's 5 and 8, the
    // list becomes 3, 5, 8.
    QStringList own;
    GetMemberGroupIDs(fDM, fState.MemberID, &own);
    fState.CheckedGroups.clear();
    for (const QString& id : own) fState.CheckedGroups << id.toInt();
  }
  QStringList others;
  GetMemberGroupIDs(fDM, GetCurrentMemberID(fDM), &others);
  for (const QString& id : others)
    if (!fState.CheckedGroups.contains(id.toInt())) fState.CheckedGroups << id.toInt();
  // State 2 makes CheckGroups test the combined list and WriteMember apply it.
  fState.GroupsState = 2;
  fMerged = true;
}

bool TMemberSave::CheckGroups() {
  // An existing member whose groups were not changed passes untested. A new member needs a loaded
  // tree with at least one checked group.
  if (fState.GroupsState != 2 && !fIsNew) return true;
  if (fState.GroupsState != 0 && !fState.CheckedGroups.isEmpty()) return true;
  if (fServices.ShowGroupsPage) fServices.ShowGroupsPage();
  ShowUserMessage(TMessageKind::Warning,
                  fIsNew ? QStringLiteral("You have not specified any groups for this member.")
                         : QStringLiteral("You have not specified any groups for this member. Click \"Delete\" if you "
                                          "wish to completely remove this user from your mailing list."));
  return false;
}

// Does the database work inside one transaction, then updates the frame's state and sends the
// messages. An exception before the commit undoes the pending edit, restores the position and is
// passed on to Save.
void TMemberSave::WriteMember() {
  TLORNEXTable& m = *fDM.tblMain;
  const bool wasFiltered = fWasFiltered;
  // Inside a caller's transaction, starting, committing and rolling back are left to that caller.
  const bool ownTransaction = !fDM.InTransaction();
  const TDateTime now = CurrentDateTime();
  // False for a new member that takes over a found record: that case edits.
  const bool append = fIsNew && !fStayOnOther;
  fJoined.clear();
  std::optional<bool> ack;
  bool sendAck = false;
  int id = 0;
  if (ownTransaction) fDM.StartTransaction();
  try {
    // The other member of the address: its history goes or moves, and for
    // an existing member it is removed.
    if (fOtherID > 0) {
      // A new member reuses the other record, so nothing is removed. Replace detaches the old
      // history, while merge leaves it with the record.
      if (fIsNew) {
        if (fChoice == 10001 && DetachMemberHistory(fDM, fOtherID) < 0)
          throw EError(QStringLiteral("Error detaching the member's history"));
      } else {
        if (fChoice == 10002) {
          // The history is moved before the other record is removed below.
          if (ReassignMemberHistory(fDM, fOtherID, fState.MemberID) < 0)
            throw EError(QStringLiteral("Error moving the member's history"));
          if (!fState.LoadedEmail.isEmpty() && !fValues.Email.isEmpty())
          {
            THistoryDataTable history(*fDM.tblHistory);
            AddToHistoryEx(history, fState.MemberID, TSmtpAddress{fValues.FullName, fValues.Email}, hcMerged,
                           fState.LoadedEmail, 0, 0, now);
          }
        }
        // The removal works on the current record, hence the lookup directly before it.
        if (!LocateMemberRecord(fDM, fOtherID) ||
            !RemoveCurrentMemberAndSubbedGroups(fDM, -999,
                                                QStringLiteral("Removing old contact while creating a new one of "
                                                               "same address"),
                                                false, now, -1, false))
          throw EError(QStringLiteral("Error removing old contact"));
      }
    }
    if (append) {
      // With a filter on, a new record that does not match it could drop out of view after Post,
      // and its ID is read from the current record.
      SetMainFiltered(fDM, false);
      m.Append();
    } else {
      const int target = fStayOnOther ? fOtherID : fState.MemberID;
      if (!LocateMemberID(fDM, target, true))
        throw EError(QStringLiteral("Cannot locate record: ") + QString::number(target));
      m.Edit();
    }
    // Read again because the target may be the other member's record, whose vacation flag then has
    // to be compared, not the empty values Save used for a new member.
    const TStoredMember stored = append ? TStoredMember() : ReadStored(m);
    if (fEmailChanged && !fIsNew) {
      AddToEditedMemberHistory(fDM, hcAddressChanged, fValues.Email, 0, now, 0);
      // Without an old address there is no change to acknowledge.
      if (fValues.SendAcknowledgement && !fOldEmail.isEmpty()) sendAck = true;
      // The optional stays empty when neither branch applies, and the remembered setting is then
      // left as it was.
      ack = fValues.SendAcknowledgement;
    } else if (fValues.WelcomeVisible) {
      ack = fValues.SendWelcome;
    }
    SetCurrentMemberEmail(fDM, fValues.Email, false);
    if (!fIsNew && AddressPartsDiffer(stored, fValues))
      AddToEditedMemberHistory(fDM, hcAddressDetailsChanged, QString(), 0, now, 0);
    const TQVTAddress details =
        MakeQVTAddress(fValues.FirstName, fValues.LastName, fValues.Company, fValues.Address, fValues.City,
                       fValues.State, fValues.ZIP, fValues.Country, fValues.Phone, fValues.Fax, fValues.Mobile,
                       fValues.Title, fValues.Birthday, fValues.Gender);
    SetCurrentMemberFields(fDM, fValues.FullName, details, false, true, fValues.Notes, nullptr, fValues.Language);
    m.FieldByName("SendRights")->SetAsBoolean(fValues.SendRights);
    m.FieldByName("BounceCount")->SetAsInteger(fValues.BounceCount);
    m.FieldByName("NewUser")->SetAsBoolean(fValues.NewUser);
    // A date below 1 counts as not set; an existing date survives the save.
    if (DateTimeField(m, "RecordDate") < 1) SetDateTimeField(m, "RecordDate", now);
    if (append) {
      m.FieldByName("GroupMembership")->SetAsInteger(0);
      m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
    }
    // The History field holds the photo list, one entry per line, as MergeFromCurrentMember reads
    // it.
    if (fState.PhotosModified || fIsNew) m.FieldByName("History")->SetAsString(fState.Photos.join(QStringLiteral("\r\n")));
    SetCurrentMemberModified(fDM);
    m.Post();
    // Taken after Post, so that an appended record has its ID; the steps below work by this
    // number.
    id = GetCurrentMemberID(fDM);
    // Vacation mode is set when the flag changes, or when it stays on with an explicit day limit.
    // Stored on and wanted on with 0 days leaves the current vacation alone; with 14 days it is
    // set again. A failure here is logged and does not stop the save.
    if ((stored.Vacation != fValues.OnVacation && !(append && !fValues.OnVacation)) ||
        (fValues.OnVacation && fValues.VacationDays > 0))
      if (!TVacationMode(fDM).SetCurrentMemberVacation(fValues.OnVacation, fValues.VacationDays, now, -1, 0))
        AddToDebugLog(kTag, QStringLiteral("The vacation expiry of member #%1 was not stored").arg(GetCurrentMemberID(fDM)));
    if (fEmailChanged && !fIsNew)
      UpdateMemberAddressInSendTasks(fDM, id, TSmtpAddress{fValues.FullName, fValues.Email});
    // A date of 0 leaves the stored reminder untouched. The record is located again because the
    // calls above may have moved the table.
    if (fValues.NextReminder > 0) {
      if (!LocateMemberRecord(fDM, id)) throw EError(QStringLiteral("Unable to locate member"));
      SetNextReminderDateForCurrentMember(fDM, -1, true, fValues.NextReminder);
    }
    if (fState.GroupsState == 2 || fIsNew) {
      if (fState.GroupsState != 0 && !fState.CheckedGroups.isEmpty()) ApplyGroups(id);
      else UpdateMemberGroupSummary(fDM, id, 2, -1, 0, now, 0);
    }
    if (fState.CustomFieldsModified || fIsNew) {
      if (!LocateMemberRecord(fDM, id)) throw EError(QStringLiteral("Unable to locate member"));
      if (!SetCustomFieldsOfCurrentUser(fDM, fState.CustomNames, &fState.CustomValues, true))
        throw EError(QStringLiteral("The custom fields could not be written"));
    }
    if (ownTransaction) fDM.CommitTransaction();
  } catch (...) {
    // The open edit has to end before the rollback and before the table is moved again.
    CancelQuietly(m);
    if (ownTransaction) {
      try {
        fDM.RollbackTransaction();
        // Open tables may still show rows from the cancelled transaction, so they are reread.
        for (TLORNEXTable* t : {fDM.tblMain.get(), fDM.tblLinks.get(), fDM.tblHistory.get(), fDM.tblAssignedCustomFields.get()})
          if (t && t->Active()) t->Refresh();
      } catch (const std::exception& e) {
        // Logged rather than raised, so that Save reports the error that started the rollback.
        AddToDebugLog(kTag, QStringLiteral("Rollback failed: ") + ExceptionMessage(e));
      }
    }
    if (fIsNew) SetMainFiltered(fDM, wasFiltered);
    if (!fIsNew && fState.MemberID > 0) LocateMemberID(fDM, fState.MemberID, true);
    throw;
  }
  if (fIsNew) SetMainFiltered(fDM, wasFiltered);
  LocateMemberID(fDM, id, true);
  // Committed: the state follows, and the messages are queued.
  fSavedID = id;
  // From here the frame edits the stored member, so a second Save updates it instead of appending
  // another.
  fState.Mode = memEdit;
  fState.MemberID = id;
  fState.LoadedEmail = fValues.Email;
  fState.PhotosModified = false;
  fState.CustomFieldsModified = false;
  // The checked groups now match the database; back at 1, the next save does not apply them again.
  if (fState.GroupsState == 2) fState.GroupsState = 1;
  if (ack) fAckManualEntries = ack;
  const TSmtpAddress address{fValues.FullName, fValues.Email};
  // Reads the current record, so it depends on the lookup above.
  const TQVTAddress details = GetCurrentMemberAddressRecord(fDM);
  if (sendAck) {
    TEmailUpdateAcknowledgement a;
    a.To = address;
    a.Other = TSmtpAddress{fValues.FullName, fOldEmail};
    a.Success = true;
    a.Date = now;
    a.Details = details;
    a.EnglishText = GetEnglishAckString(QStringLiteral("EMAIL_ADDRESS_UPDATED"));
    a.Text = GetLocalizedAckString(QStringLiteral("EMAIL_ADDRESS_UPDATED"), fValues.Language);
    if (!SendEmailUpdateAcknowledgement(a))
      AddToDebugLog(kTag, QStringLiteral("The address-change acknowledgement was not sent"));
  }
  // One welcome message per group actually joined by this save; groups the member already had are
  // not in fJoined.
  if (fValues.SendWelcome)
    for (int group : fJoined) {
      const QString name = MemberDbServices().MultipleCategorySupport() ? GetGroupName(*fDM.tblGroups, group, true)
                                                                         : GetDefaultGroupName(fDM);
      MemberDbServices().SendWelcomeMessage(address, name, details, now, fValues.Language);
    }
}

// Brings the memberships in line with the checked list. Current groups 3 and 5 with 5 and 8
// checked: 8 is added, then 3 is removed. Adding comes first, so a full change of groups does not
// leave the member without one in between.
void TMemberSave::ApplyGroups(int MemberID) {
  QStringList current;
  GetMemberGroupIDs(fDM, MemberID, &current);
  for (int group : fState.CheckedGroups) {
    if (current.contains(QString::number(group))) continue;
    const int r = AddUserToGroup(fDM, true, MemberID, group, 0, QString(), false, true, false, QString(), true, true);
    // A failure raises, which makes WriteMember abandon the whole save rather than keep half of
    // the group changes.
    if (r == mrFailed) throw EError(QStringLiteral("Error adding the member to a group"));
    // Other results are accepted but not recorded, so they bring no welcome message.
    if (r == mrDone) fJoined << group;
  }
  for (const QString& text : current) {
    const int group = text.toInt();
    if (fState.CheckedGroups.contains(group)) continue;
    if (RemoveUserFromGroup(fDM, MemberID, group, -9, 0, false, fSettings.AddGroupChangesToRemovedList, true, false,
                            true, true) == mrFailed)
      throw EError(QStringLiteral("Error removing the member from a group"));
  }
}
