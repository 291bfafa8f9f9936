#include "outlook/OutlookServices.h"

#include "foundation/ServiceHooks.h"
#include "outlook/FolderMailStore.h"
#include "outlook/MailClientSending.h"
#include "outlook/OutlookRoutines.h"
#include "outlook/RedemptionObjects.h"
#include "platform/MailClientClasses.h"
#include "sending/SendingHooks.h"
#include "sending/mailsend/MapiControl.h"

namespace {
TOutlookProgramSettings& Settings() {
  static TOutlookProgramSettings settings;
  return settings;
}
}  // namespace

const TOutlookProgramSettings& OutlookProgramSettings() { return Settings(); }

void SetOutlookProgramSettings(const TOutlookProgramSettings& S) { Settings() = S; }

void InstallOutlookServices(const TOutlookProgramSettings& S) {
  SetOutlookProgramSettings(S);
  const QString root = S.MailStoreRoot;
  RegisterMailClientClass(QStringLiteral("Outlook.Application"), [root] { return OpenFolderMailClient(root); });
  // An instance still running from an earlier installation holds another store.
  ReleaseActiveMailClient(QStringLiteral("Outlook.Application"));
  RegisterRedemptionClasses();
  SetRegisterRedemptionLibraryHook([] {
    RegisterRedemptionClasses();
    return true;
  });
  SetOutlookIs64BitHook(ReadOutlookIs64Bit);
  SetUseExtendedMapiHook(ExtendedMAPISwitch);
  SetSimpleMapiSendMailHook(StoreMapiSendMail);
}
