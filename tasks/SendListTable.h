#pragma once

#include <QString>
#include <cstdint>

class TdmML;
class TLORNEXTable;

// The send list: the recipient table of one sending task, a table file in
// the database folder made from the name "qvt_send_task.dat". Which 1 is
// the copy a running batch sends from (tblSendList_Send, opened
// exclusively), any other value the copy the windows edit (tblSendList_Edit).

// Send statuses of a recipient row.
enum TSendListStatus : int {
  ssPending = 0,
  ssSending = 1,
  ssFailed = 2,
  ssUnknown = 3,  // taken by a run that ended before the server's answer was recorded
  ssUndeliverable = 4,
  ssDelivered = 5,
  ssUnsubscribed = 7,
  ssResponded = 8,
  ssRemoved = 9,
  ssSkipped = 10,
  ssPaused = 12,
};

inline constexpr std::uint16_t kSendListUserVersion = 1710;
// Lists below this version use the old status codes 6 (undeliverable) and 9 (failed).
inline constexpr std::uint16_t kSendListNewStatusVersion = 1501;
inline const QString kSendListTemplateName = QStringLiteral("qvt_send_task.dat");

// The table component of the copy.
TLORNEXTable& GetSendListTable(TdmML& DM, int Which);
// Logs "Table: " + the component's name under Routine.
void LogSendListTable(const QString& Routine, TdmML& DM, int Which);
// The copy's field and index definitions of the current version; the
// address index is unique unless duplicates are both allowed and sent to.
void CreateSendTableFieldAndIndexDefs(TdmML& DM, int Which);

// Opens the send list at FilePath (creating it when FilePath is empty, made
// unique in the database folder, or names no file), upgrading and converting
// an older list first. The path of the opened list; '' on failure.
QString CreateOrLoadSendMailTable(TdmML& DM, int Which, const QString& FilePath, bool Exclusive);
// Closes the copy and, with DeleteFiles, deletes its files; errors are ignored.
void CloseSendListTable(TdmML& DM, int Which, bool DeleteFiles);
// Brings the closed copy's table to the engine's current format and to the
// current version's layout, keeping its rows. Failures are shown and raised.
void UpgradeSendListTable(TdmML& DM, int Which);
// The copy's table by its full path, quoted for statement texts.
QString SendListSqlName(TdmML& DM, int Which);
// Empties the copy; true when it is empty afterwards.
bool ClearSendListTable(TdmML& DM, int Which, bool ShowErrors);
