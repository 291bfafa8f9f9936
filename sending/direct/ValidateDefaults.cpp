#include "sending/direct/ValidateDefaults.h"

#include <QString>

#include <algorithm>

#include "foundation/IniFile.h"

namespace {

const QString kSection = QStringLiteral("Validate_Defaults");

int ReadIn(TCustomIniFile& Ini, const char* Key, int Default, int Low, int High) {
  bool ok = false;
  const int v = Ini.ReadString(kSection, QLatin1String(Key), QString()).trimmed().toInt(&ok);
  return ok && v >= Low && v <= High ? v : Default;
}

}  // namespace

TValidateDefaults TValidateDefaults::Read(TCustomIniFile& Ini) {
  TValidateDefaults d;
  d.ValidateMethod = ReadIn(Ini, "ValidateMethod", d.ValidateMethod, 0, 2);
  d.ThreadCount = ReadIn(Ini, "ThreadCount", d.ThreadCount, 1, 100);
  d.TimeOut = ReadIn(Ini, "TimeOut", d.TimeOut, 10, 240);
  return d;
}

void TValidateDefaults::Write(TCustomIniFile& Ini) const {
  Ini.WriteString(kSection, QStringLiteral("ValidateMethod"), QString::number(std::clamp(ValidateMethod, 0, 2)));
  Ini.WriteString(kSection, QStringLiteral("ThreadCount"), QString::number(std::clamp(ThreadCount, 1, 100)));
  Ini.WriteString(kSection, QStringLiteral("TimeOut"), QString::number(std::clamp(TimeOut, 10, 240)));
  Ini.UpdateFile();
}
