#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/DateRoutines.h"
#include "memberdb/GroupRecords.h"

class TdmML;

// What the group editor decides apart from its widgets: the OK checks, the
// group history table's statements and texts, the chart period.

// The settings the editor reads, filled by the program at start-up.
struct TGroupEditSettings {
  bool DisableHistory = false;
  bool DisableStatistics = false;
  bool SaveSubscribeMessages = false;
  int StatsChartsTimeScale = 1;
  int StatsChartsStyle = 0;
  bool StatsChartsVerticalLabels = false;
  bool StatsChartsShowBounces = true;
  bool StatsChartsShowAdminDeletes = true;
  bool StatsChartsStackColumns = false;
  bool MainChartUniqueOnly = true;
  bool IncludeTime = true;  // [Defaults] IncludeTime: off shows history dates always short
  bool ShownDelayedMessagesWarning = false;
  // Records (and saves) that the delayed-messages warning was shown.
  std::function<void()> RecordDelayedMessagesWarning;
};

// The six message choices in the order the OK check asks about them:
// subscribe and unsubscribe acknowledgement, welcome, reminder, double
// opt-in and opt-out.
enum TGroupMessageKind { gmkSubscribeAck, gmkUnsubscribeAck, gmkWelcome, gmkReminder, gmkDoubleOptIn, gmkDoubleOptOut };
int& GroupMessageChoice(TGroupProperties& P, int Kind);
// The group's own message file of that kind under FileID (0 for a new
// group); '' without the provider (the automated messages' file rules).
void SetGroupMessageFileHook(std::function<QString(int Kind, int FileID)> Hook);
QString GroupMessageFileName(int Kind, int FileID);

// The OK checks. Name is trimmed, and its blanks become "_" when the name
// check fails; a custom choice without its file becomes the default when the
// user says Yes. False keeps the window open. Raises EError "Cannot locate
// group" when the edited group is gone. REQUIRES: tblGroups open.
bool ValidateGroupEdit(TdmML& DM, bool IsNew, int GroupID, QString& Name, TGroupProperties& Properties);

// The statements that build the "GroupHistory" memory table of the group:
// drop, create, the monthly membership rows of the group's statistics (read
// here), the group's history items, and the index "ByDate".
QStringList GroupHistoryStatements(TdmML& DM, int GroupID);
// The memory table's drop statement.
QString DropGroupHistoryStatement();
// The text of a monthly membership row (code 123).
QString GroupMembershipRowText(int Movement, int Total);

// The image number of a history row: for a monthly membership row (code
// 123) the falling image (124) when Movement is negative, else the rising
// one (123); otherwise the history code's icon (-1 none).
int GroupHistoryImageIndex(int Code, int Movement);

// The one-time question before the delayed messages of the welcome message
// (Welcome) or of the reminder.
QString DelayedMessagesWarningText(bool Welcome);

// The address list of the reply-address combo with Address first, once
// (ignoring case).
QStringList AddressListWithFirst(const QStringList& List, const QString& Address);

// The chart period of the editor: the end date moved back to Now when it
// is later, and the start Days before it.
void GroupChartPeriod(TDateTime& EndDate, TDateTime Now, int Days, TDateTime& StartDate);
