/*
 * Lists the options described by the loaded lines and reads and writes their values in the INI
 * file. List gives each row its line number, and the caller hands that number back with the shown
 * name to Update or Reset. Both of these look the option up again through Checked and save through
 * Write. The lines stay fixed after construction, which keeps line numbers and combo positions
 * valid, while stored values are read from the file at each call.
 */
#include "dialogs/options/AdvancedOptionsList.h"

#include <QFileInfo>

#include <algorithm>

#include "foundation/AsciiCase.h"
#include "foundation/BoolRoutines.h"
#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/NumberRoutines.h"
#include "foundation/ProtectedValues.h"
#include "foundation/TextFiles.h"

namespace {

constexpr int kFixedItems = 2;  // "All Options", "Filter:"

bool ContainsAscii(const QString& S, const QString& Sub) { return AsciiIndexOf(S, Sub) >= 0; }

// Strict conversion for Reset: text that is no integer raises, where IntegerValue falls back to 0
// instead.
int IntegerText(const QString& Text) {
  bool ok = false;
  const int n = Text.trimmed().toInt(&ok);
  if (!ok) throw EError(QStringLiteral("'%1' is not a valid integer value").arg(Text));
  return n;
}

}  // namespace

QStringList TAdvancedOptionsList::LoadOptionsFile(const QString& FileName) {
  // ok starts as false so that a missing file, which is not read at all, ends in the same error as
  // a failed read.
  bool ok = false;
  QStringList lines;
  if (QFileInfo(FileName).isFile()) lines = ReadTextLines(FileName, &ok);
  if (!ok) throw EError(QStringLiteral("Could not find options file: ") + FileName);
  return lines;
}

TAdvancedOptionsList::TAdvancedOptionsList(QStringList Lines, QString IniFileName)
    : fLines(std::move(Lines)), fIniFileName(std::move(IniFileName)) {}

QStringList TAdvancedOptionsList::CategoryItems() const {
  QStringList categories;
  for (const QString& line : fLines) {
    const QString category = SplitAdvancedOptionLine(line).value(0);
    if (category.isEmpty()) continue;
    // The first spelling met is kept: "Mail" followed by "MAIL" lists only "Mail".
    if (std::none_of(categories.cbegin(), categories.cend(),
                     [&](const QString& c) { return SameText(c, category); }))
      categories << category;
  }
  // Only the categories are sorted. The two fixed items are put in front afterwards, because
  // FilterOf relies on their positions 0 and 1.
  std::sort(categories.begin(), categories.end(),
            [](const QString& a, const QString& b) { return AsciiUpper(a) < AsciiUpper(b); });
  return QStringList{AllOptionsItem(), FilterItem()} + categories;
}

TAdvancedOptionsFilter TAdvancedOptionsList::FilterOf(int Index, const QString& Text) const {
  using M = TAdvancedOptionsFilter::TMode;
  // A negative index, which a combo without a selection reports, also lists everything.
  if (Index <= 0) return {M::All, QString()};
  if (Index == 1) return {M::Text, Text};
  // The list is built again from the same lines, so Index meets the same category the combo
  // showed. An index past the end gives an empty category, which no valid option matches.
  return {M::Category, CategoryItems().value(Index)};
}

bool TAdvancedOptionsList::Passes(const TAdvancedOption& Option, const TAdvancedOptionsFilter& Filter) {
  if (!Option.IsValid()) return false;
  switch (Filter.Mode) {
    case TAdvancedOptionsFilter::TMode::All: return true;
    case TAdvancedOptionsFilter::TMode::Text:
      // An empty filter text matches nothing, so the list stays empty until something is typed.
      // The name searched is the display name, not the key: "Max Size" finds the key MaxSize by
      // its name, "MaxSize" does not.
      return !Filter.Text.isEmpty() && (ContainsAscii(GetOptionDisplayName(Option.Key), Filter.Text) ||
                                        ContainsAscii(Option.Description, Filter.Text) ||
                                        ContainsAscii(Option.Category, Filter.Text));
    case TAdvancedOptionsFilter::TMode::Category: return SameText(Option.Category, Filter.Text);
  }
  return false;
}

QList<TAdvancedOptionRow> TAdvancedOptionsList::List(const TAdvancedOptionsFilter& Filter) const {
  QList<TAdvancedOptionRow> rows;
  // One record serves the whole loop on purpose of the parsing rule: a short line keeps the
  // earlier fields. With a fresh record for each line, a blank line would have no section and
  // raise instead of being skipped.
  TAdvancedOption option;
  for (int i = 0; i < fLines.size(); ++i) {
    const TAdvancedOptionParse parsed = ParseAdvancedOptionLine(fLines[i], option);
    if (parsed == TAdvancedOptionParse::Fail) throw EError(QStringLiteral("Unable to access option #%1").arg(i));
    if (parsed == TAdvancedOptionParse::Skip || !Passes(option, Filter)) continue;
    // The row carries the position in the file, not in the list, so it still finds the option when
    // the filter hides other rows.
    rows << TAdvancedOptionRow{GetOptionDisplayName(option.Key), i + 1, CellValue(option)};
  }
  return rows;
}

