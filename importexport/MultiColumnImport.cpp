/*
 * Imports a file of several columns, one member per row, either adding members or, in UpdateMode,
 * changing existing ones. Rows come through one nextRow function, fed by the loaded import table
 * or by a delimited text reader. CodeOfColumn gives a column its destination, ApplyColumn collects
 * the values in a TRow, and TListCommands applies that row. The work runs in a transaction
 * committed at intervals, so an error that escapes the row loop undoes just the rows since the
 * last commit. A group picked for rows without one is kept in I.DefaultGroup for the rows after
 * it.
 */
#include "importexport/MultiColumnImport.h"

#include <QFileInfo>

#include <functional>
#include <memory>

#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/NumberRoutines.h"
#include "foundation/QVTAddress.h"
#include "foundation/SmtpAddress.h"
#include "foundation/UserMessages.h"
#include "importexport/DelimitedTextReader.h"
#include "importexport/ImportDestinations.h"
#include "importexport/ImportRoutines.h"
#include "importexport/dmImportWithSM.h"
#include "memberdb/CustomFields.h"
#include "memberdb/ListCommands.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/PendingGroupCounters.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/SubscribeServices.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString kTag = QStringLiteral("ImportMultiColumnFile");

// The values of one row as they are applied.
struct TRow {
  QString Email, Group, Name, Language, Notes;
  TQVTAddress Details;
  QStringList CustomValues;
  // Stays 0 when no column is mapped to the join date; a mapped but empty or unreadable cell gives
  // the current time instead.
  TDateTime JoinDate = 0;
};

// Reverses the export's way of writing line breaks: "Main St 1|Floor 2" becomes two lines. A bar
// that was typed as a bar becomes a line break too.
QString BarsToLines(const QString& S) {
  QString r = S;
  return r.replace(u'|', QStringLiteral("\r\n"));
}

TDateTime ReadDate(const QString& S, TDateTime Default) {
  const QString t = S.trimmed();
  if (t.isEmpty()) return Default;
  // -1 marks a text that could not be read; it then gets a second try as ISO text, and Default is
  // the result if that fails as well.
  const TDateTime d = StrToDateTimeDefault(t, -1);
  if (d != -1) return d;
  return IsoTextToDateTimeDef(t, Default);
}

void ApplyColumn(TImportContext& C, int Code, const QString& Value, const QString& Header, TRow& Row) {
  TQVTAddress& d = Row.Details;
  switch (Code) {
    case idEmail: Row.Email = Value; break;
    case idGroup: Row.Group = Value; break;
    case idFullName: Row.Name = Value; break;
    case idTitle: d.Title = Value; break;
    case idFirstName: d.FirstName = Value; break;
    case idLastName: d.LastName = Value; break;
    case idCompany: d.Company = Value; break;
    case idAddress:
      // Several columns may go to the address and are joined in column order: "Main St 1" and then
      // "Floor 2" give two lines. Empty cells are skipped, as they would add blank lines.
      if (!Value.isEmpty()) d.Address = d.Address.isEmpty() ? BarsToLines(Value) : d.Address + "\r\n" + BarsToLines(Value);
      break;
    case idCity: d.City = Value; break;
    case idState: d.State = Value; break;
    case idZIP: d.ZIP = Value; break;
    case idCountry: d.Country = Value; break;
    case idPhone: d.Phone = Value; break;
    case idMobile: d.Mobile = Value; break;
    case idFax: d.Fax = Value; break;
    case idBirthday: d.Birthday = ReadDate(Value, 0); break;
    case idSex: {
      // The first letter decides: "male" and " M" give "M", while a text starting with neither M
      // nor F clears the gender.
      const QString first = Value.trimmed().left(1).toUpper();
      d.Gender = first == u"M" || first == u"F" ? first : QString();
      break;
    }
    case idLanguage: Row.Language = Value; break;
    case idJoinDate: Row.JoinDate = ReadDate(Value, CurrentDateTime()); break;
    case idNotes: Row.Notes = BarsToLines(Value); break;
    case idNewCustomField:
      // The column's heading becomes the field name, so the value of a column without a heading is
      // dropped.
      if (!Header.trimmed().isEmpty()) Row.CustomValues << Header.trimmed() + QLatin1Char('=') + Value;
      break;
    case idIgnore: break;
    default:
      // Codes from the base upwards carry the custom field's number: base + 2 looks up number 2. A
      // number without a name drops the value.
      if (Code >= idCustomFieldBase) {
        const QString name = GetCustomFieldName(C.DM, Code - idCustomFieldBase, true);
        if (!name.isEmpty()) Row.CustomValues << name + QLatin1Char('=') + Value;
      }
      break;
  }
}

