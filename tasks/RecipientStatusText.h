#pragma once

#include <QString>

#include "foundation/DateRoutines.h"

// The long text of a recipient's send status ('' for an unknown code).
// Date is when its undeliverable report, unsubscribe or response was
// recorded; TaskSending tells whether the task is still being sent (else a
// row left at 1 reads "Delivery Error"); without ShowResults the result
// statuses 4, 7 and 8 read "Delivered".
QString GetRecipientStatusText(int Status, TDateTime Date, bool TaskSending, bool ShowResults);
