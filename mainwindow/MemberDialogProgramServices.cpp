#include "mainwindow/MemberDialogProgramServices.h"

#include <QApplication>
#include <QLineEdit>

#include "dialogs/AddressPickerHooks.h"
#include "dialogs/AddressSelectionFilter.h"
#include "dialogs/CustomFilters.h"
#include "foundation/UserMessages.h"
#include "gui/dialogs/addresses/dlgAddressUpdate.h"
#include "gui/dialogs/addresses/dlgFindRecord.h"
#include "gui/dialogs/addresses/dlgMembersSelect.h"
#include "gui/controls/DataGrid.h"
#include "gui/dialogs/addresses/dlgProcessAddresses.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/CustomFilterPanel.h"
#include "mainwindow/GroupPanel.h"
#include "mainwindow/ListMailProgramServices.h"
#include "mainwindow/MemberGrid.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SearchPanel.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SubscribeSettings.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/MemberCommandHooks.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The view of the member grid's other filters.
constexpr int kOtherFiltersMode = 6;
constexpr int kAllMembersMode = 3;
// The request's source of its addresses: the clipboard.
constexpr int kFromClipboard = 2;

TdmML* OpenMemberDialogsDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

QWidget* MemberDialogOwner(Tfrmmain& Window) {
  return QApplication::activeWindow() ? QApplication::activeWindow() : &Window;
}

TImportSettings ManualImportSettingsOf(const TSettingsRecords& R) {
  TImportSettings s;
  s.ListMail = ListMailProgramSettingsOf(R);
  s.Lists = s.ListMail.Lists;
  s.FixNameCasing = R.Database.FixNameCasing;
  s.AllowNoEmail = !R.Database.OnlyInsertEmailEntries;
  s.CanJoinLockedGroupWhenManuallyInserting = R.Flags.CanJoinLockedGroupWhenManuallyInserting;
  return s;
}

}  // namespace

TProcessAddressesHost ProcessAddressesHostOf(Tfrmmain& Window, TdmML& DM) {
  TSettingsRecords& r = Window.Settings().Records();
  TProcessAddressesHost host{DM, ManualImportSettingsOf(r)};
  host.EmailSoftware = r.Flags.EmailSoftware;
  host.AlwaysShowProcessingFailures = r.Flags.AlwaysShowProcessingFailures;
  host.Automated = &r.Automated;
  host.OptIn = &r.OptIn;
  host.CurrentGroups = [&Window](bool Adding) {
    return Adding ? Window.GroupPanel().GetCurrentGroups() : Window.GroupPanel().GetCurrentRemovalGroups();
  };
  host.RememberGroups = [&Window](bool Adding, const QString& Groups) {
    (Adding ? Window.GroupPanel().LastAddGroups : Window.GroupPanel().LastRemovalGroups) = Groups;
  };
  host.ShowAddressesAsSelection = [&Window](const QStringList& Lines) {
    return PasteAddressesAsSelection(Window, Lines);
  };
  return host;
}

