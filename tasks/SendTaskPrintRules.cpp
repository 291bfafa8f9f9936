#include "tasks/SendTaskPrintRules.h"

QString SendTaskDisplayName(const QString& TaskName, const QString& Subject) {
  return TaskName.trimmed().isEmpty() ? Subject : TaskName;
}

QString SendingStatusPrintTitle(const QString& DisplayName) {
  return QStringLiteral("Sending Status for %1").arg(DisplayName);
}

QString SendingLogPrintTitle(const QString& DisplayName) {
  return QStringLiteral("Sending Log for %1").arg(DisplayName);
}

QString RecipientsHtmlTable(const QStringList& Headers, const QList<QStringList>& Rows) {
  QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><tr>");
  for (const QString& h : Headers) html += QStringLiteral("<th>") + h.toHtmlEscaped() + QStringLiteral("</th>");
  html += QStringLiteral("</tr>");
  for (const QStringList& row : Rows) {
    html += QStringLiteral("<tr>");
    for (const QString& cell : row) html += QStringLiteral("<td>") + cell.toHtmlEscaped() + QStringLiteral("</td>");
    html += QStringLiteral("</tr>");
  }
  return html + QStringLiteral("</table>");
}
