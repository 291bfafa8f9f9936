#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "platform/MailClient.h"

// A whole folder read as a table, row by row, for the contact
// synchronization; and a contact found by the value of one property.

// Called for every row: the values in the order of Columns, the row count,
// the running number (from 1) and whether the row came from the low-level
// table. Setting Abort ends the reading.
using TFolderTableRowCallback = std::function<void(const QStringList& Row, const QString& Columns, bool& Abort,
                                                   int TotalRows, int RowNumber, bool FromMAPITable)>;

// The low-level table of the folder's items: rows fetched BatchSize at a
// time (all at once for a BatchSize below 1). False when the callback
// aborted or on an error (logged).
bool RetrieveOutlookMapiTable_Redemption(const PMailFolder& Folder, const QString& Columns, int BatchSize,
                                         const TFolderTableRowCallback& Callback);
// The client's own table of the folder, one row at a time; Columns (comma
// separated) replace its default columns "EntryID,Subject" when given.
bool RetrieveOutlookFolderTable_Automation(const PMailFolder& Folder, const QString& Columns,
                                           const TFolderTableRowCallback& Callback);

// The first contact of the folder whose property FieldName equals Value
// (ignoring case). The value is compared, never read as filter text. False
// (Contact null) when there is none or on an error (logged).
bool LocateOutlookContactByField(const PMailFolder& Folder, const QString& FieldName, const QString& Value,
                                 PMailItem& Contact);
// By "Email1Address".
bool LocateOutlookContactByEmail(const PMailFolder& Folder, const QString& Address, PMailItem& Contact);
