#pragma once

#include <QString>

#include <functional>

// The rules of the automated-message editors, without widgets: for each
// kind the window's caption, heading, help topic, field groups and preview
// label, which file it edits and what that file starts from.

// The value the options window passes for the mailing list's own template.
inline constexpr int kMailingListTemplate = -99;
// Every command group of the editor frame except editing a separate plain body.
inline constexpr quint8 kAckEditorFeatures = 253;

enum class TAckEditorKind {
  SubscribeAck,
  UnsubscribeAck,
  EmailUpdateAck,
  VacationAck,
  Welcome,
  Reminder,
  SubscribeDoubleOptIn,
  UnsubscribeDoubleOptOut,
  Birthday,
  Unforwardable,
  AutoResponder,
  DelayedMessage,
};

// The settings the editors read and change.
struct TAckEditorSettings {
  int SendReminderFrequency = 12;  // [MessageChecking]
  QString AckLanguage;             // [Settings]
  bool AlwaysReadPersonalizationFieldsFromDB = false;  // [Database], written
  bool ShownDelayedMessagesWarning = false;            // [Warnings], written (and saved)
};
// The program installs the pair over its loaded settings; Write saves them.
// Without it the defaults are read and changes are lost (logged once).
void SetAckEditorSettingsHooks(std::function<TAckEditorSettings()> Read,
                               std::function<void(const TAckEditorSettings&)> Write);
TAckEditorSettings AckEditorSettings();
void StoreAckEditorSettings(const TAckEditorSettings& Settings);

// What the editor window is opened with.
struct TAckEditorSetup {
  QString Caption;
  QString Heading;
  QString HelpTopic;
  bool GroupFields = false;    // "%Group%"
  bool SummaryFields = false;  // "%Result%", "%ResultInEnglish%" and the success condition
  QString RecentFile;          // '' for the kinds without one
  QString FileName;
  QString RecipientLabel;
};

// The kind has a group index (-99 or a group's ID) and a recent file.
bool AckKindHasGroups(TAckEditorKind Kind);
// The setup of Kind for GroupIndex (ignored by kinds without groups); the
// paths only, nothing is written. The auto-responder and the delayed
// message leave FileName empty, and the delayed message the caption and
// label too: their callers give them.
TAckEditorSetup AckEditorSetup(TAckEditorKind Kind, int GroupIndex);
// The reminder heading's interval: "3 months", "2 weeks" (above 10000).
QString ReminderIntervalText(int Frequency);
// The frame's field groups: common and member fields, + 8 with summary
// fields, + 4 with group fields.
quint8 AckEditorFieldGroups(const TAckEditorSetup& Setup);
// The editor footer's note ('' none): with summary fields and a language
// other than English (an empty one counts as other).
QString AckEditorFooterNote(bool SummaryFields, const QString& AckLanguage);

// Makes the file ready to open: the "GroupMessages" folder for a group,
// the older per-group welcome (named after GroupName in "Welcome") brought
// forward, and the built-in content written when missing, into the default
// for -99, into the recent file for a group, into the file itself for the
// kinds without groups (none for the auto-responder and delayed message).
// False when a file could not be written.
bool PrepareAckEditorFile(TAckEditorKind Kind, int GroupIndex, const QString& GroupName, const TAckEditorSetup& Setup);

// The saved message holds a "%Field:" placeholder (either casing), so
// personalization fields must be read from the database.
bool NeedsFieldsFromDatabase(const QString& Subject, const QString& Body);

// A delayed follow-up list opened in the task-list window.
struct TDelayedListSetup {
  int Mode = 2;  // 2 the welcome list, 4 the reminder list
  QString TaskFile;
  QString Title;
  QString NamePrefix;
  QString Warning;  // the question asked once per settings file
};
TDelayedListSetup DelayedListSetup(bool Welcome, int GroupIndex, const QString& GroupName);
