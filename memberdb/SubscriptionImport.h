#pragma once

#include <QString>

class TdmML;

// What an import of a subscription file did.
struct TSubscriptionImportResult {
  int Added = 0;
  int AlreadyMembers = 0;  // lines whose membership existed: skipped
  bool Completed = false;  // false when the user cancelled
};

// Imports a file of memberships, one a line: member (ID or address), group
// (ID or name), insertion date, source tag, subscribe count, last reminder,
// reminders sent. A membership that exists already is skipped and counted.
// An unknown member or group stops the import with "Invalid Member: " or
// "Invalid Group: " (raised; rows added before stay). Reports the counts at
// the end of a complete run.
TSubscriptionImportResult ImportSubscriptions(TdmML& DM, const QString& FileName);
