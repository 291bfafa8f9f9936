#include "foundation/ServiceRegistry.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "foundation/DebugLogHook.h"

namespace {

struct TRegistry {
  std::mutex Lock;
  std::vector<TServiceHookEntry*> Entries;
};

TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

}  // namespace

TServiceHookEntry::TServiceHookEntry(const char* Name, const char* Service) : fName(Name), fService(Service) {
  TRegistry& r = Registry();
  const std::lock_guard<std::mutex> lock(r.Lock);
  r.Entries.push_back(this);
}

TServiceHookEntry::~TServiceHookEntry() {
  TRegistry& r = Registry();
  const std::lock_guard<std::mutex> lock(r.Lock);
  std::erase(r.Entries, this);
}

void TServiceHookEntry::ReportMissing() {
  if (fInstalled || fReported.exchange(true)) return;
  AddToDebugLog(QStringLiteral("ServiceHooks"),
                MissingServiceText(QString::fromLatin1(fName), QString::fromUtf8(fService)));
}

QString MissingServiceText(const QString& Name, const QString& Service) {
  return QStringLiteral("Service not installed, default used: %1 (%2)").arg(Service, Name);
}

QList<TServiceHookState> ProgramServiceHooks() {
  QList<TServiceHookState> result;
  {
    TRegistry& r = Registry();
    const std::lock_guard<std::mutex> lock(r.Lock);
    for (const TServiceHookEntry* e : r.Entries)
      result.append(TServiceHookState{QString::fromLatin1(e->Name()), QString::fromUtf8(e->Service()), e->Installed()});
  }
  std::sort(result.begin(), result.end(),
            [](const TServiceHookState& A, const TServiceHookState& B) { return A.Name < B.Name; });
  return result;
}

QStringList UninstalledServiceHooks() {
  QStringList names;
  for (const TServiceHookState& s : ProgramServiceHooks())
    if (!s.Installed) names.append(s.Name);
  return names;
}

void ResetMissingServiceReports() {
  TRegistry& r = Registry();
  const std::lock_guard<std::mutex> lock(r.Lock);
  for (TServiceHookEntry* e : r.Entries) e->ResetReported();
}
