#pragma once

#include <QDialog>
#include <QHash>
#include <QTextBlock>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextDocument;
class QTextEdit;
class TSpellChecker;

enum class TSpellCheckResult { Completed, Cancelled };

// The spelling check of a whole document: each misspelt word in turn, in
// its line, with suggestions; Ignore, Ignore All, Change, Change All, Add
// (to the learning dictionary) and Cancel.
class TfrmSpellCheck : public QDialog {
  Q_OBJECT
public:
  TfrmSpellCheck(TSpellChecker& Spell, QTextDocument* Document, QWidget* Parent = nullptr);

  // Called before a word of the document is replaced: its place (from the
  // document's start) and length, and the new text.
  using TBeforeChange = std::function<void(int Position, int Length, const QString& With)>;

  // Checks Document; the dialog shows only when a word is misspelt.
  static TSpellCheckResult Execute(TSpellChecker& Spell, QTextDocument* Document, QWidget* Parent = nullptr,
                                   TBeforeChange BeforeChange = {});

  // Moves to the next misspelt word from the current place; false at the end.
  bool FindNext();
  QString CurrentWord() const { return fWord; }

private:
  void ShowWord();
  void Replace(const QString& With);
  void Next();

  TSpellChecker& fSpell;
  QTextDocument* fDocument;
  QTextBlock fBlock;  // where the current word is
  int fStart = 0;     // its place in the block
  QString fWord;
  QHash<QString, QString> fChangeAll;  // words changed wherever they come
  TBeforeChange fBeforeChange;

  QLabel* lblNotInDictionary;
  QTextEdit* memContext;
  QLineEdit* edtChangeTo;
  QListWidget* lstSuggestions;
  QPushButton* btnIgnore;
  QPushButton* btnIgnoreAll;
  QPushButton* btnChange;
  QPushButton* btnChangeAll;
  QPushButton* btnAdd;
  QPushButton* btnCancel;
};
