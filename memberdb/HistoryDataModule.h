#pragma once

#include <QString>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"

class TdmML;

// Member history, counters and removal records through the data module's
// tables. Like every recorder they never raise; failures are logged.

// History for the current member of tblMain, which is edited and posted here.
void AddToCurrentMemberHistory(TdmML& DM, int HistoryCode, const QString& Detail, int DetailID, TDateTime Date,
                               int MessageID);
// The same for a tblMain record the caller holds in edit mode.
void AddToEditedMemberHistory(TdmML& DM, int HistoryCode, const QString& Detail, int DetailID, TDateTime Date,
                              int MessageID);
// History for whichever member has the address (the current one of tblMain,
// else one found through tblMain_LookUp), or a row of no member.
void AddToMemberHistory(TdmML& DM, const TSmtpAddress& Address, int HistoryCode, const QString& Detail,
                        TDateTime Date, int DetailID, int MessageID);
// Moves a member's history rows to another member ID; the number of rows
// changed, -1 when the statement failed or was cancelled.
int ReassignMemberHistory(TdmML& DM, int OldUserID, int NewUserID);
// ReassignMemberHistory to member ID 0.
int DetachMemberHistory(TdmML& DM, int UserID);
// A removal record of the current member of tblMain for kinds -1, 9 and -9
// (True and nothing added for other kinds); False when the append failed.
bool AddCurrentMemberToRemovedList(TdmML& DM, int GroupID, const QString& GroupsText, int Kind, TDateTime Date);
