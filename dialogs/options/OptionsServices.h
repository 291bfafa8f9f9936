#pragma once

#include <QString>

#include "foundation/UserMessages.h"

class TRetrievalAccounts;
struct TOptionsStoreResult;

// What the Options logic needs of the program around it: the retrieval
// accounts, the group checks of the dialog's combos, the sending profiles
// and the effects that apply at once. The main window provides the real
// one; every method here answers the safe way.
class TOptionsServices {
public:
  virtual ~TOptionsServices() = default;

  // The program's retrieval accounts (null: none are known).
  virtual const TRetrievalAccounts* RetrievalAccounts() const { return nullptr; }
  // A group text of one of the window's combos checked, telling the user
  // why it fails; the text may be replaced. True when it passes.
  virtual bool CheckGroupText(QString& Text, bool AllowAllGroups, bool AllowSeveral);
  // The failure-copy address passes the address check.
  virtual bool FailureCopyAddressValid(const QString& Address);
  // The don't-show-again question; DontShow is its flag. With the flag set
  // the answer is No at once.
  virtual TMessageAnswer AskDontShowAgain(const QString& Caption, const QString& Text, bool& DontShow);
  // The administrator's sending profile sends by SMTP without a host.
  virtual bool AdminProfileLacksSmtpHost() { return false; }
  // Opens the profile editor on the administrator's profile.
  virtual void EditAdminProfile() {}
  // Applies the e-mail software at once.
  virtual void SetEmailSoftware(int Code);
  // The first enabled retrieval account reads from a POP server.
  virtual bool FirstEnabledAccountIsPop() const;
  // The group panel's automatic searching (Stored: the setting's value).
  virtual bool AutomaticSearching(bool Stored) const { return Stored; }
  // A message file of that name is in the settings folder.
  virtual bool MessageFileExists(const QString& FileName) const;
  // Whether each database keeps its own settings (the stored choice).
  virtual bool EachDBHasOwnSettings() const { return false; }
  // Makes the stored values current: the records are replaced and what
  // applies at once (window looks, the settings place) is applied, then
  // every setting is saved. Called only after a complete store.
  virtual void CommitOptions(const TOptionsStoreResult& Result);
};
