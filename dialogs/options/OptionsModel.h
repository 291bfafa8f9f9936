#pragma once

#include <QString>
#include <QStringList>

#include "dialogs/options/OptionsPages.h"
#include "dialogs/options/OptionsServices.h"
#include "dialogs/options/OptionsValues.h"
#include "dialogs/options/SettingsRecords.h"

// A complete store of the Options window: the records as OK leaves them and
// what the program applies with them.
struct TOptionsStoreResult {
  TSettingsRecords Records;
  bool MemberSendingOwnAccount = false;  // the member-sending account enabled
  bool AutomaticSearching = true;
  bool EachDBHasOwnSettings = false;
  bool OwnSettingsChanged = false;  // the settings folder moves (and is copied)
  bool SmsSendingChanged = false;   // the toolbar follows
  // The role profiles of "Sending Email", when its page chose them.
  bool ProfileRolesChosen = false;
  int AdminProfileID = -1;
  int AutomatedProfileID = 0;
  // Information shown once the values are current, in store order.
  QStringList Notices;
};

// Where the OK checks ended.
struct TOptionsCheckOutcome {
  bool Passed = false;
  TOptionsPage Page = TOptionsPage::Groups;  // shown when not passed and ShowPage
  bool ShowPage = false;
  QString Failure;  // a failure reported as an error of saving ("No Email Software selected!")
};

// The page values of the Options window over the settings records: loaded
// from them, checked on OK in a fixed order, and stored into a copy of the
// records that becomes current only when every step succeeded.
class TOptionsModel {
public:
  // Services: not owned; must outlive the model.
  explicit TOptionsModel(TOptionsServices& Services);
  TOptionsModel(const TOptionsModel&) = delete;
  TOptionsModel& operator=(const TOptionsModel&) = delete;

  // Fills every page's values from the records.
  void Load(const TSettingsRecords& Records);
  TOptionsValues& Values() { return fValues; }
  const TOptionsValues& Values() const { return fValues; }
  // The records as they were loaded (what the checks compare with).
  const TSettingsRecords& Loaded() const { return fLoaded; }
  TOptionsServices& Services() { return fServices; }
  const TOptionsServices& Services() const { return fServices; }

  // The OK checks in their order (OptionsChecks.h); the values may be
  // corrected on the way.
  TOptionsCheckOutcome RunChecks();
  // The records Live with every page's value stored in order. Live is not
  // changed; a failure raises and leaves nothing stored.
  TOptionsStoreResult Store(const TSettingsRecords& Live) const;
  // Store, then Live takes the result and the services commit it, then the
  // notices are shown. A failure raises with Live unchanged.
  void Save(TSettingsRecords& Live);

  // The Groups page's prompt rule: while an enabled retrieval account reads
  // from a POP server, "Prompt for a group" for an unknown group becomes the
  // error list (telling the user with Tell). True when it changed a value.
  bool CheckInvalidGroupPrompt(bool Tell);
  // The read-receipt box over the two settings.
  static TReadReceiptState ReadReceiptStateOf(const TMessageTrackingSettings& Tracking);

private:
  TOptionsServices& fServices;
  TSettingsRecords fLoaded;
  TOptionsValues fValues;
};

// The codes each group-action combo offers, in item order.
const QList<int>& SubscribeInvalidGroupCodes();
const QList<int>& SubscribeNoGroupCodes();
const QList<int>& UnsubscribeGroupCodes();
// The code a combo shows for a stored code: resolved by
// ResolveGroupMismatchAction, the first offered code when not offered.
int ShownGroupAction(int Stored, const QList<int>& Offered);
// The caption of an action code; Unsubscribing picks the error-list text.
QString GroupActionCaption(int Code, bool Unsubscribing);
// The default group the dialog stores: the combo's text, else the first
// group of its list, else "General".
QString GetDialogDefaultGroup(const QString& ComboText, const QString& FirstGroup);
