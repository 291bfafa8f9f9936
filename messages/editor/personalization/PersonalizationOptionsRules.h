#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The rows, date formats and stored values of the "Personalization
// Settings" dialog, apart from its widgets.

// One row of the defaults grid.
struct TPersonalizationDefaultRow {
  QString Field;  // the field name, the key in the defaults files
  QString Value;  // its default
  bool operator==(const TPersonalizationDefaultRow&) const = default;
};

// Where the defaults live: "qvt_pers.ddt" in the settings folder (the
// user's, written) and "Defaults.ddt" in the program's folder (read).
struct TPersonalizationDefaultsFiles {
  QString UserFile;
  QString ProgramFile;
  static TPersonalizationDefaultsFiles Program();
};

// The fields of MessageText that get a row: no conditions, no date
// placeholders, date offsets removed, none of the computed fields, each
// once (compared in capitals).
QStringList PersonalizationSettingsFields(const QString& MessageText);
// The grid's rows: the message's fields, or (when it has none) the keys of
// [Name_Fields] of the program's file, or with ShowAll those of [All_Fields]
// and the custom field names; each with its current default.
std::vector<TPersonalizationDefaultRow> PersonalizationSettingsRows(const QString& MessageText, bool ShowAll,
                                                                    const QStringList& CustomFields,
                                                                    const TPersonalizationDefaultsFiles& Files);
// Writes every row to [Defaults] of the user's file (empty values too);
// false when the file cannot be written.
bool SavePersonalizationDefaults(const std::vector<TPersonalizationDefaultRow>& Rows, const QString& UserFile);
// A typed default: '' when it may be stored, else the message refusing it
// (the file holds one line per key).
QString PersonalizationDefaultValueError(const QString& Value);

// The date formats offered: "Default", the system's short and long date
// formats, the fixed list and "Custom:".
QStringList PersonalizationDateFormats();
constexpr const char* kDefaultDateFormatItem = "Default";
constexpr const char* kCustomDateFormatItem = "Custom:";
constexpr const char* kDefaultCustomDateFormat = "dddd, mmmm d, yyyy ";
// The list entry that shows a stored format, and the custom box's text.
std::pair<QString, QString> DateFormatItemFor(const QString& StoredFormat);
// The format stored for the chosen entry ('' for "Default", the box for "Custom:").
QString DateFormatToStore(const QString& Item, const QString& CustomText);
// The current-year text stored: '' when not ticked, "-" when ticked and empty.
QString CurrentYearTextToStore(bool Ticked, const QString& Text);
// The box's state for a stored text: ticked and the text ("-" shows empty).
std::pair<bool, QString> CurrentYearBoxFor(const QString& StoredText);
// The three example lines: Format applied to Today, 400 and 1000 days
// before (date part only, with the current-year text).
QStringList PersonalizationDateExamples(const QString& Format, const QString& CurrentYearText, const QDate& Today);
// The postal-address recipient lines, in index order.
QStringList PostalAddressRecipientItems();
