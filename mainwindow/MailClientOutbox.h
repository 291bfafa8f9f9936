#pragma once

#include <functional>

// The mail-client layer's outbox, which the send scheduler asks before an
// Outlook delivery. Uninstalled, the outbox counts as not full and asking
// to send and receive does nothing; each logs the missing service once.

// The outbox holds more than 8 items or, with DraftsToo, the drafts folder
// more than 24.
bool MailClientOutboxFull(bool DraftsToo);
// Asks the mail client to send and receive.
void MailClientSendAndReceive();

void SetMailClientOutboxHook(std::function<bool(bool DraftsToo)> OutboxFull);
void SetMailClientSendAndReceiveHook(std::function<void()> SendAndReceive);
