#include "sending/AmazonApiSettings.h"

#include "foundation/IniRoutines.h"

void TAmazonApiSettings::LoadFromIni(TCustomIniFile& Ini, const QString& Section, const QString& Prefix) {
  AccessKeyId = ReadIniProtected(Ini, Section, Prefix + "AccessKeyIdX", Prefix + "AccessKeyId");
  SecretAccessKey = ReadIniProtected(Ini, Section, Prefix + "SecretAccessKeyX", Prefix + "SecretAccessKey");
  LastVerifiedSenderAddress = Ini.ReadString(Section, Prefix + "LastVerifiedSenderAddress", QString());
}

void TAmazonApiSettings::SaveToIni(TCustomIniFile& Ini, const QString& Section, const QString& Prefix) const {
  WriteIniProtected(Ini, Section, Prefix + "AccessKeyIdX", AccessKeyId, Prefix + "AccessKeyId");
  WriteIniProtected(Ini, Section, Prefix + "SecretAccessKeyX", SecretAccessKey, Prefix + "SecretAccessKey");
  WriteIniTrimmed(Ini, Section, Prefix + "LastVerifiedSenderAddress", LastVerifiedSenderAddress);
}
