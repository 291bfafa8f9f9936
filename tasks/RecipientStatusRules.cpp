#include "tasks/RecipientStatusRules.h"

#include <algorithm>

#include "memberdb/SqlText.h"
#include "tasks/SendListTable.h"

namespace {

// One cell of the status table: the counter changes and the new status.
TRecipientStatusChange Cell(int NewStatus, int D, int N, int F = 0, int B = 0, int R = 0, int U = 0, int P = 0) {
  TRecipientStatusChange c;
  c.Changes = true;
  c.NewStatus = NewStatus;
  c.Delivered = D;
  c.Sent = N;
  c.Failed = F;
  c.Undeliverable = B;
  c.Responded = R;
  c.Unsubscribed = U;
  c.Paused = P;
  return c;
}
const TRecipientStatusChange kNone{};

// The table for the actions 0, 1, 2, 4, 5 and 6.
TRecipientStatusChange TableCell(int From, int Action) {
  const int target = Action == raSent ? ssDelivered
                     : Action == raUndeliverable ? ssUndeliverable
                     : Action == raResponse ? ssResponded
                     : Action == raUnsubscribe ? ssUnsubscribed
                     : Action == raPaused ? ssPaused
                                          : ssPending;
  switch (From) {
    case ssPending:
      if (Action == raUnsent) return kNone;
      if (Action == raPaused) return Cell(ssPaused, 0, 0, 0, 0, 0, 0, 1);
      return Cell(target, 1, 1);
    case ssSending:
    case ssFailed:
    case ssUnknown:
      if (Action == raUnsent) return Cell(ssPending, 0, -1, -1);
      if (Action == raPaused) return Cell(ssPaused, 0, -1, -1, 0, 0, 0, 1);
      return Cell(target, 1, 0, -1);
    case ssUndeliverable:
      switch (Action) {
        case raUnsent: return Cell(ssPending, -1, -1, 0, -1);
        case raResponse:
        case raUnsubscribe: return Cell(target, 0, 0, 0, -1);
        case raPaused: return Cell(ssPaused, -1, -1, 0, -1, 0, 0, 1);
        default: return kNone;
      }
    case ssDelivered:
      switch (Action) {
        case raUnsent: return Cell(ssPending, -1, -1);
        case raSent: return kNone;
        case raPaused: return Cell(ssPaused, -1, -1, 0, 0, 0, 0, 1);
        default: return Cell(target, 0, 0);
      }
    case ssUnsubscribed:
      switch (Action) {
        case raUnsent: return Cell(ssPending, -1, -1, 0, 0, 0, -1);
        case raUndeliverable:
        case raResponse: return Cell(target, 0, 0, 0, 0, 0, -1);
        case raPaused: return Cell(ssPaused, -1, -1, 0, 0, 0, -1, 1);
        default: return kNone;
      }
    case ssResponded:
      switch (Action) {
        case raUnsent: return Cell(ssPending, -1, -1, 0, 0, -1);
        case raUndeliverable: {
          TRecipientStatusChange c;
          c.Changes = true;
          c.RecordBounce = true;
          c.BounceKindSoft = true;
          return c;
        }
        case raUnsubscribe: return Cell(ssUnsubscribed, 0, 0, 0, 0, -1);
        case raPaused: return Cell(ssPaused, -1, -1, 0, 0, -1, 0, 1);
        default: return kNone;
      }
    case ssRemoved:
    case ssSkipped: return kNone;
    case ssPaused:
      if (Action == raUnsent) return Cell(ssPending, 0, 0, 0, 0, 0, 0, -1);
      if (Action == raPaused) return kNone;
      return Cell(target, 1, 1, 0, 0, 0, 0, -1);
    default:
      if (Action == raPaused) return Cell(ssPaused, 0, 0, 0, 0, 0, 0, 1);
      return Cell(target, 0, 0);
  }
}

// Read message when read receipts are not responses.
TRecipientStatusChange ReadMessageCell(int From) {
  switch (From) {
    case ssRemoved:
    case ssSkipped: return kNone;
    case ssUndeliverable:
    case ssDelivered:
    case ssUnsubscribed:
    case ssResponded: {
      TRecipientStatusChange c;
      c.RecordReadReceipt = true;  // the counts stay unmarked
      return c;
    }
    default: break;
  }
  TRecipientStatusChange c = From == ssPending                       ? Cell(ssDelivered, 1, 1)
                             : From == ssSending || From == ssFailed || From == ssUnknown ? Cell(ssDelivered, 1, 0, -1)
                             : From == ssPaused                      ? Cell(ssDelivered, 1, 1, 0, 0, 0, 0, -1)
                                                                     : Cell(ssDelivered, 0, 0);
  c.RecordReadReceipt = true;
  return c;
}

void Add(int& Counter, int Delta) {
  if (Counter >= 0) Counter = std::max(0, Counter + Delta);
}

QString Codes(const QList<int>& List) {
  QStringList s;
  for (int c : List) s << QString::number(c);
  return s.join(QLatin1Char(','));
}

QString StatusField() { return SqlName(QStringLiteral("SendStatus")); }

QString FindPart(const QString& FindText) {
  return QStringLiteral("TEXTSEARCH(%1 IN %2)").arg(SqlText(FindText + QLatin1Char('*')), SqlName(QStringLiteral("Email")));
}

bool HasControlCharacter(const QString& S) {
  return std::any_of(S.begin(), S.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

}  // namespace

QStringList RecipientClassCaptions() {
  return {QStringLiteral("Pending"),    QStringLiteral("Delivered"),     QStringLiteral("Send Failures"),
          QStringLiteral("Responded"),  QStringLiteral("Undeliverable"), QStringLiteral("Unsubscribed"),
          QStringLiteral("Skipped"),    QStringLiteral("Paused")};
}

TRecipientStatusChange RecipientStatusChange(int From, int Action, int ResponseMethod) {
  TRecipientStatusChange c;
  if (Action == raReadMessage && ResponseMethod != 3) return ReadMessageCell(From);
  const bool readAsResponse = Action == raReadMessage;
  c = TableCell(From, readAsResponse ? int(raResponse) : Action);
  if (Action == raUndeliverable) {
    c.UndeliverableMarked = true;
    if (c.NewStatus == ssUndeliverable) {
      c.Undeliverable += 1;
      c.RecordBounce = true;
    }
  }
  if (Action == raResponse || readAsResponse) {
    c.ResponseMarked = true;
    if (c.NewStatus == ssResponded) {
      c.Responded += 1;
      (readAsResponse ? c.RecordReadReceipt : c.RecordResponse) = true;
    }
  }
  if (Action == raUnsubscribe && c.NewStatus == ssUnsubscribed) {
    c.Unsubscribed += 1;
    c.RemoveFromGroups = true;
  }
  if (Action == raUnsent && c.NewStatus == ssPending) c.SetBackToPending = true;
  return c;
}

void ApplyCounterChanges(TRecipientCounters& C, const TRecipientStatusChange& Change) {
  Add(C.Delivered, Change.Delivered);
  Add(C.Sent, Change.Sent);
  Add(C.Failed, Change.Failed);
  Add(C.Undeliverable, Change.Undeliverable);
  Add(C.Responded, Change.Responded);
  Add(C.Unsubscribed, Change.Unsubscribed);
  Add(C.Paused, Change.Paused);
}

TRecipientFilter BuildRecipientFilter(const TRecipientFilterRequest& R) {
  TRecipientFilter f;
  f.OrderByStatus = R.View == rvOverview;
  if (R.View == rvFilter) {
    const TRecipientClassTicks& t = R.Ticks;
    if (t[rcPending]) f.Codes << ssPending;
    if (t[rcDelivered]) f.Codes << ssDelivered;
    if (t[rcSendFailures]) {
      f.Codes << ssFailed << ssUnknown;
      if (!R.ActiveTable) f.Codes << ssSending;
    }
    // Responded and unsubscribed recipients were delivered too.
    if (t[rcResponded] || t[rcDelivered]) f.Codes << ssResponded;
    f.NeedsResponses = t[rcResponded];
    if (t[rcUndeliverable]) {
      f.Codes << ssUndeliverable;
      f.NeedsUndeliverable = true;
    }
    if (t[rcUnsubscribed] || (t[rcDelivered] && R.UndeliverableKnown)) f.Codes << ssUnsubscribed;
    f.NeedsUnsubscribed = t[rcUnsubscribed];
    if (t[rcSkipped]) {
      f.Codes << ssRemoved << ssSkipped;
      f.NeedsSkipped = true;
    }
    if (t[rcPaused]) f.Codes << ssPaused;
  }
  QString status;
  if (!f.Codes.isEmpty()) status = QStringLiteral("%1 in (%2)").arg(StatusField(), Codes(f.Codes));
  if (R.FindText.isEmpty()) f.Expression = status;
  else if (status.isEmpty()) f.Expression = FindPart(R.FindText);
  else f.Expression = QStringLiteral("(%1) AND %2").arg(status, FindPart(R.FindText));
  return f;
}

TRecipientClassTicks OnlyClassTicked(int Class) {
  TRecipientClassTicks t{};
  if (Class >= 0 && Class < kRecipientClassCount) t[size_t(Class)] = true;
  return t;
}

int SingleTickedClass(const TRecipientClassTicks& Ticks) {
  int found = -1;
  for (int i = 0; i < kRecipientClassCount; ++i) {
    if (!Ticks[size_t(i)]) continue;
    if (found >= 0) return -1;
    found = i;
  }
  return found;
}

QString SetEveryRowWhere(const TRecipientFilterRequest& R, bool Filtered) {
  const QString s = StatusField();
  const QString notSkipped = QStringLiteral("(%1<>%2) AND (%1<>%3)").arg(s).arg(ssRemoved).arg(ssSkipped);
  const TRecipientFilter f = BuildRecipientFilter(R);
  if (!Filtered || f.Expression.isEmpty() || SingleTickedClass(R.Ticks) == rcSkipped)
    return QStringLiteral(" WHERE ") + notSkipped;
  QList<int> codes = f.Codes;
  codes.removeAll(ssRemoved);
  codes.removeAll(ssSkipped);
  QStringList parts;
  if (!codes.isEmpty()) parts << QStringLiteral("(%1 in (%2))").arg(s, Codes(codes));
  else if (!f.Codes.isEmpty()) return QStringLiteral(" WHERE (1=0)");  // only skipped classes ticked
  if (!R.FindText.isEmpty()) parts << FindPart(R.FindText);
  parts << notSkipped;
  return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QString AddressListWhere(const QStringList& Addresses) {
  QStringList quoted;
  for (const QString& a : Addresses) {
    const QString t = a.trimmed();
    if (t.isEmpty() || HasControlCharacter(t)) continue;
    quoted << SqlText(t.toUpper());
  }
  if (quoted.isEmpty()) return QString();
  return QStringLiteral(" WHERE (UPPER(%1) in (%2))").arg(SqlName(QStringLiteral("Email")), quoted.join(QLatin1Char(',')));
}

int SavedTaskStatus(const TSaveCountsRule& R) {
  constexpr int kArchived = 13, kCompleted = 5, kActive = 1;
  if (R.Status == kArchived) return R.Status;
  const TRecipientCounters& c = R.Counts;
  if (c.Delivered < c.Total - c.Skipped - c.Paused)
    return R.Status == kCompleted && R.SetBackToPending ? kActive : R.Status;
  if (R.Status != kCompleted && R.AutoResendDays <= 0) return kCompleted;
  if (R.SetBackToPending || R.AutoResendDays > 0) return kActive;
  return R.Status;
}

bool RecipientActionEnabled(const TRecipientActionState& S, int Action) {
  const auto in = [](int v, std::initializer_list<int> l) { return std::find(l.begin(), l.end(), v) != l.end(); };
  if (S.SelectedRows == 1) {
    const int st = S.CurrentStatus;
    switch (Action) {
      case raUnsent: return in(st, {ssFailed, ssUnknown, ssUndeliverable, ssDelivered, ssResponded});
      case raSent: return !in(st, {ssUndeliverable, ssDelivered, ssUnsubscribed, ssResponded, ssRemoved, ssSkipped});
      case raUndeliverable: return !in(st, {ssUndeliverable, ssRemoved, ssSkipped});
      case raReadMessage:
      case raResponse: return !in(st, {ssResponded, ssRemoved, ssSkipped});
      case raUnsubscribe: return !in(st, {ssUnsubscribed, ssRemoved, ssSkipped});
      case raPaused: return !in(st, {ssRemoved, ssSkipped, ssPaused});
      default: return false;
    }
  }
  if (S.SelectedRows < 1 || !S.Loaded || !S.RecipientsPage) return false;
  const int c = S.SingleClass;
  switch (Action) {
    case raUnsent: return !in(c, {rcPending, rcUnsubscribed, rcSkipped});
    case raSent: return !in(c, {rcDelivered, rcResponded, rcUndeliverable, rcUnsubscribed, rcSkipped});
    case raUndeliverable: return !in(c, {rcUndeliverable, rcSkipped});
    case raReadMessage:
    case raResponse: return !in(c, {rcResponded, rcSkipped});
    case raUnsubscribe: return !in(c, {rcUnsubscribed, rcSkipped});
    case raPaused: return !in(c, {rcSkipped, rcPaused});
    default: return false;
  }
}
