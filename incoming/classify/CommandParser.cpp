#include "incoming/classify/CommandParser.h"

#include <QRegularExpression>

#include "foundation/DebugLogHook.h"
#include "foundation/EmailSyntax.h"
#include "incoming/UndeliverableDetection.h"

namespace {

const QString kParseTag = QStringLiteral("ParseCommandLine");

const QString kSubInfoWords =
    QStringLiteral("SUBINFO;SUBSCRIBEINFO;SUBINFORMATION;SUBSCRIBEINFORMATION;SUBSCRIPTIONINFO;SUBSCRIPTIONINFORMATION");
const QString kGroupInfoWords = QStringLiteral("GROUPINFO;GROUPINFORMATION;");
const QString kVacationWords = QStringLiteral("VACATION;VACATIONMODE;HOLIDAYMODE;VACTION;VACATOIN");
const QString kBounceWords = QStringLiteral("BOUNCESOFT;BOUNCEHARD;BOUNCEREMOVE");

const char* const kRemoteAdminWords[] = {
    "ExportMailingList", "SubscribeList",       "UnsubscribeList",     "BounceList",          "CreateGroup",
    "LockGroup",         "UnlockGroup",         "EnableMemberSending", "DisableMemberSending", "GetQVTStatus",
    "BackupMailingList", "SendToGroup",         "RelayToGroup",        "EnableMemberCanSend", "DisableMemberCanSend",
    "AddGroupAdmin",     "RemoveGroupAdmin",    "SetMemberField",      "DeleteMessagesOfMember", "ProcessScript",
    "ProcessResponse",   "ProcessRead",         "SetGroups",           "AddToGroup",          "RemoveFromGroup"};

void Log(const QString& Text) { AddToDebugLog(kParseTag, Text); }

bool IsEmail(const QString& S) { return S.contains(u'@') && IsValidEmailAddressSyntax(S); }

bool SameAddressText(const QString& A, const QString& B) {
  return !A.trimmed().isEmpty() && A.trimmed().compare(B.trimmed(), Qt::CaseInsensitive) == 0;
}

bool IsResponseWord(const QString& W) {
  return W.compare(QLatin1String("ProcessResponse"), Qt::CaseInsensitive) == 0 ||
         W.compare(QLatin1String("ProcessRead"), Qt::CaseInsensitive) == 0;
}

QString StripEnds(const QString& S) {
  static const QString strip = QStringLiteral(" !,.?");
  qsizetype b = 0, e = S.size();
  while (b < e && strip.contains(S[b])) ++b;
  while (e > b && strip.contains(S[e - 1])) --e;
  return S.mid(b, e - b);
}

bool IsPositiveInteger(const QString& S, int& Value) {
  bool ok = false;
  Value = S.toInt(&ok);
  return ok && Value > 0 && !S.startsWith(u'+');
}

// Adds Word to Words by the joining rules.
void AddWord(QStringList& Words, QString Word, bool Joining, bool& ResponseSeen, const TCommandWords& W) {
  if (Word.size() == 1 && !Word[0].isLetterOrNumber() && Word[0] != u'@') return;
  int id = 0;
  if (Word.startsWith(QLatin1String("UID"), Qt::CaseInsensitive)) {
    bool ok = false;
    id = Word.mid(3).toInt(&ok);
    Word = ok && id > 0 && W.MemberEmailOfID ? W.MemberEmailOfID(id) : QString();
  } else if (ResponseSeen && IsPositiveInteger(Word, id) && W.MemberEmailOfID) {
    const QString email = W.MemberEmailOfID(id);
    if (!email.isEmpty()) Word = email;
  }
  if (IsResponseWord(Word)) ResponseSeen = true;
  if (Words.isEmpty() || Word.contains(u'@') || Words.size() <= 1 || Words.last().contains(u'@')) {
    Words << Word;
  } else if (Words.last().endsWith(u',')) {
    Words.last() += Word;
  } else if (Joining || ResponseSeen) {
    Words.last() += u' ' + Word;
  } else {
    Words << Word;
  }
}

// Takes out the first address of Words; with Rejoin an address written with
// blanks is put together from its pieces.
QString TakeAddress(QStringList& Words, bool Rejoin) {
  for (qsizetype i = 0; i < Words.size(); ++i)
    if (IsEmail(Words[i])) return Words.takeAt(i);
  if (!Rejoin) return QString();
  for (qsizetype i = 0; i < Words.size(); ++i) {
    if (!Words[i].contains(u'@')) continue;
    const bool hasPrev = i > 0, hasNext = i + 1 < Words.size();
    if (hasPrev && IsEmail(Words[i - 1] + Words[i])) {
      const QString a = Words[i - 1] + Words[i];
      Words.remove(i - 1, 2);
      return a;
    }
    if (hasNext && IsEmail(Words[i] + Words[i + 1])) {
      const QString a = Words[i] + Words[i + 1];
      Words.remove(i, 2);
      return a;
    }
    if (hasPrev && hasNext && IsEmail(Words[i - 1] + Words[i] + Words[i + 1])) {
      const QString a = Words[i - 1] + Words[i] + Words[i + 1];
      Words.remove(i - 1, 3);
      return a;
    }
  }
  return QString();
}

bool IsVacationArgument(const QString& S) {
  const QString p = S.trimmed();
  for (const char* w : {"ENABLE", "ON", "DISABLE", "OFF", "CANCEL"})
    if (p.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return true;
  bool ok = false;
  p.toInt(&ok);
  return ok;
}

}  // namespace

bool CheckForCommand(const QString& Word, const QString& List, const TSortedStringList* Synonyms) {
  // An empty word would match the empty entry of a list ending in ";".
  if (Word.trimmed().isEmpty()) return false;
  QString second = StripEnds(Word);
  if (second.isEmpty()) second = QStringLiteral("!!!");
  const QString list = u';' + List + u';';
  bool found = list.contains(u';' + Word + u';', Qt::CaseInsensitive) ||
               list.contains(u';' + second + u';', Qt::CaseInsensitive);
  if (!found && Synonyms) found = Synonyms->Contains(Word) || Synonyms->Contains(second);
  if (found) AddToDebugLog(QStringLiteral("CheckForCommand"), QStringLiteral("Checking %1 for %2: -1").arg(Word, List));
  return found;
}

QStringList SplitCommandWords(const QString& Line, const TCommandWords& W, TParsedCommand& Out) {
  Out.Password.clear();
  Out.Silent = false;
  QString text = Line;
  text.replace(QStringLiteral("%20"), QStringLiteral(" "), Qt::CaseInsensitive);
  text.replace(u'!', u' ');
  // Control characters separate words like blanks.
  for (QChar& c : text)
    if (c.category() == QChar::Other_Control) c = u' ';
  text = text.trimmed();
  QStringList words;
  if (text.isEmpty()) return words;
  bool joining = W.Commands.AllowGroupsContainingSpaces;
  if (text.contains(QLatin1String("SendToGroup"), Qt::CaseInsensitive) ||
      text.contains(QLatin1String("RelayToGroup"), Qt::CaseInsensitive))
    joining = false;
  if (text.contains(QLatin1String("SetMemberField"), Qt::CaseInsensitive)) joining = true;
  text += u' ';
  bool first = true, responseSeen = false;
  while (!text.isEmpty()) {
    qsizetype end = text.indexOf(u' ');
    if (first) {
      const qsizetype comma = text.indexOf(u',');
      if (comma >= 0 && comma < end) end = comma;
      first = false;
    }
    QString word = text.left(end).trimmed();
    text.remove(0, end + 1);
    if (word.startsWith(u'"')) word.remove(0, 1);
    if (word.endsWith(u'"')) word.chop(1);
    if (word.compare(QLatin1String("SILENT"), Qt::CaseInsensitive) == 0) {
      Out.Silent = true;
    } else if (word.contains(QLatin1String("PW:"), Qt::CaseInsensitive) ||
               word.contains(QLatin1String("PASSWORD:"), Qt::CaseInsensitive)) {
      Out.Password = word.mid(word.indexOf(u':') + 1);
    } else if (W.Commands.IgnoredWords.Contains(word)) {
      // dropped
    } else if (!word.isEmpty()) {
      AddWord(words, word, joining, responseSeen, W);
    }
  }
  return words;
}

bool ParseCommandLine(const QString& Line, const QString& Recipient, const TCommandWords& W, TParsedCommand& Out) {
  Out = TParsedCommand();
  Log(QStringLiteral("Command Line: %1").arg(MaskCommandPasswords(Line)));
  QStringList words = SplitCommandWords(Line, W, Out);
  Log(QStringLiteral("Entry Parts: ") + QString::number(words.size()));
  const TMailingListCommandOptions& c = W.Commands;
  const bool toAdd = SameAddressText(Recipient, c.AddAddress);
  const bool toRemove = !toAdd && SameAddressText(Recipient, c.RemoveAddress);
  if (words.isEmpty()) {
    if (toAdd) words << QStringLiteral("SUBSCRIBE");
    else if (toRemove) words << QStringLiteral("UNSUBSCRIBE");
    else return false;
  }
  if (CheckForCommand(words[0], QStringLiteral("MODIFY"), &c.ModifyWords) && words.size() > 2 && IsEmail(words[1]) &&
      IsEmail(words[2])) {
    Out.Type = ctModify;
    Out.Address = words[1];
    Out.Parameter = words[2];
    Log(QStringLiteral("Result=-1"));
    return true;
  }
  Log(QStringLiteral("Determine type: ") + words[0]);
  int type = ctNone;
  if (W.AllowRemoteAdminCommands) {
    Out.RemoteAdminNumber = GetRemoteAdminCommandIndex(words[0]);
    Log(QStringLiteral("RAC - %1 = %2").arg(words[0]).arg(Out.RemoteAdminNumber));
    if (Out.RemoteAdminNumber >= 1) type = ctRemoteAdmin;
  }
  const QString& first = words[0];
  if (type == ctNone) {
    if (c.AllowGroupInfo && CheckForCommand(first, kGroupInfoWords, nullptr)) type = ctGroupInfo;
    else if (c.AllowSubInfo && CheckForCommand(first, kSubInfoWords, nullptr)) type = ctSubscriptionInfo;
    else if (CheckForCommand(first, kVacationWords, nullptr)) type = ctVacation;
    else if (CheckForCommand(first, QStringLiteral("UNSUBSCRIBE"), &c.UnsubscribeWords)) type = ctUnsubscribe;
    else if (CheckForCommand(first, QStringLiteral("SUBSCRIBE"), &c.SubscribeWords)) type = ctSubscribe;
    else if (CheckForCommand(first, kBounceWords, nullptr)) {
      type = ctBounce;
      Out.BounceKind = GetBounceKindFromCommand(StripEnds(first));
    } else if (CheckForCommand(first, QStringLiteral("ProcessResponse"), nullptr)) type = ctResponse;
    else if (CheckForCommand(first, QStringLiteral("ProcessRead"), nullptr)) type = ctRead;
  }
  if (type == ctNone) {
    if (!toAdd && !toRemove) {
      Log(QStringLiteral("Unknown message type"));
      Log(QStringLiteral("Result=0"));
      return false;
    }
    type = toAdd ? ctSubscribe : ctUnsubscribe;
    QStringList kept;
    for (const QString& w : words)
      if (IsEmail(w) || (W.IsSupportedGroup && W.IsSupportedGroup(w))) kept << w;
    words = kept;
  } else {
    words.removeFirst();
  }
  Log(QStringLiteral("Message Type: ") + QString::number(type));
  Out.Type = type;
  Out.Address = TakeAddress(words, !c.AllowGroupsContainingSpaces);
  Out.Parameter = words.isEmpty() ? QString() : words.first();
  if (type == ctVacation && !IsVacationArgument(Out.Parameter)) {
    Log(QStringLiteral("No enable or disable command for VACATION"));
    Out.Type = ctNone;
    Log(QStringLiteral("Result=0"));
    return false;
  }
  Log(QStringLiteral("Result=-1"));
  return true;
}

int GetRemoteAdminCommandIndex(const QString& Word) {
  for (int i = 0; i < int(std::size(kRemoteAdminWords)); ++i)
    if (Word.compare(QLatin1String(kRemoteAdminWords[i]), Qt::CaseInsensitive) == 0) return i + 1;
  return 0;
}

QString GetRemoteAdminCommandName(int Number) {
  return Number >= 1 && Number <= int(std::size(kRemoteAdminWords)) ? QString::fromLatin1(kRemoteAdminWords[Number - 1])
                                                                   : QString();
}

QString MaskCommandPasswords(const QString& Text) {
  static const QRegularExpression re(QStringLiteral("(PW:|PASSWORD:)[^ ]*"), QRegularExpression::CaseInsensitiveOption);
  QString s = Text;
  s.replace(re, QStringLiteral("\\1*****"));
  return s;
}
