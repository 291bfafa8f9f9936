#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TdmML;

// The members written with every export field as comma-separated text: the
// program's backup and its e-mailed copy of the list. One heading row, then
// one line per member (CR LF), every cell in double quotes; the line breaks
// of Address and Notes become "|", as the import reads them back.

struct TMemberCsvExportOptions {
  // '' every member; else only the members of this group (its name as a
  // whole item of the member's groups, ignoring case).
  QString GroupName;
  // Members whose address this accepts are left out (the reserved domain).
  std::function<bool(const QString& Email)> IsReservedAddress;
};

// The cells of the heading row for these custom fields: "Member ID",
// "E-mail", "Group" ... "Vacation", the custom fields' names, the
// statistics.
QStringList MemberCsvHeadings(const QStringList& CustomFieldNames);

// A cell as the export writes it: in double quotes, a double quote inside
// doubled.
QString MemberCsvCell(const QString& Text);

// Writes the members of the open database to FileName, which is replaced
// in one step (temporary file, sync, rename) and created private (0600).
// The member table's cursor, filter and position are not touched. False
// with Error "No recipients to export" for a database without members, or
// "Error encountered exporting your mailing list: " and the reason.
bool ExportMembersToCsv(TdmML& DM, const QString& FileName, const TMemberCsvExportOptions& Options, QString& Error);
