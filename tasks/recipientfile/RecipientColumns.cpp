/*
 * Proposes which column of a recipient file holds the address and the names, and stores the user's
 * choice for next time. Detection works in three passes, each filling only what is still open: the
 * stored mapping, then words in the column names, then fixed positions. Columns are stored by name
 * and looked up again in the current file, so a mapping survives reordered columns. Saving and
 * detecting must use the same keys.
 */
#include "tasks/recipientfile/RecipientColumns.h"

#include "foundation/BoolRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"

namespace {

const QString kSection = QStringLiteral("SendMapping");

QString AddressKey(int MessageType) {
  return MessageType == kRecipientSms ? QStringLiteral("Phone") : QStringLiteral("Email");
}

// The stored column of Key when it is one of Names; -1 otherwise.
int StoredColumn(TCustomIniFile& Ini, const QString& Key, const QStringList& Names, bool* Checked) {
  const QString name = Ini.ReadString(kSection, Key + QStringLiteral("_Column"), QString());
  const int index = name.isEmpty() ? -1 : int(Names.indexOf(name));
  // Without a stored column the caller's flag keeps the value it had.
  if (index >= 0 && Checked)
    *Checked = StrToBoolean(Ini.ReadString(kSection, Key + QStringLiteral("_Checked"), QStringLiteral("True")), true);
  return index;
}

}  // namespace

TRecipientColumns DetectRecipientColumns(const QString& MappingFile, int MessageType, const QStringList& Names,
                                         const QStringList& Examples) {
  TRecipientColumns c;
  {
    TMemIniFile ini(MappingFile);
    if (MessageType == kRecipientEmail || MessageType == kRecipientSms)
      c.Address = StoredColumn(ini, AddressKey(MessageType), Names, nullptr);
    c.FirstName = StoredColumn(ini, QStringLiteral("FirstName"), Names, &c.FirstNameChecked);
    c.LastName = StoredColumn(ini, QStringLiteral("LastName"), Names, &c.LastNameChecked);
    c.FullName = StoredColumn(ini, QStringLiteral("FullName"), Names, &c.FullNameChecked);
  }
  const bool addressOpen = c.Address < 0;
  for (int i = 0; i < Names.size(); ++i) {
    const QString name = Names[i].toUpper();
    // A column also counts as an address when its example holds "@"; value(i) gives an empty
    // string if there are fewer examples than names.
    if (MessageType == kRecipientEmail && (name.contains(QStringLiteral("MAIL")) || Examples.value(i).contains(u'@'))) {
      if (addressOpen && c.Address < 0) c.Address = i;
      // Address columns are skipped even when the address is already set, so "Mail name" is not
      // taken for a full name.
      continue;
    }
    if (MessageType == kRecipientSms && addressOpen && c.Address < 0 &&
        (name.contains(QStringLiteral("PHONE")) || name.contains(QStringLiteral("MOBILE")))) {
      c.Address = i;
      continue;
    }
    // FIRST, LAST and SURNAME are tested before NAME, because "First name" and "Surname" contain
    // NAME too.
    if (name.contains(QStringLiteral("FIRST"))) {
      if (c.FirstName < 0) {
        c.FirstName = i;
        c.FirstNameChecked = true;
      }
    } else if (name.contains(QStringLiteral("LAST")) || name.contains(QStringLiteral("SURNAME"))) {
      if (c.LastName < 0) {
        c.LastName = i;
        c.LastNameChecked = true;
      }
    } else if (name.contains(QStringLiteral("NAME"))) {
      if (c.FullName < 0) {
        c.FullName = i;
        c.FullNameChecked = true;
      }
    }
  }
  const int count = int(Names.size());
  if (c.Address < 0 && MessageType != kRecipientLetter && count > 0) c.Address = 0;
  // The positions assume the address comes first: columns "A", "B", "C" of an e-mail file give
  // address 0, full and first name 1, last name 2. The checked flags are left alone, as these are
  // only guesses.
  if (count >= 2) {
    if (c.FullName < 0) c.FullName = 1;
    if (c.FirstName < 0) c.FirstName = 1;
  }
  if (count >= 3 && c.LastName < 0) c.LastName = 2;
  return c;
}

bool SaveSendMapping(const QString& MappingFile, int MessageType, const QStringList& Names,
                     const TRecipientColumns& Columns) {
  try {
    const auto name = [&Names](int Index) {
      if (Index < 0 || Index >= Names.size()) throw EError(QStringLiteral("A column choice is empty"));
      return Names[Index];
    };
    // All four choices are resolved before the file is opened, so an invalid one throws and
    // nothing is written.
    const QStringList values = {name(Columns.Address), name(Columns.FirstName), name(Columns.LastName),
                                name(Columns.FullName)};
    TMemIniFile ini(MappingFile);
    const auto write = [&ini](const QString& Key, const QString& Column, bool Checked) {
      ini.WriteString(kSection, Key + QStringLiteral("_Column"), Column);
      ini.WriteString(kSection, Key + QStringLiteral("_Checked"), Checked ? QStringLiteral("True") : QStringLiteral("False"));
    };
    // The address is always stored as checked; detection does not read that flag.
    write(AddressKey(MessageType), values[0], true);
    write(QStringLiteral("FirstName"), values[1], Columns.FirstNameChecked);
    write(QStringLiteral("LastName"), values[2], Columns.LastNameChecked);
    write(QStringLiteral("FullName"), values[3], Columns.FullNameChecked);
    // The values are held in memory until this call writes them to disk.
    ini.UpdateFile();
    return true;
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("SaveFieldMapping"), QStringLiteral("Error: ") + ExceptionMessage(E));
    return false;
  }
}

QString RecipientColumnText(const QString& Name, const QString& Example) {
  // Both values are put in by one arg call, so a "%2" inside a column name stays as it is.
  return Example.isEmpty() ? Name : QStringLiteral("%1  (e.g. %2)").arg(Name, Example);
}
