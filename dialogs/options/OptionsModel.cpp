/*
 * Carries the settings between the stored records and the page values of the Options window. Load
 * keeps a copy of the records and turns them into page values, inverting some flags and pulling
 * some numbers into range. Store does the reverse on a copy of the live records, and Save makes
 * that copy current, hands it to the services and then shows the notices Store collected. Load has
 * to come before Store or Save, because until then the values are struct defaults, which would be
 * written over the user's settings.
 */
#include "dialogs/options/OptionsModel.h"

#include "dialogs/options/MailProcessingValues.h"

#include "foundation/MailRoutines.h"
#include "foundation/ServiceHooks.h"
#include "foundation/SettingsRoutines.h"
#include "dialogs/options/SendingPagesValues.h"
#include "incoming/RetrievalAccounts.h"

namespace {

const QString kUsageProfileNotice =
    QStringLiteral("Changes to your database settings will not take effect until you restart Quorvant");
const QString kReadReceiptNotice = QStringLiteral(
    "Automatic processing of Read Receipts is mainly supported when mailing list messages are being retrieved "
    "directly from a POP mail server as most e-mail software automatically processes the read receipts so QVT is "
    "unable to access them.");
// CheckInvalidGroupPrompt fills %1 with the word Errors before showing this.
const QString kPopPromptError = QStringLiteral(
    "Confirmation when an invalid group is specified is not possible when retrieving messages from a POP account.  "
    "This option will be changed to add invalid items to your errors list.  You can edit and reprocess such "
    "invalid items in %1 mode in the main menu.");

}  // namespace

const QList<int>& SubscribeInvalidGroupCodes() {
  static const QList<int> codes = {0, 1, 2, 3};
  return codes;
}
const QList<int>& SubscribeNoGroupCodes() {
  static const QList<int> codes = {0, 1, 2};
  return codes;
}
// Code 4 stands first and so is also the fallback of ShownGroupAction: a code that resolves to 3
// shows as 4 here, while SubscribeInvalidGroupCodes offers 3 and keeps it.
const QList<int>& UnsubscribeGroupCodes() {
  static const QList<int> codes = {4, 1, 2};
  return codes;
}

// Offered must not be empty, since its first element is the fallback. The stored code is resolved
// before the lookup, so the list is compared with the resolved code and not the raw one.
int ShownGroupAction(int Stored, const QList<int>& Offered) {
  const int code = ResolveGroupMismatchAction(Stored);
  return Offered.contains(code) ? code : Offered.first();
}

// Unsubscribing matters for code 1 alone. An unknown code gives a visible ERROR text instead of an
// empty item.
QString GroupActionCaption(int Code, bool Unsubscribing) {
  switch (Code) {
    case 0: return QStringLiteral("Add contact to the default group");
    case 1:
      return Unsubscribing ? QStringLiteral("Add unsubscribe to the Error List")
                           : QStringLiteral("Add subscribe to the Error List");
    case 2: return QStringLiteral("Prompt for a group");
    case 3: return QStringLiteral("Automatically create group");
    case 4: return QStringLiteral("Remove member from all groups");
    default: return QStringLiteral("ERROR");
  }
}

// A text of blanks counts as empty. The combo's text is trimmed, so "  News " gives "News", while
// FirstGroup is returned as it is.
QString GetDialogDefaultGroup(const QString& ComboText, const QString& FirstGroup) {
  if (!ComboText.trimmed().isEmpty()) return ComboText.trimmed();
  if (!FirstGroup.isEmpty()) return FirstGroup;
  return QStringLiteral("General");
}

TOptionsModel::TOptionsModel(TOptionsServices& Services) : fServices(Services) {}

// The box has one state for two flags, so it is grayed when they disagree: ReadReceipt on with
// automatic processing off gives Grayed. Store leaves both flags alone in that state.
TReadReceiptState TOptionsModel::ReadReceiptStateOf(const TMessageTrackingSettings& Tracking) {
  if (Tracking.ReadReceipt != Tracking.AutomaticallyProcessReadReceipts) return TReadReceiptState::Grayed;
  return Tracking.ReadReceipt ? TReadReceiptState::Checked : TReadReceiptState::Unchecked;
}

