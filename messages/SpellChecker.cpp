/*
 * Checks words against a Hunspell dictionary, the learned words and the ignored words, and offers
 * suggestions and corrections. Loading is lazy: Spell, Suggestions and AddWord first call
 * LoadDictionaries, which does its work once until SetConfiguration sees a changed folder,
 * language or learning file. Misspellings splits a line into words and passes them to IsCorrect,
 * which accepts some by their form and hands the rest to Spell. Signals tell listeners when words
 * must be checked again or options have changed.
 */
#include "messages/SpellChecker.h"

#include <hunspell.hxx>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include "foundation/DebugLogHook.h"
#include "foundation/FolderRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/TextFiles.h"

namespace {

const QString kOptions = QStringLiteral("Options");

// Common typing mistakes and their corrections.
QHash<QString, QString> DefaultCorrections() {
  return {{"teh", "the"},           {"adn", "and"},         {"recieve", "receive"}, {"seperate", "separate"},
          {"definately", "definitely"}, {"occured", "occurred"}, {"untill", "until"},   {"wich", "which"},
          {"thier", "their"},       {"becuase", "because"}, {"accomodate", "accommodate"}, {"tommorow", "tomorrow"}};
}

QString UserName() {
  QString name = qEnvironmentVariable("USER");
  if (name.isEmpty()) name = qEnvironmentVariable("LOGNAME");
  // The fallback keeps a path with %UserName% from expanding to an empty name.
  return name.isEmpty() ? QStringLiteral("User") : name;
}

// True needs at least one letter and no lower-case one: "A-B" passes, "--" does not.
bool AllCapitals(const QString& Word) {
  bool letters = false;
  for (QChar c : Word) {
    if (c.isLower()) return false;
    letters = letters || c.isLetter();
  }
  return letters;
}

}  // namespace

QString ExpandSpellPath(const QString& Path) {
  QString s = Path;
  s.replace(QLatin1String("%AppDir%"), IncludeTrailingSlash(QCoreApplication::applicationDirPath()),
            Qt::CaseInsensitive);
  s.replace(QLatin1String("%UserName%"), UserName(), Qt::CaseInsensitive);
  return s;
}

