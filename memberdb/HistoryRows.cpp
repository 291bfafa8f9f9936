/*
 * Reads and deletes rows directly on the data module's tblHistory, so both routines depend on that
 * table's cursor and filter. Deleting moves the cursor to the wanted row first, because the table
 * deletes whichever row is current.
 */
#include "memberdb/HistoryRows.h"

#include <exception>

#include "foundation/ControlBeep.h"
#include "foundation/Exceptions.h"
#include "foundation/SmtpAddress.h"
#include "foundation/UserMessages.h"
#include "memberdb/HistoryCodes.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

QString GetCurrentHistoryItemText(TdmML& DM, bool WithAddress) {
  TLORNEXTable& History = *DM.tblHistory;
  const auto Field = [&History](const char* Name) { return History.FieldByName(QLatin1String(Name)); };
  return GetHistoryItemText(TSmtpAddress{QString(), Field("Email")->AsString()}, Field("HistoryCode")->AsInteger(),
                            Field("Detail")->AsString(), WithAddress, Field("MessageID")->AsInteger(),
                            Field("DetailID")->AsInteger());
}

bool DeleteHistoryItem(TdmML& DM, int Index) {
  if (Index < 1) {
    ControlBeep();
    return false;
  }
  if (ShowUserMessage(TMessageKind::Question, QStringLiteral("Are you sure you want to delete the selected history item?"),
                      TMessageButtons::YesNo) != TMessageAnswer::Yes)
    return false;
  try {
    TLORNEXTable& History = *DM.tblHistory;
    // The first search keeps the user's filter, so deleting a visible row leaves the view as it
    // was. Only a miss costs the filter, and a second miss throws into the catch below, which
    // shows it like an engine error.
    if (!History.Locate(QStringLiteral("Index"), Index, 0)) {
      History.SetFiltered(false);
      if (!History.Locate(QStringLiteral("Index"), Index, 0)) throw EError(QStringLiteral("History not found!"));
    }
    History.Delete();
    return true;
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, "An error was encountered deleting your history: " + ExceptionMessage(e));
    return false;
  }
}
