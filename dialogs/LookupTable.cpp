/*
 * Answers country, language and top-level-domain questions from a single table that is opened on
 * first need. The lookups first call CheckOpenLookupTable and then ask Table(), which gives null
 * unless a component is installed and active, so one test covers every way of having no table.
 * Failures inside a lookup are logged and turned into a neutral answer, so callers need no error
 * handling of their own. gState carries the failed-opening flag and the last compared country pair
 * between calls, and installing another component clears both.
 */
#include "dialogs/LookupTable.h"

#include <QDir>

#include "dialogs/AddressDataFolder.h"
#include "dialogs/DialogHost.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/TextSplitting.h"
#include "foundation/UserMessages.h"
#include "memberdb/SqlText.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

TServiceHook<TLORNEXTable*()> gComponent{"SetLookupTableComponentHook", "the data module's lookup table"};

struct TLookupState {
  bool OpenFailed = false;  // reported once; no further attempts
  bool PairKnown = false;   // the remembered pair of IsSameCountry
  QString PairA, PairB;
  bool PairAnswer = false;
};
TLookupState gState;

TLORNEXTable* Table() {
  if (!gComponent.Provided()) return nullptr;
  TLORNEXTable* table = gComponent();
  return table && table->Active() ? table : nullptr;
}

// The row's Value, or false when there is none. Raises on failure.
bool LocateValue(TLORNEXTable& Table, int Kind, const QString& Key, QString& Value) {
  // Kind and Key must match together, since the same key text can occur under several kinds. Value
  // is left untouched when no row matches, and the table stays on the row that was found.
  if (!Table.Locate(QStringLiteral("Type;Lookup"), QVariantList{Kind, Key}, loCaseInsensitive)) return false;
  Value = Table.FieldByName(QStringLiteral("Value"))->AsString();
  return true;
}

// The text after the address's last ".", upper-cased (the whole text when it has none).
QString TopLevelDomain(const QString& Address) { return Address.mid(Address.lastIndexOf(u'.') + 1).toUpper(); }

// Removes the table's filter however the caller ends.
class TFilterGuard {
public:
  explicit TFilterGuard(TLORNEXTable& Table) : fTable(Table) {}
  // An exception leaving a destructor would end the program, so a failure to remove the filter is
  // only logged.
  ~TFilterGuard() {
    try {
      fTable.SetFiltered(false);
      fTable.SetFilter(QString());
    } catch (const std::exception& e) {
      AddToDebugLog(QStringLiteral("GetTLDList"), "ERROR: " + ExceptionMessage(e));
    }
  }
  TFilterGuard(const TFilterGuard&) = delete;
  TFilterGuard& operator=(const TFilterGuard&) = delete;

private:
  TLORNEXTable& fTable;
};

}  // namespace

void SetLookupTableComponentHook(std::function<TLORNEXTable*()> Hook) {
  gComponent.Set(std::move(Hook));
  ResetLookupTableState();
}

void ResetLookupTableState() { gState = TLookupState(); }

void CheckOpenLookupTable() {
  // Every lookup comes through here, so without this test a missing table would bring up the
  // warning again for each address checked.
  if (gState.OpenFailed) return;
  try {
    if (!gComponent.Provided()) {
      gState.OpenFailed = true;
      return;
    }
    TLORNEXTable* table = gComponent();
    if (!table) throw EError(QStringLiteral("No lookup table component"));
    // A table that is already open is used as it stands; the settings below are made only on a
    // closed one, before Open.
    if (table->Active()) return;
    const QString file = AddressDataFile(QStringLiteral("Lookup.dat"));
    if (file.isEmpty()) {  // the user was told which file is missing
      gState.OpenFailed = true;
      return;
    }
    table->SetTableName(file);
    table->SetExclusive(false);
    table->SetReadOnly(true);
    table->SetIndexName(QStringLiteral("ByTypeLookup"));
    table->Open();
  } catch (const std::exception& e) {
    // The flag is set before the warning is shown, so a lookup made while the message is on screen
    // returns at once instead of trying again.
    gState.OpenFailed = true;
    const QString message = ExceptionMessage(e);
    AddToDebugLog(QStringLiteral("CheckOpenLookupTable"), "Error: " + message);
    ShowUserMessage(TMessageKind::Warning, "An error was encountered opening your lookup table: " + message);
  }
}

bool LookupTableOpen() { return Table() != nullptr; }

