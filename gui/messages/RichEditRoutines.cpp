#include "gui/messages/RichEditRoutines.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>

#include "foundation/ControlBeep.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/TextFiles.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DialogRoutines.h"

void PrintRichEditLines(QTextEdit* RichEdit, const QString& Title, QPrinter* Printer) {
  if (!RichEdit) return;
  std::unique_ptr<QPrinter> own;
  if (!Printer) {
    own = std::make_unique<QPrinter>();
    Printer = own.get();
  }
  Printer->setDocName(Title.isEmpty() ? QStringLiteral("Quorvant Document") : Title);
  QTextDocument document;
  document.setDefaultFont(RichEdit->font());
  QTextCursor cursor(&document);
  QTextCharFormat normal;
  normal.setFont(RichEdit->font());
  bool first = true;
  auto line = [&](const QString& Text, const QTextCharFormat& Format) {
    if (!first) cursor.insertBlock();
    first = false;
    cursor.insertText(Text, Format);
  };
  if (!Title.isEmpty()) {
    QTextCharFormat bold = normal;
    bold.setFontWeight(QFont::Bold);
    line(Title, bold);
    line(QString(), normal);
  }
  for (QTextBlock block = RichEdit->document()->begin(); block.isValid(); block = block.next())
    line(block.text(), normal);
  document.print(Printer);
  if (Printer->printerState() == QPrinter::Error) throw EError(QStringLiteral("Printer error"));
}

bool PrintRichEditWithSetup(QTextEdit* RichEdit, QWidget* Owner, const QString& Title, QPrinter* Printer) {
  std::unique_ptr<QPrinter> own;
  if (!Printer) {
    own = std::make_unique<QPrinter>();
    Printer = own.get();
  }
  QPrintDialog setup(Printer, Owner);
  setup.setObjectName(QStringLiteral("dlgPrinterSetup"));
  if (setup.exec() != QDialog::Accepted) return false;
  PrintRichEditLines(RichEdit, Title, Printer);
  return true;
}

bool FindInRichEdit(QTextEdit* RichEdit, const QString& Text, bool FromStart, bool WholeWord, bool MatchCase) {
  if (!RichEdit || Text.isEmpty()) {
    ControlBeep();
    return false;
  }
  QTextDocument::FindFlags flags;
  if (WholeWord) flags |= QTextDocument::FindWholeWords;
  if (MatchCase) flags |= QTextDocument::FindCaseSensitively;
  QTextCursor from = RichEdit->textCursor();
  if (FromStart) from.movePosition(QTextCursor::Start);
  else from.setPosition(from.selectionEnd());
  const QTextCursor found = RichEdit->document()->find(Text, from, flags);
  if (found.isNull()) {
    ControlBeep();
    return false;
  }
  RichEdit->setFocus();
  RichEdit->setTextCursor(found);
  return true;
}

QString RichTextFileOfLines(const QString& Text) {
  QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Courier New;}}\\f0 ");
  const QStringList lines = Text.split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    for (const QChar c : lines[i]) {
      if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) rtf += QLatin1Char('\\') + QString(c);
      else if (c.unicode() < 0x20) continue;
      else if (c.unicode() < 0x80) rtf += c;
      else rtf += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
    }
    if (i + 1 < lines.size()) rtf += QStringLiteral("\\par\n");
  }
  return rtf + QStringLiteral("}\n");
}

void SaveRichEditToFile(QTextEdit* RichEdit, const QString& DialogTitle, const QString& DefaultName,
                        QString& FileName) {
  FileName.clear();
  if (!RichEdit) return;
  const bool plain = !RichEdit->acceptRichText();
  const QString filter = plain ? QStringLiteral("Text File (*.txt)|*.txt")
                               : QStringLiteral("Text File (*.txt)|*.txt|Rich Text File (*.rtf)|*.rtf");
  const QString chosen = SelectFileToSave(DialogTitle, filter, true, QString(), DefaultName, QString());
  if (chosen.isEmpty()) return;
  HourglassHandler hourglass;
  const QString text = RichEdit->toPlainText();
  const bool rtf = !plain && chosen.endsWith(QStringLiteral(".rtf"), Qt::CaseInsensitive);
  if (!WriteTextFile(chosen, rtf ? RichTextFileOfLines(text) : text + QLatin1Char('\n'))) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered saving your text: ") +
                        QStringLiteral("the file %1 could not be written.").arg(chosen));
    return;
  }
  FileName = chosen;
}
