#pragma once

#include <QString>

#include <span>

#include "foundation/SmtpAddress.h"

// The kinds of history row. A row stores only its code and three values
// (Detail, DetailID, MessageID); titles, icons and display texts come from
// this table when the row is shown. The codes are stored, so their numbers
// are fixed.
struct THistoryCode {
  int Code;
  const char* Title;  // the kind's short title; '' for the codes that have none
  int Icon;           // index into the main window's 16-pixel image list
};

// Codes 1009 and 14012 are one kind: stored as 1009 without an address, as
// 14012 with one.
constexpr int hcOtherHistory = 1009;
constexpr int hcOtherCustomerHistory = 14012;

// Every code, in ascending order of its number.
std::span<const THistoryCode> HistoryCodeTable();
// The code's row of the table; nullptr for a code not in it.
const THistoryCode* FindHistoryCode(int Code);
// The short title ('' for a code without one or not in the table).
QString GetHistoryTitle(int Code);
// The icon number (-1 for a code not in the table).
int GetHistoryIcon(int Code);

// The display text of a history row: the code's format filled from the
// address and the row's values; '' for a code not in the table. WithAddress
// off (the member's own history) names the member by the word "member".
// Group names, sent-message subjects and command words come from the
// installed history services.
QString GetHistoryItemText(const TSmtpAddress& Address, int HistoryCode, const QString& Detail, bool WithAddress,
                           int MessageID, int DetailID);
