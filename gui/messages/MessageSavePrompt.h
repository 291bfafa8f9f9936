#pragma once

#include <QString>

// The "Save Message to File" dialog (proposing Proposed when given); ''
// when cancelled or when the user does not want an existing file overwritten.
QString PromptForMessageSaveFileName(bool IsHTML, const QString& Proposed = QString());
