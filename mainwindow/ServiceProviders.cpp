/*
 * Supplies the lower layers with what they need from the main window: settings, the open member
 * database, group display updates and the splash. Two service objects cover the member and history
 * routines, and single hooks cover the rest. Answers are worked out at each call from the current
 * window and data module, so closing or changing a database needs no new installation. Database
 * questions share one wrapper that turns a closed database or an exception into a neutral answer.
 */
#include "mainwindow/GroupPanel.h"
#include "mainwindow/HomePage.h"
#include "mainwindow/ServiceProviders.h"

#include <QPointer>

#include "dialogs/LookupTable.h"
#include "foundation/EmailSyntax.h"
#include "foundation/MailRoutines.h"
#include "foundation/ServiceHooks.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/SmtpAddress.h"
#include "incoming/RetrievalAccounts.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/Splash.h"
#include "mainwindow/SubscribeSettings.h"
#include "mainwindow/frmmain.h"
#include "memberdb/AddressValidation.h"
#include "memberdb/CustomFields.h"
#include "memberdb/DatabaseDialogHooks.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/HistoryServices.h"
#include "memberdb/MemberDbServices.h"
#include "memberdb/dmML.h"
#include "messages/MergeServices.h"
#include "tasks/automated/AutomatedSenders.h"
#include "sending/SendingHooks.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The window whose settings and accounts answer; null once it is gone, and
// the hooks then give their defaults' answers.
QPointer<Tfrmmain> gWindow;

// Read-only on purpose: methods that change a setting go through gWindow instead and test it
// themselves.
const TSettingsRecords* Records() { return gWindow ? &gWindow->Settings().Records() : nullptr; }

// The member database of the current data module while one is open.
TdmML* OpenDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

// Answers from the open database; Empty while none is open or on a failure.
template <class R, class F>
R FromDatabase(R Empty, F&& Answer) {
  // The result type R comes from the Empty argument, and the answer is converted to it, so Empty
  // must have the type the caller wants. Exceptions derived from std::exception end here and do
  // not reach the calling layer, which cannot tell a failure from a closed database.
  TdmML* db = OpenDatabase();
  if (!db) return Empty;
  try {
    return Answer(*db);
  } catch (const std::exception&) {
    return Empty;
  }
}