void TOptionsModel::Load(const TSettingsRecords& R) {
  fLoaded = R;
  // The values are built in a local and assigned at the end, so a failure halfway leaves fValues
  // as it was. Starting from a fresh struct also drops earlier edits and gives defaults to fields
  // that nothing here fills.
  TOptionsValues v;
  v.Groups.AllowSubGroups = R.Database.AllowSubGroups;
  v.Groups.DefaultGroup = GetDatabaseDefaultGroup(R.Database);
  v.Groups.SubscribeInvalidGroup = ShownGroupAction(R.Database.WrongGroupWhenSubscribe, SubscribeInvalidGroupCodes());
  v.Groups.SubscribeNoGroup = ShownGroupAction(R.Database.NoGroupWhenSubscribe, SubscribeNoGroupCodes());
  v.Groups.UnsubscribeInvalidGroup = ShownGroupAction(R.Database.WrongGroupWhenUnsubscribe, UnsubscribeGroupCodes());
  v.Groups.UnsubscribeNoGroup = ShownGroupAction(R.Database.NoGroupWhenUnsubscribe, UnsubscribeGroupCodes());

  LoadMailProcessingValues(R, [this](const QString& Name) { return fServices.MessageFileExists(Name); }, v);

  v.Sending.RecipientsPerMessage = R.Delivery.MessageRecipientCount;
  v.Sending.ToAddress = R.Flags.DefaultToAddress;
  // With 1 recipient per message the To address combo is disabled; with 49, for example, it is
  // enabled.
  v.Sending.ToAddressEnabled = R.Delivery.MessageRecipientCount != 1;
  v.Sending.DontShowToAddressWarning = R.GeneralSending.DontShowToAddressWarning;
  v.ISPLimits.TimeRestrictionEnabled = R.TimeRestriction.TimeRestrictionEnabled;
  v.ISPLimits.TimeRestrictionDays = R.TimeRestriction.TimeRestrictionDays;

  const TMemberSendingOptions& m = R.MemberSending;
  v.MemberSending.AllowMemberSending = m.AllowMemberSending;
  // The accounts may be null, in which case the own-account box loads as off.
  const TRetrievalAccounts* accounts = fServices.RetrievalAccounts();
  v.MemberSending.OwnAccount = accounts && accounts->GetMemberSendingEnabled();
  v.MemberSending.ForwardingRights = m.ForwardingRights;
  v.MemberSending.ForwardingAddresses = m.ForwardingAddresses;
  v.MemberSending.PermittedGroup = m.PermittedMemberSendingGroup;
  v.MemberSending.MemberMessageDetermination = m.MemberMessageDetermination;
  v.MemberSending.DefaultNoMemberSending = m.DefaultNoMemberSending;
  v.MemberSending.Moderation = m.MemberSendingModeration;
  v.MemberSending.DefaultGroup = m.MemberSendingDefaultGroup;

  TDatabasePageValues& d = v.Database;
  d.DBUsageProfile = R.Engine.DBUsageProfile;
  d.AutoSearch = fServices.AutomaticSearching(R.Window.AutomaticSearching);
  d.EachDBHasOwnSettings = fServices.EachDBHasOwnSettings();
  d.OptimizeAuto = R.AutoOptimize.AutomatedDBOptimizeEnabled;
  // A stored 0 becomes 1 and a stored 400 becomes 365. Store clamps again, because the value may
  // have been edited in between.
  d.OptimizeFrequency = std::clamp(R.AutoOptimize.AutomatedDBOptimizeFrequency, 1, 365);
  d.FixEmailErrors = R.Database.FixCommonEmailErrors;
  d.GuessCountry = R.Database.GuessCountry;
  // The record holds the opposite sense of the box, here and for OnlySendOnceToDuplicates below.
  // Store has to invert both back, so change the two sides together.
  d.AllowEntriesWithoutEmail = !R.Database.OnlyInsertEmailEntries;
  d.AllowDuplicates = R.Database.AllowDuplicateEmailAddresses;
  d.OnlySendOnceToDuplicates = !R.Database.SendToDuplicateEmailAddresses;
  // An unknown mode above 2 loads as 0 instead of being pulled down to 2.
  d.AutoBackUp = R.BackUp.AutomaticBackUp <= 2 ? R.BackUp.AutomaticBackUp : 0;
  d.BackUpToFolder = GetBackUpToFile(R.BackUp);
  d.BackUpFolder = R.BackUp.BackUpFolder;
  d.BackUpToEmail = R.BackUp.BackUpToEmail;
  d.BackUpEmail = R.BackUp.BackUpEmail;

  TOtherPageValues& o = v.Other;
  o.EmailSoftware = R.Flags.EmailSoftware;
  o.UIStyle = std::clamp(R.Window.UIStyle2, 0, 4);
  o.CloseToTray = R.Window.CloseToTray;
  o.ConfirmSingleUserDeletion = R.Database.ConfirmSingleUserDeletion;
  o.ShowGlyphs = !R.Window.DisableAllButtonGlyphs;
  o.AlwaysStartInHome = R.Display.AlwaysStartInHome;
  o.ReadReceipts = ReadReceiptStateOf(R.Tracking);
  o.ResponseMethod = GetAutoSetResponseMethod(R.Tracking);
  // The group list belongs to method 2 only; for other methods the page starts with an empty text.
  o.ResponseGroups = o.ResponseMethod == 2 ? R.Tracking.ResponseGroups : QString();
  o.SMSSending = R.Flags.EnableSMSSending;
  LoadSendingPagesValues(R, v);
  fValues = v;
}

