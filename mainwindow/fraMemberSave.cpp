// The member frame's save and merge over TMemberSave.
#include <QCheckBox>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <exception>

#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XStringGrid.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/memberdb/GroupTree.h"
#include "mainwindow/MemberPropertyTable.h"
#include "mainwindow/MemberSave.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/SubscribeSettings.h"
#include "mainwindow/dlgMemberConfirmOverwrite.h"
#include "mainwindow/fraMemberProperties.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/dmML.h"

namespace {
constexpr int kPageGroups = 3;
}

// The first argument is not used. With no database the answer is mcoCancel, so a save cannot go on
// to overwrite anything. With no Settings service, duplicates count as not allowed.
int TfraMemberProperties::ConfirmDuplicateMember(bool, const QString& Email) {
  TdmML* db = Database();
  if (!db) return TdlgMemberConfirmOverwrite::mcoCancel;
  const bool allow = fServices.Settings && fServices.Settings().Database.AllowDuplicateEmailAddresses;
  return TdlgMemberConfirmOverwrite::ConfirmOverwrite(parentWidget() ? parentWidget() : this, *db, Email, allow);
}

TMemberSaveValues TfraMemberProperties::ReadSaveValues() {
  TMemberSaveValues v;
  v.Email = GetTextProperty(mpEmail);
  v.FullName = GetTextProperty(mpFullName);
  v.Title = GetTextProperty(mpTitle);
  v.FirstName = GetTextProperty(mpFirstName);
  v.LastName = GetTextProperty(mpLastName);
  v.Company = GetTextProperty(mpCompany);
  v.Address = GetTextProperty(mpAddress);
  v.City = GetTextProperty(mpCity);
  v.State = GetTextProperty(mpState);
  v.ZIP = GetTextProperty(mpZIP);
  v.Country = GetTextProperty(mpCountry);
  v.Phone = GetTextProperty(mpPhone);
  v.Fax = GetTextProperty(mpFax);
  v.Mobile = GetTextProperty(mpMobile);
  v.Gender = GetTextProperty(mpGender);
  v.Language = GetTextProperty(mpLanguage);
  v.Notes = GetTextProperty(mpNotes);
  v.Birthday = GetDateProperty(mpBirthday);
  v.SendRights = GetBoolProperty(mpSendingRights);
  v.BounceCount = GetIntProperty(mpUndeliverableCount);
  v.NewUser = GetBoolProperty(mpNewUser);
  v.OnVacation = GetBoolProperty(mpOnVacation);
  v.VacationDays = fVacationDays;
  v.NextReminder = GetDateProperty(mpNextReminder);
  v.SendAcknowledgement = GetBoolProperty(mpSendAcknowledgement);
  // isHidden() tests the check box's own hide flag, not whether it can be seen right now. A box on
  // a page that is not in front therefore still counts as offered, which isVisible() would deny.
  v.WelcomeVisible = !fControls.chkSendWelcomeMessage->isHidden();
  v.SendWelcome = v.WelcomeVisible && fControls.chkSendWelcomeMessage->isChecked();
  return v;
}

TMemberSaveState TfraMemberProperties::ReadSaveState() {
  TMemberSaveState s;
  s.Mode = fContext.Mode;
  s.MemberID = fMemberID;
  s.LoadedEmail = fLoadedEmail;
  s.GroupsState = fGroupsState;
  // State 0 means the groups tree has not been loaded (ShowGroupsPage below loads it then), so no
  // ticks are read from it. Nodes without a positive group ID are left out.
  if (fGroupsState != 0)
    for (TXjvTreeNode* node : trvGroups->AllNodes())
      if (trvGroups->IsNodeChecked(node) && GroupNodeID(node) > 0) s.CheckedGroups << GroupNodeID(node);
  s.CustomFieldsModified = fCustomFieldsModified;
  for (int row = 0; row < sgdCustomFields->RowCount(); ++row) {
    // A row without a name is dropped with its value, which keeps both lists in step by index.
    // Rows (Size, 9), (blank, x), (Colour, red) give the names Size, Colour and the values 9, red.
    if (sgdCustomFields->Cells(0, row).trimmed().isEmpty()) continue;
    s.CustomNames << sgdCustomFields->Cells(0, row);
    s.CustomValues << sgdCustomFields->Cells(1, row);
  }
  s.PhotosModified = fPhotosModified;
  s.Photos = fPhotoList;
  return s;
}

