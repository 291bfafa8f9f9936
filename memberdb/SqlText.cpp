/*
 * Builds the quoted names, table paths and text literals for SQL texts, all through one helper
 * that doubles the quote character.
 */
#include "memberdb/SqlText.h"

#include "foundation/FolderRoutines.h"

namespace {

QString Quoted(const QString& text, QChar quote) {
  QString doubled = text;
  doubled.replace(quote, QString(2, quote));
  return quote + doubled + quote;
}

}  // namespace

QString SqlName(const QString& Name) { return Quoted(Name, QLatin1Char('"')); }

QString SqlTablePath(const QString& Folder, const QString& FileName) {
  QString folder = Folder;
  // Only the folder's separators are changed; FileName is taken as given.
  folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return SqlName(folder.isEmpty() ? FileName : AddTrailingBackslash(folder) + FileName);
}

QString SqlText(const QString& Value) {
  if (Value.isEmpty()) return QStringLiteral("''");
  QStringList parts;
  QString run;
  for (const QChar c : Value) {
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      // Skipping empty runs keeps '' out of the chain, so "a\r\n" gives 'a' || #13 || #10.
      if (!run.isEmpty()) parts << Quoted(run, QLatin1Char('\''));
      run.clear();
      parts << QStringLiteral("#%1").arg(c.unicode());
    } else {
      run += c;
    }
  }
  if (!run.isEmpty()) parts << Quoted(run, QLatin1Char('\''));
  return parts.join(QStringLiteral(" || "));
}
