#include "gui/messages/ackeditor/AckEditorEntries.h"

#include "foundation/FileNames.h"
#include "foundation/FileRoutines.h"
#include "foundation/FolderRoutines.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/SettingsFolder.h"
#include "messages/automated/AckTemplateFiles.h"
#include "tasks/automated/AckTemplateContent.h"

namespace {

TServiceHook<TAckEditorSettings()> gReadSettings{"SetAckEditorSettingsHooks", "the automated-message editors' settings"};
std::function<void(const TAckEditorSettings&)> gWriteSettings;

const QString kAckHelp = QStringLiteral("index20.htm#SendingAcknowledgementMessages");
const QString kOptInHelp = QStringLiteral("index76.htm");

// One row of the editors' table; the group heading '' where the kind has
// no groups. The reminder headings hold "%1" for the interval.
struct TAckEntry {
  TAckEditorKind Kind;
  const char* Caption;
  const char* ListHeading;
  const char* GroupHeading;
  const QString* Help;
  bool Summary;
  bool GroupFields;
  const char* Recent;
  const char* Label;
};

const QString kWelcomeHelp = QStringLiteral("index20.htm#WelcomeMessages");
const QString kReminderHelp = QStringLiteral("index20.htm#ReminderMessages");
const QString kResponderHelp = QStringLiteral("index74.htm");
const QString kDelayedHelp = QStringLiteral("index60.htm#DelayedMessages");

const TAckEntry kEntries[] = {
    {TAckEditorKind::SubscribeAck, "Edit Subscribe Acknowledgement",
     "Specify the message to send to users when they request subscription to your mailing list",
     "Specify the message to send to users when they request subscription to this group", &kAckHelp, true, true,
     "Recent_Subscribe.qvt", "Subscribe Acknowledgement Recipient"},
    {TAckEditorKind::UnsubscribeAck, "Edit Unsubscribe Acknowledgement",
     "Specify the message to send to members when they request removal from your mailing list",
     "Specify the message to send to members when they request removal from this group", &kAckHelp, true, true,
     "Recent_Unsubscribe.qvt", "Unsubscribe Acknowledgement Recipient"},
    {TAckEditorKind::EmailUpdateAck, "Edit Update Acknowledgement",
     "Specify the message to send when a member notifies of a change to their e-mail address:", "", &kAckHelp, true,
     false, "", "Update Acknowledgement Recipient"},
    {TAckEditorKind::VacationAck, "Edit Vacation Acknowledgement",
     "Specify the message to send when a member changes their vacation status:", "", &kAckHelp, true, true, "",
     "Vacation Acknowledgement Recipient"},
    {TAckEditorKind::Welcome, "Edit Welcome Message",
     "Specify the message sent to members when they are added to a group (for the first time)",
     "Specify the message sent to members when they are added to this group (for the first time)", &kWelcomeHelp,
     false, true, "Recent_Welcome.qvt", "Welcome Message Recipient"},
    {TAckEditorKind::Reminder, "Edit Reminder Message",
     "Specify the reminder message sent to members on the anniversary of joining (every %1)",
     "Specify the reminder message sent to members on the anniversary of joining this group (every %1)",
     &kReminderHelp, false, true, "Recent_Reminder.qvt", "Reminder Message Recipient"},
    {TAckEditorKind::SubscribeDoubleOptIn, "Edit Subscribe Double Opt-In",
     "Specify the message sent to members when they request a subscription to your mailing list and need to confirm "
     "it",
     "Specify the message sent to members when they request a subscription to this group and need to confirm it",
     &kOptInHelp, false, true, "Recent_SubDoubleOpt.qvt", "Subscribe Double Opt-In Recipient"},
    {TAckEditorKind::UnsubscribeDoubleOptOut, "Edit Unsubscribe Double Opt-Out",
     "Specify the message sent to members when they request removal from your mailing list and need to confirm it",
     "Specify the message sent to members when they request removal from this group and need to confirm it",
     &kOptInHelp, false, true, "Recent_UnsubDoubleOpt.qvt", "Unsubscribe Double Opt-In Recipient"},
    {TAckEditorKind::Birthday, "Edit Birthday Greeting",
     "Specify the message sent to members on their birthday (if it is known)", "", &kAckHelp, false, false, "",
     "Birthday Greeting Recipient"},
    {TAckEditorKind::Unforwardable, "Edit Unforwardable Message Acknowledgement",
     "Specify the acknowledgement message that is sent when a message is not forwarded due to insufficient sending "
     "rights",
     "", &kAckHelp, true, false, "", "Unforwardable Message Acknowledgement Recipient"},
    {TAckEditorKind::AutoResponder, "Edit Auto-Responder",
     "Specify the message to send in response to messages that match your current rule", "", &kResponderHelp, false,
     false, "", "Auto-Responder Recipient"},
    {TAckEditorKind::DelayedMessage, "", "Specify the message to be sent after the specified delay", "", &kDelayedHelp,
     false, false, "", ""},
};

const TAckEntry& EntryOf(TAckEditorKind Kind) {
  for (const TAckEntry& e : kEntries)
    if (e.Kind == Kind) return e;
  return kEntries[0];
}

// The template file of a kind: the list's default for -99, else the group's own.
QString TemplateFile(TAckEditorKind Kind, int GroupIndex) {
  const bool list = GroupIndex == kMailingListTemplate;
  switch (Kind) {
    case TAckEditorKind::SubscribeAck:
      return list ? GetDefaultSubscribeMessageFile() : GetGroupSubscribeMessageFileName(GroupIndex, false);
    case TAckEditorKind::UnsubscribeAck:
      return list ? GetDefaultUnsubscribeMessageFile() : GetGroupUnsubscribeMessageFileName(GroupIndex, false);
    case TAckEditorKind::Welcome:
      return list ? GetDefaultWelcomeMessageFile() : GetGroupWelcomeMessageFileName(GroupIndex, false);
    case TAckEditorKind::Reminder:
      return list ? GetDefaultReminderMessageFile() : GetGroupReminderMessageFileName(GroupIndex, false);
    case TAckEditorKind::SubscribeDoubleOptIn:
      return list ? GetDefaultSubDoubleOptMessageFile() : GetGroupSubDoubleOptMessageFileName(GroupIndex, false);
    case TAckEditorKind::UnsubscribeDoubleOptOut:
      return list ? GetDefaultUnsubDoubleOptMessageFile() : GetGroupUnsubDoubleOptMessageFileName(GroupIndex, false);
    case TAckEditorKind::EmailUpdateAck: return GetModifyMessageFile();
    case TAckEditorKind::VacationAck: return GetVacationModeMessageFile();
    case TAckEditorKind::Birthday: return GetBirthdayMessageFile();
    case TAckEditorKind::Unforwardable: return GetUnforwardableMessageFile();
    case TAckEditorKind::AutoResponder:
    case TAckEditorKind::DelayedMessage: break;
  }
  return QString();
}

// The built-in template of a kind; false for the two without one.
bool BuiltInKind(TAckEditorKind Kind, TAckTemplateKind& Template) {
  switch (Kind) {
    case TAckEditorKind::SubscribeAck: Template = TAckTemplateKind::SubscribeAck; return true;
    case TAckEditorKind::UnsubscribeAck: Template = TAckTemplateKind::UnsubscribeAck; return true;
    case TAckEditorKind::EmailUpdateAck: Template = TAckTemplateKind::EmailUpdateAck; return true;
    case TAckEditorKind::VacationAck: Template = TAckTemplateKind::VacationAck; return true;
    case TAckEditorKind::Welcome: Template = TAckTemplateKind::Welcome; return true;
    case TAckEditorKind::Reminder: Template = TAckTemplateKind::Reminder; return true;
    case TAckEditorKind::SubscribeDoubleOptIn: Template = TAckTemplateKind::SubscribeConfirmation; return true;
    case TAckEditorKind::UnsubscribeDoubleOptOut: Template = TAckTemplateKind::UnsubscribeConfirmation; return true;
    case TAckEditorKind::Birthday: Template = TAckTemplateKind::Birthday; return true;
    case TAckEditorKind::Unforwardable: Template = TAckTemplateKind::Unforwardable; return true;
    case TAckEditorKind::AutoResponder:
    case TAckEditorKind::DelayedMessage: break;
  }
  return false;
}

// A group name that can stand as a plain file name in one folder.
bool UsableAsFileName(const QString& Name) {
  return !Name.isEmpty() && Name != QLatin1String(".") && Name != QLatin1String("..") && !Name.contains(u'/') &&
         !Name.contains(u'\\') && !Name.contains(QChar(0));
}

// The welcome message older versions kept under the group's name, with
// its ".skd" companion, copied to the group's own file when that is missing.
bool BringForwardOlderWelcome(const QString& Target, const QString& GroupName) {
  if (SafeFileExists(Target) || !UsableAsFileName(GroupName)) return true;
  QString old = GetSettingsFolder() + QStringLiteral("Welcome/") + GroupName + QStringLiteral(".qvt");
  if (!SafeFileExists(old)) old = GetProductUserFolder() + QStringLiteral("Welcome/") + GroupName + QStringLiteral(".qvt");
  if (!SafeFileExists(old)) return true;
  if (!CopyFileChecked(old, Target, true)) return false;
  const QString schedule = ChangeFileExt(old, QStringLiteral(".skd"));
  return !SafeFileExists(schedule) || CopyFileChecked(schedule, ChangeFileExt(Target, QStringLiteral(".skd")), true);
}

}  // namespace