bool TSpellConfiguration::Load() {
  // A missing file counts as success and leaves the current values in place, as on a first start.
  if (FileName.isEmpty() || !QFileInfo::exists(FileName)) return true;
  try {
    TMemIniFile ini(FileName);
    bool ok = false;
    const unsigned stored = ini.ReadString(kOptions, "Options", QString()).toUInt(&ok);
    // Text that is not a number leaves Options alone. Otherwise bits that are not allowed are
    // dropped: a stored 7 with AllowedOptions 5 gives 5.
    if (ok) Options = stored & AllowedOptions;
    MainDictionaryFolder = ini.ReadString(kOptions, "MainDictionaryFolder", MainDictionaryFolder);
    Language = ini.ReadString(kOptions, "Language", Language);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TSpellConfiguration::Save() const {
  if (FileName.isEmpty()) return false;
  try {
    TMemIniFile ini(FileName);
    ini.WriteString(kOptions, "Options", QString::number(Options));
    ini.WriteString(kOptions, "MainDictionaryFolder", MainDictionaryFolder);
    ini.WriteString(kOptions, "Language", Language);
    ini.UpdateFile();
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("SpellChecker"),
                  QStringLiteral("Cannot save %1: %2").arg(FileName, QString::fromUtf8(e.what())));
    return false;
  }
}

TSpellChecker::TSpellChecker(QObject* Parent) : QObject(Parent), fCorrections(DefaultCorrections()) {}

TSpellChecker::~TSpellChecker() = default;

void TSpellChecker::SetConfiguration(const TSpellConfiguration& Value) {
  // Compared before fConfiguration is overwritten. A change of Options alone keeps the loaded
  // dictionary.
  const bool reload = Value.DictionaryFolders != fConfiguration.DictionaryFolders ||
                      Value.MainDictionaryFolder != fConfiguration.MainDictionaryFolder ||
                      Value.Language != fConfiguration.Language ||
                      Value.LearningDictionary != fConfiguration.LearningDictionary;
  fConfiguration = Value;
  if (reload) {
    // Reset before WordsChanged, so a listener that checks words at once loads the new dictionary.
    fLoadTried = false;
    fHunspell.reset();
    emit WordsChanged();
  }
  emit ConfigurationChanged();
}

bool TSpellChecker::SetOptions(TSpellOptions Value) {
  TSpellConfiguration c = fConfiguration;
  c.Options = Value;
  const bool saved = c.Save();
  // The options take effect even when saving failed; the result reports only the saving.
  SetConfiguration(c);
  return saved;
}

void TSpellChecker::SetLiveSpelling(bool Value) {
  if (Value == fLiveSpelling) return;
  fLiveSpelling = Value;
  emit LiveOptionsChanged();
}

void TSpellChecker::SetLiveCorrect(bool Value) {
  if (Value == fLiveCorrect) return;
  fLiveCorrect = Value;
  emit LiveOptionsChanged();
}

void TSpellChecker::LoadDictionaries() {
  if (fLoadTried) return;
  // Set before the search, so a missing dictionary is not looked for again, and logged again, with
  // each word.
  fLoadTried = true;
  fLearnt.clear();
  QStringList folders;
  for (const QString& f : fConfiguration.DictionaryFolders) folders << ExpandSpellPath(f);
  folders << fConfiguration.MainDictionaryFolder;
  for (const QString& folder : folders) {
    const QString base = IncludeTrailingSlash(folder) + fConfiguration.Language;
    // Hunspell needs both files, so a folder with just one is passed over. The first folder with
    // the pair wins, and MainDictionaryFolder comes last.
    if (!QFileInfo::exists(base + ".aff") || !QFileInfo::exists(base + ".dic")) continue;
    fHunspell = std::make_unique<Hunspell>(QFile::encodeName(base + ".aff").constData(),
                                           QFile::encodeName(base + ".dic").constData());
    fEncoding = QByteArray(fHunspell->get_dict_encoding().c_str());
    break;
  }
  if (!fHunspell)
    AddToDebugLog(QStringLiteral("SpellChecker"),
                  QStringLiteral("No dictionary %1 in %2").arg(fConfiguration.Language, folders.join(", ")));
  const QString learning = ExpandSpellPath(fConfiguration.LearningDictionary);
  // Learned words are read even when no dictionary was found, since AddWord later rewrites the
  // file from this set.
  if (!learning.isEmpty() && QFileInfo::exists(learning))
    for (const QString& word : ReadTextLines(learning))
      if (!word.trimmed().isEmpty()) fLearnt.insert(word.trimmed());
}

bool TSpellChecker::DictionaryLoaded() {
  LoadDictionaries();
  return bool(fHunspell);
}

// Hunspell compares bytes in the dictionary's own encoding. In an ISO8859-1 dictionary "é" is the
// one byte E9, while UTF-8 would send C3 A9 and the word would not match. An encoding Qt does not
// know falls back to UTF-8.
QByteArray TSpellChecker::Encode(const QString& Word) const {
  if (fEncoding.isEmpty() || fEncoding.compare("UTF-8", Qt::CaseInsensitive) == 0) return Word.toUtf8();
  QStringEncoder encoder(fEncoding.constData());
  return encoder.isValid() ? QByteArray(encoder(Word)) : Word.toUtf8();
}

QString TSpellChecker::Decode(const std::string& Bytes) const {
  const QByteArray b = QByteArray::fromStdString(Bytes);
  if (fEncoding.isEmpty() || fEncoding.compare("UTF-8", Qt::CaseInsensitive) == 0) return QString::fromUtf8(b);
  QStringDecoder decoder(fEncoding.constData());
  return decoder.isValid() ? QString(decoder(b)) : QString::fromUtf8(b);
}

bool TSpellChecker::Spell(const QString& Word) {
  LoadDictionaries();
  // The match is exact in case: learning "Anna" does not cover "anna".
  if (fLearnt.contains(Word) || fIgnored.contains(Word)) return true;
  // Without a dictionary nothing is marked wrong.
  if (!fHunspell) return true;
  return fHunspell->spell(Encode(Word).toStdString());
}

bool TSpellChecker::IsCorrect(const QString& Word) {
  if (Word.isEmpty()) return true;
  // One digit is enough to accept a word, such as "B2B".
  for (QChar c : Word)
    if (c.isDigit()) return true;
  // Without soUpcase "NATO" is accepted unchecked, but a single capital still goes to Spell.
  if (!(fConfiguration.Options & soUpcase) && Word.size() > 1 && AllCapitals(Word)) return true;
  return Spell(Word);
}

QStringList TSpellChecker::Suggestions(const QString& Word) {
  LoadDictionaries();
  QStringList out;
  if (!fHunspell) return out;
  for (const std::string& s : fHunspell->suggest(Encode(Word).toStdString())) out << Decode(s);
  return out;
}

bool TSpellChecker::AddWord(const QString& Word) {
  // The whole file is rewritten below, so the words it already holds must be in fLearnt first or
  // they would be lost.
  LoadDictionaries();
  const QString w = Word.trimmed();
  if (w.isEmpty()) return false;
  const QString file = ExpandSpellPath(fConfiguration.LearningDictionary);
  if (file.isEmpty()) return false;
  QStringList words(fLearnt.begin(), fLearnt.end());
  if (!fLearnt.contains(w)) words << w;
  words.sort();
  // fLearnt changes only after a successful write, so memory never holds a word the file failed to
  // take.
  if (!WriteTextLines(file, words, true)) return false;
  fLearnt.insert(w);
  emit WordsChanged();
  return true;
}

void TSpellChecker::IgnoreAll(const QString& Word) {
  // Ignored words are not written to the learning file, and they outlast a change of
  // configuration, as loading clears just fLearnt.
  fIgnored.insert(Word);
  emit WordsChanged();
}

QList<TWordRange> TSpellChecker::Misspellings(const QString& Line) {
  QList<TWordRange> wrong;
  // Trimming serves this test alone, so an indented "  > text" also counts as quoted.
  if (!(fConfiguration.Options & soQuoted) && Line.trimmed().startsWith('>')) return wrong;
  QList<const TParserIgnoreBase*> rules;
  // The pointers are borrowed for this call; fRules keeps ownership.
  for (const auto& r : fRules) rules << r.get();
  for (const TWordRange& w : ParseWords(Line, rules))
    if (!IsCorrect(Line.mid(w.Start, w.Length))) wrong << w;
  return wrong;
}

QString TSpellChecker::Correction(const QString& Word) const {
  // The table's keys are in lower case. An empty result means there is no correction.
  const auto it = fCorrections.constFind(Word.toLower());
  if (it == fCorrections.constEnd()) return QString();
  // "Teh" becomes "The".
  QString c = *it;
  if (!Word.isEmpty() && Word.at(0).isUpper()) c[0] = c.at(0).toUpper();
  return c;
}

void TSpellChecker::AddCustomIgnore(std::unique_ptr<TParserIgnoreBase> Rule) {
  // Dropping null here lets Misspellings pass on every stored rule without a check.
  if (!Rule) return;
  fRules.push_back(std::move(Rule));
  emit WordsChanged();
}
