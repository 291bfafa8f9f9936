#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <utility>

// The program's hooks: the services that a lower layer reaches through a
// hook which a later subsystem installs. Every hook registers here with its
// setter's name and the service it stands for, and reports whether a provider
// is installed, so the program can list what still runs on defaults.

struct TServiceHookState {
  QString Name;     // the hook's setter, e.g. "SetEmailSoftwareHook"
  QString Service;  // the service, as the debug log names it
  bool Installed = false;
};

// One hook's entry; it registers itself while it exists. Objects of static
// storage duration may register during static initialisation.
class TServiceHookEntry {
public:
  TServiceHookEntry(const char* Name, const char* Service);
  ~TServiceHookEntry();
  TServiceHookEntry(const TServiceHookEntry&) = delete;
  TServiceHookEntry& operator=(const TServiceHookEntry&) = delete;

  const char* Name() const { return fName; }
  const char* Service() const { return fService; }
  bool Installed() const { return fInstalled; }
  void SetInstalled(bool Value) { fInstalled = Value; }
  // The first call after the hook was left empty writes one debug-log line
  // naming the missing service; later calls write nothing.
  void ReportMissing();
  void ResetReported() { fReported = false; }

private:
  const char* fName;
  const char* fService;
  std::atomic<bool> fInstalled{false};
  std::atomic<bool> fReported{false};
};

// A hook holding one provider function. Provided() is what callers ask
// before they call: without a provider it reports the missing service once
// and the caller gives its safe default.
template <class Signature>
class TServiceHook;

template <class R, class... A>
class TServiceHook<R(A...)> {
public:
  TServiceHook(const char* Name, const char* Service) : fEntry(Name, Service) {}

  // Installs the provider; an empty function restores the default.
  void Set(std::function<R(A...)> Function) {
    fFunction = std::move(Function);
    fEntry.SetInstalled(bool(fFunction));
  }
  // A provider is installed (asks without reporting).
  bool Installed() const { return bool(fFunction); }
  // True when a provider is installed; else the missing service is reported.
  bool Provided() {
    if (fFunction) return true;
    fEntry.ReportMissing();
    return false;
  }
  // Calls the provider. REQUIRES: Provided().
  R operator()(A... Args) const { return fFunction(std::forward<A>(Args)...); }

private:
  std::function<R(A...)> fFunction;
  TServiceHookEntry fEntry;
};

// Every registered hook, ordered by name.
QList<TServiceHookState> ProgramServiceHooks();
// The names of the hooks without a provider, ordered.
QStringList UninstalledServiceHooks();
// The debug-log line a hook without provider writes when first called.
QString MissingServiceText(const QString& Name, const QString& Service);
// Marks every hook as not yet reported, so each writes its line again (tests).
void ResetMissingServiceReports();
