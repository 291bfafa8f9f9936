#pragma once

#include <QString>
#include <QStringList>

// One line of "AdvOptions.ddt": six comma-separated fields (category,
// section, key, type, default, description). A field may be enclosed in
// double quotes, inside which commas do not separate; every field is trimmed.

// The value type of an option; any type text other than the three names is a
// plain string.
enum class TAdvancedOptionType : quint8 { Integer = 0, Boolean = 1, String = 2, XString = 3 };

struct TAdvancedOption {
  QString Default;
  QString Section;
  QString Key;
  TAdvancedOptionType Type = TAdvancedOptionType::String;
  QString Category;
  QString Description;

  // An option is listed only with a category.
  bool IsValid() const { return !Category.isEmpty(); }
  void Clear() { *this = TAdvancedOption(); }
};

// What parsing a line found.
enum class TAdvancedOptionParse {
  Option,  // all six fields read (the option may still be invalid)
  Skip,    // a short line with an empty category: not an option
  Fail,    // a short line that names a category or no section
};

// The fields of Line: quotes removed, each trimmed, empty fields kept.
QStringList SplitAdvancedOptionLine(const QString& Line);
// The type a type field names, compared without regard to ASCII case.
TAdvancedOptionType AdvancedOptionTypeOf(const QString& Text);
// Parses Line into Option. A line with fewer than six fields sets only the
// fields it has; the others keep Option's values from the previous line.
TAdvancedOptionParse ParseAdvancedOptionLine(const QString& Line, TAdvancedOption& Option);
// The key with a blank before each capital A-Z that follows a character that
// is not one, and a trailing " X" removed ("PasswordX" -> "Password").
QString GetOptionDisplayName(const QString& Key);
// The default field; when empty, "False" for BOOLEAN and "0" for INTEGER.
QString GetOptionDefault(const TAdvancedOption& Option);