// The group routines' settings and the open database's counts.
class TWindowMemberDbServices : public TMemberDbServices {
public:
  // In these getters the form of the test sets the answer without a window: "Records() &&" gives
  // false, while "!Records() ||", as in ClearNewUserWhenSending, gives true. Keep the form when
  // adding a setting, or its default flips.
  bool DisableStatistics() const override { return Records() && Records()->Database.DisableStatistics; }
  int RecentActivityDays() const override { return Records() ? Records()->Charts.MainChartRecentActivityDays : 7; }
  QString ConfiguredDefaultGroup() const override { return Records() ? Records()->Database.DefaultGroup : QString(); }
  bool AllowMemberSending() const override { return Records() && Records()->MemberSending.AllowMemberSending; }
  int ForwardingRights() const override { return Records() ? Records()->MemberSending.ForwardingRights : 2; }
  void SetForwardingRights(int Value) override {
    // Kept in one byte, so the value has to lie between 0 and 255; 256 would be stored as 0. This
    // changes the settings in memory and does not save them.
    if (gWindow) gWindow->Settings().Records().MemberSending.ForwardingRights = quint8(Value);
  }
  int ForwardingGroup() const override { return Records() ? Records()->MemberSending.ForwardingGroup : 0; }
  QString ForwardingAddresses() const override {
    return Records() ? Records()->MemberSending.ForwardingAddresses : QString();
  }
  QString PermittedMemberSendingGroup() const override {
    return Records() ? Records()->MemberSending.PermittedMemberSendingGroup : QString();
  }
  bool ClearNewUserWhenSending() const override { return !Records() || Records()->Database.ClearNewUserWhenSending; }
  bool UpdateReminderDateOnAnySend() const override {
    return Records() && Records()->Automated.UpdateReminderDateOnAnySend;
  }
  int ResetBounceMonths() const override { return Records() ? Records()->Bounce.ResetBounceMonths : 0; }
  bool MultipleCategorySupport() const override {
    return !Records() || Records()->Database.MultipleCategorySupport;
  }
  bool DefaultNoMemberSending() const override { return Records() && Records()->MemberSending.DefaultNoMemberSending; }
  QString DatabaseName() const override {
    return FromDatabase(QString(), [](TdmML& db) { return db.DatabaseProperties.DatabaseName; });
  }
  bool DatabaseOpen() const override { return OpenDatabase() != nullptr; }
  // -1 stands for no open database or a failed read, so it stays distinct from a database with 0
  // records. UniqueRecords does the same.
  int DBRecords() const override { return FromDatabase(-1, [](TdmML& db) { return db.DatabaseProperties.DBRecords; }); }
  int UniqueRecords() const override {
    return FromDatabase(-1, [](TdmML& db) { return db.DatabaseProperties.UniqueRecords; });
  }
  void ReloadGroupTree() override {
    if (gWindow) gWindow->GroupPanel().Reload();
  }
  void UpdateWeeklyStatsDisplay() override {
    // The leading :: is needed: inside the class the plain name finds this method, which hides the
    // free function. SendWelcomeMessage below and GroupIDListToNames need it for the same reason.
    if (gWindow) ::UpdateWeeklyStatsDisplay(*gWindow);
  }
  bool SendWelcomeMessage(const TSmtpAddress& Address, const QString& GroupName, const TQVTAddress& Details,
                          TDateTime Date, const QString& Language) override {
    return ::SendWelcomeMessage(Address, GroupName, Details, Date, QStringList(), Language);
  }
};

// The history routines' settings and the open database's groups.
class TWindowHistoryServices : public THistoryServices {
public:
  bool HistoryDisabled() const override { return Records() && Records()->Database.DisableHistory; }
  bool DeepLogging() const override { return Records() && Records()->Debug.DebugDeepLogging; }
  int HardBounceRatio() const override { return Records() ? Records()->Bounce.HardBounceRatio : 3; }
  // Returns a reference into the live settings, or to the base class's options without a window. A
  // caller should not keep it beyond the window's life.
  const TBlockingOptions& BlockingOptions() const override {
    return Records() ? Records()->Blocking : THistoryServices::BlockingOptions();
  }
  // The address rules' refusal of the address, over the open database.
  QString AddressRefusalText(const QString& Email) const override {
    if (!Records()) return THistoryServices::AddressRefusalText(Email);
    // Unlike the group lookups, this goes ahead with a null database when none is open, so the
    // check is still made with the settings alone.
    return TAddressValidation(OpenDatabase(), AddressValidationSettingsOf(*Records()))
        .GetAddressErrorText(TSmtpAddress{QString(), Email});
  }
  QString GroupName(int GroupID) const override {
    // The group table is read through the open database at each call. A closed database gives an
    // empty name here and -1 from GroupID below.
    return FromDatabase(QString(), [&](TdmML& db) { return GetGroupName(*db.tblGroups, GroupID, true); });
  }
  int GroupID(const QString& Name) const override {
    return FromDatabase(-1, [&](TdmML& db) { return GetGroupID(*db.tblGroups, Name, false, true, false); });
  }
  QString GroupIDListToNames(const QString& IDs) const override {
    return FromDatabase(QString(), [&](TdmML& db) { return ::GroupIDListToNames(*db.tblGroups, IDs, true, false); });
  }
};

// Static objects, because their addresses are installed below and have to stay valid for as long
// as the lower layers ask them.
TWindowMemberDbServices gMemberDbServices;
TWindowHistoryServices gHistoryServices;

}  // namespace

