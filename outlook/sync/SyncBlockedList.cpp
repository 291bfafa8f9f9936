#include "outlook/sync/SyncBlockedList.h"

#include <QFileInfo>

#include "foundation/TextFiles.h"
#include "memberdb/SqlText.h"
#include "outlook/sync/SyncActionCodes.h"
#include "platform/AtomicFile.h"

const QString TSyncBlockedList::kFileName = QStringLiteral("OutlookSyncBlockedEmails.txt");

QStringList TSyncBlockedList::Header() {
  return {
      QStringLiteral(";  EMAIL ADDRESSES IN OUTLOOK THAT ARE BLOCKED IN QUORVANT"),
      QStringLiteral(";  ") + QString(60, u'-'),
      QStringLiteral(";  The contacts listed below were found in Outlook, but the blocking rules"),
      QStringLiteral(";  (File > Options, Blocking) prevent them from being added to your mailing list."),
      QStringLiteral(";  The addresses listed are protected in Outlook: a synchronization never"),
      QStringLiteral(";  deletes them from Outlook."),
      QStringLiteral(";  "),
      QStringLiteral(";  This list is generated automatically when addresses are added from Outlook;"),
      QStringLiteral(";  you may edit it by hand or delete it."),
      QStringLiteral(";  "),
      QStringLiteral(";  For more information see https://www.quorvant.example/support/"),
  };
}

TSyncBlockedList::TSyncBlockedList() : fLines(Header()), fLoaded(fLines) {}

void TSyncBlockedList::Load(const QString& FileName) {
  fUnreadable = false;
  const QFileInfo info(FileName);
  if (info.exists()) {
    bool ok = false;
    const QString text = info.isFile() && info.size() <= kMaxFileBytes ? ReadTextFile(FileName, &ok) : QString();
    if (ok) {
      fLines = text.split(u'\n');
      for (QString& l : fLines)
        if (l.endsWith(u'\r')) l.chop(1);
      if (!fLines.isEmpty() && fLines.last().isEmpty()) fLines.removeLast();
    } else {
      fUnreadable = true;
    }
  }
  fLoaded = fLines;
}

bool TSyncBlockedList::SaveIfChanged(const QString& FileName) {
  if (!Changed()) return true;
  if (fUnreadable) return false;
  QByteArray data;
  for (const QString& l : fLines) data += l.toUtf8() + '\n';
  if (!WriteFileAtomically(FileName, data, false)) return false;
  fLoaded = fLines;
  return true;
}

QStringList TSyncBlockedList::Addresses() const {
  QStringList r;
  for (int i = 0; i < fLines.size(); ++i) {
    const QString line = fLines[i].trimmed();
    if (line.isEmpty() || (i < kCommentLines && fLines[i].startsWith(u';'))) continue;
    r.append(line);
  }
  return r;
}

QStringList BlockedContactStatements(const QStringList& Addresses, const QString& SyncTable) {
  QStringList statements, terms;
  const auto flush = [&] {
    statements.append(QStringLiteral("UPDATE %1 SET Status = %2, Action = %3 WHERE ")
                          .arg(SyncTable)
                          .arg(int(ssBlocked))
                          .arg(int(saSkip)) +
                      terms.join(QStringLiteral(" OR ")));
    terms.clear();
  };
  for (const QString& a : Addresses) {
    terms.append(QStringLiteral("UPPER(Email) = ") + SqlText(a.toUpper()));
    if (terms.size() > TSyncBlockedList::kTermsPerBatch) flush();
  }
  if (!terms.isEmpty()) flush();
  return statements;
}
