#pragma once

#include "foundation/SmtpAddress.h"

class TdmML;

// The two cursors on a sending task's send list: Which 1 is the copy being
// sent (tblSendList_Send), any other value the copy being edited
// (tblSendList_Edit).

// FullName and Email of the chosen cursor's current row.
TSmtpAddress GetSendListRecordAddress(TdmML& DM, int Which);
// The chosen cursor's record number and end-of-data flag.
void GetSendListPosition(TdmML& DM, int Which, int& RecNo, bool& AtEnd);
// Back to RecNo and, with ToEnd, on to the end of the data, so that a walk
// saved with GetSendListPosition goes on where it stood.
void SetSendListPosition(TdmML& DM, int Which, int RecNo, bool ToEnd);
