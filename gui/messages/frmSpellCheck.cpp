#include "gui/messages/frmSpellCheck.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include "foundation/HtmlRoutines.h"
#include "foundation/UserMessages.h"
#include "messages/SpellChecker.h"

TfrmSpellCheck::TfrmSpellCheck(TSpellChecker& Spell, QTextDocument* Document, QWidget* Parent)
    : QDialog(Parent), fSpell(Spell), fDocument(Document), fBlock(Document->begin()) {
  setObjectName(QStringLiteral("frmSpellCheck"));
  setWindowTitle(QStringLiteral("Check Spelling"));
  lblNotInDictionary = new QLabel(QStringLiteral("Not in dictionary:"), this);
  lblNotInDictionary->setObjectName(QStringLiteral("lblNotInDictionary"));
  memContext = new QTextEdit(this);
  memContext->setObjectName(QStringLiteral("memContext"));
  memContext->setReadOnly(true);
  memContext->setMaximumHeight(70);
  auto* lblChangeTo = new QLabel(QStringLiteral("C&hange to:"), this);
  edtChangeTo = new QLineEdit(this);
  edtChangeTo->setObjectName(QStringLiteral("edtChangeTo"));
  lblChangeTo->setBuddy(edtChangeTo);
  auto* lblSuggestions = new QLabel(QStringLiteral("&Suggestions:"), this);
  lstSuggestions = new QListWidget(this);
  lstSuggestions->setObjectName(QStringLiteral("lstSuggestions"));
  lblSuggestions->setBuddy(lstSuggestions);
  const auto button = [this](const char* Name, const QString& Caption) {
    auto* b = new QPushButton(Caption, this);
    b->setObjectName(QString::fromLatin1(Name));
    b->setAutoDefault(false);
    return b;
  };
  btnIgnore = button("btnIgnore", QStringLiteral("&Ignore"));
  btnIgnoreAll = button("btnIgnoreAll", QStringLiteral("I&gnore All"));
  btnChange = button("btnChange", QStringLiteral("&Change"));
  btnChangeAll = button("btnChangeAll", QStringLiteral("Change A&ll"));
  btnAdd = button("btnAdd", QStringLiteral("&Add"));
  btnCancel = button("btnCancel", QStringLiteral("Cancel"));
  btnChange->setDefault(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(lblNotInDictionary, 0, 0, 1, 2);
  grid->addWidget(memContext, 1, 0, 1, 2);
  grid->addWidget(lblChangeTo, 2, 0);
  grid->addWidget(edtChangeTo, 3, 0);
  grid->addWidget(lblSuggestions, 4, 0);
  grid->addWidget(lstSuggestions, 5, 0, 6, 1);
  int row = 2;
  for (QPushButton* b : {btnIgnore, btnIgnoreAll, btnChange, btnChangeAll, btnAdd, btnCancel}) grid->addWidget(b, row++, 1);

  connect(lstSuggestions, &QListWidget::currentTextChanged, edtChangeTo, &QLineEdit::setText);
  connect(lstSuggestions, &QListWidget::itemDoubleClicked, btnChange, &QPushButton::click);
  connect(btnIgnore, &QPushButton::clicked, this, [this] {
    fStart += int(fWord.size());
    Next();
  });
  connect(btnIgnoreAll, &QPushButton::clicked, this, [this] {
    fSpell.IgnoreAll(fWord);
    Next();
  });
  connect(btnChange, &QPushButton::clicked, this, [this] {
    Replace(edtChangeTo->text());
    Next();
  });
  connect(btnChangeAll, &QPushButton::clicked, this, [this] {
    fChangeAll.insert(fWord, edtChangeTo->text());
    Replace(edtChangeTo->text());
    Next();
  });
  connect(btnAdd, &QPushButton::clicked, this, [this] {
    if (!fSpell.AddWord(fWord)) {
      ShowUserMessage(TMessageKind::Error, QStringLiteral("The word could not be added to your dictionary."),
                      TMessageButtons::OK, this);
      return;
    }
    Next();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TSpellCheckResult TfrmSpellCheck::Execute(TSpellChecker& Spell, QTextDocument* Document, QWidget* Parent,
                                          TBeforeChange BeforeChange) {
  TfrmSpellCheck dialog(Spell, Document, Parent);
  dialog.fBeforeChange = std::move(BeforeChange);
  if (!dialog.FindNext()) return TSpellCheckResult::Completed;
  return dialog.exec() == QDialog::Accepted ? TSpellCheckResult::Completed : TSpellCheckResult::Cancelled;
}

bool TfrmSpellCheck::FindNext() {
  for (; fBlock.isValid(); fBlock = fBlock.next(), fStart = 0) {
    bool again = true;
    while (again) {
      again = false;
      const QString text = fBlock.text();
      for (const TWordRange& w : fSpell.Misspellings(text)) {
        if (w.Start < fStart) continue;
        fStart = w.Start;
        fWord = text.mid(w.Start, w.Length);
        if (const auto it = fChangeAll.constFind(fWord); it != fChangeAll.constEnd()) {
          Replace(*it);
          again = true;  // the line changed: look at it anew from here
          break;
        }
        ShowWord();
        return true;
      }
    }
  }
  fWord.clear();
  return false;
}

void TfrmSpellCheck::Next() {
  if (!FindNext()) accept();
}

void TfrmSpellCheck::Replace(const QString& With) {
  if (fBeforeChange) fBeforeChange(fBlock.position() + fStart, int(fWord.size()), With);
  QTextCursor cursor(fDocument);
  cursor.setPosition(fBlock.position() + fStart);
  cursor.setPosition(fBlock.position() + fStart + int(fWord.size()), QTextCursor::KeepAnchor);
  cursor.insertText(With);
  fStart += int(With.size());
}

void TfrmSpellCheck::ShowWord() {
  const QString line = fBlock.text();
  memContext->setHtml(EscapeHtmlText(line.left(fStart)) + "<b><font color=\"red\">" + EscapeHtmlText(fWord) + "</font></b>" +
                      EscapeHtmlText(line.mid(fStart + fWord.size())));
  const QStringList suggestions = fSpell.Suggestions(fWord);
  lstSuggestions->clear();
  lstSuggestions->addItems(suggestions);
  edtChangeTo->setText(suggestions.isEmpty() ? fWord : suggestions.first());
  if (!suggestions.isEmpty()) lstSuggestions->setCurrentRow(0);
}
