#pragma once

#include <QString>

class QWidget;

// The file dialog that asks where a task's recipients go and as what
// (TRecipientFileKind, tasks/SendListExport.h): FileName (in: the proposal)
// and Kind; false when cancelled.
bool ShowSaveRecipientsDialog(QWidget* Parent, QString& FileName, int& Kind);
