#pragma once

#include <QString>

// The settings of one mail server connection, and their storage as a group
// of INI keys that share a key prefix inside one section. Passwords are held
// in plain text in memory only: they are stored in the protected form under
// "PasswordX"; a plain "Password" key of older versions is still read.

class TCustomIniFile;

// A POP3 server.
struct TPopSettings {
  QString Host;
  QString Username;
  QString Password;
  int SSLMethod = 0;  // TLS mode code of the mail clients; 0 no TLS
  int Port = 110;

  bool operator==(const TPopSettings&) const = default;
};

// An SMTP submission server.
struct TSmtpSettings {
  QString Host;
  quint8 Authentication = 0;  // 0 none, 1 SMTP logon, 2 POP before SMTP (AuthPOP)
  QString Username;
  QString Password;
  int SSLMethod = 0;  // TLS mode code; 0 no TLS
  int Port = 25;
  int TimeOut = 120;     // seconds
  int ThreadCount = 1;   // connections used side by side
  TPopSettings AuthPOP;  // the POP server for POP before SMTP

  bool operator==(const TSmtpSettings&) const = default;
};

// The internal server that delivers straight to the recipients' mail exchangers.
struct TInternalSMTPServerSettings {
  QString DnsServer;  // '' for the machine's own
  QString HeloName;   // '' for the default
  int ConnectTimeOut = 60;
  int SendTimeOut = 120;
  int ConnectionCount = 5;
  bool ProcessUndeliverable = false;
  int MaxSendAttempts = 1;
  int ProfileForLastSendAttempt = 0;  // sending profile of the last attempt; 0 for none

  bool operator==(const TInternalSMTPServerSettings&) const = default;
};

// A TPopSettings of the given values.
TPopSettings MakePopSettings(const QString& Host, const QString& Username, const QString& Password, int SSLMethod,
                             int Port);
// Empty strings, SSLMethod 0, Port 110.
TPopSettings DefaultPopSettings();
void ClearPopSettings(TPopSettings& P);
// Host, Port, Username, Password and SSLMethod all equal (strings exactly).
bool SamePopSettings(const TPopSettings& A, const TPopSettings& B);
// Host not empty and Port above 0.
bool IsPopSettingsAssigned(const TPopSettings& P);
// Reads the group KeyPrefix + "Host", "Username", "PasswordX" ... of Section,
// with the key names and values of older versions (see the .cpp);
// LegacyIniFile is the main settings file that held the TLS mode then.
void ReadPopSettings(TPopSettings& P, TCustomIniFile& Ini, const QString& Section, const QString& KeyPrefix,
                     const QString& LegacyIniFile);
// Writes Host and Username trimmed, PasswordX protected, SSLMethod and Port.
void WritePopSettings(const TPopSettings& P, TCustomIniFile& Ini, const QString& Section, const QString& KeyPrefix);

// A TSmtpSettings of the given values with a default AuthPOP / with AuthPOP.
TSmtpSettings MakeSmtpSettings(const QString& Host, quint8 Authentication, const QString& Username,
                               const QString& Password, int SSLMethod, int Port, int TimeOut, int ThreadCount);
TSmtpSettings MakeSmtpSettingsEx(const QString& Host, quint8 Authentication, const QString& Username,
                                 const QString& Password, int SSLMethod, int Port, int TimeOut, int ThreadCount,
                                 const TPopSettings& AuthPOP);
// The defaults (TimeOut 120) / cleared in place (TimeOut 60).
TSmtpSettings DefaultSmtpSettings();
void ClearSmtpSettings(TSmtpSettings& S);
// Reads the SMTP group of KeyPrefix in Section, its AuthPOP group under
// KeyPrefix + "AuthPOP_", and what older versions kept in section "Servers".
void ReadSmtpSettings(TSmtpSettings& S, TCustomIniFile& Ini, const QString& Section, const QString& KeyPrefix,
                      const QString& LegacyIniFile);
// Writes Host, Authentication, Username, PasswordX, SSLMethod, Port,
// TimeOut, ThreadCount, then AuthPOP with the prefix KeyPrefix + "AuthPOP_".
void WriteSmtpSettings(const TSmtpSettings& S, TCustomIniFile& Ini, const QString& Section, const QString& KeyPrefix);

// The defaults of the internal server, as a value / in place.
TInternalSMTPServerSettings DefaultInternalServerSettings();
void ClearInternalServerSettings(TInternalSMTPServerSettings& S);
// Reads / writes the internal server's group of KeyPrefix in Section.
void ReadInternalServerSettings(TInternalSMTPServerSettings& S, TCustomIniFile& Ini, const QString& Section,
                                const QString& KeyPrefix);
void WriteInternalServerSettings(const TInternalSMTPServerSettings& S, TCustomIniFile& Ini, const QString& Section,
                                 const QString& KeyPrefix);
// Reads what older versions kept in section "Servers" of the main settings file.
void ReadLegacyInternalServerSettings(TInternalSMTPServerSettings& S, TCustomIniFile& Ini);

// The log name of a TLS mode code: "None (0)", "Auto (2)", "SSL (3)", "TLS (4)", "Unknown (n)".
QString SSLMethodName(int SSLMethod);