// Looks only at the two invalid-group actions; the no-group actions may still prompt. One message
// covers both corrections, and the values change whether or not Tell is set. With codes 2 and 4
// and an enabled POP account, the result is 1 and 4 and the answer true; a second call finds no 2
// left and returns false.
bool TOptionsModel::CheckInvalidGroupPrompt(bool Tell) {
  constexpr int kPrompt = 2, kErrorList = 1;
  TGroupsPageValues& g = fValues.Groups;
  if ((g.SubscribeInvalidGroup != kPrompt && g.UnsubscribeInvalidGroup != kPrompt) || !HasEnabledPopAccount())
    return false;
  if (Tell) ShowUserMessage(TMessageKind::Error, kPopPromptError.arg(QStringLiteral("Errors")));
  if (g.SubscribeInvalidGroup == kPrompt) g.SubscribeInvalidGroup = kErrorList;
  if (g.UnsubscribeInvalidGroup == kPrompt) g.UnsubscribeInvalidGroup = kErrorList;
  return true;
}

TOptionsStoreResult TOptionsModel::Store(const TSettingsRecords& Live) const {
  TOptionsStoreResult r;
  // Starting from Live instead of the loaded copy preserves settings that no page edits, including
  // changes made to them since Load. R refers into the result, so each write below lands there.
  r.Records = Live;
  TSettingsRecords& R = r.Records;
  const TOptionsValues& v = fValues;

  // Member sending: the account, the forwarding rights and permitted addresses.
  r.MemberSendingOwnAccount = v.MemberSending.OwnAccount;
  R.MemberSending.ForwardingRights = quint8(v.MemberSending.ForwardingRights);
  R.MemberSending.ForwardingAddresses = v.MemberSending.ForwardingAddresses;
  // The four group actions and the default group.
  R.Database.WrongGroupWhenSubscribe = ResolveGroupMismatchAction(v.Groups.SubscribeInvalidGroup);
  R.Database.NoGroupWhenSubscribe = ResolveGroupMismatchAction(v.Groups.SubscribeNoGroup);
  R.Database.WrongGroupWhenUnsubscribe = ResolveGroupMismatchAction(v.Groups.UnsubscribeInvalidGroup);
  R.Database.NoGroupWhenUnsubscribe = ResolveGroupMismatchAction(v.Groups.UnsubscribeNoGroup);
  // No first group is passed, so a blank text is stored as "General".
  R.Database.DefaultGroup = GetDialogDefaultGroup(v.Groups.DefaultGroup, QString());
  R.Database.AllowSubGroups = v.Groups.AllowSubGroups;
  // The automatic messages, double opt-in, commands, delivery failures,
  // blocking, web forms and the checking schedule.
  StoreMailProcessingValues(v, R);
  // Member-sending switches, rules and groups.
  R.MemberSending.AllowMemberSending = v.MemberSending.AllowMemberSending;
  R.MemberSending.DefaultNoMemberSending = v.MemberSending.DefaultNoMemberSending;
  R.MemberSending.MemberMessageDetermination = v.MemberSending.MemberMessageDetermination;
  R.MemberSending.MemberSendingDefaultGroup = v.MemberSending.DefaultGroup;
  R.MemberSending.PermittedMemberSendingGroup = v.MemberSending.PermittedGroup;
  // Database usage profile.
  if (v.Database.DBUsageProfile != Live.Engine.DBUsageProfile) {
    // Notices are only collected here, since Store may still fail; Save shows them once the values
    // are current.
    r.Notices << kUsageProfileNotice;
    R.Engine.DBUsageProfile = quint8(v.Database.DBUsageProfile);
    // Only a change to profile 3 switches this on; the other profiles leave the flag as it stands.
    if (v.Database.DBUsageProfile == 3) R.Engine.OptimisticRecordLocking = true;
  }
  // Recipients per message and the To address.
  R.Delivery.MessageRecipientCount = v.Sending.RecipientsPerMessage;
  R.Flags.DefaultToAddress = v.Sending.ToAddress;
  R.GeneralSending.DontShowToAddressWarning = v.Sending.DontShowToAddressWarning;
  // Automatic searching and the per-database settings.
  r.AutomaticSearching = v.Database.AutoSearch;
  // The value goes into the record and also into the result, which is what the services receive on
  // commit.
  R.Window.AutomaticSearching = v.Database.AutoSearch;
  r.EachDBHasOwnSettings = v.Database.EachDBHasOwnSettings;
  // Compares with the services' present choice, so this has to be worked out before CommitOptions
  // applies the new one.
  r.OwnSettingsChanged = v.Database.EachDBHasOwnSettings != fServices.EachDBHasOwnSettings();
  // Automatic optimisation.
  R.AutoOptimize.AutomatedDBOptimizeEnabled = v.Database.OptimizeAuto;
  R.AutoOptimize.AutomatedDBOptimizeFrequency = std::clamp(v.Database.OptimizeFrequency, 1, 365);
  // Member rules.
  R.Database.OnlyInsertEmailEntries = !v.Database.AllowEntriesWithoutEmail;
  R.Database.AllowDuplicateEmailAddresses = v.Database.AllowDuplicates;
  // Sending to duplicates needs duplicates to be allowed at all: with AllowDuplicates off this
  // stores false, even when OnlySendOnceToDuplicates is also off.
  R.Database.SendToDuplicateEmailAddresses = v.Database.AllowDuplicates && !v.Database.OnlySendOnceToDuplicates;
  R.Database.GuessCountry = v.Database.GuessCountry;
  R.Database.FixCommonEmailErrors = v.Database.FixEmailErrors;
  // Backup.
  R.BackUp.AutomaticBackUp = quint8(std::clamp(v.Database.AutoBackUp, 0, 2));
  R.BackUp.BackUpToFile = v.Database.BackUpToFolder;
  R.BackUp.BackUpFolder = v.Database.BackUpFolder;
  R.BackUp.BackUpToEmail = v.Database.BackUpToEmail;
  // A text that does not look like an address is stored as empty.
  R.BackUp.BackUpEmail = IsEmailLike(v.Database.BackUpEmail) ? v.Database.BackUpEmail : QString();
  // The time restriction.
  R.TimeRestriction.TimeRestrictionEnabled = v.ISPLimits.TimeRestrictionEnabled;
  R.TimeRestriction.TimeRestrictionDays = v.ISPLimits.TimeRestrictionDays;
  // The Other page.
  R.Database.ConfirmSingleUserDeletion = v.Other.ConfirmSingleUserDeletion;
  R.Window.UIStyle2 = std::clamp(v.Other.UIStyle, 0, 4);
  R.Window.CloseToTray = v.Other.CloseToTray;
  R.Window.DisableAllButtonGlyphs = !v.Other.ShowGlyphs;
  R.Display.AlwaysStartInHome = v.Other.AlwaysStartInHome;
  R.Flags.EmailSoftware = v.Other.EmailSoftware;
  r.SmsSendingChanged = v.Other.SMSSending != Live.Flags.EnableSMSSending;
  R.Flags.EnableSMSSending = v.Other.SMSSending;
  // Grayed means the user made no choice, so the two differing flags stay as they are.
  if (v.Other.ReadReceipts != TReadReceiptState::Grayed) {
    const bool on = v.Other.ReadReceipts == TReadReceiptState::Checked;
    if (on != Live.Tracking.AutomaticallyProcessReadReceipts) {
      if (!fServices.FirstEnabledAccountIsPop()) r.Notices << kReadReceiptNotice;
      // Both flags get the same value, so the next Load shows a checked or clear box, not a grayed
      // one.
      R.Tracking.ReadReceipt = on;
      R.Tracking.AutomaticallyProcessReadReceipts = on;
    }
  }
  R.Tracking.AutoSetResponseMethod = quint8(std::clamp(v.Other.ResponseMethod, 0, 3));
  R.Tracking.ResponseGroups = v.Other.ResponseGroups;
  StoreSendingPagesValues(v, r);
  return r;
}

void TOptionsModel::Save(TSettingsRecords& Live) {
  // Everything is stored into a separate result first, so an exception from Store leaves Live
  // untouched.
  const TOptionsStoreResult r = Store(Live);
  Live = r.Records;
  fServices.CommitOptions(r);
  for (const QString& notice : r.Notices) ShowUserMessage(TMessageKind::Information, notice);
}
