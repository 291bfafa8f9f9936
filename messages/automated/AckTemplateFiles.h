#pragma once

#include <QString>

// Where the templates of the automated messages live and which one a group
// gets. Folders and paths come with "/" at the end of a folder; a folder is
// made only when Create asks for it (the editors do, the senders never).

QString GetGroupMessagesFolder(bool Create);  // "GroupMessages" in the settings folder
QString GetResponderFolder(bool Create);      // "Responder"
QString GetCampaignsFolder(bool Create);      // "Campaigns"

// A group's own template in "GroupMessages", named with the group's ID.
QString GetGroupSubscribeMessageFileName(int GroupID, bool Create);
QString GetGroupUnsubscribeMessageFileName(int GroupID, bool Create);
QString GetGroupWelcomeMessageFileName(int GroupID, bool Create);
QString GetGroupReminderMessageFileName(int GroupID, bool Create);
QString GetGroupSubDoubleOptMessageFileName(int GroupID, bool Create);
QString GetGroupUnsubDoubleOptMessageFileName(int GroupID, bool Create);
// The delayed-message companions (".skd") of the welcome and reminder.
QString GetGroupDelayedWelcomeFileName(int GroupID, bool Create);
QString GetGroupDelayedReminderFileName(int GroupID, bool Create);

// The mailing list's default templates in the settings folder.
QString GetDefaultSubscribeMessageFile();
QString GetDefaultUnsubscribeMessageFile();
QString GetModifyMessageFile();
QString GetVacationModeMessageFile();
QString GetDefaultWelcomeMessageFile();
QString GetDefaultDelayedWelcomeFile();
QString GetDefaultReminderMessageFile();
QString GetDefaultDelayedReminderFile();
QString GetDefaultSubDoubleOptMessageFile();
QString GetDefaultUnsubDoubleOptMessageFile();
QString GetBirthdayMessageFile();
QString GetUnforwardableMessageFile();

// The file to send to a member of the named group, '' when nothing is to be
// sent. A live group in mode 2 sends nothing; in mode 1 its own file when
// that exists; otherwise the default template when its setting is on (its
// existence is the sender's to check). Read over the open database of the
// automated-message services; without one every group counts as unknown.
QString GetSubscribeAckFileOfGroup(const QString& GroupName);
QString GetUnsubscribeAckFileOfGroup(const QString& GroupName);
QString GetWelcomeMessageFileOfGroup(const QString& GroupName);
// The welcome choice with the extension ".skd".
QString GetDelayedWelcomeFileOfGroup(const QString& GroupName);
// The confirmation requests: nothing while the kind's double opt-in setting
// is off, whatever the group says; else the group's mode, then the default.
QString GetSubDoubleOptMessageFileOfGroup(const QString& GroupName);
QString GetUnsubDoubleOptInMessageFile(const QString& GroupName);
// The group on which tblGroups stands: its own reminder in mode 1 when the
// file exists, else ''.
QString GetReminderFileOfCurrentGroup();