TAdvancedOption TAdvancedOptionsList::OptionAt(int Line) const {
  TAdvancedOption option;
  // Parsing starts from an empty record here, so nothing carries over from other lines. A short
  // line may have filled some fields, which is why it is cleared.
  if (Line >= 1 && Line <= fLines.size() &&
      ParseAdvancedOptionLine(fLines[Line - 1], option) != TAdvancedOptionParse::Option)
    option.Clear();
  return option;
}

// The default is empty, so a missing key and an empty value look the same to the caller.
QString TAdvancedOptionsList::Stored(const TAdvancedOption& Option) const {
  return ReadIniFileString(fIniFileName, Option.Section, Option.Key, QString());
}

QString TAdvancedOptionsList::CellValue(const TAdvancedOption& Option) const {
  const QString stored = Stored(Option);
  switch (Option.Type) {
    case TAdvancedOptionType::XString: return MaskText(stored, true);
    case TAdvancedOptionType::Integer:
    case TAdvancedOptionType::Boolean: return stored.isEmpty() ? GetOptionDefault(Option) : stored;
    // A plain string with nothing stored shows blank in the grid, although StringValue gives the
    // editor its default.
    case TAdvancedOptionType::String: return stored;
  }
  return stored;
}

int TAdvancedOptionsList::IntegerValue(const TAdvancedOption& Option) const {
  // A default that is not a number counts as 0 here, so the editor can still open.
  return ReadIniFileInteger(fIniFileName, Option.Section, Option.Key,
                            StrToIntDefault(GetOptionDefault(Option), 0));
}

bool TAdvancedOptionsList::BooleanValue(const TAdvancedOption& Option) const {
  return ReadIniFileBool(fIniFileName, Option.Section, Option.Key, StrToBoolean(GetOptionDefault(Option), false));
}

QString TAdvancedOptionsList::StringValue(const TAdvancedOption& Option) const {
  // The editor starts blank for a secret. Update therefore needs TextEdited to tell an untouched
  // edit from one emptied on purpose.
  if (Option.Type == TAdvancedOptionType::XString) return QString();
  return ReadIniFileString(fIniFileName, Option.Section, Option.Key, GetOptionDefault(Option));
}

TAdvancedOption TAdvancedOptionsList::Checked(int Line, const QString& ShownName) const {
  const TAdvancedOption option = OptionAt(Line);
  // The name check catches a line number that no longer belongs to the row the user sees. It runs
  // before fChanged is set, so a refused call leaves the flag alone.
  if (!option.IsValid() || GetOptionDisplayName(option.Key) != ShownName)
    throw EError(QStringLiteral("Could not set option"));
  return option;
}

void TAdvancedOptionsList::Write(const TAdvancedOption& Option, const QString& Text) const {
  TIniFile ini(fIniFileName);
  // Update and Reset both save through here, so a secret takes the protected path in either case.
  if (Option.Type == TAdvancedOptionType::XString)
    WriteIniProtected(ini, Option.Section, Option.Key, Text);
  else
    ini.WriteString(Option.Section, Option.Key, Text);
}

void TAdvancedOptionsList::Update(int Line, const QString& ShownName, const TAdvancedOptionEdit& Edit) {
  const TAdvancedOption option = Checked(Line, ShownName);
  // Set before anything is written, so it also turns true for a secret whose edit was not touched.
  fChanged = true;
  switch (option.Type) {
    case TAdvancedOptionType::Integer: Write(option, QString::number(Edit.Integer)); break;
    case TAdvancedOptionType::Boolean: Write(option, BoolToIniText(Edit.Boolean)); break;
    case TAdvancedOptionType::String: Write(option, Edit.Text); break;
    case TAdvancedOptionType::XString:
      // Writing an untouched edit would replace the stored secret with the blank the editor
      // started with.
      if (Edit.TextEdited) Write(option, Edit.Text);
      break;
  }
}

void TAdvancedOptionsList::Reset(int Line, const QString& ShownName) {
  const TAdvancedOption option = Checked(Line, ShownName);
  fChanged = true;
  const QString value = GetOptionDefault(option);
  switch (option.Type) {
    // The conversion finishes before Write is called, so a bad default raises with the file
    // unchanged. It also normalizes the text: "007" is written as "7".
    case TAdvancedOptionType::Integer: Write(option, QString::number(IntegerText(value))); break;
    case TAdvancedOptionType::Boolean: Write(option, BoolToIniText(StrToBooleanStrict(value))); break;
    case TAdvancedOptionType::String:
    case TAdvancedOptionType::XString: Write(option, value); break;
  }
}
