#pragma once

#include <QIcon>

// The pictures of the contact synchronization's windows: one per action
// image of the action captions, one per row status, and the neutral mark
// beside a group link without rows.
QIcon SyncActionIcon(int Action);
QIcon SyncStatusIcon(int Status);
QIcon SyncNeutralIcon();