int CodeOfColumn(const TMultiColumnImport& I, int Column) {
  // Without a mapping, the column's position is its destination code; columns past idNotes become
  // new custom fields.
  if (I.Mapping.isEmpty()) return Column <= idNotes ? Column : idNewCustomField;
  bool ok = false;
  // A column beyond the end of Mapping reads as empty text, which is no number, so it is ignored.
  // With an offset of 1, column 0 reads entry 1.
  const int code = I.Mapping.value(Column + I.MappingOffset).trimmed().toInt(&ok);
  return ok ? code : idIgnore;
}

}  // namespace

bool ImportMultiColumnFile(TImportContext& Context, TMultiColumnImport& I) {
  AddToDebugLog(kTag, (I.UpdateMode ? QStringLiteral("Start Merge: ") : QStringLiteral("Start Import: ")) + I.FileName);
  QStringList errors;
  const THourglass hourglass = ShowHourglass();
  int processed = 0, succeeded = 0;
  int rowCount = I.RowCount;
  QString lastAddress;
  QStringList headers;
  std::unique_ptr<TDelimitedTextReader> reader;
  std::function<bool(QStringList&, int&)> nextRow;
  TLORNEXTable* table = nullptr;
  bool transaction = false;
  try {
    if (I.ComponentRead) {
      if (!I.ImportModule || !I.ImportModule->tblImport().Active())
        throw EError(QStringLiteral("The import file is not loaded"));
      TdmImportWithSM* module = I.ImportModule;
      table = &module->tblImport();
      for (int f = 0; f < module->FieldCount(); ++f) headers << module->GetFieldLabel(f);
      if (rowCount <= 0) rowCount = module->RowCount();
      table->First();
      // The lambda cannot change what it captures by value, so the counter sits behind a shared
      // pointer. -1 means that no row has been read yet.
      auto index = std::make_shared<int>(-1);
      nextRow = [module, table, index](QStringList& Values, int& Index) {
        // First() already stands on the first row; moving on in the first call would lose it.
        if (*index >= 0) table->Next();
        if (table->Eof()) return false;
        Index = ++*index;
        Values.clear();
        for (int f = 0; f < module->FieldCount(); ++f) Values << module->GetFieldValueText(f);
        return true;
      };
    } else {
      reader = std::make_unique<TDelimitedTextReader>(I.FileName, I.Separator, I.HasHeaderRow);
      if (I.HasHeaderRow)
        for (const QString& h : reader->HeaderValues()) headers << h.trimmed();
      rowCount = reader->RecordCount() + (I.HasHeaderRow ? 1 : 0);
      // The lambda merely borrows the reader, which is declared outside the try block and so
      // outlives the loop.
      nextRow = [r = reader.get()](QStringList& Values, int& Index) {
        if (!r->NextRecord(Values)) return false;
        Index = r->RecordIndex();
        for (QString& v : Values) v = v.trimmed();
        return true;
      };
    }
    AddToDebugLog(kTag, QStringLiteral("Row Count: ") + QString::number(rowCount));
    TListCommands lists(Context.DM, Context.Settings.Lists);
    const QString sourceTag = MakeTildeTag(stImportFile, QFileInfo(I.FileName).fileName());
    const TGroupCounterBatch counters(Context.DM);
    Context.StartTransaction();
    // Tells the outer handler whether there is anything to roll back; an import table that is not
    // loaded fails before this point.
    transaction = true;
    QStringList values;
    QList<int> codes;
    int index = -1;
    while (true) {
      try {
        if (!nextRow(values, index)) break;
      } catch (const EError& E) {
        // A record that cannot be cut ends the file: the rows after it are unreliable.
        errors << E.MessageText() + QStringLiteral("|") + QStringLiteral("Line %1").arg(index + 2);
        break;
      }
      if (!MainWindow::ShowProgress(QStringLiteral("Importing Addresses"),
                                    QStringLiteral("Importing record %1").arg(IntToStrSep(index + 1)), index,
                                    rowCount, false, true)) {
        AddToDebugLog(kTag, QStringLiteral("Cancelled"));
        // Like an unreadable record, cancelling leaves just the loop: the rows applied so far are
        // still committed below.
        break;
      }
      try {
        // A new row for each record, or address lines and custom values would carry over from the
        // previous member.
        TRow row;
        // The columns' destination codes, read from the mapping once.
        while (codes.size() < values.size()) codes << CodeOfColumn(I, int(codes.size()));
        // codes has grown to at least the width of this row, so codes[c] is in range. A shorter
        // row leaves its missing fields at their defaults.
        for (int c = 0; c < values.size(); ++c) ApplyColumn(Context, codes[c], values[c], headers.value(c), row);
        if (DebugLogWrites(true)) AddToDebugLog(kTag, QStringLiteral("Found Group: ") + row.Group);
        // The question comes at the first row without a group. If nothing is chosen, this row
        // fails with the error below, and the next such row asks again. A merge needs no group,
        // since it then leaves the groups out of the update.
        if (row.Group.isEmpty() && !I.UpdateMode) {
          if (I.DefaultGroup.isEmpty()) {
            QString chosen;
            if (ChooseGroup(QStringLiteral("Which group should be used for members that do not have one specified?"),
                            chosen, nullptr))
              I.DefaultGroup = chosen.trimmed();
          }
          if (I.DefaultGroup.isEmpty()) throw EError(QStringLiteral("No group was specified for an import record"));
          row.Group = I.DefaultGroup;
        }
        const TSmtpAddress address = MakeSmtpAddress(row.Email.trimmed(), row.Name, Context.Settings.FixNameCasing);
        lastAddress = row.Email;
        // Unless AllowNoEmail is set, a row without an address is passed over: it counts neither
        // as processed nor as an error.
        if (!address.Email.isEmpty() || Context.Settings.AllowNoEmail) {
          bool ok;
          if (I.UpdateMode) {
            TModifyRequest r;
            r.UpdateGroups = !row.Group.isEmpty();
            r.UpdateDetails = true;
            r.Groups = row.Group;
            r.Address = address;
            r.Details = row.Details;
            r.InsertionInfo = sourceTag;
            r.Date = row.JoinDate;
            r.SendAcknowledgement = I.SendAcknowledgement;
            r.DoubleOptIn = I.SendDoubleOptIn;
            r.HistoryMode = 2;
            r.AllowLockedGroup = Context.Settings.CanJoinLockedGroupWhenManuallyInserting;
            r.WrongGroupAction = 3;
            r.Language = row.Language;
            r.CustomFields = row.CustomValues;
            r.Notes = row.Notes;
            // A merge is meant for members already in the list, so an address that is not found is
            // not subscribed.
            r.SubscribeIfNotFound = false;
            ok = lists.ProcessModifyUserEntry(r);
          } else {
            TSubscribeRequest r;
            r.Group = row.Group;
            r.Address = address;
            r.Details = row.Details;
            r.Language = row.Language;
            r.CustomFields = row.CustomValues;
            r.InsertionInfo = sourceTag;
            r.Date = row.JoinDate;
            r.SendAcknowledgement = I.SendAcknowledgement;
            r.DoubleOptIn = I.SendDoubleOptIn;
            r.DirectEntry = true;
            r.HistoryMode = 2;
            r.AllowLockedGroup = Context.Settings.CanJoinLockedGroupWhenManuallyInserting;
            r.WrongGroupAction = 3;
            r.NoGroupAction = 0;
            r.Notes = row.Notes;
            ok = lists.ProcessSubscribeOrUnsubscribe(true, r);
          }
          if (ok) ++succeeded;
          else errors << lists.LastProcessingResult() + QLatin1Char('|') + row.Email;
          // Rows the list commands turned down count as well, so the commit interval follows the
          // rows handed to them, not the successes.
          ++processed;
          if (processed % kImportCommitInterval == 0) Context.CommitAndRestartTransaction();
        }
      } catch (const std::exception& E) {
        // The failed row is neither counted nor added to errors. Answering No ends the loop, but
        // the rows before it are still committed.
        MainWindow::ShowProgressError();
        AddToDebugLog(kTag, QStringLiteral("ERROR: ") + ExceptionMessage(E));
        if (ShowUserMessage(TMessageKind::Warning,
                            QStringLiteral("An error was encountered processing line %1:\r\n\r\n%2\r\n\r\nDo you want "
                                           "to continue importing?")
                                .arg(index)
                                .arg(ExceptionMessage(E)),
                            TMessageButtons::YesNo, I.Wizard) != TMessageAnswer::Yes)
          break;
      }
    }
    Context.CommitTransaction();
    // Cleared right after the commit, so that an error while showing the summary does not roll
    // back a finished transaction.
    transaction = false;
    MainWindow::HideProgress(false);
    if (I.SummaryMode == 2 || (I.SummaryMode == 1 && !errors.isEmpty()))
      ShowImportationProcessingSummary(iaSubscribe, lastAddress, processed, false, false, errors, succeeded);
  } catch (const std::exception& E) {
    // An error that escapes the loop when 7,200 rows are processed undoes the last 2,200; the
    // first 5,000 were committed at the interval.
    if (transaction) Context.RollbackTransaction();
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(E), TMessageButtons::OK, I.Wizard);
    AddToDebugLog(kTag, QStringLiteral("ERROR 2: ") + ExceptionMessage(E));
  }
  MainWindow::HideProgress(rowCount > 100);
  AddToDebugLog(kTag, QStringLiteral("End, process count: ") + QString::number(processed));
  // True as soon as one row reached the list commands, even if it was turned down there or the
  // import was cancelled later.
  return processed > 0;
}
