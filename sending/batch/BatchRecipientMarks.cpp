// The marks a batch writes on the rows of the send list.
#include <QDateTime>
#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>
#include <utility>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "memberdb/dmML.h"
#include "sending/batch/BatchDelivery.h"
#include "sending/batch/BatchGrouping.h"
#include "sending/batch/SendListCommit.h"
#include "sending/mailsend/dmMailSend.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

QString NowText() { return QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat); }

// Takes the text between the last angle brackets, so "Name <box>" gives "box". Text without a
// complete pair is returned trimmed.
QString BareAddress(const QString& Address) {
  const qsizetype open = Address.lastIndexOf(QLatin1Char('<'));
  const qsizetype close = Address.lastIndexOf(QLatin1Char('>'));
  if (open >= 0 && close > open) return Address.mid(open + 1, close - open - 1).trimmed();
  return Address.trimmed();
}

// The table engine's code of a damaged table.
bool IsDamagedTableError(const QString& Text) { return Text.contains(QLatin1String("8965")); }

// The client's own time-out text, and the codes older task files carry.
bool IsTimeoutError(const QString& Text) {
  return Text.contains(QLatin1String("Timed out waiting for the server")) || Text.contains(QLatin1String("10060")) ||
         Text.contains(QLatin1String("10004"));
}

// Runs inside catch handlers, so it swallows its own errors; a second exception would replace the
// one being reported.
void CancelEdit(TLORNEXTable& List) {
  try {
    if (List.State() == dsEdit) List.Cancel();
  } catch (...) {
  }
}

}  // namespace

// Writes the final status and clears BatchID in the same post. The cleared BatchID takes the row
// out of the search by mark in SetRecipientSendSuccessOrFailure.
void TBatchDelivery::MarkCurrent(TLORNEXTable& List, int Status) {
  List.Edit();
  List.FieldByName("SendStatus")->SetAsInteger(Status);
  List.FieldByName("BatchID")->SetAsInteger(0);
  List.Post();
}

// Gives the row status 1 and the message's mark before the server has answered, so a later walk
// for pending rows passes it. Errors end here as a message to the user, whereas the two result
// methods raise theirs.
void TBatchDelivery::SetCurrentRecipientSendAttempted(int Which, int Mark) {
  TLORNEXTable& list = SendList("SetCurrentRecipientSendAttempted", Which);
  ++AttemptedCount;
  // Kept as a lambda because the same write runs a second time after a table repair.
  const auto write = [&] {
    list.Edit();
    list.FieldByName("SendStatus")->SetAsInteger(1);
    list.FieldByName("BatchID")->SetAsInteger(Mark);
    list.Post();
  };
  try {
    write();
  } catch (const std::exception& e) {
    const QString text = ExceptionMessage(e);
    CancelEdit(list);
    fMailSend.AddToSendLog(QStringLiteral("SetCurrentRecipientSendAttempted Error: ") + text);
    if (!IsDamagedTableError(text)) {
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Error recording sent status: ") + text);
      return;
    }
    try {
      if (!fServices.RepairSendTable) throw EError(QStringLiteral("Send list repair not available"));
      // The repair closes the list: the walk's open unit is committed first.
      if (fCommit) fCommit->End();
      fServices.RepairSendTable(fDM);
      // Opens a new unit so that the repeated write, and those after it, are grouped again.
      if (fCommit) fCommit->Begin();
      write();
    } catch (const std::exception& again) {
      CancelEdit(list);
      fMailSend.AddToSendLog(QStringLiteral("SetCurrentRecipientSendAttempted Error: ") + ExceptionMessage(again));
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Your sending table is corrupt and needs to be repaired"));
    }
  }
}

void TBatchDelivery::SetCurrentRecipientSendSucceeded(int Which) {
  TLORNEXTable& list = SendList("SetCurrentRecipientSendSucceeded", Which);
  ++SentCount;
  AddToDebugLog(QStringLiteral("SetCurrentRecipientSendSucceeded"),
                QStringLiteral("Incremented SendSuccess to: %1").arg(SentCount));
  // A delivery breaks the run of time-outs, so the warning in SetCurrentRecipientSendFailed counts
  // from zero again.
  ConsecutiveTimeouts = 0;
  const QString email = list.FieldByName("Email")->AsString();
  fMailSend.AddToSendLog(QStringLiteral("%1: SUCCESS at %2").arg(email, NowText()));
  fMailSend.WriteSendLogCsv(email, QStringLiteral("Success"), QStringLiteral("-"));
  try {
    MarkCurrent(list, TBatchGrouping::StatusAfter(true));
  } catch (const std::exception& e) {
    // Leaves edit mode before raising, so the list isn't stuck on this row when the caller moves
    // it.
    CancelEdit(list);
    throw EError(QStringLiteral("Error recording sent status: ") + ExceptionMessage(e));
  }
}

