/*
 * Holds the decisions behind the personalization settings dialog: which fields get a default,
 * where defaults are read and written, and how date choices turn into stored text. The fields
 * found in the message lead to the grid's rows, whose values come from the two defaults files, and
 * saving writes to the user's file only. The date format and current-year functions come in pairs,
 * one from the stored text to the controls and one back, so both halves of a pair must change
 * together.
 */
#include "messages/editor/personalization/PersonalizationOptionsRules.h"

#include <QLocale>
#include <QRegularExpression>

#include "foundation/FolderRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "messages/FieldDefaults.h"
#include "messages/PersonalizationDates.h"
#include "messages/PersonalizationFields.h"
#include "messages/RecipientFieldValues.h"

namespace {

// Fields whose value the merge computes: they never take a default.
bool HasNoDefault(const QString& Field) {
  // Built once and compared without regard to case. The fields that carry a varying part are
  // recognized by the three functions instead of by name.
  static const QStringList names = {"%Date%",      "%Result%",         "%ResultInEnglish%",  "%Group%",
                                    "%SenderName%", "%SenderEmail%",   "%Signature%",        "%Email_User_Name%",
                                    "%Email_Domain_Name%"};
  return names.contains(Field, Qt::CaseInsensitive) || IsReadFromFileField(Field) || IsGroupJoinDateField(Field) ||
         IsRandomField(Field);
}

// A QDate format in the merge's date format language (months in "m").
QString MergeDateFormat(QString Format) { return Format.replace(u'M', u'm'); }

// Turns a failure to open into null, so the caller can go on without the file's keys.
std::unique_ptr<TMemIniFile> OpenIni(const QString& FileName) {
  try {
    return std::make_unique<TMemIniFile>(FileName);
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

TPersonalizationDefaultsFiles TPersonalizationDefaultsFiles::Program() {
  // The file names are appended as they are, so both folder strings must end in a separator.
  return {GetSettingsFolder() + QStringLiteral("qvt_pers.ddt"), GetAppFolder() + QStringLiteral("Defaults.ddt")};
}

QStringList PersonalizationSettingsFields(const QString& MessageText) {
  QStringList found;
  // The fields are collected first and filtered below.
  GetPersonalizationFieldsUsedInMessage(found, MessageText, false, nullptr, true);
  QStringList fields, seen;
  for (const QString& f : found) {
    int kind = 0;
    if (HasNoDefault(f) || GetDatePlaceholderKind(f, kind)) continue;
    static const QRegularExpression offset(QStringLiteral("[+-][0-9]+[hdwmy]%$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Cuts a trailing offset so that all uses of a field share one default: %Renewal+10d% and
    // %Renewal-2w% both become %Renewal%.
    const QString field = QString(f).replace(offset, QStringLiteral("%"));
    const QString upper = field.toUpper();
    // Duplicates are found by the capitals, but the spelling met first is the one returned.
    if (seen.contains(upper)) continue;
    seen << upper;
    fields << field;
  }
  return fields;
}

std::vector<TPersonalizationDefaultRow> PersonalizationSettingsRows(const QString& MessageText, bool ShowAll,
                                                                    const QStringList& CustomFields,
                                                                    const TPersonalizationDefaultsFiles& Files) {
  const TFieldDefaultsFiles defaults(Files.UserFile, Files.ProgramFile);
  std::vector<TPersonalizationDefaultRow> rows;
  QStringList names;
  for (const QString& f : PersonalizationSettingsFields(MessageText)) names << PlaceholderToFieldName(f);
  // Tested after the filtering, so a message with nothing but computed fields or dates gets the
  // general list as well.
  if (names.isEmpty()) {
    std::unique_ptr<TMemIniFile> program = OpenIni(Files.ProgramFile);
    if (program) names = program->ReadSection(ShowAll ? QStringLiteral("All_Fields") : QStringLiteral("Name_Fields"));
    // Runs even if the program's file could not be opened; the custom names then form the whole
    // list. A name already among the keys is not repeated.
    if (ShowAll)
      for (const QString& c : CustomFields)
        if (!names.contains(c, Qt::CaseInsensitive)) names << c;
  }
  for (const QString& name : names) rows.push_back({name, defaults.Default(name)});
  return rows;
}

bool SavePersonalizationDefaults(const std::vector<TPersonalizationDefaultRow>& Rows, const QString& UserFile) {
  // Opening, writing and updating share one try block, so an exception from any of them ends in
  // false.
  try {
    TMemIniFile ini(UserFile);
    for (const TPersonalizationDefaultRow& row : Rows) ini.WriteString(QStringLiteral("Defaults"), row.Field, row.Value);
    ini.UpdateFile();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

QString PersonalizationDefaultValueError(const QString& Value) {
  // Either character refuses the value, wherever it stands. An empty value passes.
  if (Value.contains(u'\r') || Value.contains(u'\n'))
    return QStringLiteral("A default value must be a single line of text.");
  return QString();
}

QStringList PersonalizationDateFormats() {
  const QLocale locale = QLocale::system();
  // "Default" must stay first and "Custom:" last, because DateFormatItemFor skips exactly these
  // two positions.
  return {QLatin1String(kDefaultDateFormatItem),
          MergeDateFormat(locale.dateFormat(QLocale::ShortFormat)),
          MergeDateFormat(locale.dateFormat(QLocale::LongFormat)),
          "yyyy", "mmmm d", "d mmmm", "mm-dd-yy", "mmmm yyyy", "mmm yy", "mmmm d, yyyy", "ddd, mmm d, yy",
          "dddd, mmmm d, yyyy", QLatin1String(kCustomDateFormatItem)};
}

std::pair<QString, QString> DateFormatItemFor(const QString& StoredFormat) {
  if (StoredFormat.isEmpty()) return {QLatin1String(kDefaultDateFormatItem), QLatin1String(kDefaultCustomDateFormat)};
  const QStringList items = PersonalizationDateFormats();
  // Runs from the second item to the last but one, so a stored text that happens to read "Custom:"
  // is not taken for the entry itself. A system format stored under another locale may match
  // nothing here; it then shows as "Custom:" with its text intact.
  for (int i = 1; i < items.size() - 1; ++i)
    if (items[i] == StoredFormat) return {StoredFormat, QLatin1String(kDefaultCustomDateFormat)};
  return {QLatin1String(kCustomDateFormatItem), StoredFormat};
}

// An empty custom text is stored as '', which DateFormatItemFor shows as "Default".
QString DateFormatToStore(const QString& Item, const QString& CustomText) {
  if (Item == QLatin1String(kDefaultDateFormatItem)) return QString();
  if (Item == QLatin1String(kCustomDateFormatItem)) return CustomText;
  return Item;
}

QString CurrentYearTextToStore(bool Ticked, const QString& Text) {
  if (!Ticked) return QString();
  // The "-" keeps a ticked but empty box apart from an unticked one, which is stored as ''.
  return Text.isEmpty() ? QStringLiteral("-") : Text;
}

std::pair<bool, QString> CurrentYearBoxFor(const QString& StoredText) {
  if (StoredText.isEmpty()) return {false, QString()};
  return {true, StoredText == QLatin1String("-") ? QString() : StoredText};
}

QStringList PersonalizationDateExamples(const QString& Format, const QString& CurrentYearText, const QDate& Today) {
  QStringList lines;
  // 400 days and the 600 between the last two are both longer than a year, so the three lines fall
  // in three different calendar years.
  for (int back : {0, 400, 1000})
    lines << FormatPersonalizationDate(Format, CurrentYearText, QString(), EncodeDateTime(Today.addDays(-back)));
  return lines;
}

QStringList PostalAddressRecipientItems() {
  return {QStringLiteral("Full name, otherwise Company"), QStringLiteral("Company, otherwise Full name"),
          QStringLiteral("Always Full name and Company")};
}
