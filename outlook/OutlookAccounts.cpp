/*
 * Reads account names and server settings from the mail client over two routes. The low-level
 * session is opened afresh for a call and only while the Extended MAPI switch is on; the client's
 * own session serves the list of display names and needs a supported version instead.
 * GetOutlookAccount sets its outputs to defaults before it looks for the account, so the caller
 * gets defined values even after a failure. Errors raised while reading are logged and end as a
 * false or empty result or as those defaults.
 */
#include "outlook/OutlookAccounts.h"

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "outlook/OutlookRoutines.h"
#include "outlook/RedemptionObjects.h"

const QString kDefaultOutlookAccountEntry = QStringLiteral("< Default Outlook Account >");

namespace {

constexpr int kSslMethodImplicit = 2;  // the SSL method of an account that uses SSL
constexpr int kPop3Account = 0;

// Returns the accounts by value, so the list outlives the session, which is released at the end of
// this call.
QList<TMailAccount> SessionAccounts() {
  const std::unique_ptr<TRDOSession> session = CreateRedemptionRDOSession(GetOutlookApp());
  return session->Accounts();
}

}  // namespace

bool GetListOfOutlookAccountNames(QStringList& List) {
  List.clear();
  if (!ExtendedMAPISwitch()) return false;
  try {
    for (const TMailAccount& a : SessionAccounts())
      if (a.AccountType == kPop3Account) List.append(a.Name);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("GetListOfOutlookAccountNames"), ExceptionMessage(E));
  }
  return !List.isEmpty();
}

bool GetListOfOutlookAccounts(QStringList& List, bool AddDefault) {
  List.clear();
  try {
    PMailClient app;
    PMailSession ns;
    GetOutlookAppAndNameSpace(app, ns);
    const int code = GetOutlookVersion(app.get());
    if (code < 4 || code > 7) return false;
    if (AddDefault) List.append(kDefaultOutlookAccountEntry);
    for (const TMailAccount& a : ns->Accounts())
      if (!a.Name.isEmpty()) List.append(a.Name);
    return true;
  } catch (const std::exception& E) {
    // Also drops the default entry, which may have been added before the error.
    List.clear();
    AddToDebugLog(QStringLiteral("GetListOfOutlookAccounts"), ExceptionMessage(E));
    return false;
  }
}

void GetOutlookAccount(const QString& AccountName, TPopSettings& Pop, TSmtpSettings& Smtp, bool ShowErrors,
                       QString& Organization, TSmtpAddress& Address) {
  Pop = DefaultPopSettings();
  Smtp = TSmtpSettings();
  Organization.clear();
  ClearSmtpAddress(Address);
  if (!ExtendedMAPISwitch()) return;
  try {
    const QList<TMailAccount> accounts = SessionAccounts();
    // Points into accounts, so that list has to stay alive and unchanged until the last use below.
    const TMailAccount* account = nullptr;
    for (const TMailAccount& a : accounts)
      if (AccountName.isEmpty() || a.Name.compare(AccountName, Qt::CaseInsensitive) == 0) {
        account = &a;  // without a name: the first in send order
        break;
      }
    if (!account) {
      // Finding no account is no error when none was named: the outputs keep their defaults and
      // nothing is logged. A name that matches nothing goes through the catch below instead.
      if (AccountName.isEmpty()) return;
      throw EError(QStringLiteral("The account was not found"));
    }
    const int popPort = account->PortsKnown ? account->POP3_Port : 110;
    const int smtpPort = account->PortsKnown ? account->SMTP_Port : 25;
    // A known flag wins over the port. With unknown flags, port 995 gives SSL method 2 and port
    // 110 gives 0; for SMTP only 465 counts as SSL, so 587 gives 0.
    const bool popSsl = account->SSLKnown ? account->POP3_UseSSL : popPort == 995;
    const bool smtpSsl = account->SSLKnown ? account->SMTP_UseSSL : smtpPort == 465;
    Pop = MakePopSettings(account->POP3_Server, account->POP3_UserName, QString(), popSsl ? kSslMethodImplicit : 0,
                          popPort);
    Smtp.Host = account->SMTP_Server;
    Smtp.Authentication = account->SMTP_UseAuth ? 1 : 0;
    Smtp.Username = account->SMTP_UserName;
    Smtp.SSLMethod = smtpSsl ? kSslMethodImplicit : 0;
    Smtp.Port = smtpPort;
    Smtp.TimeOut = 120;
    Smtp.ThreadCount = 1;
    Organization = account->Organization;
    Address = MakeSmtpAddress(account->SmtpAddress, account->UserName, false);
  } catch (const std::exception& E) {
    const QString text = QStringLiteral("An error was encountered retrieving the Outlook Account, %1: %2")
                             .arg(AccountName, ExceptionMessage(E));
    AddToDebugLog(QStringLiteral("GetOutlookAccount"), text);
    if (ShowErrors) ShowUserMessage(TMessageKind::Error, text);
  }
}

void GetOutlookAccountSmtpSettings(const QString& AccountName, bool ShowErrors, TSmtpSettings& Smtp) {
  TPopSettings pop;
  QString organization;
  TSmtpAddress address;
  GetOutlookAccount(AccountName, pop, Smtp, ShowErrors, organization, address);
}
