/*
 * Repairs a mistyped address by checking its syntax and letting the error code choose the next
 * change. SuggestEmailAddressCorrections runs this loop, and CorrectOnce alters the working text
 * and records spellings through TCandidateList, straight into the caller's list. FixEmailAddress
 * then checks the recorded spellings in order.
 */
#include "dialogs/AddressCorrections.h"

#include <array>

#include "foundation/EmailSyntax.h"

namespace {

// Some codes leave the text as it was, and the same check would then fail forever without this
// limit.
constexpr int kMaxPasses = 10;

// The character corrections, applied in this order.
constexpr std::array<std::pair<char16_t, char16_t>, 25> kCharCorrections = {{
    {u',', u'.'},    {u'\u00E1', u'a'}, {u'\u00C1', u'A'}, {u'\u00C4', u'A'}, {u'\u00E4', u'a'},
    {u'\u00E3', u'a'}, {u'\u00C3', u'A'}, {u'\u00C5', u'A'}, {u'\u00E5', u'a'}, {u'\u00E9', u'e'},
    {u'\u00C9', u'E'}, {u'\u00ED', u'i'}, {u'\u00CD', u'I'}, {u'\u00F1', u'n'}, {u'\u00D1', u'N'},
    {u'\u00F6', u'o'}, {u'\u00D6', u'O'}, {u'\u00D5', u'O'}, {u'\u00F5', u'o'}, {u'\u00F8', u'o'},
    {u'\u00D8', u'O'}, {u'\u0160', u'S'}, {u'\u0161', u's'}, {u'\u00FC', u'u'}, {u'\u00DC', u'U'},
}};

bool IsGenericTopLevelName(const QString& S) {
  for (const char* name : {"COM", "NET", "ORG", "EDU", "BIZ", "MIL", "GOV"})
    if (S.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
  return false;
}

class TCandidateList {
public:
  explicit TCandidateList(QStringList& List) : fList(List) {}
  void Add(const QString& S) {
    if (!fList.contains(S, Qt::CaseInsensitive)) fList << S;
  }

private:
  QStringList& fList;
};

// One pass over Current by the code of its failure; false ends the chain
// without a valid address.
bool CorrectOnce(QString& Current, int Code, int Position, bool Conservative, TCandidateList& Candidates) {
  switch (Code) {
    case 1: {
      const qsizetype two = Current.lastIndexOf(u'2');
      if (two < 0) return false;
      Current[two] = u'@';
      Candidates.Add(Current);
      return true;
    }
    case 5: {
      // Corrections build on each other and each stage is recorded: "é," gives "é." and then "e.".
      for (const auto& [from, to] : kCharCorrections) {
        if (!Current.contains(QChar(from))) continue;
        Current.replace(QChar(from), QChar(to));
        Candidates.Add(Current);
      }
      if (Current.contains(u' ')) {
        QString unblanked = Current;
        Candidates.Add(unblanked.remove(u' '));
      }
      // Position counts from 1. It still fits here because the replacements above swap one
      // character for one.
      if (!Conservative && Position >= 1 && Position <= Current.size()) {
        Current.remove(Position - 1, 1);
        Candidates.Add(Current);
      }
      return true;
    }
    case 8: {
      const QString ending = Current.right(3);
      const bool generic = Current.size() > 3 && IsGenericTopLevelName(ending);
      if (!generic && Conservative) return true;
      QString dotted = Current;
      dotted.insert(qMax<qsizetype>(0, Current.size() - 3), u'.');
      Candidates.Add(dotted);
      if (!Conservative && !IsGenericTopLevelName(ending)) Candidates.Add(Current + QStringLiteral(".com"));
      Current = dotted;
      return true;
    }
    default: return true;
  }
}

}  // namespace

bool SuggestEmailAddressCorrections(const QString& Address, QStringList& Candidates, bool Conservative) {
  Candidates.clear();
  TCandidateList list(Candidates);
  try {
    QString current = Address;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
      int code = 0;
      int position = 0;
      if (CheckEmailAddressSyntax(current, code, position)) return true;
      if (!CorrectOnce(current, code, position, Conservative, list)) return false;
    }
  } catch (...) {
  }
  return false;
}

bool FixEmailAddress(QString& Address, bool Conservative) {
  if (IsValidEmailAddressSyntax(Address)) return true;
  QStringList candidates;
  // The result is not used, because a chain that fails can still leave a valid candidate, such as
  // the spelling without blanks, which CorrectOnce records but does not continue from.
  SuggestEmailAddressCorrections(Address, candidates, Conservative);
  for (const QString& candidate : candidates) {
    if (!IsValidEmailAddressSyntax(candidate)) continue;
    Address = candidate;
    return true;
  }
  return false;
}
