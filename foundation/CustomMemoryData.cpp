#include "foundation/CustomMemoryData.h"

#include <QFile>

#include "foundation/DateTimeText.h"
#include "foundation/IniFile.h"
#include "foundation/NumberRoutines.h"

namespace {

QString StoreSection(const QString& Section) { return Section.isEmpty() ? QStringLiteral("XData") : Section; }

}  // namespace

TXCustomMemoryData::TXCustomMemoryData() = default;

TXCustomMemoryData::~TXCustomMemoryData() {
  ClearCache();
  CloseStore();
}

QString TXCustomMemoryData::MakeKey(const QString& Ident, const QString& Section) {
  return (Section.isEmpty() ? Ident : Ident + "~" + Section).toUpper();
}

QString TXCustomMemoryData::ReadString(const QString& Ident, const QString& Section) {
  const QString key = MakeKey(Ident, Section);
  if (!key.isEmpty() && key == fLastKey) return fLastValue;
  const auto it = fEntries.constFind(key);
  const QString value = it != fEntries.cend() ? *it : ReadFromStore(Ident, Section);
  fLastKey = key;
  fLastValue = value;
  return value;
}

int TXCustomMemoryData::ReadInteger(const QString& Ident, const QString& Section, int Default) {
  return StrToIntDefault(ReadString(Ident, Section), Default);
}

TDateTime TXCustomMemoryData::ReadDateTime(const QString& Ident, const QString& Section, TDateTime Default) {
  return StrToDateTimeDefault(ReadString(Ident, Section), Default);
}

void TXCustomMemoryData::WriteString(const QString& Ident, const QString& Section, const QString& Value) {
  if (Ident.isEmpty()) return;
  const QString key = MakeKey(Ident, Section);
  if (Value.isEmpty())
    fEntries.remove(key);
  else
    fEntries.insert(key, Value);
  WriteToStore(Ident, Section, Value);
  fLastKey = key;
  fLastValue = Value;
}

void TXCustomMemoryData::WriteInteger(const QString& Ident, const QString& Section, int Value) {
  WriteString(Ident, Section, QString::number(Value));
}

void TXCustomMemoryData::WriteDateTime(const QString& Ident, const QString& Section, TDateTime Value) {
  WriteString(Ident, Section, DateTimeToText(Value));
}

void TXCustomMemoryData::ClearCache() {
  fLastKey.clear();
  fLastValue.clear();
  fEntries.clear();
}

void TXCustomMemoryData::Reload() {
  ClearCache();
  WipeStore();
}

void TXCustomMemoryData::WipeStore() {
  if (fFileName.isEmpty()) return;
  CloseStore();
  QFile::remove(fFileName);
  OpenStore();
}

void TXCustomMemoryData::OpenStore() {
  if (fFileName.isEmpty()) return;
  try {
    fStore = std::make_unique<TMemIniFile>(fFileName);
  } catch (...) {
    fStore.reset();
  }
}

void TXCustomMemoryData::CloseStore() {
  if (!fStore) return;
  try {
    fStore->UpdateFile();
  } catch (...) {
  }
  fStore.reset();
}

bool TXCustomMemoryData::IsStoreOpen() const { return !fFileName.isEmpty() && fStore; }

QString TXCustomMemoryData::ReadFromStore(const QString& Ident, const QString& Section) {
  if (!IsStoreOpen() || Ident.isEmpty()) return QString();
  try {
    return fStore->ReadString(StoreSection(Section), Ident, QString());
  } catch (...) {
    return QString();
  }
}

void TXCustomMemoryData::WriteToStore(const QString& Ident, const QString& Section, const QString& Value) {
  if (!IsStoreOpen() || Ident.isEmpty()) return;
  try {
    if (Value.isEmpty())
      fStore->DeleteKey(StoreSection(Section), Ident);
    else
      fStore->WriteString(StoreSection(Section), Ident, Value);
  } catch (...) {
  }
}

void TXCustomMemoryData::DeleteFromStore(const QString& Ident, const QString& Section) {
  WriteToStore(Ident, Section, QString());
}
