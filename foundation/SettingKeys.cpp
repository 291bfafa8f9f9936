#include "foundation/SettingKeys.h"

#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/IniRoutines.h"

void ReadSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, bool& Value, bool Default) {
  Value = ReadIniBool(Ini, Section, Key, Default);
}
void ReadSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, int& Value, int Default) {
  Value = ReadIniInteger(Ini, Section, Key, Default);
}
void ReadSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, quint8& Value,
                      quint8 Default) {
  Value = quint8(ReadIniInteger(Ini, Section, Key, Default));
}
void ReadSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, quint16& Value,
                      quint16 Default) {
  Value = quint16(ReadIniInteger(Ini, Section, Key, Default));
}
void ReadSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, QString& Value,
                      const QString& Default) {
  Value = Ini.ValueExists(Section, Key) ? Ini.ReadString(Section, Key, Default) : Default;
}
void ReadSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, double& Value,
                      double Default) {
  Value = ReadIniFloat(Ini, Section, Key, Default);
}

void WriteSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, bool Value) {
  WriteIniBool(Ini, Section, Key, Value);
}
void WriteSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, int Value) {
  WriteIniInteger(Ini, Section, Key, Value);
}
void WriteSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, quint8 Value) {
  WriteIniInteger(Ini, Section, Key, Value);
}
void WriteSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, quint16 Value) {
  WriteIniInteger(Ini, Section, Key, Value);
}
void WriteSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, const QString& Value) {
  Ini.WriteString(Section, Key, Value);
}
void WriteSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, double Value) {
  Ini.WriteString(Section, Key, QString::number(Value, 'g', 17));
}

void ReadSettingDate(TCustomIniFile& Ini, const QString& Section, const QString& Key, double& Value, double Default) {
  constexpr double kNone = -1e300;
  const QString text = Ini.ReadString(Section, Key, QString());
  Value = IsoTextToDateTimeDef(text, kNone);
  if (Value == kNone) Value = StrToDateTimeDefault(text, Default);
}
void WriteSettingDate(TCustomIniFile& Ini, const QString& Section, const QString& Key, double Value) {
  Ini.WriteString(Section, Key, DateTimeToIsoText(Value));
}