// Copies what the save left in the values and state back into the controls. SaveMember calls this
// before it looks at the result, so it also runs after a save that was refused.
void TfraMemberProperties::ApplySaveResult(const TMemberSaveValues& v, const TMemberSaveState& s, bool Merged) {
  const bool was = fDisplaying;
  fDisplaying = true;
  // Puts the flag back on every way out, an exception included, and to its earlier value rather
  // than plain false, so a caller that had already raised it keeps it raised.
  struct TRestore {
    bool& Flag;
    bool Value;
    ~TRestore() { Flag = Value; }
  } restore{fDisplaying, was};
  auto set = [this](int N, const QString& Value) {
    if (GetTextProperty(N) != Value) SetTextProperty(N, Value);
  };
  set(mpFullName, v.FullName);
  set(mpFirstName, v.FirstName);
  set(mpLastName, v.LastName);
  // The three name fields above are written back after any save. The remaining fields, photos and
  // groups change on screen only when the save merged two members.
  if (Merged) {
    set(mpTitle, v.Title);
    set(mpCompany, v.Company);
    set(mpAddress, v.Address);
    set(mpCity, v.City);
    set(mpState, v.State);
    set(mpZIP, v.ZIP);
    set(mpCountry, v.Country);
    set(mpPhone, v.Phone);
    set(mpFax, v.Fax);
    set(mpMobile, v.Mobile);
    set(mpGender, v.Gender);
    set(mpLanguage, v.Language);
    set(mpNotes, v.Notes);
    if (GetDateProperty(mpBirthday) != v.Birthday) SetDateProperty(mpBirthday, v.Birthday);
    {
      const QSignalBlocker block(sgdCustomFields);
      spnEditNumber->hide();
      sgdCustomFields->SetRowCount(std::max<int>(1, int(s.CustomNames.size())));
      for (int row = 0; row < s.CustomNames.size(); ++row) {
        sgdCustomFields->SetCells(0, row, s.CustomNames.at(row));
        // The value list may be shorter than the name list; a name without a value gets an empty
        // cell instead of a read past the end.
        sgdCustomFields->SetCells(1, row, row < s.CustomValues.size() ? s.CustomValues.at(row) : QString());
      }
    }
    fPhotoList = s.Photos;
    fPhotoShown = false;
    if (TdmML* db = Database()) {
      // LoadGroupsTree takes group names joined by commas, so the checked IDs are first turned
      // into names.
      QStringList names;
      for (int id : s.CheckedGroups) names << GetGroupName(*db->tblGroups, id, true);
      LoadGroupsTree(names.join(u','));
    }
  }
  // These flags come last: whatever the control writes above did to them is replaced by the
  // state's own values.
  fGroupsState = s.GroupsState;
  fCustomFieldsModified = s.CustomFieldsModified;
  fPhotosModified = s.PhotosModified;
}

bool TfraMemberProperties::SaveMember() {
  fSaveStarted = true;
  TdmML* db = Database();
  if (!db || !db->tblMain) return false;
  ShowGroupFooter(false);
  try {
    // Both calls must precede the two reads below, since a number still open in the cell editor
    // would otherwise be missing from the custom fields.
    RelocateMember();
    CommitNumberEditor(true);
    TMemberSaveValues values = ReadSaveValues();
    TMemberSaveState state = ReadSaveState();
    TMemberSaveSettings settings;
    if (fServices.Settings) {
      const TSettingsRecords& r = fServices.Settings();
      settings.OnlyInsertEmailEntries = r.Database.OnlyInsertEmailEntries;
      settings.AllowDuplicateEmailAddresses = r.Database.AllowDuplicateEmailAddresses;
      settings.AddGroupChangesToRemovedList = r.Database.AddGroupChangesToRemovedList;
      settings.Validation = AddressValidationSettingsOf(r);
    }
    TMemberSaveServices services;
    services.Ask = [this](const QString& Text) {
      return ShowUserMessage(TMessageKind::Question, Text, TMessageButtons::YesNo, this) == TMessageAnswer::Yes;
    };
    services.ConfirmDuplicate = [this](bool IsNew, const QString& Email) { return ConfirmDuplicateMember(IsNew, Email); };
    services.ShowGroupsPage = [this] {
      SetActivePage(kPageGroups);
      if (fGroupsState == 0) LoadGroupsTree();
    };
    TMemberSave save(*db, values, state, settings, services);
    const bool saved = save.Save();
    ApplySaveResult(values, state, save.Merged());
    // Stored before the result is tested, so this choice is kept even when the save itself is
    // refused.
    if (save.AckManualEntries() && fServices.Settings)
      fServices.Settings().Automated.AckManualEntries = *save.AckManualEntries();
    if (!saved) return false;
    // From here the frame edits the member just saved: with the ID and address taken from the
    // state, a second save works on that member instead of adding a new one.
    fContext.Mode = memEdit;
    fMemberID = state.MemberID;
    fLoadedEmail = state.LoadedEmail;
    spnEditNumber->hide();
    fVacationDays = 0;
    SetModified(false);
    return true;
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(e), TMessageButtons::OK, this);
    return false;
  }
}
