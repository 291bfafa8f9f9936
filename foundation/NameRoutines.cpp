#include "foundation/NameRoutines.h"

#include "foundation/AsciiCase.h"
#include "foundation/CharSet.h"
#include "foundation/MailRoutines.h"
#include "foundation/TextRoutines.h"
#include "foundation/TextSplitting.h"
#include "foundation/TrimRoutines.h"

const QStringList SurnameParticles = {
    QStringLiteral("van de"), QStringLiteral("van den"), QStringLiteral("van der"),
    QStringLiteral("da"),     QStringLiteral("de"),      QStringLiteral("del"),
    QStringLiteral("des"),    QStringLiteral("du"),      QStringLiteral("ten"),
    QStringLiteral("van"),    QStringLiteral("von"),
};

const QStringList NameTitleWords = {
    QStringLiteral("Attn:"), QStringLiteral("Doctor"), QStringLiteral("Mr."),   QStringLiteral("Mr "),
    QStringLiteral("Mrs."),  QStringLiteral("Mrs "),   QStringLiteral("Miss "), QStringLiteral("Dr."),
    QStringLiteral("Dr "),   QStringLiteral("Ms."),    QStringLiteral("Ms "),   QStringLiteral("Sir "),
    QStringLiteral("Professor"), QStringLiteral("Prof."),
};

namespace {

QString UpperFirstChar(QString s) {
  if (!s.isEmpty()) s[0] = AsciiUpperChar(s[0]);
  return s;
}

// One character, "A.", or "A.B.".
bool IsInitial(const QString& s) {
  return s.size() == 1 || (s.size() == 2 && s[1] == u'.') ||
         (s.size() == 4 && s[1] == u'.' && s[3] == u'.');
}

bool IsNoPersonalWord(const QString& s) {
  for (QChar c : s)
    if (c == u'-' || c == u'_' || (c >= u'0' && c <= u'9')) return true;
  return false;
}

}  // namespace

bool IsLowerCaseText(const QString& S) { return S == AsciiLower(S) && S != AsciiUpper(S); }

bool IsUpperCaseText(const QString& S) { return S == AsciiUpper(S) && S != AsciiLower(S); }

bool IsSingleCaseText(const QString& S) { return IsLowerCaseText(S) || IsUpperCaseText(S); }

QString FixNameCase(const QString& S) {
  QString s = TrimStr(S);
  if (s.isEmpty()) return s;
  if (IsSingleCaseText(s)) s = AsciiLower(s);
  return CapitalizeWords(s, true);
}

QString CapitalizeLastWord(const QString& S) {
  QString s = TrimStr(S);
  const qsizetype blank = s.lastIndexOf(u' ');
  if (blank >= 0 && blank + 1 < s.size()) s[blank + 1] = AsciiUpperChar(s[blank + 1]);
  return s;
}

QString FormatNameTitle(const QString& S) { return FixNameCase(S); }

QString FormatFirstName(const QString& S) { return FixNameCase(S); }

QString FormatLastName(const QString& S) {
  return IsSingleCaseText(S) ? CapitalizeWords(S, false) : CapitalizeLastWord(S);
}

QString FormatFullName(const QString& S) {
  if (IsLowerCaseText(S) || (IsUpperCaseText(S) && S.size() > 5)) return CapitalizeWords(S, false);
  return CapitalizeLastWord(UpperFirstChar(S));
}

bool HasNamePrefixWord(const QString& S) {
  for (const QString& particle : SurnameParticles)
    if (AsciiStartsWith(S, particle + u' ')) return true;
  return false;
}

QString ReorderCommaName(const QString& S, bool KeepIfSpaced, bool FormatCase) {
  const QString n = CleanDisplayName(S);
  const qsizetype comma = n.indexOf(u',');
  const auto unchanged = [&] { return FormatCase ? FormatFullName(S) : S; };
  if (comma <= 0) return unchanged();
  if (KeepIfSpaced) {
    qsizetype space = n.indexOf(u' ');
    if (space < 0) space = n.indexOf(u'.');
    // «Berg Jr., Anna»: a first word before the comma, so the comma is no separator.
    if (space >= 0 && space < comma && !HasNamePrefixWord(S)) return unchanged();
  }
  static const TCharSet commas(",");
  const QString last = TrimRightChars(TrimStr(n.left(comma + 1)), commas);
  const QString first = TrimStr(n.mid(comma + 1));
  return JoinFirstAndLastName(first, last);
}

QString JoinFirstAndLastName(const QString& FirstName, const QString& LastName) {
  return JoinWithSeparator(TrimStr(FormatFirstName(FirstName)), TrimStr(FormatLastName(LastName)),
                           QStringLiteral(" "));
}

void SplitFullName(const QString& FullName, QString& FirstName, QString& LastName,
                   bool KeepInitials) {
  FirstName.clear();
  LastName.clear();
  bool titleRemoved = false;
  QString s = TrimStr(ReorderCommaName(FullName, false, true));
  if (s.isEmpty()) return;

  for (const QString& title : NameTitleWords) {
    if (AsciiStartsWith(s, title)) {
      s = TrimStr(DeleteFirstChars(s, title.size()));
      titleRemoved = true;
      break;
    }
  }

  // «A.Berg» becomes «A. Berg».
  if (!s.contains(u' ') && s.contains(u'.')) {
    const qsizetype dot = s.left(s.size() - 1).lastIndexOf(u'.');
    if (dot >= 0) s.insert(dot + 1, u' ');
  }

  if (!s.contains(u' ')) {
    if (s.size() > 2 && !IsNoPersonalWord(s)) FirstName = s;
  } else {
    FirstName = TextBefore(s, QStringLiteral(" "), false);
    LastName = s.mid(s.lastIndexOf(u' ') + 1);
    if (!LastName.isEmpty()) {
      for (const QString& particle : SurnameParticles) {
        const qsizetype at = AsciiIndexOf(s, u' ' + particle + u' ' + LastName);
        if (at >= 0) {
          LastName = s.mid(at + 1);
          break;
        }
      }
    }
  }

  LastName = FormatLastName(LastName);
  FirstName = FormatFirstName(FirstName);
  if (SameText(FirstName, QStringLiteral("The"))) {
    FirstName.clear();
    LastName.clear();
  }
  if (titleRemoved && LastName.isEmpty()) {
    LastName = FirstName;
    FirstName.clear();
  }
  if (LastName.size() == 1) LastName.clear();
  if (!KeepInitials && IsInitial(FirstName)) FirstName.clear();
}

QString ExtractFirstName(const QString& FullName, bool KeepInitials) {
  QString first, last;
  SplitFullName(FullName, first, last, KeepInitials);
  return first;
}

QString ExtractLastName(const QString& FullName) {
  QString first, last;
  SplitFullName(FullName, first, last, true);
  return last;
}
