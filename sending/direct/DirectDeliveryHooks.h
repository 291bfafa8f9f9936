#pragma once

#include <QString>

#include <functional>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"

// The undeliverable-message handling of incoming mail, which records a
// permanent delivery failure of Address with its diagnostic as an
// undeliverable report. Without a provider nothing is recorded (one
// debug-log line names the missing service) and False is answered.
void SetRecordUndeliverableHook(std::function<bool(const TSmtpAddress& Address, const QString& Diagnostic,
                                                   TDateTime Date)> Hook);
bool RecordUndeliverable(const TSmtpAddress& Address, const QString& Diagnostic, TDateTime Date);
