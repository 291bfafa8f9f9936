#include "memberdb/AddressValidation.h"

#include <QDir>
#include <QFile>

#include <exception>

#include "foundation/AddressDataHooks.h"
#include "foundation/DebugLogHook.h"
#include "foundation/EmailSyntax.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/ListOptions.h"
#include "foundation/MailRoutines.h"
#include "foundation/SettingsFolder.h"
#include "memberdb/BlockedAddressList.h"
#include "memberdb/GroupNames.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryServices.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/RemovedAddresses.h"
#include "memberdb/RemovedAddressesTable.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

#ifndef QVT_RESERVED_DOMAIN
#define QVT_RESERVED_DOMAIN "vantrel"
#endif
#ifndef QVT_RESERVED_EXEMPT_ADDRESS
#define QVT_RESERVED_EXEMPT_ADDRESS "support@vantrel.com"
#endif

namespace {

const QString kTag = QStringLiteral("ValidEmailAddress");

// A rule's refusal; ValidEmailAddress turns it into False.
struct TRefusal {
  QString Text;
};

// A debugger is attached to this process (a tracer in /proc/self/status).
bool DebuggerAttached() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("TracerPid:")) return line.mid(10).trimmed().toInt() != 0;
  return false;
}

// Name reduced to a plain name of one folder level ('' when nothing is left).
QString PlainName(const QString& Name) {
  QString name = ExtractFileName(QString(Name).replace(u'\\', u'/')).trimmed();
  if (name == QLatin1String(".") || name == QLatin1String("..")) name.clear();
  return name;
}

}  // namespace

bool TAddressValidation::ValidEmailAddress(TSmtpAddress& Address, bool CheckRestrictions, const QString& Groups,
                                           bool Fix, int& ErrorCode, const QString& Country) const {
  bool checkFailed = false;
  return Validate(Address, CheckRestrictions, Groups, Fix, ErrorCode, Country, checkFailed);
}

bool TAddressValidation::Validate(TSmtpAddress& Address, bool CheckRestrictions, const QString& Groups, bool Fix,
                                  int& ErrorCode, const QString& Country, bool& CheckFailed) const {
  ErrorCode = 0;
  CheckFailed = false;
  int checking = 0;  // the rule under way, the code of an error inside it
  try {
    const QString email = GetSmtpAddressEmail(Address);
    if (fSettings.CheckAddressesValid) {
      int position = 0;
      if (!CheckEmailAddressSyntax(email, ErrorCode, position)) {
        TSmtpAddress repaired = Address;
        if (!Fix || !TryFixEmailAddress(repaired) || GetSmtpAddressEmail(repaired) == email)
          throw TRefusal{"Invalid Email: \"" + email + "\""};
        if (fDM && fDM->tblHistory) {
          THistoryDataTable history(*fDM->tblHistory);
          AddToHistory(history, repaired, hcAddressRepaired, email, 0, 0, 0);
        }
        Address = repaired;
        ErrorCode = 0;
      }
    } else if (!IsEmailLike(email)) {
      ErrorCode = vcWeakTestFailed;
      throw TRefusal{"Invalid Email: \"" + email + "\""};
    }
    if (!CheckRestrictions) return true;

    const QString checked = GetSmtpAddressEmail(Address);
    const TBlockingOptions& options = HistoryServices().BlockingOptions();
    auto refuse = [&](int Code) {
      ErrorCode = Code;
      throw TRefusal{GetEmailErrorCode(Code)};
    };
    if (options.MatchesBlockedList(checked)) refuse(vcBlockedText);
    checking = vcBlockedAddress;
    if (!fDM) throw EError(QStringLiteral("No database is open"));
    switch (EmailInBlockedAddressesList(*fDM, checked)) {
      case TBlockedMatch::Address: refuse(vcBlockedAddress); break;
      case TBlockedMatch::Domain: refuse(vcBlockedDomain); break;
      case TBlockedMatch::None: break;
    }
    if (!Groups.trimmed().isEmpty()) {
      checking = vcUnsubscriber;
      if (!fDM->tblRemoved || !fDM->tblRemoved->Active())
        throw EError(QStringLiteral("The removed-address list is not open"));
      TRemovedDataTable removed(*fDM->tblRemoved);
      for (const QString& group : SplitGroupList(Groups)) {
        if (group.trimmed().isEmpty()) continue;
        const int kind = CheckRemovedListBlocking(removed, Address, group.trimmed(), true);
        if (kind == rkUnsubscribed && !fSettings.IgnoreUnsubscriberBlocking) refuse(vcUnsubscriber);
        if (kind == rkUndeliverable) refuse(vcUndeliverable);
      }
    }
    checking = vcBlockedCountry;
    if (!Country.isEmpty() && options.IsBlockedCountry(Country)) refuse(vcBlockedCountry);
    if (options.BlockInvalidTlds) {
      checking = vcUnknownTLD;
      const std::optional<bool> known = KnownTLDTest(checked);
      if (!known) throw EError(QStringLiteral("The top-level domain cannot be checked"));
      if (!*known) refuse(vcUnknownTLD);
    }
    return true;
  } catch (const TRefusal& refusal) {
    AddToDebugLog(kTag, refusal.Text, false);
    return false;
  } catch (const std::exception& e) {
    ErrorCode = checking;
    CheckFailed = true;
    AddToDebugLog(kTag, "Error: " + ExceptionMessage(e));
    return false;
  } catch (...) {
    ErrorCode = checking;
    CheckFailed = true;
    AddToDebugLog(kTag, QStringLiteral("Error: unknown exception"));
    return false;
  }
}