void TBatchDelivery::SetCurrentRecipientSendFailed(int Which, const QString& Error) {
  TLORNEXTable& list = SendList("SetCurrentRecipientSendFailed", Which);
  ++FailedCount;
  AddToDebugLog(QStringLiteral("SetCurrentRecipientSendFailed"),
                QStringLiteral("Incremented SendFailure to: %1").arg(FailedCount));
  if (IsTimeoutError(Error)) ++ConsecutiveTimeouts;
  // The comparison is strict: with a limit of 5 the sixth time-out warns. The flag keeps later
  // ones from repeating the message.
  if (ConsecutiveTimeouts > kTimeoutWarningCount && !TimeoutWarningShown) {
    fMailSend.AddToSendLog(QStringLiteral("%1 consecutive timeouts encountered!!!").arg(ConsecutiveTimeouts));
    TimeoutWarningShown = true;
    if (fShowErrors != 0)
      fMailSend.ShowSendError(
        QStringLiteral("You have encountered more than %1 consecutive timeouts.  Ensure that Quorvant has access to "
                       "the Internet and destination mail server.  If you are sending large messages ensure that "
                       "your time-out setting is not set too low.")
              .arg(kTimeoutWarningCount),
          true);
  }
  const QString email = list.FieldByName("Email")->AsString();
  const QString trimmed = Error.trimmed();
  fMailSend.AddToSendLog(QStringLiteral("%1: FAILURE at %2%3")
                             .arg(email, NowText(), trimmed.isEmpty() ? QString() : " (" + trimmed + ")"));
  fMailSend.WriteSendLogCsv(email, QStringLiteral("Failure"), Error);
  try {
    MarkCurrent(list, TBatchGrouping::StatusAfter(false));
  } catch (const std::exception& e) {
    CancelEdit(list);
    throw EError(QStringLiteral("Error recording sent status: ") + ExceptionMessage(e));
  }
}

// Marks pending rows ahead of the walk, from the current row on, and gives them the marks their
// messages will use. With three recipients per message and one already pending, the next two rows
// get Mark and the three after them share a new one.
void TBatchDelivery::ReserveRecipients(const TBatchGrouping& Grouping, int Mark) {
  TLORNEXTable& list = SendList("ReserveRecipients", 1);
  const int saved = list.RecNo();
  const int perMessage = Grouping.RecipientsPerMessage();
  // The reservation must not pass the batch's cap: with a cap of 100 and 95 done, at most 5 rows
  // are marked.
  int room = Grouping.Cap() < 0 ? kMarkedAhead : std::min(kMarkedAhead, Grouping.Cap() - Grouping.Done());
  int filled = Grouping.Pending();
  int mark = filled > 0 ? Mark : 0;
  for (; room > 0 && !list.Eof(); list.Next()) {
    if (!TBatchGrouping::IsSendable(list.FieldByName("SendStatus")->AsInteger())) continue;
    // Drawn when the first row of a message is found, so no mark is made when no pending row
    // follows.
    if (mark == 0) mark = NewBatchID();
    SetCurrentRecipientSendAttempted(1, mark);
    // Remembered by record number so that ReleaseUnsentRecipients can put the row back.
    fReserved.insert(list.RecNo());
    --room;
    if (++filled >= perMessage) {
      filled = 0;
      mark = 0;
    }
  }
  // The loop has moved the list ahead, while the caller's walk goes on from the row it was at.
  list.SetRecNo(saved);
}

void TBatchDelivery::RecordSendResults() {
  TLORNEXTable& list = SendList("RecordSendResults", 1);
  const TSendLogHold hold(fMailSend);  // the group's lines in one write
  // The queue is emptied before the loop, so an error raised halfway can't lead to the same
  // results being recorded twice.
  const QList<TUnrecordedResult> results = std::exchange(fUnrecorded, {});
  // At the end of the list there is no current row to return to, which -1 stands for.
  const int saved = list.Eof() ? -1 : list.RecNo();
  for (const TUnrecordedResult& r : results) {
    // A negative record number means the result is not tied to one row; the rows are then found by
    // their mark.
    if (r.RecNo < 0) {
      SetRecipientSendSuccessOrFailure(1, r.Mark, r.Error, r.Sent, -1, QString());
      continue;
    }
    list.SetRecNo(r.RecNo);
    if (r.Sent)
      SetCurrentRecipientSendSucceeded(1);
    else
      SetCurrentRecipientSendFailed(1, r.Error);
  }
  if (saved > 0 && !results.isEmpty()) list.SetRecNo(saved);
}

