#pragma once

#include <QString>

#include "foundation/SmtpAddress.h"

class TdmML;

// The current record of the group table tblGroups. Setters write into the
// record the caller edits or appends.

// ReplyName and ReplyEmail; empty unless ReplyEmail holds an "@".
TSmtpAddress GetCurrentGroupReplyAddress(TdmML& DM);
// ReplyEmail the trimmed e-mail (empty without an "@"), ReplyName the name.
void SetCurrentGroupReplyAddress(TdmML& DM, const TSmtpAddress& Address);

// The group's status image: 99 locked, 161 without members, 162 last join
// more than 1095 days ago, 97 more than 365 days ago, 95 otherwise.
int GetCurrentGroupImageIndex(TdmML& DM);

// The group's choice of each automated message: 0 the list's default
// message, 1 the group's own message file, 2 none.
enum TGroupMessageMode { gmmDefault = 0, gmmCustom = 1, gmmNone = 2 };
int GetCurrentGroupWelcomeMessageMode(TdmML& DM);  // SendWelcomeMessage
void SetCurrentGroupWelcomeMessageMode(TdmML& DM, int Mode);
int GetCurrentGroupSubscribeAckMode(TdmML& DM);  // SendSubscribeAck
void SetCurrentGroupSubscribeAckMode(TdmML& DM, int Mode);
int GetCurrentGroupUnsubscribeAckMode(TdmML& DM);  // SendUnsubscribeAck
void SetCurrentGroupUnsubscribeAckMode(TdmML& DM, int Mode);
int GetCurrentGroupDoubleOptInMode(TdmML& DM);  // SendDoubleOptIn
void SetCurrentGroupDoubleOptInMode(TdmML& DM, int Mode);
int GetCurrentGroupDoubleOptOutMode(TdmML& DM);  // SendDoubleOptOut
void SetCurrentGroupDoubleOptOutMode(TdmML& DM, int Mode);
int GetCurrentGroupReminderMode(TdmML& DM);  // SendReminder
void SetCurrentGroupReminderMode(TdmML& DM, int Mode);
// "Default", "Custom", "None"; '' for any other mode.
QString GroupMessageModeText(int Mode);

// Up to Count IDs of the groups with members that are not deleted, from the
// smallest group upwards or from the largest downwards, as a comma list;
// "-1" when there are none. Raises EError "Group list retrieval error" when
// the list cannot be read.
QString GetTopGroupIDs(TdmML& DM, int Count, bool FromSmallest);