void SetAckEditorSettingsHooks(std::function<TAckEditorSettings()> Read,
                               std::function<void(const TAckEditorSettings&)> Write) {
  gReadSettings.Set(std::move(Read));
  gWriteSettings = std::move(Write);
}

TAckEditorSettings AckEditorSettings() { return gReadSettings.Provided() ? gReadSettings() : TAckEditorSettings{}; }

void StoreAckEditorSettings(const TAckEditorSettings& Settings) {
  if (gWriteSettings) gWriteSettings(Settings);
}

bool AckKindHasGroups(TAckEditorKind Kind) { return *EntryOf(Kind).Recent != 0; }

QString ReminderIntervalText(int Frequency) {
  constexpr int kWeeksBase = 10000;
  return Frequency > kWeeksBase ? QStringLiteral("%1 weeks").arg(Frequency - kWeeksBase)
                                : QStringLiteral("%1 months").arg(Frequency);
}

TAckEditorSetup AckEditorSetup(TAckEditorKind Kind, int GroupIndex) {
  const TAckEntry& e = EntryOf(Kind);
  const bool groups = AckKindHasGroups(Kind);
  const bool group = groups && GroupIndex != kMailingListTemplate;
  TAckEditorSetup s;
  s.Caption = QString::fromLatin1(e.Caption);
  s.Heading = QString::fromLatin1(group ? e.GroupHeading : e.ListHeading);
  if (Kind == TAckEditorKind::Reminder) s.Heading = s.Heading.arg(ReminderIntervalText(AckEditorSettings().SendReminderFrequency));
  s.HelpTopic = *e.Help;
  s.SummaryFields = e.Summary;
  s.GroupFields = e.GroupFields;
  if (groups) s.RecentFile = GetSettingsFolder() + QLatin1String(e.Recent);
  s.FileName = TemplateFile(Kind, GroupIndex);
  s.RecipientLabel = QString::fromLatin1(e.Label);
  return s;
}

