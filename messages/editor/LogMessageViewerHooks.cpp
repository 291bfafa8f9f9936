/*
 * Keeps one replaceable callback for each service the sent-message viewer borrows from the main
 * window, so the viewer needs no direct tie to the code behind it. A Set function moves the
 * callback into its file-level hook, and the matching call function tests Provided before running
 * it. Setting has to come first: until then the two commands that take a parent window show a
 * message, the search reports false, and the two set-up calls change nothing.
 */
#include "messages/editor/LogMessageViewerHooks.h"

#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"

namespace {

TServiceHook<void(const QString&, const QString&)> gEmailLog{"SetEmailLogFileHook", "e-mailing a log file"};
TServiceHook<void(const QString&)> gSupport{"SetSendSupportRequestHook", "the support request"};
TServiceHook<bool(const QString&, const QString&)> gSearch{"SetSearchForFieldValueHook",
                                                           "the member search for a field value"};
TServiceHook<void()> gCheckHtml{"SetCheckDHTMLAvailableHook", "the check of the HTML control"};
TServiceHook<void(QTabWidget*, QToolButton*)> gRibbon{"SetViewerRibbonAppearanceHook", "the ribbon look"};

void NotAvailable(QWidget* Parent) {
  ShowUserMessage(TMessageKind::Information, QStringLiteral("This command is not available."), TMessageButtons::OK,
                  Parent);
}

}  // namespace

void SetEmailLogFileHook(std::function<void(const QString&, const QString&)> Hook) { gEmailLog.Set(std::move(Hook)); }
void EmailLogFile(QWidget* Parent, const QString& FileName, const QString& Text) {
  if (gEmailLog.Provided()) gEmailLog(FileName, Text);
  else NotAvailable(Parent);
}

void SetSendSupportRequestHook(std::function<void(const QString&)> Hook) { gSupport.Set(std::move(Hook)); }
void SendSupportRequest(QWidget* Parent, const QString& FileName) {
  if (gSupport.Provided()) gSupport(FileName);
  else NotAvailable(Parent);
}

void SetSearchForFieldValueHook(std::function<bool(const QString&, const QString&)> Hook) {
  gSearch.Set(std::move(Hook));
}
bool SearchForFieldValue(const QString& Caption, const QString& Value) {
  // False stands both for a missing service and for a search that was not shown, because && skips
  // the call when nothing is provided.
  return gSearch.Provided() && gSearch(Caption, Value);
}
// Lets a caller ask beforehand without starting a search.
bool SearchForFieldValueAvailable() { return gSearch.Installed(); }

void SetCheckDHTMLAvailableHook(std::function<void()> Hook) { gCheckHtml.Set(std::move(Hook)); }
void CheckViewerDHTMLAvailable() {
  if (gCheckHtml.Provided()) gCheckHtml();
}

void SetViewerRibbonAppearanceHook(std::function<void(QTabWidget*, QToolButton*)> Hook) { gRibbon.Set(std::move(Hook)); }
void ApplyViewerRibbonAppearance(QTabWidget* Pager, QToolButton* FileButton) {
  if (gRibbon.Provided()) gRibbon(Pager, FileButton);
}
