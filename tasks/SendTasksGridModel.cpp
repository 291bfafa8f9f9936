#include "tasks/SendTasksGridModel.h"

#include <QPixmap>

#include <algorithm>

#include "foundation/NumberRoutines.h"
#include "foundation/SmtpAddress.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/SendingSpeedText.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/dmML.h"
#include "sending/SendingLimits.h"
#include "sending/SendingProfile.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskStatusImages.h"
#include "tasks/SendTasksGridRules.h"
#include "sending/SendingGuards.h"

namespace {

struct TColumnSpec {
  const char* Name;
  const char* Caption;
  const char* Field;
};

constexpr TColumnSpec kColumns[stcColumnCount] = {
    {"colStatusImage", "", "Status"},
    {"colTaskDate", "Task Date", "TaskCreateDate"},
    {"colName", "Name", "TaskName"},
    {"colSubject", "Subject", "Subject"},
    {"colRecipients", "Recipients", "DisplayRecipients"},
    {"colStatus", "Status", "Status"},
    {"colProgress", "Progress", "RecipientSent"},
    {"colNextSend", "Next Send", "NextSend"},
    {"colFrequency", "Frequency", "Frequency"},
    {"colSendCountPerBatch", "Send Count Per Batch", "SendCountPerBatch"},
    {"colSentCount", "Sent Count", "RecipientSent"},
    {"colTotalRecipients", "Total Recipients", "RecipientTotalExSkipped"},
    {"colSuccessRate", "Success Rate", "RecipientSentSuccess"},
    {"colSentSuccessfully", "Sent Successfully", "RecipientSentSuccess"},
    {"colFailureCount", "Failure Count", "RecipientSentFailure"},
    {"colSendingProfile", "Sending Profile", "SendMethod"},
    {"colSendAttempts", "Send Attempts", "SendAttempts"},
    {"colSender", "Sender", "MessageSender"},
    {"colLastError", "Last Error", "LastError"},
    {"colMessageType", "Message Type", "MessageType"},
    {"colSendingSpeed", "Sending Speed", "SendingSpeed"},
    {"colRemaining", "Remaining", "SendingSpeed"},
    {"colUndeliverableCount", "Undeliverable Count", "BouncedCount"},
    {"colResponseCount", "Response Count", "ResponseCount"},
    {"colResendAfter", "Resend After", "AutoResendDays"},
    {"colIndex", "Index", "Index"},
};

constexpr int kSmsProfile = 2;

QString OneLine(const QString& Text) {
  QString s = Text;
  s.replace(QLatin1String("\r\n"), QLatin1String(", "));
  s.replace(QLatin1Char('\n'), QLatin1String(", "));
  s.replace(QLatin1Char('\r'), QLatin1String(", "));
  return s;
}

// The total of the "Total Recipients" column: RecipientTotal less skipped
// and paused, -1 while unknown.
int TotalExSkipped(TLORNEXTable& Row) {
  const int total = Row.FieldByName("RecipientTotal")->AsInteger();
  if (total < 0) return -1;
  return qMax(0, total - qMax(0, Row.FieldByName("SkippedCount")->AsInteger()) -
                     qMax(0, Row.FieldByName("PausedCount")->AsInteger()));
}

QString TaskDateText(TDateTime Value) {
  if (Value <= 0) return QString();
  return DateToShortText(Value) + QLatin1Char(' ') + TimeOfDateTime(Value).toString(QStringLiteral("h:mm AP"));
}

}  // namespace

QString SendTasksColumnCaption(int Column) {
  return Column >= 0 && Column < stcColumnCount ? QLatin1String(kColumns[Column].Caption) : QString();
}
QString SendTasksColumnName(int Column) {
  return Column >= 0 && Column < stcColumnCount ? QLatin1String(kColumns[Column].Name) : QString();
}
QString SendTasksColumnField(int Column) {
  return Column >= 0 && Column < stcColumnCount ? QLatin1String(kColumns[Column].Field) : QString();
}

