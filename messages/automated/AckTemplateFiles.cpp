/*
 * Builds the paths of the automated messages' templates and decides which one applies to a group.
 * The path functions only join names and, when asked, make a folder; they do not check that a file
 * exists. The choosing functions pass a mode reader, an own-file function, a default and a setting
 * to ChooseFile, which looks the group up in the open database through GroupChoice. An empty
 * result means that there is nothing to send. The reminder has its own path, because it works on
 * the current group record and knows no default.
 */
#include "messages/automated/AckTemplateFiles.h"

#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/SettingsFolder.h"
#include "memberdb/GroupRecordAccessors.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/dmML.h"
#include "messages/automated/AutomatedMessageServices.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The path comes back whether or not the folder exists. The settings folder must end with "/",
// since the name is appended directly: "/data/" and "Responder" give "/data/Responder/".
QString SubFolder(const char* Name, bool Create) {
  const QString folder = GetSettingsFolder() + QLatin1String(Name) + QLatin1Char('/');
  if (Create) EnsureFolder(folder, false);
  return folder;
}

// Names the file by ID, so it does not depend on the group's name: kind "Welcome.qvt" and ID 12
// give "Group_12_Welcome.qvt" in the group messages folder. Create makes that folder, not the
// file.
QString GroupFile(const char* Kind, int GroupID, bool Create) {
  return GetGroupMessagesFolder(Create) + QStringLiteral("Group_%1_%2").arg(GroupID).arg(QLatin1String(Kind));
}

QString Default(const char* Name) { return GetSettingsFolder() + QLatin1String(Name); }

// The group's mode of a kind and its ID, when a live group of the name
// exists in the open database.
struct TGroupChoice {
  bool Found = false;
  int GroupID = 0;
  int Mode = gmmDefault;
};

TGroupChoice GroupChoice(const QString& GroupName, int (*ModeOf)(TdmML&)) {
  TGroupChoice c;
  TdmML* dm = AutomatedMessageServices().Database();
  // Without a database or a name the choice stays at Found = false, which ChooseFile treats like
  // an unknown group: the default, if enabled.
  if (!dm || GroupName.trimmed().isEmpty()) return c;
  try {
    // The reads below take the current record of tblGroups, so they depend on GroupExists having
    // moved the table to the group it found. Callers therefore cannot count on tblGroups keeping
    // its place.
    if (!GroupExists(*dm, GroupName.trimmed(), false)) return c;
    c.Found = true;
    c.GroupID = dm->tblGroups->FieldByName("Index")->AsInteger();
    c.Mode = ModeOf(*dm);
  } catch (const std::exception&) {
    // Found was set before the reads that can throw, so it is taken back and the group counts as
    // unknown.
    c.Found = false;
  }
  return c;
}

// The choice of the Part's rule: mode 2 nothing, mode 1 the group's own
// existing file, else the default when Enabled.
QString ChooseFile(const QString& GroupName, int (*ModeOf)(TdmML&), QString (*OwnFile)(int, bool),
                   const QString& DefaultFile, bool Enabled) {
  const TGroupChoice c = GroupChoice(GroupName, ModeOf);
  if (c.Found && c.Mode == gmmNone) return QString();
  // The group's own file is returned even when Enabled is false. If it does not exist, the group
  // falls through to the default: for group 12 without "Group_12_Subscribe.qvt" that is
  // "Subscribe.qvt" while SubAcknowledgement is on, and '' while it is off.
  if (c.Found && c.Mode == gmmCustom) {
    // Passing false keeps a mere lookup from making the folder.
    const QString own = OwnFile(c.GroupID, false);
    if (SafeFileExists(own)) return own;
  }
  return Enabled ? DefaultFile : QString();
}

}  // namespace

QString GetGroupMessagesFolder(bool Create) { return SubFolder("GroupMessages", Create); }
QString GetResponderFolder(bool Create) { return SubFolder("Responder", Create); }
QString GetCampaignsFolder(bool Create) { return SubFolder("Campaigns", Create); }

QString GetGroupSubscribeMessageFileName(int GroupID, bool Create) { return GroupFile("Subscribe.qvt", GroupID, Create); }
QString GetGroupUnsubscribeMessageFileName(int GroupID, bool Create) {
  return GroupFile("Unsubscribe.qvt", GroupID, Create);
}
QString GetGroupWelcomeMessageFileName(int GroupID, bool Create) { return GroupFile("Welcome.qvt", GroupID, Create); }
QString GetGroupReminderMessageFileName(int GroupID, bool Create) { return GroupFile("Reminder.qvt", GroupID, Create); }
QString GetGroupSubDoubleOptMessageFileName(int GroupID, bool Create) {
  return GroupFile("SubDoubleOpt.qvt", GroupID, Create);
}
QString GetGroupUnsubDoubleOptMessageFileName(int GroupID, bool Create) {
  return GroupFile("UnsubDoubleOpt.qvt", GroupID, Create);
}
// The base name must stay equal to that of the ".qvt" file, because GetDelayedWelcomeFileOfGroup
// finds the companion by changing only the extension.
QString GetGroupDelayedWelcomeFileName(int GroupID, bool Create) { return GroupFile("Welcome.skd", GroupID, Create); }
QString GetGroupDelayedReminderFileName(int GroupID, bool Create) { return GroupFile("Reminder.skd", GroupID, Create); }