QString GetValueFromLookupTable(int Kind, const QString& Key) {
  CheckOpenLookupTable();
  TLORNEXTable* table = Table();
  if (!table) return QString();
  try {
    QString value;
    return LocateValue(*table, Kind, Key, value) ? value : QString();
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("GetValueFromLookupTable"), "Error: " + ExceptionMessage(e));
    return QString();
  }
}

QString GetCountryFromTLD(const QString& TLD) {
  // The comparison is case-sensitive: "COM" is answered even without a table, while "com" would go
  // to the table. GuessCountry passes upper-cased text.
  if (TLD == QLatin1String("COM")) return QStringLiteral("USA");
  return GetValueFromLookupTable(1, TLD);
}

QString GetLanguageFromCountry(const QString& Country) {
  if (Country == QLatin1String("USA")) return QStringLiteral("English");
  return GetValueFromLookupTable(2, Country);
}

QString GetCountrySynonyms(const QString& Country) { return GetValueFromLookupTable(3, Country); }

bool IsSameCountry(const QString& A, const QString& B) {
  // PairKnown is needed because the blank starting pair equals a first call with two empty names,
  // which would then get false instead of true. The pair is compared exactly and in order, so (A,
  // B) and (B, A) are different questions.
  if (gState.PairKnown && gState.PairA == A && gState.PairB == B) return gState.PairAnswer;
  // Only A's further names are searched, and only when the names themselves differ, so equal names
  // never touch the table.
  const bool same = A.compare(B, Qt::CaseInsensitive) == 0 || IsInCommaText(B, GetCountrySynonyms(A), false);
  gState.PairKnown = true;
  gState.PairA = A;
  gState.PairB = B;
  gState.PairAnswer = same;
  return same;
}

void GuessCountry(const QString& Address, bool GuessCountryFlag, QString& Country, bool GuessLanguage,
                  QString& Language) {
  if (!GuessCountryFlag && !GuessLanguage) return;
  try {
    // Country is overwritten before the excluded domains are checked, so the old value is kept
    // here to be put back.
    const QString previous = Country;
    const QString tld = TopLevelDomain(Address);
    if (GuessCountryFlag && !tld.isEmpty()) Country = GetCountryFromTLD(tld);
    if (GuessLanguage && !Country.isEmpty()) Language = GetLanguageFromCountry(Country);
    const qsizetype at = Address.indexOf(u'@');
    const QString domain = at < 0 ? QString() : Address.mid(at + 1).trimmed();
    if (!domain.isEmpty() && IsInCommaText(domain, DialogHostServices::DontGuessCountryForDomains(), true))
      Country = previous;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("GuessCountry"), "ERROR: " + ExceptionMessage(e));
  }
}

bool EmailAddressHasKnownTLD(const QString& Address) {
  CheckOpenLookupTable();
  TLORNEXTable* table = Table();
  if (!table) return true;
  try {
    const QString tld = TopLevelDomain(Address);
    // An address ending in "." leaves no text to check and is accepted.
    if (tld.isEmpty()) return true;
    QString value;
    if (LocateValue(*table, 4, tld, value)) return true;
    AddToDebugLog(QStringLiteral("GuessCountry"), QStringLiteral("TLD (%1) of %2 is Invalid: ").arg(tld, Address));
    return false;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("EmailAddressHasKnownTLD"), "ERROR: " + ExceptionMessage(e));
    return true;
  }
}

void GetTLDList(QStringList& List, bool SkipInternational) {
  List.clear();
  CheckOpenLookupTable();
  TLORNEXTable* table = Table();
  if (!table) return;
  try {
    // The guard exists before the filter is set, so the filter is also removed when setting it or
    // reading a row raises.
    TFilterGuard guard(*table);
    table->SetFilter(QStringLiteral("%1=%2").arg(SqlName(QStringLiteral("Type"))).arg(4));
    table->SetFiltered(true);
    TField* key = table->FieldByName(QStringLiteral("Lookup"));
    for (table->First(); !table->Eof(); table->Next()) {
      const QString tld = key->AsString();
      // "XN--P1AI" has 8 characters and is skipped; a name of 6 characters or fewer is kept
      // whatever it starts with.
      if (SkipInternational && tld.size() > 6 && tld.startsWith(QLatin1String("XN-"))) continue;
      List << tld;
    }
  } catch (const std::exception& e) {
    // Names read before the error stay in List.
    AddToDebugLog(QStringLiteral("GetTLDList"), "ERROR: " + ExceptionMessage(e));
  }
}
