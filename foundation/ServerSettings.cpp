#include "foundation/ServerSettings.h"

#include "foundation/IniRoutines.h"

namespace {

const QString kServers = QStringLiteral("Servers");

// The stored TLS mode of a group; groups of older versions keep only a
// "UseSSL" flag, and the mode itself in section "Servers" of the main
// settings file under legacyKey (or "SSLMethod").
int ReadSSLMethod(TCustomIniFile& Ini, const QString& Section, const QString& KeyPrefix, const QString& LegacyIniFile,
                  const QString& legacyKey) {
  const int method = ReadIniInteger(Ini, Section, KeyPrefix + "SSLMethod", -1);
  if (method != -1) return method;
  if (!ReadIniBool(Ini, Section, KeyPrefix + "UseSSL", false)) return 0;
  if (LegacyIniFile.isEmpty()) return 0;
  if (!ReadIniFileString(LegacyIniFile, kServers, legacyKey, QString()).isEmpty())
    return ReadIniFileInteger(LegacyIniFile, kServers, legacyKey, 0);
  return ReadIniFileInteger(LegacyIniFile, kServers, QStringLiteral("SSLMethod"), 0);
}

// The protected password, or the plain one older versions wrote (which is
// then stored protected in its place).
QString ReadPassword(TCustomIniFile& Ini, const QString& Section, const QString& KeyPrefix) {
  return ReadIniProtected(Ini, Section, KeyPrefix + "PasswordX", KeyPrefix + "Password");
}

void WritePassword(TCustomIniFile& Ini, const QString& Section, const QString& KeyPrefix, const QString& Password) {
  WriteIniProtected(Ini, Section, KeyPrefix + "PasswordX", Password, KeyPrefix + "Password");
}

}  // namespace

TPopSettings MakePopSettings(const QString& Host, const QString& Username, const QString& Password, int SSLMethod,
                             int Port) {
  return TPopSettings{Host, Username, Password, SSLMethod, Port};
}

TPopSettings DefaultPopSettings() { return TPopSettings(); }

void ClearPopSettings(TPopSettings& P) { P = DefaultPopSettings(); }

bool SamePopSettings(const TPopSettings& A, const TPopSettings& B) { return A == B; }

bool IsPopSettingsAssigned(const TPopSettings& P) { return !P.Host.isEmpty() && P.Port > 0; }

void ReadPopSettings(TPopSettings& P, TCustomIniFile& Ini, const QString& Section, const QString& KeyPrefix,
                     const QString& LegacyIniFile) {
  P.Host = Ini.ReadString(Section, KeyPrefix + "Host", QString());
  if (P.Host.isEmpty()) P.Host = Ini.ReadString(Section, KeyPrefix + "Name", QString());
  P.Username = Ini.ReadString(Section, KeyPrefix + "Username", QString());
  P.Password = ReadPassword(Ini, Section, KeyPrefix);
  P.SSLMethod = ReadSSLMethod(Ini, Section, KeyPrefix, LegacyIniFile, QStringLiteral("SSLMethodForPOP"));
  P.Port = ReadIniInteger(Ini, Section, KeyPrefix + "Port", 110);
}

void WritePopSettings(const TPopSettings& P, TCustomIniFile& Ini, const QString& Section, const QString& KeyPrefix) {
  WriteIniTrimmed(Ini, Section, KeyPrefix + "Host", P.Host);
  WriteIniTrimmed(Ini, Section, KeyPrefix + "Username", P.Username);
  WritePassword(Ini, Section, KeyPrefix, P.Password);
  WriteIniInteger(Ini, Section, KeyPrefix + "SSLMethod", P.SSLMethod);
  WriteIniInteger(Ini, Section, KeyPrefix + "Port", P.Port);
}

TSmtpSettings MakeSmtpSettings(const QString& Host, quint8 Authentication, const QString& Username,
                               const QString& Password, int SSLMethod, int Port, int TimeOut, int ThreadCount) {
  return MakeSmtpSettingsEx(Host, Authentication, Username, Password, SSLMethod, Port, TimeOut, ThreadCount,
                            DefaultPopSettings());
}

