#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// A name and its value: a custom field, or a history item (caption, text).
struct TMemberRecordEntry {
  QString Name;
  QString Value;
};

// One member property as the record reads it: its name, its text (as the
// property's text access gives it) and its value by kind (date-time text,
// integer, "True"/"False", else the text).
struct TMemberRecordProperty {
  QString Name;
  QString Text;
  QString Value;
};

// What the member record is made from.
struct TMemberRecordData {
  std::vector<TMemberRecordProperty> Properties;  // by property number; missing ones count as empty
  QString LanguageName;                           // the language's name for the "Language" line
  QString Groups;                                 // the member's groups, joined by ","
  QList<TMemberRecordEntry> CustomFields;
  QList<TMemberRecordEntry> History;
  QString SubscriptionReport;
};

// Which parts of the record, and how a line is made.
struct TMemberRecordOptions {
  bool IncludeMain = false;
  bool IncludeAddress = false;
  bool IncludeOther = false;
  bool IncludeCustomFields = false;
  bool IncludeHistory = false;
  bool IncludeSubscriptionDetails = false;
  QString Separator = QStringLiteral(": ");
  // Names and values as CSV fields (RFC 4180, with the formula guard), and
  // every named line kept.
  bool CsvQuoting = false;
  bool WithHeadings = true;
};

// The lines of the member record: name, separator, value, in the parts
// Options asks for (identity or e-mail block, address or other block,
// custom fields, history, subscription details).
class TMemberRecordLines {
public:
  static QStringList Build(const TMemberRecordData& Data, const TMemberRecordOptions& Options);

private:
  TMemberRecordLines(const TMemberRecordData& Data, const TMemberRecordOptions& Options)
      : fData(Data), fOptions(Options) {}
  void AddDetailLine(const QString& Name, const QString& Value, bool KeepEmpty);
  void AddEmptyLine() { fLines << QString(); }
  const TMemberRecordProperty& Property(int N) const;
  void AddMain();
  void AddAddress();
  void AddOther();

  const TMemberRecordData& fData;
  const TMemberRecordOptions& fOptions;
  QStringList fLines;
};
