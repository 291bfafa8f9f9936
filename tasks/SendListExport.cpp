#include "tasks/SendListExport.h"

#include <QFileInfo>
#include <QSaveFile>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileRoutines.h"
#include "foundation/Hourglass.h"
#include "foundation/SmtpAddress.h"
#include "foundation/UserMessages.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/RecipientStatusText.h"
#include "tasks/SendListTable.h"

QString SendListCsvField(const QString& Value) {
  if (!Value.contains(QLatin1Char(',')) && !Value.contains(QLatin1Char('"')) && !Value.contains(QLatin1Char('\n')) &&
      !Value.contains(QLatin1Char('\r')))
    return Value;
  QString quoted = Value;
  quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool SaveCurrentSendTaskRecipientsToFile(TdmML& DM, int Which, QWidget* Window, const TSaveRecipientsDialog& Dialog,
                                         TRecipientStatusFlags Flags) {
  const QString tag = QStringLiteral("SaveCurrentSendTaskRecipientsToFile");
  QString file = QStringLiteral("Recipients.csv");
  int kind = rfStatusCsv;
  if (!Dialog) {
    AddToDebugLog(tag, QStringLiteral("Service not available: the save dialog"));
    return false;
  }
  const bool chosen = Dialog(Window, file, kind);
  if (!chosen || file.isEmpty() || !ConfirmOverwrite(file)) return false;
  const bool csv = QFileInfo(file).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
  TLORNEXTable& list = GetSendListTable(DM, Which);
  const THourglass hourglass = ShowHourglass();
  const int recNo = list.Active() ? list.RecNo() : 0;
  bool ok = false;
  try {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) throw EError(out.errorString());
    const QByteArray eol = csv ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    for (list.First(); !list.Eof(); list.Next()) {
      const int status = list.FieldByName("SendStatus")->AsInteger();
      if (kind == rfSentText && status == ssPending) continue;
      if (kind == rfUnsentText && status != ssPending) continue;
      const QString address = GetSmtpAddressText(
          TSmtpAddress{list.FieldByName("FullName")->AsString(), list.FieldByName("Email")->AsString()});
      QString line;
      if (csv)
        line = SendListCsvField(address) + QLatin1Char(',') +
               SendListCsvField(GetRecipientStatusText(status, DateTimeField(list, "Date"), Flags.TaskSending, Flags.ShowResults));
      else
        line = address;
      const QByteArray bytes = line.toUtf8() + eol;
      if (out.write(bytes) != bytes.size()) throw EError(out.errorString());
    }
    if (!out.commit()) throw EError(out.errorString());
    ok = true;
  } catch (const std::exception& e) {
    AddToDebugLog(tag, QStringLiteral("Error: ") + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered exporting your list: ") +
                                             ExceptionMessage(e));
  }
  try {
    if (recNo > 0) list.SetRecNo(recNo);
  } catch (...) {
  }
  return ok;
}