// Returns the reserved rows and those of the message being assembled to pending, so a later walk
// finds them again. It also takes back the attempt counted for each.
void TBatchDelivery::ReleaseUnsentRecipients() {
  TLORNEXTable& list = SendList("ReleaseUnsentRecipients", 1);
  QList<int> rows = fReserved.values();
  rows << fMessageRows;
  fReserved.clear();
  fMessageRows.clear();
  for (const int recNo : rows) {
    list.SetRecNo(recNo);
    // If the list didn't land on the requested record, editing would change some other recipient's
    // row.
    if (list.RecNo() != recNo) continue;
    list.Edit();
    list.FieldByName("SendStatus")->SetAsInteger(0);
    list.FieldByName("BatchID")->SetAsInteger(0);
    list.Post();
    --AttemptedCount;
  }
}

int TBatchDelivery::SetRecipientSendSuccessOrFailure(int Which, int Mark, const QString& Error, bool Success,
                                                     int RecNo, const QString& Address) {
  const QString tag = QStringLiteral("SetRecipientSendSuccessOrFailure");
  TLORNEXTable& list = SendList("SetRecipientSendSuccessOrFailure", Which);
  // Finding the rows moves the list, so the position is kept here and restored on both the normal
  // and the error path.
  const int saved = list.RecNo();
  int marked = 0;
  const auto mark = [&] {
    if (Success)
      SetCurrentRecipientSendSucceeded(Which);
    else
      SetCurrentRecipientSendFailed(Which, Error);
    ++marked;
  };
  try {
    // A positive Mark covers the whole message: three rows that share it are all marked and the
    // result is 3. RecNo and Address count only without a mark.
    if (Mark > 0) {
      // Each mark sets BatchID back to 0, so the search ends with the last row.
      while (list.Locate(QStringLiteral("BatchID"), Mark, 0)) mark();
    } else if (PositionAtEmailorRecordID(Which, BareAddress(Address), RecNo)) {
      mark();
    }
    AddToDebugLog(tag, QStringLiteral("Batch %1: %2").arg(Mark).arg(marked));
  } catch (const std::exception& e) {
    AddToDebugLog(tag, QStringLiteral("Error: ") + ExceptionMessage(e));
    if (saved > 0) list.SetRecNo(saved);
    throw;
  }
  if (saved > 0) list.SetRecNo(saved);
  return marked;
}

bool TBatchDelivery::PositionAtEmailorRecordID(int Which, const QString& Address, int RecNo) {
  TLORNEXTable& list = SendList("PositionAtEmailorRecordID", Which);
  // A given record number is checked against the address with an exact comparison and has no
  // fallback to a search. It also tells apart two rows that hold the same address.
  if (RecNo >= 0) {
    list.SetRecNo(RecNo);
    return list.RecNo() == RecNo && list.FieldByName("Email")->AsString() == Address;
  }
  if (list.Locate(QStringLiteral("Email"), Address, loCaseInsensitive)) return true;
  const QString bare = BareAddress(Address);
  return Address.contains(QLatin1Char('<')) && list.Locate(QStringLiteral("Email"), bare, loCaseInsensitive);
}

bool TBatchDelivery::GetPersonalizationFieldsForRecipient(int Which, const QString& Address, QStringList& Fields,
                                                          int RecNo) {
  const QString tag = QStringLiteral("GetPersonalizationFieldsForRecipient");
  Fields.clear();
  try {
    TLORNEXTable& list = SendList("GetPersonalizationFieldsForRecipient", Which);
    const int saved = list.RecNo();
    const bool found = PositionAtEmailorRecordID(Which, Address, RecNo);
    // The result says whether the row was found, not whether it had fields: a row with none
    // returns true with an empty list.
    if (found) {
      for (QString line : list.FieldByName("PersonalizedFields")->AsString().split(QLatin1Char('\n'))) {
        // The text is split at LF, so lines that ended in CR LF still carry a CR.
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (!line.isEmpty()) Fields << line;
      }
      AddToDebugLog(tag, QStringLiteral("Fields for %1: %2").arg(Address, Fields.join(QStringLiteral(", "))));
    }
    if (saved > 0) list.SetRecNo(saved);
    return found;
  } catch (const std::exception& e) {
    AddToDebugLog(tag, QStringLiteral("Error: ") + ExceptionMessage(e));
    return false;
  }
}

int TBatchDelivery::NewBatchID() {
  TLORNEXTable& list = *fDM.tblSendList_Send;
  // The upper bound of bounded is exclusive, so these calls give 1 to 98 and 3 to 2147483637, the
  // ranges BatchIDFor expects.
  if (list.Active()) return BatchIDFor(true, list.RecNo(), int(QRandomGenerator::global()->bounded(1, 99)));
  return BatchIDFor(false, 0, int(QRandomGenerator::global()->bounded(3, 2147483638)));
}

void TBatchDelivery::tblSendList_FlushBuffers(int Which) {
  TLORNEXTable& list = SendList("tblSendList_FlushBuffers", Which);
  try {
    if (list.Active()) list.FlushBuffers();
  } catch (const std::exception& e) {
    fMailSend.AddToSendLog(QStringLiteral("Error encountered flushing buffers: ") + ExceptionMessage(e));
  }
}
