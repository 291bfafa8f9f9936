#pragma once

#include <QString>

#include <type_traits>
#include <variant>
#include <vector>

#include "foundation/IniFile.h"

// A settings record stored key by key: each entry names the INI section and
// key of one field. The field's default is its value in a default-made record.

template <class R>
struct TSettingKey {
  const char* Section;
  const char* Key;
  std::variant<bool R::*, int R::*, quint8 R::*, quint16 R::*, QString R::*, double R::*> Field;
  bool Date = false;  // a TDateTime field, read and written by ReadSettingDate / WriteSettingDate
};

// Reads / writes one value in the settings files' text forms; a missing or
// invalid value gives Default. Bytes and words are read as integers and cut.
void ReadSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, bool& Value, bool Default);
void ReadSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, int& Value, int Default);
void ReadSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, quint8& Value, quint8 Default);
void ReadSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, quint16& Value,
                      quint16 Default);
void ReadSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, QString& Value,
                      const QString& Default);
void ReadSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, double& Value,
                      double Default);
void WriteSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, bool Value);
void WriteSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, int Value);
void WriteSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, quint8 Value);
void WriteSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, quint16 Value);
void WriteSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, const QString& Value);
void WriteSettingValue(TCustomIniFile& Ini, const QString& Section, const QString& Key, double Value);

// A date and time in the settings files' form (DateTimeToIsoText); the
// locale's form is read too. A missing or unreadable value gives Default.
void ReadSettingDate(TCustomIniFile& Ini, const QString& Section, const QString& Key, double& Value, double Default);
void WriteSettingDate(TCustomIniFile& Ini, const QString& Section, const QString& Key, double Value);

// Reads every keyed field of Rec, defaults from a default-made R.
template <class R>
void ReadSettingKeys(TCustomIniFile& Ini, R& Rec, const std::vector<TSettingKey<R>>& Keys) {
  const R defaults{};
  for (const TSettingKey<R>& k : Keys)
    std::visit(
        [&](auto member) {
          if constexpr (std::is_same_v<decltype(member), double R::*>)
            if (k.Date) return ReadSettingDate(Ini, k.Section, k.Key, Rec.*member, defaults.*member);
          ReadSettingValue(Ini, k.Section, k.Key, Rec.*member, defaults.*member);
        },
        k.Field);
}

// Writes every keyed field of Rec.
template <class R>
void WriteSettingKeys(TCustomIniFile& Ini, const R& Rec, const std::vector<TSettingKey<R>>& Keys) {
  for (const TSettingKey<R>& k : Keys)
    std::visit(
        [&](auto member) {
          if constexpr (std::is_same_v<decltype(member), double R::*>)
            if (k.Date) return WriteSettingDate(Ini, k.Section, k.Key, Rec.*member);
          WriteSettingValue(Ini, k.Section, k.Key, Rec.*member);
        },
        k.Field);
}
