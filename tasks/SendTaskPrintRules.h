#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the task window prints on each page: the titles and the recipients
// as an HTML table.

// The task's display name: its name, else its subject.
QString SendTaskDisplayName(const QString& TaskName, const QString& Subject);
// "Sending Status for %s" over the Properties page's chart.
QString SendingStatusPrintTitle(const QString& DisplayName);
// "Sending Log for %s" over the log.
QString SendingLogPrintTitle(const QString& DisplayName);
// The recipients grid as an HTML table: a header row and a row per
// recipient, every text HTML-escaped (names and addresses come from members
// and imports).
QString RecipientsHtmlTable(const QStringList& Headers, const QList<QStringList>& Rows);
