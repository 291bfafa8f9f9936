#pragma once

#include <QString>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"

struct TAutoResponderRule;

// Queues the rule's reply to Recipient as an automated message of the
// responder kind (history 3009, "Automatic Response to " + the address);
// True when queued.
bool QueueAutoResponderReply(const TAutoResponderRule& Rule, const TSmtpAddress& Recipient, TDateTime MessageDate);
// Schedules the rule's delayed follow-up messages (its ".skd" file, when
// there is one) for Recipient; ResponderFolder is where their message files
// are looked for.
void ScheduleAutoResponderFollowUps(const TAutoResponderRule& Rule, const TSmtpAddress& Recipient,
                                    const QString& ResponderFolder);
