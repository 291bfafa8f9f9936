#pragma once

#include <QString>

// The recipients-per-hour text of a sending speed in seconds a recipient:
// "%s Recip/Hour" (Short) or "%s recipients/hour", with 3600 divided by the
// seconds, rounded, and thousands separators; empty when the seconds are not
// above 0.
QString FormatSendingSpeed(bool Short, double SecondsPerRecipient);