QString GetDefaultSubscribeMessageFile() { return Default("Subscribe.qvt"); }
QString GetDefaultUnsubscribeMessageFile() { return Default("Unsubscribe.qvt"); }
QString GetModifyMessageFile() { return Default("Modify.qvt"); }
QString GetVacationModeMessageFile() { return Default("VacationMode.qvt"); }
QString GetDefaultWelcomeMessageFile() { return Default("Default_Welcome.qvt"); }
// Paired with "Default_Welcome.qvt" in the same way; renaming one without the other would break
// the derived path.
QString GetDefaultDelayedWelcomeFile() { return Default("Default_Welcome.skd"); }
QString GetDefaultReminderMessageFile() { return Default("Default_Reminder.qvt"); }
QString GetDefaultDelayedReminderFile() { return Default("Default_Reminder.skd"); }
QString GetDefaultSubDoubleOptMessageFile() { return Default("Default_SubDoubleOpt.qvt"); }
QString GetDefaultUnsubDoubleOptMessageFile() { return Default("Default_UnsubDoubleOpt.qvt"); }
QString GetBirthdayMessageFile() { return Default("Birthday.qvt"); }
QString GetUnforwardableMessageFile() { return Default("Unforwardable.qvt"); }

QString GetSubscribeAckFileOfGroup(const QString& GroupName) {
  return ChooseFile(GroupName, &GetCurrentGroupSubscribeAckMode, &GetGroupSubscribeMessageFileName,
                    GetDefaultSubscribeMessageFile(), AutomatedMessageServices().Settings().Automated.SubAcknowledgement);
}

QString GetUnsubscribeAckFileOfGroup(const QString& GroupName) {
  return ChooseFile(GroupName, &GetCurrentGroupUnsubscribeAckMode, &GetGroupUnsubscribeMessageFileName,
                    GetDefaultUnsubscribeMessageFile(),
                    AutomatedMessageServices().Settings().Automated.UnsubAcknowledgement);
}

// The setting decides for unknown groups, for groups in default mode and for groups in custom mode
// whose own file does not exist.
QString GetWelcomeMessageFileOfGroup(const QString& GroupName) {
  return ChooseFile(GroupName, &GetCurrentGroupWelcomeMessageMode, &GetGroupWelcomeMessageFileName,
                    GetDefaultWelcomeMessageFile(),
                    AutomatedMessageServices().Settings().Automated.SendWelcomeMessageForUnassignedGroups);
}

// "Group_12_Welcome.qvt" becomes "Group_12_Welcome.skd"; whether that file exists is not checked.
// An empty choice is kept empty, so that callers testing isEmpty() do not take a bare extension
// for a file.
QString GetDelayedWelcomeFileOfGroup(const QString& GroupName) {
  const QString welcome = GetWelcomeMessageFileOfGroup(GroupName);
  return welcome.isEmpty() ? QString() : ChangeFileExt(welcome, QStringLiteral(".skd"));
}

QString GetSubDoubleOptMessageFileOfGroup(const QString& GroupName) {
  // The setting is tested before the group, so here it also stops a group's own file, which
  // ChooseFile alone would return. That is why Enabled can be passed as true below.
  if (!AutomatedMessageServices().Settings().OptIn.SubscribeDoubleOptIn) return QString();
  return ChooseFile(GroupName, &GetCurrentGroupDoubleOptInMode, &GetGroupSubDoubleOptMessageFileName,
                    GetDefaultSubDoubleOptMessageFile(), true);
}

QString GetUnsubDoubleOptInMessageFile(const QString& GroupName) {
  if (!AutomatedMessageServices().Settings().OptIn.UnsubscribeDoubleOptIn) return QString();
  return ChooseFile(GroupName, &GetCurrentGroupDoubleOptOutMode, &GetGroupUnsubDoubleOptMessageFileName,
                    GetDefaultUnsubDoubleOptMessageFile(), true);
}

QString GetReminderFileOfCurrentGroup() {
  TdmML* dm = AutomatedMessageServices().Database();
  // The pointer tests come first because the later ones use the table. The caller must already
  // have placed tblGroups on the wanted group, as no lookup by name takes place.
  if (!dm || !dm->tblGroups || !dm->tblGroups->Active() || dm->tblGroups->IsEmpty()) return QString();
  try {
    if (GetCurrentGroupReminderMode(*dm) != gmmCustom) return QString();
    const QString own = GetGroupReminderMessageFileName(dm->tblGroups->FieldByName("Index")->AsInteger(), false);
    return SafeFileExists(own) ? own : QString();
  } catch (const std::exception&) {
    return QString();
  }
}
