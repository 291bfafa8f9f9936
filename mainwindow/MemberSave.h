#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "foundation/DateRoutines.h"
#include "mainwindow/MemberPropertyAccess.h"
#include "memberdb/AddressValidation.h"

class TdmML;

// The member properties the save reads, and may adjust (the names, a merge).
struct TMemberSaveValues {
  QString Email, FullName, FirstName, LastName, Title, Company, Address, City, State, ZIP, Country, Phone, Fax,
      Mobile, Gender, Language, Notes;
  TDateTime Birthday = 0;
  bool SendRights = false;
  int BounceCount = 0;
  bool NewUser = false;
  bool OnVacation = false;
  int VacationDays = 0;  // above 0: the vacation's own day limit
  TDateTime NextReminder = 0;
  bool SendAcknowledgement = false;  // property 37
  bool SendWelcome = false;          // property 38
  bool WelcomeVisible = false;       // the welcome box is shown
};

// The frame's state the save reads and updates.
struct TMemberSaveState {
  TMemberEditMode Mode = memEdit;
  int MemberID = 0;
  QString LoadedEmail;
  int GroupsState = 0;  // 0 not loaded, 1 loaded, 2 changed
  QList<int> CheckedGroups;  // the Groups tree's checked group IDs (when loaded)
  bool CustomFieldsModified = false;
  QStringList CustomNames, CustomValues;  // the custom field grid, values with "|" for line breaks
  bool PhotosModified = false;
  QStringList Photos;
};

struct TMemberSaveSettings {
  bool OnlyInsertEmailEntries = true;
  bool AllowDuplicateEmailAddresses = false;
  bool AddGroupChangesToRemovedList = false;
  TAddressValidationSettings Validation;
};

// What the save asks of the user and the frame.
struct TMemberSaveServices {
  // A Yes/No question; true for Yes. Empty: No.
  std::function<bool(const QString& Text)> Ask;
  // The duplicate dialog for tblMain's current member: 10001 replace, 10002
  // merge, 10003 add a duplicate, anything else cancel. Empty: cancel.
  std::function<int(bool IsNew, const QString& Email)> ConfirmDuplicate;
  // Activates the Groups page (the group check failed).
  std::function<void()> ShowGroupsPage;
};

// Writes a member of the properties frame to the database: the address
// check, the name rules, the duplicate choice, the group requirement, then
// the record, its history, memberships and custom values in one transaction.
// Welcome messages and the address-change acknowledgement are queued only
// after that transaction is committed.
class TMemberSave {
public:
  TMemberSave(TdmML& DM, TMemberSaveValues& Values, TMemberSaveState& State, TMemberSaveSettings Settings,
              TMemberSaveServices Services);
  TMemberSave(const TMemberSave&) = delete;
  TMemberSave& operator=(const TMemberSave&) = delete;

  // True when the member was written; on a refusal or an error nothing of
  // this save is stored (messages shown). Raises "Unable to locate member",
  // "Cannot locate record: <ID>" like the frame's own lookups.
  bool Save();

  // The new remembered [Settings] AckManualEntries, when the save chose one.
  std::optional<bool> AckManualEntries() const { return fAckManualEntries; }
  // The member written (its ID), 0 before a save.
  int SavedMemberID() const { return fSavedID; }
  // A duplicate was merged: the frame reloads its tree, grid and photos.
  bool Merged() const { return fMerged; }
  // A duplicate of an existing member was settled (the other removed or kept).
  bool DuplicateHandled() const { return fDuplicateHandled; }

  // The merge of tblMain's current member (the other one) into the values:
  // empty fields, empty custom values, the photo list and the groups.
  void MergeFromCurrentMember();

private:
  bool CheckAddress();
  void SynchroniseNames();
  bool HandleDuplicate();
  bool CheckGroups();
  void WriteMember();
  void ApplyGroups(int MemberID);

  TdmML& fDM;
  TMemberSaveValues& fValues;
  TMemberSaveState& fState;
  TMemberSaveSettings fSettings;
  TMemberSaveServices fServices;

  bool fIsNew = false;
  bool fWasFiltered = false;
  QString fOldEmail;
  bool fEmailChanged = false;
  int fOtherID = 0;    // the other member of the address, 0 none
  int fChoice = 0;     // the duplicate choice
  bool fStayOnOther = false;  // a new member written into the other's record
  bool fMerged = false;
  bool fDuplicateHandled = false;
  int fSavedID = 0;
  QList<int> fJoined;  // groups joined by this save (for the welcome messages)
  std::optional<bool> fAckManualEntries;
};
