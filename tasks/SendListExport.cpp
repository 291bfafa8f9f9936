#include "tasks/SendListExport.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QWidget>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileRoutines.h"
#include "foundation/SmtpAddress.h"
#include "foundation/UserMessages.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/RecipientStatusText.h"
#include "tasks/SendListTable.h"

bool ShowSaveRecipientsDialog(QWidget* Parent, QString& FileName, int& Kind) {
  const QStringList filters{QStringLiteral("Recipient Status File (*.csv)"), QStringLiteral("All Recipients (*.txt)"),
                            QStringLiteral("Unsent Recipients Only (*.txt)"),
                            QStringLiteral("Sent Recipients Only (*.txt)")};
  QFileDialog dialog(Parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  // The overwrite question is asked after the dialog, as for every file written.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.selectFile(FileName.isEmpty() ? QStringLiteral("Recipients.csv") : FileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  FileName = dialog.selectedFiles().first();
  Kind = std::max(0, int(filters.indexOf(dialog.selectedNameFilter())));
  return true;
}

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
  const bool chosen = Dialog ? Dialog(Window, file, kind) : ShowSaveRecipientsDialog(Window, file, kind);
  if (!chosen || file.isEmpty() || !ConfirmOverwrite(file)) return false;
  const bool csv = QFileInfo(file).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
  TLORNEXTable& list = GetSendListTable(DM, Which);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool wasEnabled = Window && Window->isEnabled();
  if (Window) Window->setEnabled(false);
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
  if (Window) Window->setEnabled(wasEnabled);
  QApplication::restoreOverrideCursor();
  return ok;
}
