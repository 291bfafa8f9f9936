/*
 * Converts between booleans and their settings text. ParseBool sorts a text into true, false or
 * unrecognised, and the readers differ only in how they treat the third result: StrToBoolean
 * returns the default, StrToBooleanStrict throws.
 */
#include "foundation/BoolRoutines.h"

#include "foundation/AsciiCase.h"
#include "foundation/Exceptions.h"

namespace {

// 1 for a true text, 0 for a false one, -1 for any other.
int ParseBool(const QString& S) {
  // Blanks are not trimmed and "1" is not a true text, so StrToBoolean("1", false) gives the
  // default, false.
  if (SameText(S, QStringLiteral("True")) || SameText(S, QStringLiteral("Yes")) || S == u"-1")
    return 1;
  if (SameText(S, QStringLiteral("False")) || SameText(S, QStringLiteral("No")) || S == u"0")
    return 0;
  return -1;
}

}  // namespace

QString BoolToText(bool B) { return B ? QStringLiteral("True") : QStringLiteral("False"); }

QString BoolToIniText(bool B) { return BoolToText(B); }

bool StrToBoolean(const QString& S, bool Default) {
  const int v = ParseBool(S);
  return v < 0 ? Default : v == 1;
}

bool TextToBool(const QString& S, bool Default) { return StrToBoolean(S, Default); }

bool StrToBooleanStrict(const QString& S) {
  const int v = ParseBool(S);
  if (v < 0) throw EXFunctionError(QStringLiteral("Not a boolean string"));
  return v == 1;
}