TSmtpSettings MakeSmtpSettingsEx(const QString& Host, quint8 Authentication, const QString& Username,
                                 const QString& Password, int SSLMethod, int Port, int TimeOut, int ThreadCount,
                                 const TPopSettings& AuthPOP) {
  return TSmtpSettings{Host, Authentication, Username, Password, SSLMethod, Port, TimeOut, ThreadCount, AuthPOP};
}

TSmtpSettings DefaultSmtpSettings() { return TSmtpSettings(); }

void ClearSmtpSettings(TSmtpSettings& S) {
  S = DefaultSmtpSettings();
  S.TimeOut = 60;
}

void ReadSmtpSettings(TSmtpSettings& S, TCustomIniFile& Ini, const QString& Section, const QString& KeyPrefix,
                      const QString& LegacyIniFile) {
  S.Host = Ini.ReadString(Section, KeyPrefix + "Host", QString());
  bool numeric = false;
  const int authentication = Ini.ReadString(Section, KeyPrefix + "Authentication", QString()).trimmed().toInt(&numeric);
  if (numeric)
    S.Authentication = quint8(authentication);
  else if (ReadIniBool(Ini, kServers, QStringLiteral("SMTPLogon"), false))
    S.Authentication = 1;
  else if (ReadIniBool(Ini, kServers, QStringLiteral("AuthenticateSMTPViaPOP"), false))
    S.Authentication = 2;
  else
    S.Authentication = 0;
  S.Username = Ini.ReadString(Section, KeyPrefix + "Username", QString());
  if (S.Username.isEmpty()) S.Username = Ini.ReadString(Section, KeyPrefix + "ID", QString());
  S.Password = ReadPassword(Ini, Section, KeyPrefix);
  S.SSLMethod = ReadSSLMethod(Ini, Section, KeyPrefix, LegacyIniFile, QStringLiteral("SSLMethodForSMTP"));
  S.Port = ReadIniInteger(Ini, Section, KeyPrefix + "Port", 25);
  S.TimeOut = ReadIniInteger(Ini, Section, KeyPrefix + "TimeOut", 120);
  S.ThreadCount = ReadIniInteger(Ini, Section, KeyPrefix + "ThreadCount", 1);

  // Older versions kept the POP server for POP before SMTP in "Servers"; a
  // group without its own AuthPOP keys is one of theirs.
  const QString popPrefix = KeyPrefix + "AuthPOP_";
  bool legacyPop = !Ini.ValueExists(Section, popPrefix + "Host") && !Ini.ValueExists(Section, popPrefix + "Name");
  if (!legacyPop) {
    try {
      ReadPopSettings(S.AuthPOP, Ini, Section, popPrefix, LegacyIniFile);
    } catch (const std::exception&) {
      legacyPop = true;
    }
  }
  if (legacyPop) {
    ReadPopSettings(S.AuthPOP, Ini, kServers, QStringLiteral("AuthenticatePopServer"), LegacyIniFile);
    if (S.Authentication == 0 && ReadIniBool(Ini, kServers, QStringLiteral("AuthenticateSMTPViaPOP"), false))
      S.Authentication = 2;
  }
}

void WriteSmtpSettings(const TSmtpSettings& S, TCustomIniFile& Ini, const QString& Section, const QString& KeyPrefix) {
  WriteIniTrimmed(Ini, Section, KeyPrefix + "Host", S.Host);
  WriteIniInteger(Ini, Section, KeyPrefix + "Authentication", S.Authentication);
  WriteIniTrimmed(Ini, Section, KeyPrefix + "Username", S.Username);
  WritePassword(Ini, Section, KeyPrefix, S.Password);
  WriteIniInteger(Ini, Section, KeyPrefix + "SSLMethod", S.SSLMethod);
  WriteIniInteger(Ini, Section, KeyPrefix + "Port", S.Port);
  WriteIniInteger(Ini, Section, KeyPrefix + "TimeOut", S.TimeOut);
  WriteIniInteger(Ini, Section, KeyPrefix + "ThreadCount", S.ThreadCount);
  WritePopSettings(S.AuthPOP, Ini, Section, KeyPrefix + "AuthPOP_");
}

