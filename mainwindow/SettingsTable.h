#pragma once

#include <QSet>
#include <QString>

#include <variant>
#include <vector>

#include "foundation/IniFile.h"
#include "mainwindow/SettingsRecords.h"

// The sections of "Settings.ini" as tables: each entry names a key, the form
// its value takes in the file and the field of TSettingsRecords that holds
// it. A missing or unreadable value reads as the field's value in a
// default-made TSettingsRecords. One reader and one writer serve every entry.
// A field of a foundation record has the section and key of that record's
// key table (SettingKeysOf), which decides over the list it is written in.

// The text form of a value in the file.
enum class TSettingKind {
  Boolean,    // "True" / "False"; "Yes", "No", "-1", "0" read too
  Integer,    // decimal; bytes and words are cut to their width
  Text,       // as it stands
  Trimmed,    // written without leading and trailing blanks
  Colour,     // a colour name or "$00" and six hexadecimal digits (blue-green-red)
  DateTime,   // written "yyyy-mm-dd hh:mm:ss am"; read in that form or the locale's
  TimeOfDay,  // written "HH:mm:ss"; read in that form or the locale's
  Number,     // floating point with a "." decimal point; the locale's read too
  Address,    // "Name <address>" or the bare address
  Protected,  // the protected form of a secret
};

enum class TSettingAccess { ReadWrite, ReadOnly, WriteOnly };

template <class T>
using TFieldOf = T* (*)(TSettingsRecords&);

using TSettingField = std::variant<TFieldOf<bool>, TFieldOf<int>, TFieldOf<quint8>, TFieldOf<quint16>,
                                   TFieldOf<QString>, TFieldOf<double>, TFieldOf<TSmtpAddress>>;

struct TSettingEntry {
  const char* Key;
  TSettingKind Kind;
  TSettingField Field;
  TSettingAccess Access = TSettingAccess::ReadWrite;
  const char* OlderKey = nullptr;  // Protected: a plain key of older versions, removed on writing
  const char* Section = nullptr;   // the section the field's foundation key table names, if it has one
};

struct TSettingsSection {
  const char* Name;
  std::vector<TSettingEntry> Entries;
};

// Every section in the order a new file holds them, each with its keys in
// the order they are written.
const std::vector<TSettingsSection>& SettingsSections();

// What a read found besides the values.
struct TSettingsReadResult {
  // "Section/Key" (as the tables spell them) of each value read as its
  // default because it was missing or unreadable.
  QSet<QString> Defaulted;
  // "Section/Key" of each date discarded because it was written in a locale
  // form other than the current one.
  QSet<QString> DiscardedDates;

  bool TookDefault(const QString& Section, const QString& Key) const;
  bool DateDiscarded(const QString& Section, const QString& Key) const;
};

// Reads every readable entry of every section into S. Dates in a locale form
// are read only with LocaleDatesTrusted; otherwise they read as 0.
void ReadSettingsSections(TCustomIniFile& Ini, TSettingsRecords& S, bool LocaleDatesTrusted,
                          TSettingsReadResult& Result);
// Reads only the named keys of Section (which must be in the tables).
void ReadSettingsKeys(TCustomIniFile& Ini, TSettingsRecords& S, const QString& Section,
                      const QStringList& Keys);
// Writes every writable entry of every section from S, in table order.
void WriteSettingsSections(TCustomIniFile& Ini, TSettingsRecords& S);

// A time of day from its text in the file ("HH:mm:ss", "H:mm" or the locale's
// long or short time); false when the text is none of these.
bool ReadTimeOfDayText(const QString& Text, TDateTime& Value);
