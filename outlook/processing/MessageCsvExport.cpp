#include "outlook/processing/MessageCsvExport.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

#include "foundation/CsvField.h"
#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/TextFiles.h"
#include "outlook/OutlookItemRoutines.h"
#include "outlook/processing/CsvHeaderReader.h"

namespace {

const QString kCsvTag = QStringLiteral("ExportOutlookMessageToCSV");

bool NeedsQuotes(const QString& Value) {
  for (const QChar c : Value)
    if (c == u' ' || c == u',' || c == u'"' || c.category() == QChar::Other_Control) return true;
  return false;
}

bool AppendText(const QString& FileName, const QString& Text) {
  QFile f(FileName);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
  const QByteArray bytes = Text.toUtf8();
  bool ok = f.write(bytes) == bytes.size() && f.flush();
  ok = ::fsync(f.handle()) == 0 && ok;
  f.close();
  return ok && f.error() == QFileDevice::NoError;
}

// The file with its first line replaced by (or, when it is no header,
// preceded by) Header; the old file stays on any failure.
bool ReplaceHeader(const QString& FileName, const QString& Header) {
  bool ok = false;
  const QString text = ReadTextFile(FileName, &ok);
  if (!ok) return false;
  const qsizetype end = text.indexOf(u'\n');
  const QString first = end < 0 ? text : text.left(end);
  const QString rest = end < 0 ? QString() : text.mid(end + 1);
  const QString updated = IsMessageCsvHeaderLine(first) ? Header + u'\n' + rest : Header + u'\n' + text;
  return WriteTextFile(FileName, updated);
}

}  // namespace

void TCsvMessageRow::Set(const QString& Name, const QString& Value) {
  qsizetype i = Columns.indexOf(Name);
  if (i < 0) {
    Columns.append(Name);
    ColumnsGrew = true;
    i = Columns.size() - 1;
  }
  while (Values.size() <= i) Values.append(QString());
  Values[i] = Value;
}

QString MessageCsvValue(const QString& Value) {
  const QString v = NormalizeLineBreaks(CsvFormulaGuard(Value));
  if (!NeedsQuotes(v)) return v;
  QString quoted = v;
  quoted.replace(u'"', QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
}

QString MessageCsvLine(const QStringList& Values) {
  QStringList fields;
  fields.reserve(Values.size());
  for (const QString& v : Values) fields.append(MessageCsvValue(v));
  return fields.join(u',');
}

bool IsMessageCsvHeaderLine(const QString& Line) {
  static const QRegularExpression date(QStringLiteral("Date\"?,"));
  static const QRegularExpression subject(QStringLiteral(",\"?Subject"));
  if (Line.size() > 2 && Line.endsWith(QStringLiteral(",\""))) return false;
  return date.match(Line).hasMatch() && subject.match(Line).hasMatch();
}

bool ExportOutlookMessageToCSV(const PMailItem& Item, const QString& FileName, const QString& FieldSeparator) {
  try {
    QString subject, body, html;
    bool isHtml = false;
    GetMessageContentFields(Item, subject, body, isHtml, html, false);
    QString email, name;
    GetOutlookMessageSender(Item, email, name);
    const TDateTime sent = GetOutlookMessageSentDate(Item, 0);
    AddToDebugLog(kCsvTag, QStringLiteral("Start.  Sender=") + email + QStringLiteral(" , Subject=") + subject);
    TCsvMessageRow row;
    const bool exists = QFileInfo::exists(FileName);
    if (exists) {
      QChar sep = u',';
      ReadCSVHeader(FileName, row.Columns, nullptr, false, sep);
    }
    row.Set(QStringLiteral("Date"), DateTimeToText(sent));
    row.Set(QStringLiteral("SenderEmail"), email);
    row.Set(QStringLiteral("SenderName"), name);
    row.Set(QStringLiteral("Subject"), subject);
    if (!FieldSeparator.isEmpty()) {
      for (const QString& line : NormalizeLineBreaks(body).split(u'\n')) {
        const qsizetype at = line.indexOf(FieldSeparator, 0, Qt::CaseInsensitive);
        if (at < 0) continue;
        const QString field = line.left(at).trimmed();
        const QString value = line.mid(at + FieldSeparator.size()).trimmed();
        if (!field.isEmpty() && !value.isEmpty()) row.Set(field, value);
      }
    } else {
      row.Set(QStringLiteral("Body"), body);
    }
    while (row.Values.size() < row.Columns.size()) row.Values.append(QString());
    const QString header = MessageCsvLine(row.Columns);
    QString text;
    if (!exists) {
      text = header + u'\n';
    } else if (row.ColumnsGrew && !ReplaceHeader(FileName, header)) {
      AddToDebugLog(kCsvTag, QStringLiteral("The header of the file could not be rewritten: ") + FileName);
      return false;
    }
    return AppendText(FileName, text + MessageCsvLine(row.Values) + u'\n');
  } catch (const std::exception& E) {
    AddToDebugLog(kCsvTag, QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
    return false;
  }
}
