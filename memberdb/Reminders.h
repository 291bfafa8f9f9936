#pragma once

#include <QString>

#include "foundation/DateRoutines.h"

class TdmML;
class TDataSet;

// Subscription reminders: which groups send them, the reminder dates kept
// per membership and per member, the daily pass that hands every member due
// to the reminder sender, and the computed columns of the membership view.
// The interval comes from SendReminderFrequency (ReminderInterval.h).

// 2 when a live group sends reminders of its own, else 1; cached.
int GetRemindersInUse(TdmML& DM);
// 2 when welcome messages go to members of unassigned groups or a live
// group sends its own, else 1; cached.
int GetWelcomeMessagesInUse(TdmML& DM);
// The comma list of the live groups with reminders of their own; with
// UseCache the cached list when there is one. Raises "Group list retrieval
// error" when the groups cannot be read.
QString GetReminderGroupIDs(TdmML& DM, bool UseCache);

// Stores Date (below 1: now) as the last reminder of tblMain's current
// member: on its membership of GroupID (0 or more) and on the member record;
// Count adds one to both reminder counters. Failures are swallowed unless
// RaiseOnError, which raises "Unable to set Last Reminder date".
void SetCurrentMemberLastReminder(TdmML& DM, int GroupID, bool Count, TDateTime Date, bool RaiseOnError);
// Stores NextDate minus one interval as the last reminder (not counted), so
// that the next reminder falls due on NextDate.
void SetNextReminderDateForCurrentMember(TdmML& DM, int GroupID, bool RaiseOnError, TDateTime NextDate);
// When the member (-1: tblMain's current one) is next reminded for the
// group (below 0: the default reminder); 0 when it is not reminded at all.
// Failures are logged and answer the value reached.
TDateTime GetNextReminderDateForCurrentUser(TdmML& DM, int MemberID, int GroupID);

// The daily reminder passes: the group reminders of the memberships due,
// then (SendReminderForUnassignedGroups) the default reminders of the
// members due. A cancelled progress ends the pass and skips the next one.
// Never raises; always 0.
int SendReminderMessages(TdmML& DM);

// The calculated fields of tblLinks_Display: LastReminderDisplay (the last
// reminder once two were sent) and NextReminder (for groups with reminders).
void tblLinks_DisplayCalcFields(TdmML& DM, TDataSet& DataSet);
