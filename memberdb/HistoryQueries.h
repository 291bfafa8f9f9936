#pragma once

#include <QString>

#include "foundation/DateRoutines.h"

class TdmML;

// Reading the history table back: the month filter of the history views,
// the statements that mark members by their history for the member search,
// and a member's last activity. Every number and date is written into the
// texts by the program; no caller text enters them unchecked.

// A date condition on the history rows' Date: an operator of
// BuildDateCondition and its dates; Evaluator -1 means no condition.
struct THistoryDateCondition {
  int Evaluator = -1;
  TDateTime Value = 0;
  TDateTime Value2 = 0;
};

// The rows from the first of the month up to, not including, the first of
// the next month (December rolls over into January), with
// ExcludeRecipientItems also the bulk codes that repeat once per recipient
// or group left out.
QString HistoryMonthFilterText(int Month, int Year, bool ExcludeRecipientItems);
// Filters tblHistory to the month; an error is shown ("Date filtering error: ").
void SetHistoryMonthFilter(TdmML& DM, int Month, int Year, bool ExcludeRecipientItems);

// The UPDATE that sets FieldName (a member-table field) to Value in the
// members that have (with Negate: lack) a history row of one of Codes (a
// comma list of whole numbers; '' any) meeting Date; with Restrict 0 or
// more only members whose FieldName is Restrict. EError for a field that is
// no member field, or a code that is no whole number.
QString BuildHistoryCodesUpdateSQL(TdmML& DM, const QString& FieldName, int Value, const QString& Codes, int Restrict,
                                   bool Negate, const THistoryDateCondition& Date = {});
// The same for the rows of one sent message (MessageRef, its sending-log
// Index) that Criterion names: "Responded to Message", "Read Message" or
// "Recipients of Message"; EError "Unexpected field: " for any other.
QString BuildMessageHistoryUpdateSQL(TdmML& DM, const QString& FieldName, int Value, const QString& Criterion,
                                     int MessageRef, bool Negate, int Restrict);

// The date of the member's last activity row, within FromDate to ToDate
// when ToDate is above 0, else before FromDate when that is above 0; 0 when
// there is none, -1 for a UserID below 1 or a failed query.
TDateTime GetLastActivityDate(TdmML& DM, int UserID, TDateTime FromDate, TDateTime ToDate);