void InstallMainWindowServices(Tfrmmain& Window) {
  // Comes first, since the hooks below answer through this pointer and may be called as soon as
  // they are set.
  gWindow = &Window;

  // Settings.
  SetEmailSoftwareHook([] { return Records() ? Records()->Flags.EmailSoftware : 0; });
  SetAlwaysUseMultiThreadSmtpHook([] { return Records() && Records()->Debug.AlwaysUseMultiThreadSMTPEngine; });
  // The method number is narrowed to a byte for the lookup here and for the store below, so both
  // address the same entry. Without settings the average is 0.
  SetAverageDeliveryTimeHook(
      [](int Method) { return Records() ? GetAverageDeliveryTime(Records()->DeliveryTimes, quint8(Method)) : 0.0; });
  SetStoreDeliveryTimeHook([](int Method, double Seconds) {
    if (gWindow) SetAverageDeliveryTime(gWindow->Settings().Records().DeliveryTimes, quint8(Method), Seconds);
  });
  // A sender passes the address check without the list's restrictions: the
  // full syntax check, or the weak test when address checking is off.
  SetCheckSenderAddressHook([](const TSmtpAddress& Address) {
    const QString email = GetSmtpAddressEmail(Address);
    // The && binds before the ?:, so the weak test needs both existing settings and checking
    // switched off. Without a window the full syntax check applies.
    return Records() && !Records()->Flags.CheckAddressesValid ? IsValidEmailFormat(email)
                                                              : IsValidEmailAddressSyntax(email);
  });
  // HasRetrievalAccounts is asked first so that the accounts object is not requested when there is
  // none.
  SetHasEnabledPopAccountHook([] { return gWindow && gWindow->HasRetrievalAccounts() && gWindow->RetrievalAccounts().HasEnabledPopAccount(); });
  SetHideSplashHook(&HideSplashWindow);
  SetSaveProgramSettingsHook([] { return gWindow && gWindow->Settings().SaveEntries(); });
  SetChangeSettingsLocationHook([](bool Own) {
    // The settings are switched first, then the open database is told, so its flag agrees with the
    // place the settings now use. Either step is skipped if its object is missing.
    if (gWindow) gWindow->Settings().ChangeSettingsLocation(Own);
    if (dmML() && dmML()->MemberDatabase()) dmML()->MemberDatabase()->EachDBHasOwnSettings = Own;
  });

  // The open database.
  SetFirstGroupNameHook(
      [] { return FromDatabase(QString(), [](TdmML& db) { return GetGroupNameList(db, false).value(0); }); });
  SetCustomFieldTypeHook(
      [](const QString& Name) { return FromDatabase(-1, [&](TdmML& db) { return GetCustomFieldType(db, Name); }); });
  // Answers for the member the main table currently stands on, not for one the caller names. The
  // table has to be active and hold a record before the Index field is read; otherwise the date is
  // 0, the same as without a database.
  SetGroupJoinDateHook([](const QString& GroupName) {
    return FromDatabase(TDateTime(0), [&](TdmML& db) {
      if (!db.tblMain->Active() || db.tblMain->IsEmpty()) return TDateTime(0);
      return GetMemberGroupJoinDate(db, db.tblMain->FieldByName("Index")->AsInteger(), GroupName);
    });
  });
  // Asked even without settings: a default-constructed TDatabaseSettings then takes their place.
  SetDefaultGroupHook(
      [] { return GetDatabaseDefaultGroup(Records() ? Records()->Database : TDatabaseSettings{}); });
  SetMemberDbServices(&gMemberDbServices);
  SetHistoryServices(&gHistoryServices);
  // The installed lookup table, opened through the data module's component.
  SetLookupTableComponentHook([]() -> TLORNEXTable* {
    TMailingListDataModule* dm = dmML();
    TdmML* db = dm ? dm->MemberDatabase() : nullptr;
    return db ? db->tblLookup.get() : nullptr;
  });
}
