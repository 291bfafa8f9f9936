#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "dialogs/options/AdvancedOption.h"

// The list of extra advanced options: the lines of "AdvOptions.ddt", their
// categories, the filter, and each option's value in "Settings.ini", read
// and written one value a call. Secrets (XSTRING) are written protected
// under their key name, shown only as a mask and never read back in clear.

// What the category combo selects.
struct TAdvancedOptionsFilter {
  enum class TMode { All, Text, Category };
  TMode Mode = TMode::All;
  QString Text;  // the filter text (Text) or the category (Category)
};

// One listed option.
struct TAdvancedOptionRow {
  QString Name;   // display name
  int Line = 0;   // 1-based line number in the file
  QString Value;  // the value as the grid shows it
};

// What the editor holds when Update is pressed.
struct TAdvancedOptionEdit {
  int Integer = 0;
  bool Boolean = false;
  QString Text;
  bool TextEdited = false;  // the edit was changed since it was loaded
};

class TAdvancedOptionsList {
public:
  // The combo's first two items.
  static QString AllOptionsItem() { return QStringLiteral("All Options"); }
  static QString FilterItem() { return QStringLiteral("Filter:"); }

  // The lines of FileName; raises EError "Could not find options file: "
  // followed by the path when it is missing or unreadable.
  static QStringList LoadOptionsFile(const QString& FileName);

  TAdvancedOptionsList(QStringList Lines, QString IniFileName);

  // "All Options", "Filter:", then the categories sorted, without
  // duplicates (ASCII case ignored) and without empty ones.
  QStringList CategoryItems() const;
  // The filter the combo item Index (with the filter edit's Text) selects.
  TAdvancedOptionsFilter FilterOf(int Index, const QString& Text) const;
  // Whether a valid option passes the filter.
  static bool Passes(const TAdvancedOption& Option, const TAdvancedOptionsFilter& Filter);
  // The options passing Filter in file order. Raises EError "Unable to
  // access option #%d" (0-based line) at a short line naming a category.
  QList<TAdvancedOptionRow> List(const TAdvancedOptionsFilter& Filter) const;
  // The option of a 1-based line; a cleared one out of range.
  TAdvancedOption OptionAt(int Line) const;

  // The grid's value: a mask of half the stored length for XSTRING, the
  // default for an empty INTEGER or BOOLEAN, else the stored text.
  QString CellValue(const TAdvancedOption& Option) const;
  // The editor's values.
  int IntegerValue(const TAdvancedOption& Option) const;
  bool BooleanValue(const TAdvancedOption& Option) const;
  QString StringValue(const TAdvancedOption& Option) const;  // '' for XSTRING

  // Writes the editor's value of the option on Line. Raises EError "Could
  // not set option" when ShownName is not that option's display name. An
  // XSTRING whose edit was not changed writes nothing.
  void Update(int Line, const QString& ShownName, const TAdvancedOptionEdit& Edit);
  // Writes the option's default (BOOLEAN read strictly, INTEGER as a number:
  // a default that is neither raises and writes nothing).
  void Reset(int Line, const QString& ShownName);
  // An Update or Reset was asked for.
  bool Changed() const { return fChanged; }
  const QStringList& Lines() const { return fLines; }

private:
  TAdvancedOption Checked(int Line, const QString& ShownName) const;
  QString Stored(const TAdvancedOption& Option) const;
  void Write(const TAdvancedOption& Option, const QString& Text) const;

  QStringList fLines;
  QString fIniFileName;
  bool fChanged = false;
};
