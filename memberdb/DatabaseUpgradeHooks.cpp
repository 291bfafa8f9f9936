#include "memberdb/DatabaseUpgradeHooks.h"

#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"

namespace {

const char* const kUpgradeService = "the upgrade of older databases";

TServiceHook<bool(TdmML&, const QString&, int, bool)> gUpgrade{"SetUpgradeDatabaseHook", kUpgradeService};
TServiceHook<void(bool)> gBanner{"SetUpgradeBannerHooks", "the upgrade banner"};

}  // namespace

void SetUpgradeDatabaseHook(TUpgradeDatabaseHook Hook) { gUpgrade.Set(std::move(Hook)); }

bool RunUpgradeDatabase(TdmML& Module, const QString& Folder, int Version, bool CheckTables) {
  if (gUpgrade.Provided()) return gUpgrade(Module, Folder, Version, CheckTables);
  ShowUserMessage(TMessageKind::Error,
                  QStringLiteral("The database in the folder, %1, needs to be upgraded, but %2 is not available. The "
                                 "database was not opened and has not been changed.")
                      .arg(Folder, QString::fromLatin1(kUpgradeService)));
  return false;
}

void SetUpgradeBannerHooks(std::function<void()> Show, std::function<void()> Hide) {
  if (!Show || !Hide) {
    gBanner.Set({});
    return;
  }
  gBanner.Set([Show = std::move(Show), Hide = std::move(Hide)](bool Visible) { Visible ? Show() : Hide(); });
}

void ShowUpgradeBanner() {
  if (gBanner.Provided()) gBanner(true);
}

void HideUpgradeBanner() {
  if (gBanner.Installed()) gBanner(false);
}