bool TAddressValidation::CheckEmailAddress(const TSmtpAddress& Address, bool CheckRestrictions, const QString& Groups,
                                           const QString& Country) const {
  TSmtpAddress address = Address;
  int code = 0;
  return ValidEmailAddress(address, CheckRestrictions, Groups, false, code, Country);
}

bool TAddressValidation::CheckEmailAddressText(const QString& Text, bool CheckRestrictions, const QString& Groups,
                                               const QString& Country) const {
  TSmtpAddress address;
  SetSmtpAddressText(address, Text);
  return CheckEmailAddress(address, CheckRestrictions, Groups, Country);
}

bool TAddressValidation::TryFixEmailAddress(TSmtpAddress& Address) const {
  QString email = GetSmtpAddressEmail(Address);
  if (IsValidEmailAddressSyntax(email)) return true;
  if (!RepairEmailAddress(email, true) || !IsValidEmailAddressSyntax(email)) return false;
  Address.Email = email;
  return true;
}

QString TAddressValidation::GetAddressErrorText(const TSmtpAddress& Address) const {
  TSmtpAddress address = Address;
  int code = 0;
  bool checkFailed = false;
  // A check that could not be made names no reason.
  if (Validate(address, true, QString(), false, code, QString(), checkFailed) || checkFailed)
    return QStringLiteral("Unknown");
  return GetEmailErrorCode(code);
}

bool TAddressValidation::IsVantrelAddress(const QString& Email) const {
  if (fSettings.AllowVantrelAddresses || DebuggerAttached()) return false;
  const QString email = Email.trimmed().toUpper();
  if (!email.contains("@" + ReservedAddressDomain().toUpper() + ".")) return false;
  return !email.startsWith(QLatin1String("TEST")) && email != ReservedExemptAddress().toUpper();
}

bool TAddressValidation::IsIgnoredDomain(const TSmtpAddress& Address) const {
  return IsEmailInList(GetSmtpAddressEmail(Address).toLower(), fSettings.IgnoreDomains);
}

QString GetEmailErrorCode(int Code) {
  switch (Code) {
    case vcBlockedText: return QStringLiteral("E-mail address contains Exception text as specified under File > Options, Blocking");
    case vcBlockedAddress: return QStringLiteral("E-mail Address found in the Blocked Addresses list");
    case vcUnsubscriber:
      return HistoryServices().BlockingOptions().BlockAdminDeletionsFromResubscribing
                 ? QStringLiteral("E-mail address found in the Unsubscribed or Deleted Members list")
                 : QStringLiteral("E-mail address found in the Unsubscribed Members list");
    case vcBlockedCountry: return QStringLiteral("User is from a country that has been blocked");
    case vcBlockedDomain: return QStringLiteral("E-mail Domain found in the Blocked Addresses list");
    case vcUndeliverable:
      return QStringLiteral(
          "E-mail address was previously removed from the database after too many undeliverable messages");
    case vcUnknownTLD: return QStringLiteral("E-mail Address has an invalid (or unknown) Top-Level Domain");
    case vcWeakTestFailed: return QStringLiteral("A valid e-mail address was not specified");
    default: return GetEmailSyntaxErrorText(Code);
  }
}

QString ReservedAddressDomain() { return QStringLiteral(QVT_RESERVED_DOMAIN); }
QString ReservedExemptAddress() { return QStringLiteral(QVT_RESERVED_EXEMPT_ADDRESS); }

QString GetUniqueMessageFileName(const QString& SubFolder, const QString& BaseName) {
  QDir folder(GetSettingsFolder());
  const QString sub = PlainName(SubFolder);
  if (!sub.isEmpty()) {
    if (!folder.mkpath(sub)) return QString();
    folder.setPath(folder.filePath(sub));
  }
  QString base = PlainName(BaseName);
  if (base.isEmpty()) base = QStringLiteral("Message");
  return MakeUniqueFileName(folder.filePath(base + ".qvt"), QStringLiteral("_"), 0);
}