namespace {

bool RunProcessAddresses(Tfrmmain& Window, TdmML& DM, const TProcessAddressesRequest& Request) {
  const TProcessAddressesHost host = ProcessAddressesHostOf(Window, DM);
  TProcessAddressesCall call;
  call.Caption = Request.Caption;
  call.Heading = Request.Heading;
  // The clipboard (2) goes through the paste sequence; typed, loaded and
  // duplicate addresses come as they are.
  call.PasteFromClipboard = Request.Source == kFromClipboard;
  if (!call.PasteFromClipboard) call.Addresses = Request.Addresses;
  return ProcessAddresses(host, call, MemberDialogOwner(Window));
}

bool RunAddressUpdate(Tfrmmain& Window, TdmML& DM, const QString& OldAddress) {
  TSettingsRecords& r = Window.Settings().Records();
  TAddressUpdateHost host{DM, {}};
  host.Settings.Change.AllowDuplicateEmailAddresses = r.Database.AllowDuplicateEmailAddresses;
  host.Settings.Change.Validation = AddressValidationSettingsOf(r);
  host.Settings.FixNameCasing = r.Database.FixNameCasing;
  host.Settings.AlwaysShowProcessingFailures = r.Flags.AlwaysShowProcessingFailures;
  host.ModifyAcknowledgement = r.Automated.ModifyAcknowledgement;
  host.AckManualEntries = &r.Automated.AckManualEntries;
  return UpdateEmailAddresses(host, TSmtpAddress{QString(), OldAddress}, TSmtpAddress{}, MemberDialogOwner(Window));
}

// "Find Member...": 1 opens the member found, 2 runs the search panel, else
// the member table's filter is restored.
void FindMemberCommand(Tfrmmain& Window) {
  TdmML* db = OpenMemberDialogsDatabase();
  if (!db) return;
  const bool filtered = db->tblMain->Filtered();
  TSettingsRecords& r = Window.Settings().Records();
  TFindDialogSettings settings{r.UserDefaults.FindDlgAllowPartialMatches, r.UserDefaults.FindDlgDefaultField};
  TFindRecordHost host{*db, &settings};
  host.SearchForFieldValue = [&Window](const QString& Caption, const QString& Value, bool Partial) {
    Window.SearchPanel().SearchForFieldValue(Caption, Value, false, Partial);
  };
  Window.newformpreparation();
  const int result = FindMemberDialog(host, &Window);
  Window.AfterDialogDisplay(false, true);
  r.UserDefaults.FindDlgAllowPartialMatches = settings.AllowPartialMatches;
  r.UserDefaults.FindDlgDefaultField = settings.DefaultField;
  if (result == frFound) {
    // The member commands act on the grid's member: a view of members shows it.
    if (!IsMemberMode(Window.GetCurrentMode())) Window.SelectMode(kAllMembersMode, QString(), true);
    FocusMemberInGrid(Window, db->tblMain->FieldByName(QStringLiteral("Index"))->AsInteger());
    Window.ActionList().Execute(QStringLiteral("actEditMember"));
  }
  else if (result == frSearch) Window.SearchPanel().StartSearch();
  else SetMainFiltered(*db, filtered);
  Window.SetLastUsageTime(QStringLiteral("FM"));
}

}  // namespace

bool FocusMemberInGrid(Tfrmmain& Window, int MemberID) {
  TXDataGrid* grid = Window.MemberGridView();
  if (!grid || grid->IsGrouped()) return false;
  Window.MemberGrid().Refresh();
  QAbstractItemModel* model = grid->model();
  for (int row = 0;; ++row) {
    if (row >= model->rowCount() && model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());
    if (row >= model->rowCount()) return false;
    if (Window.MemberGrid().RowKey(row) != MemberID) continue;
    grid->clearSelection();
    grid->setCurrentIndex(model->index(row, 0));
    return true;
  }
}

bool PasteAddressesAsSelection(Tfrmmain& Window, const QStringList& Lines) {
  const QString filter = AddressSelectionFilter(Lines);
  if (filter.isEmpty()) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("The clipboard does not contain a selection of addresses"));
    return false;
  }
  Window.CustomFilterPanel().edtCustomFilter->setText(filter);
  Window.SelectMode(kOtherFiltersMode, QString(), false);
  Window.CustomFilterPanel().SelectCustomFilter(kTypedCustomFilter);
  return true;
}

void InstallMemberDialogProgramServices(Tfrmmain& Window) {
  SetSelectMembersHook([&Window](QWidget* Owner, bool Phones, QStringList& Lines) {
    TdmML* db = OpenMemberDialogsDatabase();
    return db && SelectMembers(*db, Owner ? Owner : MemberDialogOwner(Window), Lines, Phones,
                               Window.Settings().Records().Database.OnlyInsertEmailEntries);
  });
  SetProcessAddressesDialogHook([&Window](const TProcessAddressesRequest& Request) {
    TdmML* db = OpenMemberDialogsDatabase();
    return db && RunProcessAddresses(Window, *db, Request);
  });
  SetAddressUpdateDialogHook([&Window](const QString& OldAddress) {
    TdmML* db = OpenMemberDialogsDatabase();
    return db && RunAddressUpdate(Window, *db, OldAddress);
  });
  Window.ActionList().SetHandler(QStringLiteral("actFindMember"), [&Window] { FindMemberCommand(Window); });
}
