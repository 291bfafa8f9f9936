/*
 * Connects a retrieval run to the rest of the program through two routes. A services object,
 * replaceable at run time, gives the database, the settings, the abort flag and account storage,
 * while three hooks take the message processing that other subsystems supply. The Call functions
 * are the way to the hooks: each tests whether its hook is provided and otherwise logs and answers
 * false, so callers need no check of their own.
 */
#include "incoming/retrieval/RetrievalServices.h"

#include "incoming/RetrievalAccount.h"

#include "foundation/DebugLogHook.h"
#include "foundation/ServiceRegistry.h"
#include "memberdb/MainWindowServices.h"

namespace {

TRetrievalServices gDefaults;
// Not owned: whoever installs an object must reset this pointer before destroying it. Null selects
// gDefaults, so RetrievalServices() can return a reference in every case.
TRetrievalServices* gServices = nullptr;

TServiceHook<bool(TMessageState&)> gListMail("SetListMailProcessorHook", "the classification of list mail");
// Forward false asks whether the message is a member's message, true forwards it.
TServiceHook<bool(TMessageState&, bool)> gMembers("SetMembersMessageHook", "members' messages to a group");
TServiceHook<bool(const TWebFormSubmission&)> gWebForm("SetWebFormProcessorHook", "the web-form processor");

void NotAvailable(const QString& Try) {
  AddToDebugLog(QStringLiteral("ProcessCurrentMessage"), Try + QStringLiteral(" not available"));
}

}  // namespace

// The flag lives in the main window's services and not here, so a cancel made elsewhere in the
// program is seen by the run.
bool TRetrievalServices::Aborted() { return MainWindow::OperationCancelled(); }
void TRetrievalServices::SetAborted(bool Value) { MainWindow::SetOperationCancelled(Value); }

bool TRetrievalServices::SubscribeToGroup(const QString& Email, const QString&, const QString& Groups, const QString&,
                                          const QString&, bool, bool) {
  AddToDebugLog(QStringLiteral("SubscribeToGroup"),
                QStringLiteral("The subscribe processing is not available: %1 not added to %2").arg(Email, Groups));
  // False tells the caller that the subscription was not carried out, so the message must not
  // count as done.
  return false;
}

bool TRetrievalServices::StoreAccount(const TRetrievalAccount& Account) {
  AddToDebugLog(QStringLiteral("StoreAccount"),
                QStringLiteral("The account list is not available: %1 not stored").arg(Account.GetName()));
  return false;
}

void SetRetrievalServices(TRetrievalServices* Services) { gServices = Services; }
TRetrievalServices& RetrievalServices() { return gServices ? *gServices : gDefaults; }

void SetListMailProcessorHook(TListMailProcessor Hook) { gListMail.Set(std::move(Hook)); }
bool ListMailProcessorInstalled() { return gListMail.Installed(); }

void SetMembersMessageHook(TMembersMessageHandler Hook) {
  // The two functions work as a pair. A handler with just one of them clears the hook, because
  // calling an empty std::function would throw.
  if (!Hook.IsMembersMessage || !Hook.ForwardMailMessage) {
    gMembers.Set({});
    return;
  }
  // Both functions share one hook, and the flag picks between them: false tests the message, true
  // forwards it. They are therefore installed and removed together.
  gMembers.Set([H = std::move(Hook)](TMessageState& State, bool Forward) {
    return Forward ? H.ForwardMailMessage(State) : H.IsMembersMessage(State);
  });
}
bool MembersMessageHandlerInstalled() { return gMembers.Installed(); }

void SetWebFormProcessorHook(TWebFormProcessor Hook) { gWebForm.Set(std::move(Hook)); }

bool CallListMailProcessor(TMessageState& State) {
  if (gListMail.Provided()) return gListMail(State);
  NotAvailable(QStringLiteral("List mail:"));
  return false;
}

bool CallIsMembersMessage(TMessageState& State) {
  if (gMembers.Provided()) return gMembers(State, false);
  NotAvailable(QStringLiteral("Members' messages:"));
  return false;
}

bool CallForwardMailMessage(TMessageState& State) {
  if (gMembers.Provided()) return gMembers(State, true);
  NotAvailable(QStringLiteral("Forwarding to a group:"));
  return false;
}

bool CallWebFormProcessor(const TWebFormSubmission& Submission) {
  if (gWebForm.Provided()) return gWebForm(Submission);
  AddToDebugLog(QStringLiteral("SendAutoResponse"),
                QStringLiteral("Error: the web-form processor is not available; nothing answered"));
  return false;
}
