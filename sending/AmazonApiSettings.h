#pragma once

#include <QString>

class TCustomIniFile;

// The keys of the query interface of the cloud mail service, copied by
// value. Stored inside a section under a key prefix; the two keys only in the
// protected form.
struct TAmazonApiSettings {
  QString AccessKeyId;
  QString SecretAccessKey;
  QString LastVerifiedSenderAddress;

  void Clear() { *this = TAmazonApiSettings(); }
  // Reads Prefix + "AccessKeyIdX", "SecretAccessKeyX" (an unreadable value
  // gives '') and "LastVerifiedSenderAddress".
  void LoadFromIni(TCustomIniFile& Ini, const QString& Section, const QString& Prefix);
  void SaveToIni(TCustomIniFile& Ini, const QString& Section, const QString& Prefix) const;

  bool operator==(const TAmazonApiSettings&) const = default;
};
