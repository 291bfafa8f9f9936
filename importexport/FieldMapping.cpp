/*
 * Gives import columns their destination codes and adjusts them afterwards. AssignDestinations
 * tries the saved code first and the guess second, while the duplicate check and the move change
 * the same list of codes in place. Saved codes are found by a key made from the header, so Saved
 * and Save must build it alike; a changed key rule would orphan the entries already in the file.
 */
#include "importexport/FieldMapping.h"

#include <QSet>

#include <algorithm>

#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "importexport/ImportDestinations.h"

namespace {

const QString kSection = QStringLiteral("FieldDestinations");

bool IsEndCharacter(QChar C) {
  return C == u'\n' || C == u'\r' || C == u' ' || C == u'/' || C == u'[' || C == u']';
}

}  // namespace

QString MappingFileKey(const QString& Header) {
  // "[E-mail/Home] " loses its brackets and blank at the ends and becomes "E-mail_Home"; blanks
  // inside stay. A header made up of such end characters alone gives an empty key, which Saved and
  // Save both pass over.
  qsizetype first = 0, last = Header.size();
  while (first < last && IsEndCharacter(Header.at(first))) ++first;
  while (last > first && IsEndCharacter(Header.at(last - 1))) --last;
  QString key = Header.mid(first, last - first);
  for (QChar& c : key)
    if (c == u'\r' || c == u'\n' || c == u'/' || c == u'[' || c == u']') c = u'_';
  return key;
}

QString MappingFileName() { return SettingsFolderPath(QStringLiteral("Mapping.ddt")); }

int TFieldDestinations::Saved(const QString& Header) const {
  const QString key = MappingFileKey(Header);
  if (key.isEmpty()) return -1;
  TMemIniFile ini(fFileName);
  bool ok = false;
  const int code = ini.ReadString(kSection, key, QString()).toInt(&ok);
  return ok ? code : -1;
}

void TFieldDestinations::Save(const QStringList& Headers, const QList<int>& Codes) const {
  TMemIniFile ini(fFileName);
  // Stops at the shorter list. Headers that clean to the same key share one entry, so the later
  // column's code is the one kept.
  for (qsizetype i = 0; i < Headers.size() && i < Codes.size(); ++i) {
    const QString key = MappingFileKey(Headers[i]);
    if (!key.isEmpty()) ini.WriteString(kSection, key, QString::number(Codes[i]));
  }
  ini.UpdateFile();
}

bool DestinationMayRepeat(int Code) { return Code == idAddress || Code == idNewCustomField || Code == idIgnore; }

QList<int> AssignDestinations(const QStringList& Cells, const TDestinationGuess& Guess, bool& Complete) {
  QList<int> codes;
  if (!Guess.HasHeaderRow) {
    Complete = false;
    bool found = false;
    for (const QString& cell : Cells) {
      const bool email = !found && cell.contains(u'@');
      found = found || email;
      codes << (email ? idEmail : idIgnore);
    }
    return codes;
  }
  Complete = true;
  QSet<int> used;
  for (const QString& header : Cells) {
    int code = Guess.UseSaved && Guess.SavedCode ? Guess.SavedCode(header) : -1;
    if (code >= idCustomFieldBase) {
      const int id = code - idCustomFieldBase;
      const bool exists = std::any_of(Guess.CustomFields.begin(), Guess.CustomFields.end(),
                                      [id](const TCustomFieldRef& f) { return f.second == id; });
      if (!exists) code = -1;
    }
    // Also reached when the saved code named a custom field that is gone, so such a column still
    // gets a guess.
    if (code < 0) code = GuessFieldDestination(header, Guess.CustomFields);
    // Of two columns that both come out as idEmail, the first keeps it and the second is ignored.
    // Custom field codes lie past this range and can repeat here; ResolveDuplicateDestinations
    // treats them as duplicates.
    if (code >= 0 && code <= idNewCustomField && code != idAddress && used.contains(code)) code = -1;
    if (code < 0) {
      codes << idIgnore;
      Complete = false;
    } else {
      codes << code;
      used << code;
    }
  }
  return codes;
}

QString DuplicateDestinationQuestion(const QString& DisplayName) {
  return QStringLiteral(
             "You have specified that two import fields should fill the %1 field.\r\n\r\nDo you want Quorvant to "
             "ignore the duplicate references?")
      .arg(DisplayName);
}

int ResolveDuplicateDestinations(QList<int>& Codes, const std::function<QString(int Code)>& DisplayName) {
  QSet<int> seen;
  bool all = false;
  for (qsizetype i = 0; i < Codes.size(); ++i) {
    const int code = Codes[i];
    if (DestinationMayRepeat(code)) continue;
    if (!seen.contains(code)) {
      seen << code;
      continue;
    }
    if (!all) {
      const TMessageAnswer a = ShowUserMessage(TMessageKind::Question, DuplicateDestinationQuestion(DisplayName(code)),
                                               TMessageButtons::YesNoAll);
      // Any answer other than Yes or All stops the check at this row. Rows already set to idIgnore
      // stay so: with three equal codes, Yes and then No leaves the second ignored and returns the
      // third's index.
      if (a == TMessageAnswer::All) all = true;
      else if (a != TMessageAnswer::Yes) return int(i);
    }
    Codes[i] = idIgnore;
  }
  return -1;
}

TMoveResult MoveDestination(QList<int>& Codes, int Row, bool Up) {
  if (Row < 0 || Row >= Codes.size()) return TMoveResult::NoSelection;
  const int other = Up ? Row - 1 : Row + 1;
  // The first row moved up gives -1 and the last moved down gives the list's size; both leave the
  // codes untouched.
  if (other < 0 || other >= Codes.size()) return TMoveResult::AtEnd;
  Codes.swapItemsAt(Row, other);
  return TMoveResult::Moved;
}
