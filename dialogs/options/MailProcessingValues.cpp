/*
 * Moves the mail processing settings between the settings records and the pages of the Options
 * window. LoadMailProcessingValues brings stored values into the ranges the pages can show, and
 * StoreMailProcessingValues writes the pages back field by field. A load followed by a store can
 * therefore change the records, for example where a number was out of range or a message file was
 * missing. The small functions in between derive switches, images and enabled states from the
 * values they are given and keep no state.
 */
#include "dialogs/options/MailProcessingValues.h"

#include <algorithm>
#include <cmath>

#include "dialogs/options/SettingsRecords.h"
#include "incoming/RetrievalAccount.h"

namespace {

// Spin ranges and the values a switched-off count shows.
constexpr int kReminderOff = 0, kReminderFallback = 10, kReminderMax = 365;
// An Off value is the stored number that means switched off; a count is on only above it. The
// fallback is what the spin shows meanwhile.
constexpr int kDeleteOff = 0, kDeleteFallback = 90, kDeleteMax = 1000;
// Off is -1 here, so a stored 0 counts as on and is shown as 1, the lowest value of the spin.
constexpr int kBounceMaxOff = -1, kBounceMaxFallback = 5, kBounceMaxMax = 999;
constexpr int kResetOff = 0, kResetFallback = 12, kResetMax = 1200;
constexpr int kLastAckMode = 2;
constexpr int kLastUnsubscriberBlocking = 2;

// The switch of the automated-message settings behind each message.
bool TAutomatedMessages::*AutoMessageSwitch(TAutoMessage M) {
  // The result is a pointer to a member, so loading can read and storing can write the same field
  // through one mapping. A message added to the enum without a case here would end up at the
  // vacation switch below.
  switch (M) {
    case TAutoMessage::Welcome: return &TAutomatedMessages::SendWelcomeMessageForUnassignedGroups;
    case TAutoMessage::Birthday: return &TAutomatedMessages::SendBirthdayGreetings;
    case TAutoMessage::Reminder: return &TAutomatedMessages::SendReminderForUnassignedGroups;
    case TAutoMessage::SubscribeAck: return &TAutomatedMessages::SubAcknowledgement;
    case TAutoMessage::UnsubscribeAck: return &TAutomatedMessages::UnsubAcknowledgement;
    case TAutoMessage::ModifyAck: return &TAutomatedMessages::ModifyAcknowledgement;
    case TAutoMessage::VacationAck: break;
  }
  return &TAutomatedMessages::VacationAcknowledgement;
}

}  // namespace

// Loading treats a message as on only when this file exists. As with the switches, a value without
// a case gets the vacation answer.
QString AutoMessageFile(TAutoMessage Message) {
  switch (Message) {
    case TAutoMessage::Welcome: return QStringLiteral("Default_Welcome.qvt");
    case TAutoMessage::Birthday: return QStringLiteral("Birthday.qvt");
    case TAutoMessage::Reminder: return QStringLiteral("Default_Reminder.qvt");
    case TAutoMessage::SubscribeAck: return QStringLiteral("Subscribe.qvt");
    case TAutoMessage::UnsubscribeAck: return QStringLiteral("Unsubscribe.qvt");
    case TAutoMessage::ModifyAck: return QStringLiteral("Modify.qvt");
    case TAutoMessage::VacationAck: break;
  }
  return QStringLiteral("VacationMode.qvt");
}

QString SubscribeOptInFile() { return QStringLiteral("Default_SubDoubleOpt.qvt"); }
QString UnsubscribeOptInFile() { return QStringLiteral("Default_UnsubDoubleOpt.qvt"); }

TCountOption CountShown(int Stored, int Off, int Fallback, int Min, int Max) {
  // With the reminder limits, a stored 500 gives on with 365, and a stored 0 gives off with 10.
  // The fallback leaves a usable number in the spin for when the box is set.
  if (Stored > Off) return {true, std::clamp(Stored, Min, Max)};
  return {false, Fallback};
}

// A time of day is a fraction of a day: 0.25 is 6:00 and 0.5 is noon. 1 is already the next
// midnight and does not count, nor do infinities and NaN.
bool IsTimeOfDay(TDateTime Value) { return std::isfinite(Value) && Value >= 0 && Value < 1; }

