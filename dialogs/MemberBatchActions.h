#pragma once

#include <QString>

// The numbered actions of the batch member operation and what each shows:
// its progress title, its progress line (the member's caption in place of
// "%1") and whether the member record is edited around it.

enum TMemberBatchAction {
  mbaResetBounces = 1,
  mbaEnableSending = 2,
  mbaDisableSending = 3,
  mbaMarkMailed = 4,  // clears the new-member status
  mbaCheckMembers = 5,
  mbaUncheckMembers = 6,
  mbaRemove = 8,
  mbaBlockAddress = 9,
  mbaUpdateGroups = 10,
  mbaCopyToClipboard = 11,
  mbaUpdateField = 12,
  mbaFixCapitalisation = 13,
  mbaCheckKeepingDuplicates = 14,
  mbaCollectAddresses = 16,
  mbaEnableVacation = 17,
  mbaDisableVacation = 18,
  mbaBlockDomain = 19,
  mbaCollectMobiles = 20,
  mbaAddHistory = 21,
  mbaCollectMemberIDs = 23,
  mbaReadCheckboxFields = 24,
  mbaFindBlocked = 25,
  mbaCollectDuplicates = 27,
  mbaMarkDuplicates = 28,
  mbaSetUndeliverable = 29,
  mbaSetReadMessage = 30,
  mbaSetResponseReceived = 31,
  mbaSendWelcome = 32,
  mbaSendReminder = 33,
  mbaSendBirthday = 34,
  mbaSendMessageFile = 35,
};

struct TMemberBatchActionInfo {
  bool Known = false;  // false for a number that is no action
  QString Caption;     // the progress title
  QString Message;     // the progress line, "%1" the member's caption
  bool Edits = false;  // the record is edited before and posted after
};

// The action's texts. IntParam chooses the removal's words (action 8);
// ReplaceType those of the field update (action 12: 1 replaces text).
TMemberBatchActionInfo MemberBatchActionInfo(int Action, int IntParam = 0, int ReplaceType = 0);

// Progress shows for several members; the collecting actions 11, 16 and
// 20 show it only from 500 members.
bool BatchShowsProgress(int Action, int Count);
// The selected- and all-members runs refresh the properties panel after
// the actions that change the current member's shown fields.
bool BatchRefreshesProperties(int Action);

// The failure question: "Error Encountered " and the progress line, a blank
// line, the error, a blank line and "Do you want to continue processing?".
QString BatchFailureQuestion(const QString& Message, const QString& Caption, const QString& Error);
