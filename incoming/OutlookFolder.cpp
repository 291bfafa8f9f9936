#include "incoming/OutlookFolder.h"

void TOutlookFolder::Init(const QString& NewPath) {
  Path = NewPath;
  EntryID.clear();
  FolderType = -1;
}

int TOutlookFolder::GetFolderType() const {
  if (FolderType >= 0) return FolderType;
  if (IsInbox()) return 8;
  if (Path.contains(QStringLiteral("Contacts"), Qt::CaseInsensitive)) return 2;
  return 11;
}

QString TOutlookFolder::GetDisplayName() const {
  if (Path.isEmpty()) return EntryID;
  return QString(Path).replace(QStringLiteral("//"), QStringLiteral("\\"));
}

QString TOutlookFolder::ToString() const {
  if (IsEmpty()) return QString();
  return QStringLiteral("OL:") + EntryID + u'~' + QString::number(GetFolderType()) + u'~' + Path;
}

void TOutlookFolder::FromString(const QString& Text) {
  Clear();
  qsizetype from = 0;
  qsizetype to = Text.size();
  while (from < to && Text[from].unicode() <= 32) ++from;
  while (to > from && Text[to - 1].unicode() <= 32) --to;
  const QString text = Text.mid(from, to - from);
  if (text.isEmpty() || text == u"Inbox" || text == u"Outlook Contacts") {
    Init(text);
    return;
  }
  if (text.startsWith(QStringLiteral("OL:"))) {
    const QString rest = text.mid(3);
    const qsizetype first = rest.indexOf(u'~');
    EntryID = rest.left(first < 0 ? rest.size() : first);
    if (first < 0) return;
    const qsizetype second = rest.indexOf(u'~', first + 1);
    bool ok = false;
    const int type = rest.mid(first + 1, second < 0 ? -1 : second - first - 1).toInt(&ok);
    FolderType = ok ? type : -1;
    if (second >= 0) Path = rest.mid(second + 1);
    return;
  }
  const qsizetype eid = text.indexOf(QStringLiteral("(EID: "), 0, Qt::CaseInsensitive);
  if (!text.contains(QStringLiteral("(EID: ")) || eid < 0) {
    Path = QString(text).replace(u'\\', QStringLiteral("//"));
    return;
  }
  QString id = text.mid(eid + 6).trimmed();
  if (id.endsWith(u')')) id.chop(1);
  EntryID = id;
  Path = text.left(eid).replace(u'\\', QStringLiteral("//")).trimmed();
}

bool TOutlookFolder::SameAs(const TOutlookFolder& A, const TOutlookFolder& B) {
  if (A.IsInbox() && B.IsInbox()) return true;
  if (!A.EntryID.isEmpty()) return A.EntryID == B.EntryID;
  return A.Path == B.Path;
}

TOutlookFolder StrToOutlookFolder(const QString& Text) {
  TOutlookFolder f;
  f.FromString(Text);
  return f;
}
