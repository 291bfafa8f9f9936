#pragma once

#include "gui/tasks/dlgSendTaskProperties.h"

class TrfmSendTasksGrid;

// The task window's hold on the sending-tasks grid it was opened from:
// its focus walked in view order, its top row and focus kept around a
// deletion. Grid must outlive the window.
TSendTaskWindowGrid SendTaskWindowGridOf(TrfmSendTasksGrid& Grid);