TSendTasksGridRow ReadSendTasksGridRow(TdmML& DM, TLORNEXTable& Row, const TSendTasksRowContext& Context) {
  (void)DM;
  const auto i = [&](const char* Name) { return Row.FieldByName(Name)->AsInteger(); };
  const auto s = [&](const char* Name) { return Row.FieldByName(Name)->AsString(); };
  TSendTasksGridRow r;
  r.Index = i("Index");
  r.Status = i("Status");
  r.MessageType = i("MessageType");
  const int profileID = i("SendMethod");
  r.IsSms = profileID == kSmsProfile;
  const bool sending = Context.ActiveTaskID != 0 && Context.ActiveTaskID == r.Index;
  const int total = TotalExSkipped(Row), sent = i("RecipientSent");
  const int success = i("RecipientSentSuccess"), failure = i("RecipientSentFailure");

  TSendingProfile profile;
  const int fallback = Context.View == stvAutomated ? kAutomatedRoleProfileID : kAdminRoleProfileID;
  SendingProfiles().ProfileByID(profileID, fallback, profile);
  const int method = profile.GetSendingMethod();
  const double speed = Row.FieldByName("SendingSpeed")->AsFloat();

  TNextSendState next;
  next.Now = CurrentDateTime();
  next.Sending = sending;
  next.PauseEnd = GetSendingPauseEnd();
  if (!r.IsSms) {
    const bool automated = r.MessageType == 3;
    if (ExceededMaximumSendingCountForPeriod(method)) {
      next.HeldByLimits = true;
      next.LimitsResume = GetRestrictedPeriodEnd(true, method);
    } else if (IsInBlockedSendingTime(method, automated)) {
      next.HeldByLimits = true;
      next.LimitsResume = GetNextTimeWindowStart();
    }
  }

  QString sender = OneLine(s("MessageSender"));
  if (sender.trimmed().isEmpty()) sender = r.IsSms ? Context.SmsGatewayName : OneLine(GetSmtpAddressText(profile.GetSenderAddress()));

  r.Texts.resize(stcColumnCount);
  r.Texts[stcTaskDate] = TaskDateText(DateTimeField(Row, "TaskCreateDate"));
  r.Texts[stcName] = s("TaskName").isEmpty() ? s("Subject") : s("TaskName");
  r.Texts[stcSubject] = s("Subject");
  r.Texts[stcRecipients] = OneLine(s("DisplayRecipients"));
  r.Texts[stcStatus] = sending ? QStringLiteral("Sending Now") : OneLine(GetSendTaskStatusText(DM, Row));
  r.Texts[stcProgress] = TaskProgressText(sent, total, sending, Context.LivePercent, Context.LiveText);
  r.Texts[stcNextSend] = TaskNextSendText(DateTimeField(Row, "NextSend"), r.Status, next);
  r.Texts[stcFrequency] = TaskFrequencyText(i("Frequency"));
  r.Texts[stcSendCountPerBatch] = TaskSendCountPerBatchText(i("SendCountPerBatch"), s("Frequency"));
  r.Texts[stcSentCount] = TaskNumberText(sent);
  r.Texts[stcTotalRecipients] = TaskNumberText(total);
  r.Texts[stcSuccessRate] = TaskSuccessRateText(success, failure);
  r.Texts[stcSentSuccessfully] = TaskNumberText(success);
  r.Texts[stcFailureCount] = TaskNumberText(failure);
  r.Texts[stcSendingProfile] = profile.GetName();
  r.Texts[stcSendAttempts] = TaskNumberText(i("SendAttempts"));
  r.Texts[stcSender] = sender;
  r.Texts[stcLastError] = OneLine(s("LastError"));
  r.Texts[stcMessageType] = QString::number(r.MessageType);
  r.Texts[stcSendingSpeed] = QStringLiteral("%1 Recip/Hour").arg(FormatSendingSpeed(true, speed));
  if (total > 1 && (r.Status == 0 || r.Status == 1 || r.Status == 9 || r.Status == 11))
    r.Texts[stcRemaining] = GetEstimatedSendingTimeText(sent, total, method, speed);
  r.Texts[stcUndeliverableCount] = TaskPositiveCountText(i("BouncedCount"));
  r.Texts[stcResponseCount] = TaskPositiveCountText(i("ResponseCount"));
  r.Texts[stcResendAfter] = TaskResendAfterText(i("AutoResendDays"));
  r.Texts[stcIndex] = QString::number(r.Index);

  r.SendCountPerBatch = i("SendCountPerBatch");
  r.RecipientSent = sent;
  r.NextSend = DateTimeField(Row, "NextSend");
  r.Recipients = r.Texts[stcRecipients];
  const double ratio = total > 0 ? double(qMax(0, qMin(sent, total))) / total : 0;
  r.Keys.resize(stcColumnCount);
  for (int c = 0; c < stcColumnCount; ++c) r.Keys[c] = r.Texts[c];
  r.Keys[stcStatusImage] = r.Status;
  r.Keys[stcTaskDate] = DateTimeField(Row, "TaskCreateDate");
  r.Keys[stcProgress] = ratio;
  r.Keys[stcNextSend] = r.NextSend;
  r.Keys[stcFrequency] = i("Frequency");
  r.Keys[stcSendCountPerBatch] = r.SendCountPerBatch;
  r.Keys[stcSentCount] = sent;
  r.Keys[stcTotalRecipients] = total;
  r.Keys[stcSuccessRate] = success + failure > 0 ? double(success) / (success + failure) : 0.0;
  r.Keys[stcSentSuccessfully] = success;
  r.Keys[stcFailureCount] = failure;
  r.Keys[stcSendAttempts] = i("SendAttempts");
  r.Keys[stcMessageType] = r.MessageType;
  r.Keys[stcSendingSpeed] = speed;
  r.Keys[stcUndeliverableCount] = i("BouncedCount");
  r.Keys[stcResponseCount] = i("ResponseCount");
  r.Keys[stcResendAfter] = i("AutoResendDays");
  r.Keys[stcIndex] = r.Index;

  TSendTasksHintValues& h = r.Hint;
  h.MessageType = r.MessageType;
  h.IsSms = r.IsSms;
  h.TaskName = s("TaskName");
  h.Subject = s("Subject");
  h.Recipients = r.Texts[stcRecipients];
  h.Progress = r.Texts[stcProgress];
  h.Percent = total > 0 ? CalcPercent(qMax(0, qMin(sent, total)), total, true) : 0;
  h.Status = r.Texts[stcStatus];
  h.Success = r.Texts[stcSuccessRate];
  h.Speed = r.Texts[stcSendingSpeed];
  h.Remaining = r.Texts[stcRemaining];
  h.Date = r.Texts[stcTaskDate];
  h.Profile = r.Texts[stcSendingProfile];
  h.Method = GetSendingMethodName(method, QString());
  if (method == 3) {
    bool overrideSender = false;
    profile.GetOutlookSettings(overrideSender, h.OutlookAccount);
  }
  if (profile.IsSmtpMethod()) h.SmtpHost = profile.GetSmtpSettings(false).Host;
  h.CustomSender = profile.CanSetCustomSender(false);
  h.Sender = sender;
  return r;
}

