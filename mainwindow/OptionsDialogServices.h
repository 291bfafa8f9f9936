#pragma once

#include "dialogs/options/OptionsServices.h"

class Tfrmmain;

// The Options window's services over the main window: its accounts and
// profiles, the group checks on the open database, and the commit of OK's
// values (the records replaced, the window's looks and the settings place
// applied, everything saved).
class TProgramOptionsServices : public TOptionsServices {
public:
  explicit TProgramOptionsServices(Tfrmmain& Window) : fWindow(Window) {}

  const TRetrievalAccounts* RetrievalAccounts() const override;
  bool CheckGroupText(QString& Text, bool AllowAllGroups, bool AllowSeveral) override;
  bool FailureCopyAddressValid(const QString& Address) override;
  TMessageAnswer AskDontShowAgain(const QString& Caption, const QString& Text, bool& DontShow) override;
  bool AdminProfileLacksSmtpHost() override;
  void EditAdminProfile() override;
  void SetEmailSoftware(int Code) override;
  bool AutomaticSearching(bool Stored) const override;
  bool EachDBHasOwnSettings() const override;
  void CommitOptions(const TOptionsStoreResult& Result) override;

private:
  Tfrmmain& fWindow;
};

// File > Options and its ribbon button, the send-message window's Options
// and the properties window's Edit Groups, all through
// Tfrmmain::DisplayOptions.
void InstallOptionsDialogServices(Tfrmmain& Window);