bool AnyAutoMessageOn(const TAutoEmailsPageValues& V) {
  return std::any_of(std::begin(V.Messages), std::end(V.Messages), [](bool On) { return On; });
}

bool AckControlsEnabled(const TAutoEmailsPageValues& V, bool CanSendWarningMessage) {
  // Only the four acknowledgements count; welcome, birthday and reminder messages do not enable
  // these controls.
  return V.Message(TAutoMessage::SubscribeAck) || V.Message(TAutoMessage::UnsubscribeAck) ||
         V.Message(TAutoMessage::ModifyAck) || V.Message(TAutoMessage::VacationAck) || CanSendWarningMessage;
}

TAutoImportEnabling AutoImportEnablingOf(bool HasBlockedAddresses, bool Checked) {
  // The second flag needs both conditions, so a set box without blocked addresses still gives
  // false.
  return {HasBlockedAddresses, HasBlockedAddresses && Checked};
}

int OptionsPageImageIndex(TOptionsPage Page, const TOptionsValues& V) {
  // Each page below has one image for when its feature is in use and one for when it is idle.
  // Pages not listed give -1.
  const auto pick = [](bool InUse, int Used, int Idle) { return InUse ? Used : Idle; };
  switch (Page) {
    case TOptionsPage::AutoEmails: return pick(AnyAutoMessageOn(V.AutoEmails), 145, 165);
    case TOptionsPage::MemberSending: return pick(V.MemberSending.AllowMemberSending, 22, 166);
    case TOptionsPage::OptIn:
      return pick(V.OptIn.SubscribeDoubleOptIn || V.OptIn.UnsubscribeDoubleOptOut, 148, 164);
    case TOptionsPage::Undeliverable:
      return pick(V.DeliveryFailure.ProcessUndeliverables || V.DeliveryFailure.DeleteOutOfOffice, 92, 167);
    default: return -1;
  }
}

