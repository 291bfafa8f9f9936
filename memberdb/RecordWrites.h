#pragma once

#include <functional>

class TLORNEXTable;

// Appends a record, lets Fill set its fields and posts it; on any failure
// the append is cancelled and the error raised again.
void AppendRecord(TLORNEXTable& Table, const std::function<void(TLORNEXTable&)>& Fill);
// The same for an edit of the current record.
void EditRecord(TLORNEXTable& Table, const std::function<void(TLORNEXTable&)>& Fill);
// Cancels an insert or edit, ignoring any error.
void CancelQuietly(TLORNEXTable& Table);