TInternalSMTPServerSettings DefaultInternalServerSettings() { return TInternalSMTPServerSettings(); }

void ClearInternalServerSettings(TInternalSMTPServerSettings& S) { S = DefaultInternalServerSettings(); }

void ReadInternalServerSettings(TInternalSMTPServerSettings& S, TCustomIniFile& Ini, const QString& Section,
                                const QString& KeyPrefix) {
  S.DnsServer = Ini.ReadString(Section, KeyPrefix + "DnsServer", QString());
  S.HeloName = Ini.ReadString(Section, KeyPrefix + "HeloName", QString());
  S.ConnectTimeOut = ReadIniInteger(Ini, Section, KeyPrefix + "ConnectTimeOut", 60);
  S.SendTimeOut = ReadIniInteger(Ini, Section, KeyPrefix + "SendTimeOut", 120);
  S.ConnectionCount = ReadIniInteger(Ini, Section, KeyPrefix + "ConnectionCount", 5);
  S.ProcessUndeliverable = ReadIniBool(Ini, Section, KeyPrefix + "ProcessUndeliverable", false);
  S.ProfileForLastSendAttempt = ReadIniInteger(Ini, Section, KeyPrefix + "ProfileForLastSendAttempt", 0);
  S.MaxSendAttempts = ReadIniInteger(Ini, Section, KeyPrefix + "MaxSendAttempts", 1);
}

void WriteInternalServerSettings(const TInternalSMTPServerSettings& S, TCustomIniFile& Ini, const QString& Section,
                                 const QString& KeyPrefix) {
  Ini.WriteString(Section, KeyPrefix + "DnsServer", S.DnsServer);
  Ini.WriteString(Section, KeyPrefix + "HeloName", S.HeloName);
  WriteIniInteger(Ini, Section, KeyPrefix + "ConnectTimeOut", S.ConnectTimeOut);
  WriteIniInteger(Ini, Section, KeyPrefix + "SendTimeOut", S.SendTimeOut);
  WriteIniInteger(Ini, Section, KeyPrefix + "ConnectionCount", S.ConnectionCount);
  WriteIniBool(Ini, Section, KeyPrefix + "ProcessUndeliverable", S.ProcessUndeliverable);
  WriteIniInteger(Ini, Section, KeyPrefix + "MaxSendAttempts", S.MaxSendAttempts);
  WriteIniInteger(Ini, Section, KeyPrefix + "ProfileForLastSendAttempt", S.ProfileForLastSendAttempt);
}

void ReadLegacyInternalServerSettings(TInternalSMTPServerSettings& S, TCustomIniFile& Ini) {
  S.DnsServer = Ini.ReadString(kServers, QStringLiteral("DNSHost"), QString());
  S.HeloName = Ini.ReadString(kServers, QStringLiteral("SMTPServerHELOName"), QString());
  S.ConnectTimeOut = ReadIniInteger(Ini, kServers, QStringLiteral("SMTPServerTimeOut"), 60);
  S.SendTimeOut = ReadIniInteger(Ini, kServers, QStringLiteral("SMTPServerSendTimeOut"), 120);
  S.ConnectionCount = ReadIniInteger(Ini, kServers, QStringLiteral("SMTPServerThreadCount"), 5);
  S.ProcessUndeliverable = ReadIniBool(Ini, kServers, QStringLiteral("SMTPServerProcessBounce"), false);
  S.ProfileForLastSendAttempt = ReadIniInteger(Ini, kServers, QStringLiteral("ServerLastSendMethod"), 0);
  S.MaxSendAttempts = ReadIniInteger(Ini, kServers, QStringLiteral("ServerMaxSendAttempts"), 1);
}

QString SSLMethodName(int SSLMethod) {
  switch (SSLMethod) {
    case 0: return QStringLiteral("None (%1)").arg(SSLMethod);
    case 2: return QStringLiteral("Auto (%1)").arg(SSLMethod);
    case 3: return QStringLiteral("SSL (%1)").arg(SSLMethod);
    case 4: return QStringLiteral("TLS (%1)").arg(SSLMethod);
    default: return QStringLiteral("Unknown (%1)").arg(SSLMethod);
  }
}