void LoadMailProcessingValues(const TSettingsRecords& R, const TMessageFileExists& FileExists, TOptionsValues& V) {
  // Without a FileExists function each file counts as missing, so all automatic messages load as
  // off.
  const auto exists = [&FileExists](const QString& Name) { return FileExists && FileExists(Name); };

  TEmailProcessingPageValues& e = V.EmailProcessing;
  e.AutoChecking = R.MailCheck.AutoChecking;
  // The same limits are applied again on storing, so neither side depends on the other having
  // checked.
  e.AutoCheckingFrequency = std::clamp(R.MailCheck.AutoCheckingFrequency, 1, 1000);
  e.IgnoreHoursFrom = R.MailCheck.IgnoreHoursFrom;
  e.IgnoreHoursTo = R.MailCheck.IgnoreHoursTo;
  // A time that does not read as one loads the exception switched off.
  const bool timesRead = IsTimeOfDay(e.IgnoreHoursFrom) && IsTimeOfDay(e.IgnoreHoursTo);
  e.IgnoreHours = R.MailCheck.IgnoreHours && timesRead;
  // Both times are cleared even if only one is bad: from 0.9 to 1.5 loads as 0 and 0 with the
  // exception off.
  if (!timesRead) e.IgnoreHoursFrom = e.IgnoreHoursTo = 0;
  // The replacement comes from a default TMailCheckSchedule, so the default time is not repeated
  // here.
  e.DailyTasksTime = IsTimeOfDay(R.MailCheck.AutomatedDailyProcessingTime) ? R.MailCheck.AutomatedDailyProcessingTime
                                                                          : TMailCheckSchedule().AutomatedDailyProcessingTime;
  e.ShownRetrievalTasksWarning = R.Flags.ShownRetrievalTasksWarning;
  e.ProcessWebForms = R.WebForms.ProcessWebForms;
  e.WebFormSchema = R.WebForms.WebFormProcessingSchema;

  TOptInPageValues& o = V.OptIn;
  o.SubscribeDoubleOptIn = R.OptIn.SubscribeDoubleOptIn;
  o.UnsubscribeDoubleOptOut = R.OptIn.UnsubscribeDoubleOptIn;
  o.Reminders = CountShown(R.OptIn.RemindOldOptIns, kReminderOff, kReminderFallback, 1, kReminderMax);
  o.DeleteOld = CountShown(R.OptIn.DeleteOldOptIns, kDeleteOff, kDeleteFallback, 1, kDeleteMax);

  TAutoEmailsPageValues& a = V.AutoEmails;
  for (int i = 0; i < kAutoMessageCount; ++i) {
    const auto m = TAutoMessage(i);
    // A message switched on in the record but without its file loads as off. Storing the page then
    // writes that off into the record.
    a.Message(m) = R.Automated.*AutoMessageSwitch(m) && exists(AutoMessageFile(m));
  }
  a.AckLanguage = R.Automated.AckLanguage;
  a.FailureAddress = R.Automated.AcknowledgementFailureEmail;
  // There is no stored switch for the copy: an address that is more than blanks means on.
  a.CopyFailures = !a.FailureAddress.trimmed().isEmpty();
  a.ShownAutoResponderWarning = R.Flags.ShownAutoResponderWarning;

  TCommandsPageValues& c = V.Commands;
  c.SubscribeWords = R.Commands.SubscribeWords.Items();
  c.UnsubscribeWords = R.Commands.UnsubscribeWords.Items();
  c.ModifyWords = R.Commands.ModifyWords.Items();
  c.IgnoredWords = R.Commands.IgnoredWords.Items();
  c.AddAddress = R.Commands.AddAddress;
  c.RemoveAddress = R.Commands.RemoveAddress;
  c.AllowSubInfo = R.Commands.AllowSubInfo;
  c.AllowGroupInfo = R.Commands.AllowGroupInfo;

  TBlockingPageValues& b = V.Blocking;
  b.BlockedCountries = R.Blocking.BlockedCountries.Items();
  b.BlockedTexts = R.Blocking.BlockedAddresses.Items();
  // The value is widened to int first because std::clamp needs all three arguments to have one
  // type.
  b.UnsubscriberBlocking = std::clamp(int(R.Blocking.UnsubscriberBlocking), 0, kLastUnsubscriberBlocking);
  b.BlockInvalidTlds = R.Blocking.BlockInvalidTlds;
  b.BlockUndeliverables = R.Blocking.BlockUndeliverables;
  b.AutoImportFile = R.Blocking.AutoImportBlockingFilename;
  // Like the failure copy, this switch is derived: a file name means on.
  b.AutoImport = !b.AutoImportFile.isEmpty();
  b.BlockedAckMode = std::clamp(R.Blocking.GetBlockedAckMode(), 0, kLastAckMode);

  TDeliveryFailurePageValues& d = V.DeliveryFailure;
  d.ProcessUndeliverables = R.Bounce.FailedMail;
  d.UndeliverableSubjects = R.Bounce.UndeliverableSubjects.Items();
  // The lowest count shown is 1, although the value for off is -1.
  d.RemoveAtCount = CountShown(R.Bounce.BounceMax, kBounceMaxOff, kBounceMaxFallback, 1, kBounceMaxMax);
  d.ResetAfterMonths = CountShown(R.Bounce.ResetBounceMonths, kResetOff, kResetFallback, 1, kResetMax);
  d.HardBounceRatio = std::clamp(R.Bounce.HardBounceRatio, 1, 999);
  d.DeleteOutOfOffice = R.Bounce.RemoveOutofOffice;
  d.OutOfOfficeSubjects = R.Bounce.OutOfOfficeSubjects.Items();
}

