#pragma once

#include <QObject>
#include <QPointer>
#include <QSyntaxHighlighter>

class QTextDocument;
class QWidget;
class TSpellChecker;

// Marks the misspelt words of a document with a wavy red underline while
// the checker's live spelling is on; the marks follow every edit and the
// checker's changes (live option, learnt or ignored words).
class TLiveSpellHighlighter : public QSyntaxHighlighter {
  Q_OBJECT
public:
  TLiveSpellHighlighter(QTextDocument* Document, TSpellChecker* Spell);

protected:
  void highlightBlock(const QString& Text) override;

private:
  QPointer<TSpellChecker> fSpell;
};

// Corrects listed mistakes in a text editor (QTextEdit or QPlainTextEdit)
// while the checker's live correction is on: when a word ends (a blank or a
// punctuation mark is typed), the word before it is replaced by its correction.
class TLiveCorrector : public QObject {
  Q_OBJECT
public:
  TLiveCorrector(QWidget* Editor, TSpellChecker* Spell);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void CorrectWordBeforeCursor();

  QWidget* fEditor;
  QPointer<TSpellChecker> fSpell;
};
