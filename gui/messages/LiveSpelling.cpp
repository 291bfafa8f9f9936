#include "gui/messages/LiveSpelling.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "messages/SpellChecker.h"

TLiveSpellHighlighter::TLiveSpellHighlighter(QTextDocument* Document, TSpellChecker* Spell)
    : QSyntaxHighlighter(Document), fSpell(Spell) {
  connect(Spell, &TSpellChecker::LiveOptionsChanged, this, &QSyntaxHighlighter::rehighlight);
  connect(Spell, &TSpellChecker::WordsChanged, this, &QSyntaxHighlighter::rehighlight);
  connect(Spell, &TSpellChecker::ConfigurationChanged, this, &QSyntaxHighlighter::rehighlight);
}

void TLiveSpellHighlighter::highlightBlock(const QString& Text) {
  if (!fSpell || !fSpell->LiveSpelling()) return;
  QTextCharFormat wrong;
  wrong.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
  wrong.setUnderlineColor(Qt::red);
  for (const TWordRange& w : fSpell->Misspellings(Text)) setFormat(w.Start, w.Length, wrong);
}

TLiveCorrector::TLiveCorrector(QWidget* Editor, TSpellChecker* Spell)
    : QObject(Editor), fEditor(Editor), fSpell(Spell) {
  Editor->installEventFilter(this);
}

bool TLiveCorrector::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == fEditor && Event->type() == QEvent::KeyPress && fSpell && fSpell->LiveCorrect()) {
    const QString text = static_cast<QKeyEvent*>(Event)->text();
    if (text.size() == 1 && (text.at(0).isSpace() || text.at(0).isPunct()) && text.at(0) != '\'')
      CorrectWordBeforeCursor();
  }
  return QObject::eventFilter(Watched, Event);
}

void TLiveCorrector::CorrectWordBeforeCursor() {
  QTextCursor cursor;
  if (auto* edit = qobject_cast<QTextEdit*>(fEditor))
    cursor = edit->textCursor();
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(fEditor))
    cursor = plain->textCursor();
  else
    return;
  if (cursor.hasSelection()) return;
  const QString block = cursor.block().text();
  const int end = cursor.positionInBlock();
  int start = end;
  while (start > 0 && (block.at(start - 1).isLetter() || block.at(start - 1) == '\'')) --start;
  if (start == end) return;
  const QString correction = fSpell->Correction(block.mid(start, end - start));
  if (correction.isEmpty()) return;
  cursor.setPosition(cursor.block().position() + start);
  cursor.setPosition(cursor.block().position() + end, QTextCursor::KeepAnchor);
  cursor.insertText(correction);
}
