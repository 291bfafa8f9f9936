#include "mainwindow/SendingModule.h"

#include "foundation/ServiceRegistry.h"
#include "platform/InternetState.h"

namespace {

TServiceHook<TSendingModule*()> gModule("SetSendingModule", "the sending module");

// Nothing installed: every send fails and says why.
class TMissingSendingModule : public TSendingModule {
public:
  bool Connect(TSendingProfile&) override { return Missing(); }
  void Disconnect() override {}
  bool Connected() const override { return false; }
  bool PopBeforeSmtp(TSendingProfile&) override { return Missing(); }
  bool SendMessage(TSendingProfile&, const TAutomatedMessage&) override { return Missing(); }
  QString LastError() const override { return fError; }
  void ClearLastError() override { fError.clear(); }
  bool InternetConnected(int) override { return GetInternetState().Connected; }

private:
  // Returns false so that each failing method can pass the result straight on; the text stays
  // until ClearLastError.
  bool Missing() {
    gModule.Provided();
    fError = QStringLiteral("The sending module is not available.");
    return false;
  }
  QString fError;
};

}  // namespace

TSendingModule& SendingModule() {
  static TMissingSendingModule missing;
  if (gModule.Installed()) return *gModule();
  return missing;
}

void SetSendingModule(TSendingModule* Module) {
  // The registry holds a function, so the pointer is wrapped in one; the module must outlive its
  // installation.
  if (Module) gModule.Set([Module] { return Module; });
  else gModule.Set({});
}
