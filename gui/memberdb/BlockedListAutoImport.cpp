/*
 * Decides by modification date whether a blocking file is due, loads its lines, keeps those that
 * make an entry and passes them to ImportBlockedList. A load or import that reports failure is
 * turned into an exception, so that one handler logs it and returns false. The date is stored as
 * the last step, which is why a failed run is tried again on the next call.
 */
#include "gui/memberdb/BlockedListAutoImport.h"

#include <QFileInfo>
#include <QStringList>

#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileRoutines.h"
#include "foundation/StringListRoutines.h"
#include "gui/dialogs/AddressText.h"
#include "memberdb/BlockedAddressImport.h"
#include "memberdb/BlockedListEntries.h"
#include "memberdb/dmML.h"

bool AutoImportBlockingFile(TdmML& DM, const QString& FileName, bool ShowMessages) {
  const QString tag = QStringLiteral("AutoImportBlockingFile");
  if (FileName.trimmed().isEmpty()) return true;
  try {
    const TDateTime date = GetFileDate(FileName, false);
    AddToDebugLog(tag, QStringLiteral("sFilename: %1 (%2)").arg(FileName).arg(date, 0, 'f', 6));
    // Dates are compared for equality, not order, so a file replaced by an older copy is imported
    // too. Having nothing to do counts as success.
    if (date == 0 || date == DM.DatabaseProperties.LastAutoImportBlocking) return true;
    QStringList lines;
    const bool loaded = QFileInfo(FileName).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0
                            ? LoadListFromFile(lines, FileName)
                            : LoadAddressesFromFile(nullptr, FileName, lines, false, ShowMessages);
    // A line that makes no entry would stop the import of every line after it.
    QStringList entries;
    for (const QString& line : lines)
      if (!BlockedEntryOfLine(line).isEmpty()) entries << line;
    if (!loaded || entries.isEmpty()) throw EError(QStringLiteral("Load Addresses failure"));
    if (!ImportBlockedList(DM, entries, true)) throw EError(QStringLiteral("The import of the entries stopped"));
    DM.DatabaseProperties.LastAutoImportBlocking = date;
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(tag, "Error: " + ExceptionMessage(e));
    return false;
  }
}
