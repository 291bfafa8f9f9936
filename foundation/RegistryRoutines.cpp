#include "foundation/RegistryRoutines.h"

#include "foundation/BoolRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/Exceptions.h"
#include "foundation/NumberRoutines.h"

namespace {

void WriteOrRaise(TRegistry& Reg, const QString& Name, const QString& Value) {
  if (!Reg.WriteString(Name, Value)) throw EError(QStringLiteral("Error encountered saving registry"));
}

}  // namespace

bool RegReadBool(const TRegistry& Reg, const QString& Name, bool Default) {
  return StrToBoolean(Reg.ReadString(Name), Default);
}

int RegReadInteger(const TRegistry& Reg, const QString& Name, int Default) {
  return StrToIntDefault(Reg.ReadString(Name), Default);
}

TDateTime RegReadDateTime(const TRegistry& Reg, const QString& Name, TDateTime Default) {
  return StrToDateTimeDefault(Reg.ReadString(Name), Default);
}

void RegWriteBool(TRegistry& Reg, const QString& Name, bool Value) { WriteOrRaise(Reg, Name, BoolToIniText(Value)); }

void RegWriteInteger(TRegistry& Reg, const QString& Name, int Value) {
  WriteOrRaise(Reg, Name, QString::number(Value));
}

void RegWriteDateTime(TRegistry& Reg, const QString& Name, TDateTime Value) {
  WriteOrRaise(Reg, Name, DateTimeToText(Value));
}

void WriteRegKeyString(const QString& Key, const QString& Name, const QString& Value, TRegRoot Root) {
  TRegistry reg(Root);
  if (!reg.OpenKey(Key, true)) throw EError(QStringLiteral("Error encountered saving registry"));
  if (Value.isEmpty())
    reg.DeleteValue(Name);  // an absent value is no failure
  else
    WriteOrRaise(reg, Name, Value);
}

QString ReadRegKeyString(const QString& Key, const QString& Name, TRegRoot Root) {
  TRegistry reg(Root);
  return reg.OpenKeyReadOnly(Key) ? reg.ReadString(Name) : QString();
}

QString AppRegKey(const QString& AppName, const QString& Section) {
  QString key = QStringLiteral("SOFTWARE\\Vantrel\\") + AppName;
  if (!Section.isEmpty()) key += u'\\' + Section;
  return key;
}

void WriteAppRegString(const QString& AppName, const QString& Section, const QString& Name, const QString& Value) {
  WriteRegKeyString(AppRegKey(AppName, Section), Name, Value);
}

QString ReadAppRegString(const QString& AppName, const QString& Section, const QString& Name) {
  return ReadRegKeyString(AppRegKey(AppName, Section), Name);
}
