#include "mainwindow/MailClientOutbox.h"

#include "foundation/ServiceRegistry.h"

namespace {

TServiceHook<bool(bool)> gOutboxFull("SetMailClientOutboxHook", "the mail-client outbox");
TServiceHook<void()> gSendAndReceive("SetMailClientSendAndReceiveHook", "the mail-client send and receive");

}  // namespace

bool MailClientOutboxFull(bool DraftsToo) { return gOutboxFull.Provided() && gOutboxFull(DraftsToo); }

void MailClientSendAndReceive() {
  if (gSendAndReceive.Provided()) gSendAndReceive();
}

void SetMailClientOutboxHook(std::function<bool(bool DraftsToo)> OutboxFull) { gOutboxFull.Set(std::move(OutboxFull)); }
void SetMailClientSendAndReceiveHook(std::function<void()> SendAndReceive) { gSendAndReceive.Set(std::move(SendAndReceive)); }
