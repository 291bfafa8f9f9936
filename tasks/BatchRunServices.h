#pragma once

#include "sending/batch/BatchServices.h"

// The services a batch of a sending task gets from the task code: the
// program's send-cancel flag, the active task and the repair of the sending
// copy of the send list. The task runner adds the main window's part.
TBatchServices TaskBatchServices();