void StoreMailProcessingValues(const TOptionsValues& V, TSettingsRecords& R) {
  // The seven automatic-message switches, the language and the failure copy.
  const TAutoEmailsPageValues& a = V.AutoEmails;
  // Messages is indexed by the enum value, so the enum must run from 0 without gaps. Files are not
  // looked at here; the page's switch is stored as it stands.
  for (int i = 0; i < kAutoMessageCount; ++i) R.Automated.*AutoMessageSwitch(TAutoMessage(i)) = a.Messages[i];
  R.Automated.AckLanguage = a.AckLanguage;
  // Switching the copy off clears the stored address, because an address left in place would load
  // as on again.
  R.Automated.AcknowledgementFailureEmail = a.CopyFailures ? a.FailureAddress.trimmed() : QString();
  R.Flags.ShownAutoResponderWarning = a.ShownAutoResponderWarning;
  // Double opt-in.
  const TOptInPageValues& o = V.OptIn;
  R.OptIn.SubscribeDoubleOptIn = o.SubscribeDoubleOptIn;
  R.OptIn.UnsubscribeDoubleOptIn = o.UnsubscribeDoubleOptOut;
  // The Off value given here must be the one loading compares with, or the meaning of a stored
  // count would shift between the two.
  R.OptIn.RemindOldOptIns = CountStored(o.Reminders, kReminderOff);
  R.OptIn.DeleteOldOptIns = CountStored(o.DeleteOld, kDeleteOff);
  // The command lists and switches.
  const TCommandsPageValues& c = V.Commands;
  R.Commands.SubscribeWords.Assign(c.SubscribeWords);
  R.Commands.UnsubscribeWords.Assign(c.UnsubscribeWords);
  R.Commands.ModifyWords.Assign(c.ModifyWords);
  R.Commands.IgnoredWords.Assign(c.IgnoredWords);
  R.Commands.AllowSubInfo = c.AllowSubInfo;
  R.Commands.AllowGroupInfo = c.AllowGroupInfo;
  R.Commands.AddAddress = c.AddAddress;
  R.Commands.RemoveAddress = c.RemoveAddress;
  // Delivery failures.
  const TDeliveryFailurePageValues& d = V.DeliveryFailure;
  R.Bounce.FailedMail = d.ProcessUndeliverables;
  R.Bounce.UndeliverableSubjects.Assign(d.UndeliverableSubjects);
  // Passing 0 as Off would not do here, since loading takes 0 as a count that is on.
  R.Bounce.BounceMax = CountStored(d.RemoveAtCount, kBounceMaxOff);
  R.Bounce.ResetBounceMonths = CountStored(d.ResetAfterMonths, kResetOff);
  R.Bounce.HardBounceRatio = std::clamp(d.HardBounceRatio, 1, 999);
  R.Bounce.RemoveOutofOffice = d.DeleteOutOfOffice;
  R.Bounce.OutOfOfficeSubjects.Assign(d.OutOfOfficeSubjects);
  // Blocking.
  const TBlockingPageValues& b = V.Blocking;
  R.Blocking.BlockedCountries.Assign(b.BlockedCountries);
  R.Blocking.BlockedAddresses.Assign(b.BlockedTexts);
  // Clamping comes before the cast, because quint8 would turn -1 into 255.
  R.Blocking.UnsubscriberBlocking = quint8(std::clamp(b.UnsubscriberBlocking, 0, kLastUnsubscriberBlocking));
  R.Blocking.BlockInvalidTlds = b.BlockInvalidTlds;
  R.Blocking.BlockUndeliverables = b.BlockUndeliverables;
  // The empty name is what marks the import as off, so the file chosen before is not kept.
  R.Blocking.AutoImportBlockingFilename = b.AutoImport ? b.AutoImportFile : QString();
  R.Blocking.AcknowledgementsForBlockedAddresses = quint8(std::clamp(b.BlockedAckMode, 0, kLastAckMode));
  // Web forms, the checking schedule and the daily time.
  const TEmailProcessingPageValues& e = V.EmailProcessing;
  R.WebForms.ProcessWebForms = e.ProcessWebForms;
  R.WebForms.WebFormProcessingSchema = e.WebFormSchema;
  R.MailCheck.AutoChecking = e.AutoChecking;
  R.MailCheck.AutoCheckingFrequency = std::clamp(e.AutoCheckingFrequency, 1, 1000);
  // If the times could not be read on loading and the page was not edited, this stores the
  // exception as off and both times as 0.
  R.MailCheck.IgnoreHours = e.IgnoreHours;
  R.MailCheck.IgnoreHoursFrom = e.IgnoreHoursFrom;
  R.MailCheck.IgnoreHoursTo = e.IgnoreHoursTo;
  R.MailCheck.AutomatedDailyProcessingTime = e.DailyTasksTime;
  R.Flags.ShownRetrievalTasksWarning = e.ShownRetrievalTasksWarning;
}

QString RetrievalAccountCaption(const TRetrievalAccount& Account) {
  const QString name = Account.GetName();
  // Only POP accounts with a user name get the longer caption, so the brackets are never empty.
  if (Account.GetAccountType() != kPopAccount || Account.Pop.Username.isEmpty()) return name;
  // Passing both texts in one arg call fills the places in a single pass, so a "%2" inside the
  // account name stays as typed.
  return QStringLiteral("%1 (%2)").arg(name, Account.Pop.Username);
}
