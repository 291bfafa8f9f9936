#include "memberdb/MemberHistoryList.h"

#include <QDate>

#include "foundation/Exceptions.h"
#include "foundation/SmtpAddress.h"
#include "memberdb/HistoryCodes.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The codes whose DetailID names the group of a stored subscribe message.
constexpr int hcMemberSubscribed = 9001;
constexpr int hcAdminAddedToGroup = 1011;
// The contact-log codes, which the history editor edits.
constexpr int hcFirstContactLog = 14000;

constexpr int kMessageKeyBase = 1000000;
constexpr int kLastMessageKey = 8999999;
constexpr int kEditableKeyBase = 9000000;

QString SqlField(const char* Name) { return u'"' + QLatin1String(Name) + u'"'; }

TDateTime DateOf(TLORNEXQuery& Rows) {
  const QVariant v = Rows.FieldByName(QStringLiteral("Date"))->AsVariant();
  return v.isNull() ? 0 : QDateTimeToDateTime(v.toDateTime());
}

}  // namespace

std::vector<TMemberHistoryRow> TMemberHistoryList::ReadRows(TdmML& DM, int MemberID) {
  std::vector<TMemberHistoryRow> rows;
  if (MemberID < 1) return rows;
  TLORNEXQuery query;
  query.SetDatabaseName(DM.DBML->DatabaseName());
  query.SetSessionName(DM.DBML->SessionName());
  query.SetSQLText(QStringLiteral("SELECT %1,%2,%3,%4,%5,%6,%7 FROM %8 WHERE %9 = :UserID")
                       .arg(SqlField("Index"), SqlField("HistoryCode"), SqlField("Date"), SqlField("Email"),
                            SqlField("Detail"), SqlField("DetailID"), SqlField("MessageID"),
                            DM.SqlTableName(*DM.tblHistory), SqlField("UserID")));
  query.Params().ParamByName(QStringLiteral("UserID")).SetAsInteger(MemberID);
  try {
    query.Open();
  } catch (const std::exception&) {
    throw EError(QStringLiteral("History retrieval error"));
  }
  try {
    for (query.First(); !query.Eof(); query.Next()) {
      TMemberHistoryRow r;
      r.Index = query.FieldByName(QStringLiteral("Index"))->AsInteger();
      r.HistoryCode = query.FieldByName(QStringLiteral("HistoryCode"))->AsInteger();
      r.Date = DateOf(query);
      r.Email = query.FieldByName(QStringLiteral("Email"))->AsString();
      r.Detail = query.FieldByName(QStringLiteral("Detail"))->AsString();
      r.DetailID = query.FieldByName(QStringLiteral("DetailID"))->AsInteger();
      r.MessageID = query.FieldByName(QStringLiteral("MessageID"))->AsInteger();
      rows.push_back(std::move(r));
    }
  } catch (...) {
    query.Close();
    throw;
  }
  query.Close();
  return rows;
}

void TMemberHistoryList::Clear() {
  fItems.clear();
  fYearCounts.fill(0);
}

void TMemberHistoryList::Load(const std::vector<TMemberHistoryRow>& Rows, int CurrentYear) {
  Clear();
  fCurrentYear = CurrentYear;
  for (const TMemberHistoryRow& r : Rows) {
    TMemberHistoryItem item;
    item.Text = GetHistoryItemText(TSmtpAddress{QString(), r.Email}, r.HistoryCode, r.Detail, false, r.MessageID,
                                   r.DetailID);
    if (item.Text.isEmpty()) continue;
    item.Image = GetHistoryIcon(r.HistoryCode);
    item.Caption = QStringLiteral("  ") + (r.Date > 0 ? DateToShortText(r.Date) : QString());
    item.Index = r.Index;
    item.ViewKey = ViewKey(r);
    item.Date = r.Date;
    fItems.push_back(item);
    if (r.Date <= 0) continue;
    const int slot = DateOfDateTime(r.Date).year() - (CurrentYear - (kYears - 1));
    if (slot >= 0 && slot < kYears) ++fYearCounts[size_t(slot)];
  }
}

std::vector<TMemberHistoryBar> TMemberHistoryList::Bars() const {
  std::vector<TMemberHistoryBar> bars;
  for (int i = 0; i < kYears; ++i)
    if (i >= kYears - kAlwaysShownYears || !bars.empty() || fYearCounts[size_t(i)] > 0)
      bars.push_back({fCurrentYear - (kYears - 1) + i, fYearCounts[size_t(i)]});
  return bars;
}

int TMemberHistoryList::ViewKey(const TMemberHistoryRow& Row) {
  if (Row.MessageID >= 1) return Row.MessageID + kMessageKeyBase;
  if (Row.HistoryCode >= hcFirstContactLog && Row.HistoryCode <= hcOtherCustomerHistory)
    return Row.Index + kEditableKeyBase;
  if (Row.HistoryCode == hcMemberSubscribed || Row.HistoryCode == hcAdminAddedToGroup) return Row.DetailID;
  return -1;
}

int TMemberHistoryList::MessageIDOfKey(int Key) {
  return Key >= kMessageKeyBase && Key <= kLastMessageKey ? Key - kMessageKeyBase : -1;
}

// Group IDs start at 1: a subscribe row without a group names none.
int TMemberHistoryList::SubscribeGroupOfKey(int Key) { return Key >= 1 && Key < kMessageKeyBase ? Key : -1; }

int TMemberHistoryList::EditableIndexOfKey(int Key) { return Key >= kEditableKeyBase ? Key - kEditableKeyBase : -1; }

THistoryActionStates TMemberHistoryList::ActionStates(int Key, bool SaveSubscribeMessages, bool HistoryAccess,
                                                      bool HasStoredMessage) {
  THistoryActionStates s;
  s.ViewSubscribeVisible = SaveSubscribeMessages && SubscribeGroupOfKey(Key) > 0;
  s.ViewSubscribeEnabled = s.ViewSubscribeVisible && HasStoredMessage;
  const bool editable = EditableIndexOfKey(Key) > 0;
  s.EditVisible = editable && HistoryAccess;
  s.ViewMessageVisible = MessageIDOfKey(Key) > 0;
  s.ViewVisible = !editable && !s.ViewMessageVisible && !s.ViewSubscribeVisible;
  return s;
}