TSendTasksGridModel::TSendTasksGridModel(QObject* Parent) : QAbstractTableModel(Parent) {}

void TSendTasksGridModel::Reload(TdmML& DM, TLORNEXTable& Table, const TSendTasksRowContext& Context) {
  beginResetModel();
  fRows.clear();
  if (Table.Active()) {
    Table.First();
    while (!Table.Eof()) {
      fRows << ReadSendTasksGridRow(DM, Table, Context);
      Table.Next();
    }
    Table.First();
  }
  SortRows();
  endResetModel();
}

void TSendTasksGridModel::Clear() {
  beginResetModel();
  fRows.clear();
  endResetModel();
}

int TSendTasksGridModel::RowOfTask(int Index) const {
  for (int r = 0; r < fRows.size(); ++r)
    if (fRows[r].Index == Index) return r;
  return -1;
}

void TSendTasksGridModel::sort(int Column, Qt::SortOrder Order) {
  emit layoutAboutToBeChanged();
  fSortColumn = Column >= 0 && Column < stcColumnCount ? Column : -1;
  fSortOrder = Order;
  SortRows();
  emit layoutChanged();
}

void TSendTasksGridModel::SortRows() {
  if (fSortColumn < 0) return;
  const int c = fSortColumn;
  const bool down = fSortOrder == Qt::DescendingOrder;
  std::stable_sort(fRows.begin(), fRows.end(), [c, down](const TSendTasksGridRow& A, const TSendTasksGridRow& B) {
    return down ? SendTasksKeyLess(B.Keys.value(c), A.Keys.value(c)) : SendTasksKeyLess(A.Keys.value(c), B.Keys.value(c));
  });
}

int TSendTasksGridModel::rowCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : int(fRows.size()); }

int TSendTasksGridModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : stcColumnCount; }

QVariant TSendTasksGridModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid() || Index.row() >= fRows.size()) return {};
  const TSendTasksGridRow& row = fRows[Index.row()];
  if (Role == Qt::DecorationRole && Index.column() == stcStatusImage) {
    const QPixmap image = SendTaskStatusImage(SendTaskStatusImageIndex(row.Status, row.IsSms));
    return image.isNull() ? QVariant() : QVariant(image);
  }
  if (Role == Qt::ToolTipRole) return SendTasksHintText(row.Hint);
  if (Role == Qt::DisplayRole) return row.Texts.value(Index.column());
  if (Role == Qt::UserRole) return row.Index;
  return {};
}

QVariant TSendTasksGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Orientation == Qt::Horizontal && Role == Qt::DisplayRole) return SendTasksColumnCaption(Section);
  return QAbstractTableModel::headerData(Section, Orientation, Role);
}
