#include "mainwindow/CheckDriverHooks.h"

#include "foundation/ServiceRegistry.h"

namespace {

TServiceHook<std::unique_ptr<TRetrievalWindow>(const TAccountRetrieval&, QWidget*)> gRetrieval(
    "SetRetrievalWindowHook", "the retrieval of an account's messages");
TServiceHook<TAutoResponderRuleList()> gRules("SetAutoResponderRuleListHook", "the auto-responder rules");
TServiceHook<bool(const TRetrievalTaskRun&)> gFolder("SetProcessOutlookFolderHook",
                                                     "the Outlook folder retrieval tasks");
TServiceHook<bool(const QString&, int)> gWatched("SetWatchedFolderHook", "the watched folders");

}  // namespace

std::unique_ptr<TRetrievalWindow> CreateRetrievalWindow(const TAccountRetrieval& Request, QWidget* Owner) {
  return gRetrieval.Provided() ? gRetrieval(Request, Owner) : nullptr;
}
void SetRetrievalWindowHook(TRetrievalWindowFactory Hook) { gRetrieval.Set(std::move(Hook)); }

TAutoResponderRuleList GetAutoResponderRuleList() { return gRules.Provided() ? gRules() : TAutoResponderRuleList(); }
void SetAutoResponderRuleListHook(std::function<TAutoResponderRuleList()> Hook) { gRules.Set(std::move(Hook)); }

bool ProcessOutlookFolder(const TRetrievalTaskRun& Task) { return gFolder.Provided() && gFolder(Task); }
void SetProcessOutlookFolderHook(std::function<bool(const TRetrievalTaskRun&)> Hook) { gFolder.Set(std::move(Hook)); }

bool ProcessWatchedFolder(const QString& Folder, int Mode) { return gWatched.Provided() && gWatched(Folder, Mode); }
void SetWatchedFolderHook(std::function<bool(const QString& Folder, int Mode)> Hook) { gWatched.Set(std::move(Hook)); }
