/*
 * Builds the whole CSV text in memory from the member table, then writes it in one go. The
 * headings and the cells come from the same column list, which keeps the values under their
 * headings. Exceptions on the way become the Error text and a false result, and the target file is
 * not touched before the last row is built.
 */
#include "importexport/MemberCsvExport.h"

#include "foundation/Exceptions.h"
#include "importexport/export/MemberExportRow.h"
#include "memberdb/CustomFields.h"
#include "memberdb/dmML.h"
#include "platform/AtomicFile.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

QByteArray Row(const QStringList& Cells) {
  QStringList quoted;
  quoted.reserve(Cells.size());
  for (const QString& c : Cells) quoted << MemberCsvCell(c);
  return quoted.join(u',').toUtf8() + "\r\n";
}

QStringList Headings(const QList<TMemberExportColumn>& Columns) {
  QStringList headings;
  for (const TMemberExportColumn& c : Columns) headings << c.Heading;
  return headings;
}

}  // namespace

QStringList MemberCsvHeadings(const QStringList& CustomFieldNames) {
  return Headings(MemberExportColumns({}, CustomFieldNames, false));
}

QString MemberCsvCell(const QString& Text) {
  QString t = Text;
  // The text 5" disk is written as "5"" disk"; commas and line breaks need no change because the
  // outer quotes enclose them.
  t.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + t + QLatin1Char('"');
}

bool ExportMembersToCsv(TdmML& DM, const QString& FileName, const TMemberCsvExportOptions& Options, QString& Error) {
  Error.clear();
  // A cursor of its own: the grid's member table keeps its filter and row.
  TLORNEXTable members;
  members.SetDatabaseName(QStringLiteral("MLDB"));
  members.SetSessionName(QStringLiteral("Default"));
  members.SetTableName(QStringLiteral("qvt_main.dat"));
  try {
    members.Open();
    // Only an empty table fails here. When the group or the reserved-address check leaves out
    // every member, a file with just the heading row is written and the result is true.
    if (members.RecordCount() == 0) {
      Error = QStringLiteral("No recipients to export");
      return false;
    }
    const QStringList customFields = LoadCustomFieldNames(DM);
    const QList<TMemberExportColumn> columns = MemberExportColumns({}, customFields, false);
    TMemberRowForm form;
    form.LineBreaksAsBars = true;
    QByteArray out = Row(Headings(columns));
    const bool oneGroup = !Options.GroupName.trimmed().isEmpty();
    for (members.First(); !members.Eof(); members.Next()) {
      const QString email = members.FieldByName(QStringLiteral("Email"))->AsString();
      if (Options.IsReservedAddress && Options.IsReservedAddress(email)) continue;
      const int id = members.FieldByName(QStringLiteral("Index"))->AsInteger();
      TMemberExtras extras;
      extras.Groups = MemberGroupsText(DM, members, id);
      if (oneGroup && !GroupsTextHolds(extras.Groups, Options.GroupName)) continue;
      // The values follow the order of customFields, the list from which the columns were made.
      for (const QString& name : customFields) extras.CustomValues << GetMemberCustomFieldText(DM, id, name);
      QStringList cells;
      for (const TExportCell& c : MemberExportCells(members, extras, columns, form)) cells << c.Text;
      out += Row(cells);
    }
    members.Close();
    // Thrown rather than returned, so that the handler below puts the common prefix before the
    // message.
    if (!WriteFileAtomically(FileName, out, true)) throw EError(QStringLiteral("The file could not be written: ") + FileName);
    return true;
  } catch (const std::exception& E) {
    Error = QStringLiteral("Error encountered exporting your mailing list: ") + ExceptionMessage(E);
    return false;
  }
}