quint8 AckEditorFieldGroups(const TAckEditorSetup& Setup) {
  quint8 groups = 3;
  if (Setup.SummaryFields) groups |= 8;
  if (Setup.GroupFields) groups |= 4;
  return groups;
}

QString AckEditorFooterNote(bool SummaryFields, const QString& AckLanguage) {
  if (!SummaryFields || AckLanguage.compare(QLatin1String("English"), Qt::CaseInsensitive) == 0) return QString();
  return QStringLiteral("Note:  Specify %Result% or %ResultInEnglish% to output the processing summary (optional)");
}

bool PrepareAckEditorFile(TAckEditorKind Kind, int GroupIndex, const QString& GroupName, const TAckEditorSetup& Setup) {
  TAckTemplateKind builtIn;
  if (!BuiltInKind(Kind, builtIn)) return true;
  if (!AckKindHasGroups(Kind)) return CreateDefaultAckTemplate(Setup.FileName, builtIn);
  if (GroupIndex == kMailingListTemplate) return CreateDefaultAckTemplate(Setup.FileName, builtIn);
  GetGroupMessagesFolder(true);
  if (Kind == TAckEditorKind::Welcome && !BringForwardOlderWelcome(Setup.FileName, GroupName)) return false;
  return CreateDefaultAckTemplate(Setup.RecentFile, builtIn);
}

bool NeedsFieldsFromDatabase(const QString& Subject, const QString& Body) {
  const QString text = Subject + QStringLiteral("\r\n") + Body;
  return text.contains(QLatin1String("%Field:")) || text.contains(QLatin1String("%FIELD:"));
}

TDelayedListSetup DelayedListSetup(bool Welcome, int GroupIndex, const QString& GroupName) {
  const bool list = GroupIndex == kMailingListTemplate;
  const QString kind = Welcome ? QStringLiteral("Welcome") : QStringLiteral("Reminder");
  TDelayedListSetup s;
  s.Mode = Welcome ? 2 : 4;
  if (list) s.TaskFile = Welcome ? GetDefaultDelayedWelcomeFile() : GetDefaultDelayedReminderFile();
  else
    s.TaskFile = Welcome ? GetGroupDelayedWelcomeFileName(GroupIndex, true) : GetGroupDelayedReminderFileName(GroupIndex, true);
  s.Title = (list ? QStringLiteral("Mailing List") : GroupName) + QStringLiteral(" Delayed ") + kind +
            QStringLiteral(" Messages");
  s.NamePrefix = list ? QStringLiteral("Default_Delayed") : GroupName + QStringLiteral("_Delayed");
  s.Warning = QStringLiteral(
                  "ADVANCED OPTION WARNING\r\n\r\nThis is an advanced function that allows you to send additional, "
                  "delayed messages after the initial %1 message.\r\n\r\nDo you want to continue?")
                  .arg(kind);
  return s;
}
