#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "messages/SpellParser.h"

class Hunspell;

// The options of a spelling configuration.
enum TSpellOption : unsigned {
  soLiveSpelling = 1,  // mark misspelt words while typing
  soLiveCorrect = 2,   // correct listed mistakes while typing
  soQuoted = 4,        // check quoted lines (starting with ">")
  soUpcase = 8,        // check words in capitals
};
using TSpellOptions = unsigned;

// A spelling configuration, kept in its own file ("[Options]" keys).
struct TSpellConfiguration {
  QString FileName;                 // where it is kept; '' keeps it nowhere
  QStringList DictionaryFolders;    // searched first; "%AppDir%" is the program's folder
  QString MainDictionaryFolder = QStringLiteral("/usr/share/hunspell");
  QString Language = QStringLiteral("en_US");  // the dictionary's name
  QString LearningDictionary;       // the user's own words; "%UserName%" is the login name
  TSpellOptions Options = soLiveCorrect;
  TSpellOptions AllowedOptions = soLiveSpelling | soLiveCorrect | soQuoted | soUpcase;

  // Reads the options, folder and language from FileName (a missing file
  // keeps the values). False when the file exists but cannot be read.
  bool Load();
  // Writes them to FileName atomically. False on failure.
  bool Save() const;
  bool operator==(const TSpellConfiguration&) const = default;
};

// Tokens of the configuration's paths replaced: "%AppDir%", "%UserName%".
QString ExpandSpellPath(const QString& Path);

// The spell checker: checks words against a Hunspell dictionary and the
// user's learning dictionary, suggests, learns, and holds the live options
// of the editor that owns it.
class TSpellChecker : public QObject {
  Q_OBJECT
public:
  explicit TSpellChecker(QObject* Parent = nullptr);
  ~TSpellChecker() override;

  const TSpellConfiguration& Configuration() const { return fConfiguration; }
  // Replaces the configuration; the dictionaries load again when their
  // place changed. Emits ConfigurationChanged.
  void SetConfiguration(const TSpellConfiguration& Value);
  // The options changed and were saved; false when saving failed.
  bool SetOptions(TSpellOptions Value);

  bool LiveSpelling() const { return fLiveSpelling; }
  void SetLiveSpelling(bool Value);
  bool LiveCorrect() const { return fLiveCorrect; }
  void SetLiveCorrect(bool Value);

  // A dictionary was found and loaded.
  bool DictionaryLoaded();
  // The word is spelt right, learnt, ignored, or of a kind not checked.
  bool IsCorrect(const QString& Word);
  QStringList Suggestions(const QString& Word);
  // Adds Word to the learning dictionary file; false when it cannot be written.
  bool AddWord(const QString& Word);
  // Word is accepted until the checker goes.
  void IgnoreAll(const QString& Word);
  // The misspelt words of one line of text (a quoted line unless soQuoted: none).
  QList<TWordRange> Misspellings(const QString& Line);

  // The correction of a common mistake ('' when the word is not listed).
  QString Correction(const QString& Word) const;
  void SetCorrections(const QHash<QString, QString>& Value) { fCorrections = Value; }

  // The checker owns the rule from now on.
  void AddCustomIgnore(std::unique_ptr<TParserIgnoreBase> Rule);

signals:
  void ConfigurationChanged();
  void LiveOptionsChanged();
  // The words accepted changed (learnt, ignored, another dictionary).
  void WordsChanged();

private:
  void LoadDictionaries();
  bool Spell(const QString& Word);
  QByteArray Encode(const QString& Word) const;
  QString Decode(const std::string& Bytes) const;

  TSpellConfiguration fConfiguration;
  bool fLiveSpelling = false;
  bool fLiveCorrect = false;
  bool fLoadTried = false;
  std::unique_ptr<Hunspell> fHunspell;
  QByteArray fEncoding;  // the dictionary's, "UTF-8" for most
  QSet<QString> fLearnt;
  QSet<QString> fIgnored;
  QHash<QString, QString> fCorrections;
  std::vector<std::unique_ptr<TParserIgnoreBase>> fRules;
};
