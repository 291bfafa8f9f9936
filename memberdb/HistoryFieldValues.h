#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include "foundation/DateRoutines.h"

class TLORNEXTable;

// Field access shared by the history, error-log and removal tables.

// A date-time field's value; 0 when it is empty.
TDateTime DateTimeField(TLORNEXTable& Table, const char* Name);
// Sets a date-time field; 0 empties it.
void SetDateTimeField(TLORNEXTable& Table, const char* Name, TDateTime Value);
// Sets a string or memo field; an empty text empties it.
void SetTextField(TLORNEXTable& Table, const char* Name, const QString& Value);
// Sets a memo or BLOB field of the record being edited or appended to the
// bytes; the post writes them.
void SetBlobField(TLORNEXTable& Table, const char* Name, const QByteArray& Value);
// Appends a record, lets Fill set its fields and posts it; on any failure
// the append is cancelled and the failure raised again.
void AppendAndPost(TLORNEXTable& Table, const std::function<void()>& Fill);
