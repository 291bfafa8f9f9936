/*
 * Connects the history writers to engine tables by field name. A history row is appended and
 * posted as one unit, while the member counters work on whichever record is current: Edit must
 * come before WriteCounters, and Post or Cancel must end the edit.
 */
#include "memberdb/HistoryTable.h"

#include <QDateTime>
#include <QVariant>

#include "memberdb/HistoryFieldValues.h"
#include "tableengine/sql/LORNEXTable.h"

bool THistoryDataTable::IsOpen() const { return fTable.Active(); }

void THistoryDataTable::AppendRow(const THistoryRow& Row) {
  // The lambda fills the new record between the append and the post, so it must only set fields
  // and not move the table.
  AppendAndPost(fTable, [&] {
    SetDateTimeField(fTable, "Date", Row.Date);
    fTable.FieldByName("UserID")->SetAsInteger(Row.UserID);
    fTable.FieldByName("Email")->SetAsString(Row.Email);
    fTable.FieldByName("HistoryCode")->SetAsInteger(Row.HistoryCode);
    SetTextField(fTable, "Detail", Row.Detail);
    fTable.FieldByName("DetailID")->SetAsInteger(Row.DetailID);
    fTable.FieldByName("SearchHit")->SetAsInteger(0);
    fTable.FieldByName("MessageID")->SetAsInteger(Row.MessageID);
  });
}

TMemberCounters TMemberTableCounters::ReadCounters() {
  TMemberCounters c;
  c.ActivityCount = fTable.FieldByName("ActivityCount")->AsInteger();
  c.LastActivity = DateTimeField(fTable, "LastActivity");
  c.ClickCount = fTable.FieldByName("ClickCount")->AsInteger();
  c.LastClick = DateTimeField(fTable, "LastClick");
  c.AdminSentDate = DateTimeField(fTable, "AdminSentDate");
  c.AdminSentMsgID = fTable.FieldByName("AdminSentMsgID")->AsInteger();
  return c;
}

void TMemberTableCounters::WriteCounters(const TMemberCounters& Counters) {
  // AdminSentDate and AdminSentMsgID are read by ReadCounters but not written back, so changes to
  // them in Counters are dropped here.
  fTable.FieldByName("ActivityCount")->SetAsInteger(Counters.ActivityCount);
  SetDateTimeField(fTable, "LastActivity", Counters.LastActivity);
  fTable.FieldByName("ClickCount")->SetAsInteger(Counters.ClickCount);
  SetDateTimeField(fTable, "LastClick", Counters.LastClick);
}

void TMemberTableCounters::Edit() { fTable.Edit(); }
void TMemberTableCounters::Post() { fTable.Post(); }
void TMemberTableCounters::Cancel() { fTable.Cancel(); }
