/*
 * Builds a tree of TExpToken from expression text by recursive descent. The caller loads the text
 * with SetText and reads the first token with NextToken; each parse level then starts on the first
 * token of its construct and leaves the token after it current. The levels call one another from
 * the weakest binding (OR) down to names, constants, functions and parentheses, and flags passed
 * downwards say which constructs are allowed. The node mark is shared by all levels: it gives new
 * tokens their text and position, so a token has to be made before anything deeper is parsed.
 * Half-built trees sit in owning handles, so an exception on the way frees them.
 */
#include "tableengine/storage/ExpressionParser.h"

#include <charconv>
#include <cstring>
#include <unordered_map>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpEngineLink.h"
#include "tableengine/storage/ExpSqlServices.h"

namespace {

// Bytes 128 to 254 count as letters, so names may hold non-ASCII characters. The parameter is
// unsigned because a signed char would make those bytes negative and fail the range test.
bool IsIdentStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 128 && c <= 254);
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The marks !, $ and @ are accepted only after the first character: a$1 is one identifier, while
// $a starts with a one-character token.
bool IsIdentPart(unsigned char c) {
  return IsIdentStart(c) || IsDigit(static_cast<char>(c)) || c == '!' || c == '$' || c == '@';
}
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Only a to z change, whatever the locale, and bytes above 127 stay as they are. The word tables
// below have upper-case keys, so text has to pass through here before a lookup.
std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

// Every byte up to 32 counts as blank, control characters included; the unsigned cast keeps bytes
// above 127 from looking negative and being cut. Text made only of blanks gives an empty result,
// since the second loop stops where the first one ended.
std::string TrimBlanks(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= 32) ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) --last;
  return text.substr(first, last - first);
}

// Every two adjacent quote characters become one; quote 0 treats both kinds.
std::string CollapseQuotes(const std::string& text, char quote) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool isQuote = quote ? c == quote : (c == '\'' || c == '"');
    // Stepping over the first of a pair lets the loop go on behind the second, so pairs do not
    // overlap: three quotes in a row become two, four become two. A single quote next to a double
    // quote is no pair, as both characters must be equal.
    if (isQuote && i + 1 < text.size() && text[i + 1] == c) ++i;
    result += c;
  }
  return result;
}

// The function words of the language.
enum TFunctionWord {
  // Words are grouped by how their arguments are written, not by what they compute: ABS and SIN
  // are both fwOneArgument and differ only in the code stored beside the word.
  fwAggregate, fwLower, fwUpper, fwLeft, fwRight, fwRepeat, fwConcat, fwLength, fwSubstring,
  fwReplace, fwPosition, fwOccurs, fwCast, fwTrim, fwAllTrim, fwLTrim, fwRTrim, fwExtract,
  fwFromMSecs, fwOneArgument, fwRound, fwMod, fwTwoArguments, fwPi, fwPower, fwRand, fwTruncate,
  fwIf, fwIfNull, fwNullIf, fwCase, fwCoalesce, fwTextSearch, fwTextOccurs, fwLastAutoInc,
  fwCurrent, fwTrue, fwFalse, fwNull,
};

// Word selects the argument grammar in ParseFunction and Code goes into the token. The codes of
// TRIM and EXTRACT are starting values, replaced once the word inside the parentheses is known;
// TRUE, FALSE and NULL become constants, so their 0 is not used.
struct TFunctionEntry {
  TFunctionWord Word;
  uint8_t Code;
};

// Built once, at the first call. ParsePrimary looks here before it considers a name, so these
// words are reserved even without a parenthesis: a column called LEFT has to be written [LEFT] or
// "LEFT", or follow a qualifier, where this table is not consulted.
const std::unordered_map<std::string, TFunctionEntry>& FunctionWords() {
  static const std::unordered_map<std::string, TFunctionEntry> words = {
      {"SUM", {fwAggregate, fnSum}},
      {"RUNSUM", {fwAggregate, fnRunSum}},
      {"AVG", {fwAggregate, fnAvg}},
      {"STDDEV", {fwAggregate, fnStdDev}},
      {"MIN", {fwAggregate, fnMin}},
      {"MAX", {fwAggregate, fnMax}},
      {"COUNT", {fwAggregate, fnCount}},
      {"LOWER", {fwLower, fnLower}},
      {"LCASE", {fwLower, fnLower}},
      {"UPPER", {fwUpper, fnUpper}},
      {"UCASE", {fwUpper, fnUpper}},
      {"LEFT", {fwLeft, fnLeft}},
      {"RIGHT", {fwRight, fnRight}},
      {"REPEAT", {fwRepeat, fnRepeat}},
      {"CONCAT", {fwConcat, fnConcat}},
      {"LENGTH", {fwLength, fnLength}},
      {"SUBSTRING", {fwSubstring, fnSubstring}},
      {"REPLACE", {fwReplace, fnReplace}},
      {"POS", {fwPosition, fnPosition}},
      {"POSITION", {fwPosition, fnPosition}},
      {"OCCURS", {fwOccurs, fnOccurs}},
      {"CAST", {fwCast, fnCast}},
      {"TRIM", {fwTrim, fnTrimBoth}},
      {"ALLTRIM", {fwAllTrim, fnTrimBoth}},
      {"LTRIM", {fwLTrim, fnTrimLeading}},
      {"RTRIM", {fwRTrim, fnTrimTrailing}},
      {"EXTRACT", {fwExtract, fnExtractYear}},
      {"YEARSFROMMSECS", {fwFromMSecs, fnYearsFromMSecs}},
      {"DAYSFROMMSECS", {fwFromMSecs, fnDaysFromMSecs}},
      {"HOURSFROMMSECS", {fwFromMSecs, fnHoursFromMSecs}},
      {"MINSFROMMSECS", {fwFromMSecs, fnMinsFromMSecs}},
      {"SECSFROMMSECS", {fwFromMSecs, fnSecsFromMSecs}},
      {"MSECSFROMMSECS", {fwFromMSecs, fnMSecsFromMSecs}},
      {"ABS", {fwOneArgument, fnAbs}},
      {"ROUND", {fwRound, fnRound}},
      {"MOD", {fwMod, fnMod}},
      {"ACOS", {fwOneArgument, fnACos}},
      {"ASIN", {fwOneArgument, fnASin}},
      {"ATAN", {fwOneArgument, fnATan}},
      {"ATAN2", {fwTwoArguments, fnATan2}},
      {"CEILING", {fwOneArgument, fnCeiling}},
      {"CEIL", {fwOneArgument, fnCeiling}},
      {"COS", {fwOneArgument, fnCos}},
      {"COT", {fwOneArgument, fnCot}},
      {"DEGREES", {fwOneArgument, fnDegrees}},
      {"EXP", {fwOneArgument, fnExp}},
      {"FLOOR", {fwOneArgument, fnFloor}},
      {"LOG", {fwOneArgument, fnLog}},
      {"LOG10", {fwOneArgument, fnLog10}},
      {"PI", {fwPi, fnPi}},
      {"POWER", {fwPower, fnPower}},
      {"RADIANS", {fwOneArgument, fnRadians}},
      {"RAND", {fwRand, fnRand}},
      {"SIGN", {fwOneArgument, fnSign}},
      {"SIN", {fwOneArgument, fnSin}},
      {"SQRT", {fwOneArgument, fnSqrt}},
      {"TAN", {fwOneArgument, fnTan}},
      {"TRUNCATE", {fwTruncate, fnTruncate}},
      {"TRUNC", {fwTruncate, fnTruncate}},
      {"IF", {fwIf, fnIf}},
      {"IFNULL", {fwIfNull, fnIfNull}},
      {"NULLIF", {fwNullIf, fnNullIf}},
      {"CASE", {fwCase, fnCase}},
      {"COALESCE", {fwCoalesce, fnCoalesce}},
      {"TEXTSEARCH", {fwTextSearch, fnTextSearch}},
      {"TEXTOCCURS", {fwTextOccurs, fnTextOccurs}},
      {"LASTAUTOINC", {fwLastAutoInc, fnLastAutoInc}},
      {"IDENT_CURRENT", {fwLastAutoInc, fnIdentCurrent}},
      {"CURRENT_DATE", {fwCurrent, fnCurrentDate}},
      {"CURRENT_TIME", {fwCurrent, fnCurrentTime}},
      {"CURRENT_TIMESTAMP", {fwCurrent, fnCurrentTimestamp}},
      {"CURRENT_GUID", {fwCurrent, fnCurrentGuid}},
      {"TRUE", {fwTrue, 0}},
      {"FALSE", {fwFalse, 0}},
      {"NULL", {fwNull, 0}},
  };
  return words;
}

// The type and size the parser presets for a function token.
void PresetFunctionType(TExpToken& token) {
  // Codes that are neither listed nor inside the two ranges keep type 0 and size 0 here. For CAST,
  // ParseDataType fills in the type later.
  uint8_t type = 0;
  int32_t size = 0;
  switch (token.Code) {
    case fnPosition: case fnOccurs: case fnLength: case fnSign: case fnLastAutoInc:
    case fnIdentCurrent:
      type = dtInteger; size = 4; break;
    case fnCeiling: case fnFloor:
      type = dtLargeInt; size = 8; break;
    case fnTextSearch: type = dtBoolean; size = 2; break;
    case fnTextOccurs: type = dtWord; size = 2; break;
    case fnCurrentDate: type = dtDate; size = 4; break;
    case fnCurrentTime: type = dtTime; size = 4; break;
    case fnCurrentTimestamp: type = dtTimestamp; size = 8; break;
    case fnCurrentGuid: type = dtString; size = 39; token.SubType = stGuid; break;
    default:
      // Both range tests depend on the order of the function codes, so a code added between these
      // ends takes on the preset type. EXTRACT comes here with fnExtractYear, before its part is
      // known, and so already gets the integer type.
      if (token.Code >= fnExtractYear && token.Code <= fnMSecsFromMSecs) {
        type = dtInteger; size = 4;
      } else if (token.Code >= fnACos && token.Code <= fnTan) {
        type = dtFloat; size = 8;
      }
  }
  token.DataType = type;
  token.SetDataSize(size);
}

void AppendArgument(TExpToken& parent, TExpTokenTreePtr child) {
  // The pointer is stored before the handle lets go: if push_back throws, the handle still owns
  // the child and frees it.
  parent.Arguments.push_back(child.get());
  child.release();
}

}  // namespace

// sqlServices may be null. Sub-queries are then refused, and a ? parameter becomes a NULL constant
// without being registered anywhere.
TExpressionParser::TExpressionParser(TSafeObject* owner, TExpSqlServices* sqlServices)
    : fOwner(owner), fSqlServices(sqlServices) {}

TExpressionParser::~TExpressionParser() { Reset(); }

// firstLine and firstColumn say where the text begins inside a larger one, so that errors point
// into the larger text: with firstColumn 10, a token at offset 4 of the first line is at column
// 14. No token is read yet, and the type stays ltEnd until NextToken is called.
void TExpressionParser::SetText(const std::string& text, int32_t firstLine, int32_t firstColumn) {
  Reset();
  fText = text;
  fLoaded = true;
  fPosition = fTokenStart = fNodeMark = fLineStart = fNodeLineStart = 0;
  fStatementMark = fTokenMark = fPreviousPosition = 0;
  fLine = fNodeLine = fFirstLine = firstLine;
  fColumnBase = fNodeColumnBase = firstColumn;
  fTokenType = ltEnd;
}

// Does nothing unless a text is loaded, so SetText and the destructor can call it unconditionally.
// shrink_to_fit asks the string to give back its memory, which clear alone does not do.
void TExpressionParser::Reset() {
  if (!fLoaded) return;
  fText.clear();
  fText.shrink_to_fit();
  fLoaded = false;
  fPosition = fTokenStart = fNodeMark = fLineStart = fNodeLineStart = 0;
  fStatementMark = fTokenMark = fPreviousPosition = 0;
  fLine = fNodeLine = 0;
  fTokenType = ltEnd;
}

// lineStart is the offset just behind the line end. The caller's column offset applies to the
// first line only, so from here on columns count from 1.
void TExpressionParser::NewLine(size_t lineStart) {
  ++fLine;
  fColumnBase = 1;
  fLineStart = lineStart;
}

void TExpressionParser::SkipBlanksAndComments() {
  for (;;) {
    char c = At(fPosition);
    if (c == '\0') return;
    if (c == '\r') {
      // CR LF is taken as one line end, otherwise the line number would rise twice; a lone CR or a
      // lone LF counts as one too.
      fPosition += At(fPosition + 1) == '\n' ? 2 : 1;
      NewLine(fPosition);
    } else if (c == '\n') {
      ++fPosition;
      NewLine(fPosition);
    } else if (static_cast<unsigned char>(c) <= 32) {
      ++fPosition;
    } else if (c == '-' && At(fPosition + 1) == '-') {
      // The comment ends in front of the line end, not behind it, so the outer loop still sees
      // that line end and counts the line.
      fPosition += 2;
      while (At(fPosition) != '\0' && !IsLineEnd(At(fPosition))) ++fPosition;
    } else if (c == '/' && At(fPosition + 1) == '*') {
      fPosition += 2;
      for (;;) {
        char d = At(fPosition);
        if (d == '\0') {
          // The token start is moved to the end of the text because RaiseCharExpected looks at the
          // character there: finding none, it reports a missing / at that place.
          fTokenStart = fPosition;
          fTokenType = ltEnd;
          RaiseCharExpected('/');
        }
        if (d == '*' && At(fPosition + 1) == '/') {
          fPosition += 2;
          break;
        }
        if (d == '\r') {
          fPosition += At(fPosition + 1) == '\n' ? 2 : 1;
          NewLine(fPosition);
        } else if (d == '\n') {
          ++fPosition;
          NewLine(fPosition);
        } else {
          ++fPosition;
        }
      }
    } else {
      return;
    }
  }
}

uint8_t TExpressionParser::NextToken() {
  // The end of the token being left, before any blanks or comments. ParseUnary and
  // GetStatementText cut their text here, so it carries no trailing blanks.
  fPreviousPosition = fPosition;
  SkipBlanksAndComments();
  // From here on the token is the range from fTokenStart to fPosition. At the end of the text both
  // stay put, and further calls give ltEnd again.
  fTokenStart = fPosition;
  const char c = At(fPosition);
  const unsigned char uc = static_cast<unsigned char>(c);
  if (c == '\0') {
    fTokenType = ltEnd;
  } else if (IsIdentStart(uc)) {
    while (IsIdentPart(static_cast<unsigned char>(At(fPosition)))) ++fPosition;
    fTokenType = ltIdentifier;
  } else if (c == '#') {
    // A # without digits is still an ltCharCode token; ParseCharCode refuses it.
    ++fPosition;
    while (IsDigit(At(fPosition))) ++fPosition;
    fTokenType = ltCharCode;
  } else if (c == '\'' || c == '"') {
    fTokenType = c == '\'' ? ltString : ltQuotedName;
    ++fPosition;
    for (;;) {
      char d = At(fPosition);
      // A quoted string or name has to close on the line where it starts.
      if (d == '\0' || IsLineEnd(d)) RaiseCharExpected(c);
      ++fPosition;
      if (d == c) {
        // A doubled quote belongs to the content, so 'it''s' is one token; the pair is reduced to
        // one quote only in GetTokenText.
        if (At(fPosition) != c) break;
        ++fPosition;
      }
    }
  } else if (c == '[') {
    fTokenType = ltBracketedName;
    ++fPosition;
    for (;;) {
      char d = At(fPosition);
      if (d == '\0' || IsLineEnd(d)) RaiseCharExpected(']');
      ++fPosition;
      // Brackets have no doubling rule: the first ] closes the name.
      if (d == ']') break;
    }
  } else if (IsDigit(c)) {
    while (IsDigit(At(fPosition))) ++fPosition;
    fTokenType = ltInteger;
    // The scan is deliberately loose: points, E and digits are taken in any order, so 1.2.3 and
    // 12e each form one token, and ParseNumber refuses them when the conversion stops before the
    // end.
    for (;;) {
      char d = At(fPosition);
      if (IsDigit(d)) {
        ++fPosition;
      } else if (d == '.' || d == 'E' || d == 'e') {
        fTokenType = ltReal;
        // A sign belongs to the number only directly after E: 1e-5 is one token, while 1-5 is
        // three.
        ++fPosition;
      } else if ((d == '+' || d == '-') && (At(fPosition - 1) == 'E' || At(fPosition - 1) == 'e')) {
        ++fPosition;
      } else {
        break;
      }
    }
  } else if (c == '.' && IsDigit(At(fPosition + 1))) {
    ++fPosition;
    fTokenType = ltReal;
    for (;;) {
      char d = At(fPosition);
      if (IsDigit(d) || d == 'E' || d == 'e' ||
          ((d == '+' || d == '-') && (At(fPosition - 1) == 'E' || At(fPosition - 1) == 'e')))
        ++fPosition;
      else
        break;
    }
  } else {
    ++fPosition;
    // The type of any other character is the character's own code, which is what tests such as
    // fTokenType == '(' depend on. Operators of two characters therefore arrive as two tokens.
    fTokenType = uc;
  }
  return fTokenType;
}

bool TExpressionParser::TokenIsKeyword(const char* word) const {
  // Only plain identifiers can be keywords, so [AND] and "AND" are names and do not end an
  // operand.
  if (fTokenType != ltIdentifier) return false;
  size_t length = fPosition - fTokenStart;
  if (length != std::strlen(word)) return false;
  for (size_t i = 0; i < length; ++i) {
    char c = fText[fTokenStart + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    char w = word[i];
    if (w >= 'a' && w <= 'z') w = static_cast<char>(w - 32);
    if (c != w) return false;
  }
  return true;
}

bool TExpressionParser::TokenIsName() const {
  return fTokenType == ltIdentifier || fTokenType == ltBracketedName || fTokenType == ltQuotedName;
}

// Checks without moving on, unlike ExpectAndSkipChar; ParseAdditive needs the checked character to
// stay current while it makes the operator token.
void TExpressionParser::ExpectChar(char c) {
  if (fTokenType != static_cast<unsigned char>(c)) RaiseCharExpected(c);
}

bool TExpressionParser::SkipChar(char c) {
  if (fTokenType != static_cast<unsigned char>(c)) return false;
  NextToken();
  return true;
}

void TExpressionParser::ExpectAndSkipChar(char c) {
  ExpectChar(c);
  NextToken();
}

void TExpressionParser::ExpectKeyword(const char* word) {
  if (!TokenIsKeyword(word)) RaiseExpected(word);
}

std::string TExpressionParser::GetTokenRawText() const {
  return fText.substr(fTokenStart, fPosition - fTokenStart);
}

std::string TExpressionParser::GetMarkedText() const {
  return fText.substr(fNodeMark, fPosition - fNodeMark);
}

std::string TExpressionParser::GetTokenText() const {
  std::string raw = GetTokenRawText();
  // The delimiters go first, then doubled quotes are reduced: 'it''s' gives it's. In a string only
  // the single quote is reduced, since two double quotes there are ordinary content; names have
  // both kinds reduced.
  if (fTokenType == ltString || fTokenType == ltBracketedName || fTokenType == ltQuotedName) {
    raw = raw.size() >= 2 ? raw.substr(1, raw.size() - 2) : std::string();
    if (fTokenType == ltString) return CollapseQuotes(raw, '\'');
  }
  return CollapseQuotes(raw, '\0');
}

std::string TExpressionParser::GetStatementText() const {
  // The mark can lie behind the last token passed; the unsigned subtraction below would then wrap
  // to a huge length, so the text is empty instead.
  if (fPreviousPosition < fStatementMark) return std::string();
  return fText.substr(fStatementMark, fPreviousPosition - fStatementMark);
}

std::string TExpressionParser::GetClauseText() const {
  if (fPreviousPosition < fTokenMark) return std::string();
  std::string text;
  for (size_t i = fTokenMark; i < fPreviousPosition; ++i)
    if (!IsLineEnd(fText[i])) text += fText[i];
  return text;
}

// Remembers the current token as the start of a node, with the line data needed for its column.
// The next call overwrites it, and each operand parsed makes such calls, so whatever depends on
// the mark has to be done before parsing deeper or saved in a local.
void TExpressionParser::MarkNodeStart() {
  fNodeMark = fTokenStart;
  fNodeLine = fLine;
  fNodeLineStart = fLineStart;
  fNodeColumnBase = fColumnBase;
}

// Offset within the line plus the base: a token at offset 25 on a line starting at 20 with base 1
// is at column 6.
int32_t TExpressionParser::GetTokenColumn() const {
  return static_cast<int32_t>(fTokenStart - fLineStart) + fColumnBase;
}

int32_t TExpressionParser::GetNodeColumn() const {
  return static_cast<int32_t>(fNodeMark - fNodeLineStart) + fNodeColumnBase;
}

// The text runs from the node mark to the end of the current token, so call MarkNodeStart first
// and NextToken afterwards. Statement ties the token to the query being parsed, which changes
// inside a sub-query. The caller owns the result and should put it in a handle at once.
TExpToken* TExpressionParser::NewToken() {
  TExpToken* token = new TExpToken;
  token->Text = GetMarkedText();
  token->Line = fNodeLine;
  token->Column = GetNodeColumn();
  token->Query = Statement;
  return token;
}

// ---- errors

void TExpressionParser::RaiseAtToken(const std::string& message) {
  // Callers count on this not returning: RaiseCharExpected and RaiseExpected would otherwise go on
  // to a second message, and several parse methods have no value to return after it.
  RaiseExpressionError(Engine, ErrorCode, TableName, DatabaseName, message, fLine, GetTokenColumn());
}

void TExpressionParser::RaiseAtNode(const std::string& message) {
  RaiseExpressionError(Engine, ErrorCode, TableName, DatabaseName, message, fNodeLine, GetNodeColumn());
}

void TExpressionParser::RaiseCharExpected(char c) {
  // Looks at the start of the current token to choose the wording: nothing or a line end there
  // means the character is missing, anything else is quoted as found in its place.
  char at = At(fTokenStart);
  if (at == '\0' || IsLineEnd(at))
    RaiseAtToken(std::string("Missing ") + c + " in " + Description);
  RaiseAtToken(std::string("Expected ") + c + " but instead found " + GetTokenRawText() + " in " +
               Description);
}

void TExpressionParser::RaiseExpected(const std::string& what, bool atNode) {
  // At the end of the text there is nothing to quote, so the message says what is missing. With
  // atNode the error is placed at the node mark and quotes everything from there to the current
  // token, otherwise just the current token.
  if (fTokenType == ltEnd) {
    std::string message = "Missing " + what + " in " + Description;
    if (atNode) RaiseAtNode(message);
    RaiseAtToken(message);
  }
  if (atNode) RaiseAtNode("Expected " + what + " but instead found " + GetMarkedText() + " in " + Description);
  RaiseAtToken("Expected " + what + " but instead found " + GetTokenText() + " in " + Description);
}

void TExpressionParser::RaiseInvalid(bool atNode) {
  if (atNode) RaiseAtNode("Invalid expression " + GetMarkedText() + " found " + " in " + Description);
  RaiseAtToken("Invalid expression " + GetTokenText() + " found " + " in " + Description);
}

// A star is held as a column token named *, with or without a qualifier, and cannot be an operand.
// The operator loops call this for the left side, which was parsed before the operator was seen;
// right sides are parsed without pfStar and so refuse a star by themselves.
void TExpressionParser::CheckNotStar(const TExpToken* token) {
  if (token && token->Kind == tkColumnName && token->ColumnName == "*") RaiseInvalid(true);
}

// ---- parse levels

namespace {

// Parentheses, function arguments and signs nested deeper than this are
// refused: the parser and the tree walks recurse once per level.
constexpr int kMaxNesting = 1000;

// Counts one level of nesting for the life of the object.
struct TNestingGuard {
  explicit TNestingGuard(int& depth) : fDepth(depth) { ++fDepth; }
  // Runs on an exception as well, so a refused expression does not leave the parser's counter
  // raised for the next one.
  ~TNestingGuard() { --fDepth; }
  int& fDepth;
};

}  // namespace

// A chain such as a + b + c is read in a loop, so it deepens the tree by one level per operator
// without raising the nesting count. This stops an overlong chain while it is being read. The
// exact limit is kept by ParseOr: 1000 operators pass here, but their 1001 levels are refused
// there.
void TExpressionParser::CheckChainLength(size_t links) {
  if (links >= kMaxExpTokenTreeDepth) RaiseInvalid(true);
}

// Call it while the operator is still the current token, as NewToken takes the operator's text
// from it. Boolean results get their size here; for other types only the type is set.
TExpTokenTreePtr TExpressionParser::NewOperator(uint8_t kind, uint8_t code, uint8_t dataType) {
  TExpTokenTreePtr token(NewToken());
  token->Kind = kind;
  token->Code = code;
  token->DataType = dataType;
  if (dataType == dtBoolean) token->SetDataSize(2);
  return token;
}

TExpTokenTreePtr TExpressionParser::ParseOr(TParseFlags flags) {
  // Counts the ParseOr calls that are open. Only the outermost one measures the finished tree, so
  // nested parentheses and arguments are not measured again at each level.
  TNestingGuard open(fOpenExpressions);
  TExpTokenTreePtr left = ParseAnd(flags);
  for (size_t links = 0; TokenIsKeyword("OR"); ++links) {
    CheckNotStar(left.get());
    MarkNodeStart();
    CheckChainLength(links);
    TExpTokenTreePtr token = NewOperator(tkBinaryOperator, opOr, dtBoolean);
    // The left side moves under the new token before the right side is parsed, so if that fails
    // the new handle frees both. It also makes chains group to the left: a OR b OR c becomes (a OR
    // b) OR c.
    token->Left = left.release();
    NextToken();
    token->Right = ParseAnd(flags & ~pfStar).release();
    left = std::move(token);
  }
  // The whole expression, once its chains and nestings are known.
  if (fOpenExpressions == 1 && ExpTokenTreeDepth(left.get()) > kMaxExpTokenTreeDepth) RaiseInvalid();
  return left;
}

TExpTokenTreePtr TExpressionParser::ParseAnd(TParseFlags flags) {
  TExpTokenTreePtr left = ParseNot(flags);
  for (size_t links = 0; TokenIsKeyword("AND"); ++links) {
    CheckNotStar(left.get());
    MarkNodeStart();
    CheckChainLength(links);
    TExpTokenTreePtr token = NewOperator(tkBinaryOperator, opAnd, dtBoolean);
    token->Left = left.release();
    NextToken();
    // The right side is read one level down, so AND binds tighter than OR: a OR b AND c becomes a
    // OR (b AND c).
    token->Right = ParseNot(flags & ~pfStar).release();
    left = std::move(token);
  }
  return left;
}

TExpTokenTreePtr TExpressionParser::ParseNot(TParseFlags flags) {
  if (!TokenIsKeyword("NOT")) return ParseComparison(flags);
  MarkNodeStart();
  TExpTokenTreePtr token = NewOperator(tkUnaryOperator, opNot, dtBoolean);
  NextToken();
  // The operand is a whole comparison but no AND: NOT a = b AND c is read as (NOT (a = b)) AND c.
  token->Left = ParseComparison(flags & ~pfStar).release();
  return token;
}

TExpTokenTreePtr TExpressionParser::ParseComparison(TParseFlags flags) {
  TExpTokenTreePtr left = ParseAdditive(flags);
  return ParseComparisonTail(std::move(left), flags);
}

// Takes a left side that is already parsed and returns it unchanged when no comparison follows. At
// most one comparison is read: in a = b = c the second = is left for the caller.
TExpTokenTreePtr TExpressionParser::ParseComparisonTail(TExpTokenTreePtr left, TParseFlags flags) {
  const TParseFlags operandFlags = flags & ~pfStar;
  uint8_t code = 0;
  TExpTokenTreePtr token;
  if (fTokenType == '=' || fTokenType == '<' || fTokenType == '>') {
    CheckNotStar(left.get());
    MarkNodeStart();
    const uint8_t first = fTokenType;
    // Whether the operator has a second character is known only after the next token is read, and
    // by then the marked text may reach into the right operand. The end of the first character is
    // kept so that the text can be cut there.
    const size_t firstEnd = fPosition;
    NextToken();
    if (first == '=') {
      code = opEqual;
    } else if (first == '<' && fTokenType == '>') {
      code = opNotEqual;
    } else if (first == '<' && fTokenType == '=') {
      code = opLessOrEqual;
    } else if (first == '>' && fTokenType == '<') {
      // The spelling >< is accepted as not equal, just like <>.
      code = opNotEqual;
    } else if (first == '>' && fTokenType == '=') {
      code = opGreaterOrEqual;
    } else {
      code = first == '<' ? opLess : opGreater;
    }
    const bool twoCharacters = first != '=' && (code == opNotEqual || code == opLessOrEqual ||
                                                code == opGreaterOrEqual);
    // For a two-character operator the second character is current now, so the marked text is the
    // full operator. For a < b the current token is already b, the marked text would be "< b", and
    // the branch below cuts it back to "<".
    token = NewOperator(tkBinaryOperator, code, dtBoolean);
    if (twoCharacters)
      NextToken();
    else
      token->Text = fText.substr(fNodeMark, firstEnd - fNodeMark);
    token->Left = left.release();
    token->Right = ParseAdditive(operandFlags).release();
    return token;
  }

  const bool isNot = TokenIsKeyword("NOT");
  if (!isNot && !TokenIsKeyword("LIKE") && !TokenIsKeyword("BETWEEN") && !TokenIsKeyword("IN") &&
      !TokenIsKeyword("IS"))
    return left;
  // Marked before the checks, so that an error points at the predicate word and the token's text
  // later starts with it, a leading NOT included.
  MarkNodeStart();
  if (!(flags & pfPredicates)) RaiseInvalid(true);
  CheckNotStar(left.get());

  if (TokenIsKeyword("IS")) {
    NextToken();
    if (TokenIsKeyword("NULL")) {
      code = opEqual;
    } else if (TokenIsKeyword("NOT")) {
      NextToken();
      if (!TokenIsKeyword("NULL")) RaiseExpected("NULL");
      code = opNotEqual;
    } else {
      RaiseExpected("NULL or NOT");
    }
    // IS NULL becomes = and IS NOT NULL becomes <> against a NULL constant. The operator is made
    // while NULL is current, so its text holds all the words, and the constant's own text stays
    // empty.
    token = NewOperator(tkBinaryOperator, code, dtBoolean);
    token->Left = left.release();
    TExpTokenTreePtr null = NewNullConstant(std::string());
    token->Right = null.release();
    NextToken();
    return token;
  }

  if (isNot) {
    NextToken();
    if (TokenIsKeyword("BETWEEN"))
      code = opNotBetween;
    else if (TokenIsKeyword("LIKE"))
      code = opNotLike;
    else if (TokenIsKeyword("IN"))
      code = opNotIn;
    else
      RaiseExpected("expression");
  } else {
    code = TokenIsKeyword("BETWEEN") ? opBetween : TokenIsKeyword("LIKE") ? opLike : opIn;
  }
  token = NewOperator(tkExtendedOperator, code, dtBoolean);
  NextToken();
  if (code == opIn || code == opNotIn) return ParseInList(std::move(token), std::move(left), flags);

  // The argument order is fixed: the tested value, then the low bound or pattern, then the high
  // bound or escape character.
  AppendArgument(*token, std::move(left));
  // The bounds are additive expressions, which stop before AND. In x BETWEEN 1 AND 5 AND y = 2 the
  // first AND separates the bounds and the second is left for ParseAnd.
  AppendArgument(*token, ParseAdditive(operandFlags));
  if (code == opBetween || code == opNotBetween) {
    ExpectKeyword("AND");
    NextToken();
    AppendArgument(*token, ParseAdditive(operandFlags));
  } else if (TokenIsKeyword("ESCAPE")) {
    NextToken();
    AppendArgument(*token, ParsePrimary(operandFlags));
  }
  return token;
}

// Argument 0 is the tested value. Behind it stand either the list members or one column token that
// carries the sub-query.
TExpTokenTreePtr TExpressionParser::ParseInList(TExpTokenTreePtr token, TExpTokenTreePtr value,
                                                TParseFlags flags) {
  AppendArgument(*token, std::move(value));
  ExpectAndSkipChar('(');
  if (TokenIsKeyword("SELECT")) {
    MarkNodeStart();
    // A sub-query needs both the caller's permission and a service that can parse it.
    if (!(flags & pfSubQueries) || !fSqlServices) RaiseInvalid(true);
    token->Code = token->Code == opIn ? opInSelect : opNotInSelect;
    TDataQuery* parent = Statement;
    TExpTokenTreePtr column(NewToken());
    column->Kind = tkColumnName;
    column->Query = fSqlServices->CreateSubQuery(parent);
    // Tokens made while the sub-query is parsed take their Query from Statement, so it is switched
    // for that time and put back on both the normal and the failing path.
    Statement = column->Query;
    std::string text;
    // The sub-query's expressions are trees of their own, measured by
    // themselves.
    const int openExpressions = fOpenExpressions;
    // fNesting is not reset along with this count, because the parentheses and calls around the IN
    // are still open on the stack.
    fOpenExpressions = 0;
    try {
      // The service reads on with this same parser, starting at SELECT, and has to leave the
      // closing parenthesis as the current token for the check below.
      text = fSqlServices->ParseSubQuery(column->Query, parent, *this);
    } catch (...) {
      Statement = parent;
      fOpenExpressions = openExpressions;
      throw;
    }
    Statement = parent;
    fOpenExpressions = openExpressions;
    column->Text = text;
    AppendArgument(*token, std::move(column));
  } else {
    for (;;) {
      // At least one member is needed: IN () fails here because ) cannot start an expression.
      AppendArgument(*token, ParseAdditive(flags & ~pfStar));
      if (!SkipChar(',')) break;
    }
  }
  ExpectAndSkipChar(')');
  return token;
}

TExpTokenTreePtr TExpressionParser::ParseAdditive(TParseFlags flags) {
  TExpTokenTreePtr left = ParseMultiplicative(flags);
  for (size_t links = 0; fTokenType == '+' || fTokenType == '-' || fTokenType == '|'; ++links) {
    CheckNotStar(left.get());
    MarkNodeStart();
    CheckChainLength(links);
    // || shares its code with +, so the operator's code does not tell concatenation from addition.
    const uint8_t code = fTokenType == '-' ? opSubtract : opAdd;
    const bool concatenation = fTokenType == '|';
    if (concatenation) {
      NextToken();
      ExpectChar('|');
      // Has to come before the operator is made, since the operator copies the left operand's
      // type: in NULL || 'a' the NULL must already be text by then.
      TypeNullConstantAsText(*left);
    }
    TExpTokenTreePtr token = NewOperator(tkBinaryOperator, code, left->DataType);
    token->Left = left.release();
    NextToken();
    token->Right = ParseMultiplicative(flags & ~pfStar).release();
    if (concatenation) TypeNullConstantAsText(*token->Right);
    left = std::move(token);
  }
  return left;
}

TExpTokenTreePtr TExpressionParser::ParseMultiplicative(TParseFlags flags) {
  TExpTokenTreePtr left = ParseUnary(flags);
  for (size_t links = 0;; ++links) {
    uint8_t code;
    if (fTokenType == '*')
      code = opMultiply;
    else if (fTokenType == '/')
      code = opDivide;
    else if (TokenIsKeyword("MOD"))
      code = fnMod;
    else
      break;
    CheckNotStar(left.get());
    MarkNodeStart();
    CheckChainLength(links);
    TExpTokenTreePtr token = NewOperator(tkBinaryOperator, code, left->DataType);
    token->Left = left.release();
    NextToken();
    token->Right = ParseUnary(flags & ~pfStar).release();
    left = std::move(token);
  }
  return left;
}

// The sign binds tighter than any binary operator, so -a * b is (-a) * b. One sign is read at
// most: the operand is a primary, and a second sign in a row is refused there.
TExpTokenTreePtr TExpressionParser::ParseUnary(TParseFlags flags) {
  if (fTokenType != '+' && fTokenType != '-') return ParsePrimary(flags);
  MarkNodeStart();
  // Kept in a local because parsing the operand moves the node mark.
  const size_t signStart = fTokenStart;
  TExpTokenTreePtr token = NewOperator(tkUnaryOperator, fTokenType == '-' ? opNegate : opPlus, 0);
  NextToken();
  TExpTokenTreePtr operand = ParsePrimary(flags & ~pfStar);
  // The type is copied only now, as it is not known before the operand has been parsed.
  token->DataType = operand->DataType;
  // The sign with its operand as written, for the text form of the tree.
  token->Text = fText.substr(signStart, fPreviousPosition - signStart);
  token->Left = operand.release();
  return token;
}

// No data type is set. The constant stays untyped unless it is an operand of ||, which makes it
// text.
TExpTokenTreePtr TExpressionParser::NewNullConstant(const std::string& text) {
  TExpTokenTreePtr token(NewToken());
  token->Kind = tkConstantValue;
  token->Text = text;
  token->IsNull = true;
  return token;
}

// text is the constant as written, quotes included, and value is its content; the two differ as
// soon as quotes are doubled.
TExpTokenTreePtr TExpressionParser::NewStringConstant(const std::string& text,
                                                      const std::string& value) {
  TExpTokenTreePtr token(NewToken());
  token->Kind = tkConstantValue;
  token->Text = text;
  token->DataType = dtString;
  token->SetStringValue(value);
  return token;
}

TExpTokenTreePtr TExpressionParser::ParsePrimary(TParseFlags flags) {
  // Parentheses, function arguments and signed operands all come back through this method, so
  // counting here covers every recursion into a nested expression. 1000 open levels are accepted
  // and the next is refused.
  TNestingGuard nesting(fNesting);
  if (fNesting > kMaxNesting) RaiseInvalid();
  MarkNodeStart();
  switch (fTokenType) {
    case ltInteger:
    case ltReal:
      return ParseNumber();
    case ltString: {
      std::string value = GetTokenText();
      TExpTokenTreePtr token = NewStringConstant(GetMarkedText(), value);
      // An empty string literal counts as NULL, but unlike the word NULL it has the string type.
      if (value.empty()) token->IsNull = true;
      NextToken();
      return token;
    }
    case ltCharCode:
      return ParseCharCode();
    case ltIdentifier: {
      // The order decides what a word means: built-in words first, then custom functions, then
      // names. A custom function named like a built-in word is therefore not reached.
      auto found = FunctionWords().find(UpperAscii(GetTokenRawText()));
      if (found != FunctionWords().end())
        return ParseFunction(found->second.Word, found->second.Code, flags);
      TExpFunctionInfo info;
      if (FindExpCustomFunction(Engine, GetTokenRawText(), info)) return ParseCustomFunction(flags);
      TExpTokenTreePtr name = ParseName(flags);
      // A plain word before "(" is a call, and no function has that name.
      if (fTokenType == '(' && name->Qualifier.empty())
        RaiseAtNode("Unknown function " + name->ColumnName + " in " + Description);
      return name;
    }
    case ltBracketedName:
    case ltQuotedName:
      return ParseName(flags);
    case '*': {
      if (!(flags & pfStar)) RaiseInvalid(true);
      TExpTokenTreePtr token(NewToken());
      token->Kind = tkColumnName;
      token->ColumnName = "*";
      NextToken();
      return token;
    }
    case '(': {
      NextToken();
      // Parentheses leave no token of their own; the grouping shows only in the shape of the tree.
      TExpTokenTreePtr inner = ParseOr(flags & ~pfStar);
      ExpectAndSkipChar(')');
      return inner;
    }
    case '?': {
      if (!(flags & pfParameters)) RaiseInvalid(true);
      TExpTokenTreePtr token = NewNullConstant(GetMarkedText());
      // Only a pointer is handed over; the token stays owned by the handle and then by the tree.
      if (fSqlServices) fSqlServices->AddParameter(token.get());
      NextToken();
      return token;
    }
    default:
      RaiseExpected("expression");
  }
}

// Takes the narrowest type that holds the value: 2147483647 is an integer, 2147483648 a large
// integer, and 9223372036854775808 becomes floating point. A sign is not part of the token, so
// -2147483648 is the large integer 2147483648 under a minus operator.
TExpTokenTreePtr TExpressionParser::ParseNumber() {
  const std::string text = GetTokenRawText();
  const char* first = text.data();
  const char* last = text.data() + text.size();
  TExpTokenTreePtr token(NewToken());
  token->Kind = tkConstantValue;
  if (fTokenType == ltInteger) {
    int32_t small = 0;
    auto [end32, error32] = std::from_chars(first, last, small);
    if (error32 == std::errc() && end32 == last) {
      token->DataType = dtInteger;
      token->SetDataSize(4);
      WriteUInt32LE(token->Value, static_cast<uint32_t>(small));
      NextToken();
      return token;
    }
    int64_t large = 0;
    auto [end64, error64] = std::from_chars(first, last, large);
    if (error64 == std::errc() && end64 == last) {
      token->DataType = dtLargeInt;
      token->SetDataSize(8);
      WriteUInt64LE(token->Value, static_cast<uint64_t>(large));
      NextToken();
      return token;
    }
  }
  double real = 0;
  auto [endReal, errorReal] = std::from_chars(first, last, real);
  // Refuses what the loose scan let through, such as 1.2.3, where the conversion stops at the
  // second point, and values out of range such as 1e999.
  if (errorReal != std::errc() || endReal != last) RaiseExpected("numeric expression");
  token->DataType = dtFloat;
  token->SetDataSize(8);
  WriteDoubleLE(token->Value, real);
  NextToken();
  return token;
}

TExpTokenTreePtr TExpressionParser::ParseCharCode() {
  const std::string digits = GetTokenRawText().substr(1);
  unsigned code = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
  // Refuses a # without digits, a number too large to convert, and codes above 255, which do not
  // fit into one character.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || code > 255)
    RaiseExpected("character constant");
  TExpTokenTreePtr token = NewStringConstant(GetMarkedText(), std::string());
  // The character and its closing zero are written directly: #65 gives the bytes 65 and 0.
  token->SetDataSize(2);
  token->Value[0] = static_cast<uint8_t>(code);
  token->Value[1] = 0;
  NextToken();
  return token;
}

namespace {

// A qualifier as the table's bare name: folder part and data-file extension removed.
std::string BareTableName(TDataEngine* engine, const std::string& name) {
  std::string bare = name;
  size_t slash = bare.find_last_of("/\\");
  if (slash != std::string::npos) bare = bare.substr(slash + 1);
  const std::string extension = ExpTableDataExtension(engine);
  // The strict comparison keeps a name that consists of the extension alone, which would otherwise
  // become empty. Case is ignored.
  if (!extension.empty() && bare.size() > extension.size() &&
      UpperAscii(bare.substr(bare.size() - extension.size())) == UpperAscii(extension))
    bare.resize(bare.size() - extension.size());
  return bare;
}

}  // namespace

TExpTokenTreePtr TExpressionParser::ParseName(TParseFlags flags) {
  TExpTokenTreePtr token(NewToken());
  token->Kind = tkColumnName;
  const std::string first = TrimBlanks(GetTokenText());
  // The first word counts as the column until a point shows that it was the qualifier.
  token->ColumnName = first;
  NextToken();
  if (fTokenType != '.') return token;
  if (!(flags & pfQualifiedNames)) RaiseInvalid(true);
  NextToken();
  if (TokenIsName()) {
    token->ColumnName = TrimBlanks(GetTokenText());
  } else if (fTokenType == '*') {
    if (!(flags & pfStar)) RaiseInvalid(true);
    token->ColumnName = "*";
  } else {
    RaiseExpected("identifier");
  }
  // Taken before NextToken, while the marked text ends with the column, so it covers the whole
  // qualified name. Only one point is read: in a.b.c the rest from the second point is left for
  // the caller.
  token->Text = GetMarkedText();
  token->Qualifier = BareTableName(Engine, first);
  NextToken();
  return token;
}

// Keyword and comma are interchangeable: LEFT(x FOR 3) and LEFT(x, 3) give the same tree.
void TExpressionParser::Separator(const char* word) {
  if (!OptionalSeparator(word)) RaiseExpected(std::string(word) + " or ,");
}

bool TExpressionParser::OptionalSeparator(const char* word) {
  if (!TokenIsKeyword(word) && fTokenType != ',') return false;
  NextToken();
  return true;
}

void TExpressionParser::RequireComma() {
  if (!SkipChar(',')) RaiseExpected(",");
}

TExpTokenTreePtr TExpressionParser::ParseFunction(int word, uint8_t code, TParseFlags flags) {
  const TParseFlags f = flags & ~pfStar;
  switch (word) {
    case fwCase:
      return ParseCase(flags);
    case fwTrue:
    case fwFalse: {
      TExpTokenTreePtr token(NewToken());
      token->Kind = tkConstantValue;
      token->SetBooleanValue(word == fwTrue);
      NextToken();
      return token;
    }
    case fwNull: {
      TExpTokenTreePtr token = NewNullConstant(GetMarkedText());
      NextToken();
      return token;
    }
    default:
      break;
  }

  // Made while the function word is current, so the token's text is the word without its
  // arguments.
  TExpTokenTreePtr token(NewToken());
  token->Kind = tkFunctionName;
  token->Code = code;
  PresetFunctionType(*token);
  TExpToken& t = *token;
  // Three depths of argument. x stops before comparisons and predicates, so in POSITION(a IN b)
  // the IN is left over as separator; e reads a full expression with AND, OR and comparisons; p
  // reads one primary only.
  auto x = [&] { AppendArgument(t, ParseAdditive(f)); };
  auto e = [&](TParseFlags eflags) { AppendArgument(t, ParseOr(eflags)); };
  auto p = [&] { AppendArgument(t, ParsePrimary(f)); };

  if (word == fwAggregate && !(flags & pfAggregates)) RaiseInvalid(true);
  NextToken();
  if (word == fwPi || word == fwCurrent) {
    // The empty parentheses are optional: PI and PI() are the same.
    if (SkipChar('(')) ExpectAndSkipChar(')');
    return token;
  }
  if (word == fwRand) {
    // Accepts RAND, RAND(), RAND(10) and RAND(RANGE 10). The second test already consumes the ) of
    // the empty form.
    if (SkipChar('(') && !SkipChar(')')) {
      if (TokenIsKeyword("RANGE")) NextToken();
      x();
      ExpectAndSkipChar(')');
    }
    return token;
  }

  ExpectAndSkipChar('(');
  switch (word) {
    case fwAggregate:
      // COUNT is the only function that lets a star through, for COUNT(*).
      AppendArgument(t, ParseAdditive(code == fnCount ? (f | pfStar) : f));
      break;
    case fwLower: case fwUpper: case fwLength: case fwFromMSecs: case fwOneArgument:
      x();
      break;
    case fwLeft: case fwRight: case fwRepeat:
      x(); Separator("FOR"); x();
      break;
    case fwConcat:
      x(); Separator("WITH"); x();
      break;
    case fwSubstring:
      x(); Separator("FROM"); x();
      if (OptionalSeparator("FOR")) x();
      break;
    case fwReplace:
      x(); Separator("WITH"); x(); Separator("IN"); x();
      break;
    case fwPosition: case fwOccurs:
      x(); Separator("IN"); x();
      break;
    case fwCast:
      e(f); Separator("AS");
      // Writes the target type into the CAST token itself and puts length or precision and scale
      // behind the value: CAST(x AS DECIMAL(10, 2)) has the arguments x, 10 and 2.
      ParseDataType(&t, flags, false);
      break;
    case fwTrim:
      if (TokenIsKeyword("LEADING"))
        t.Code = fnTrimLeading;
      else if (TokenIsKeyword("TRAILING"))
        t.Code = fnTrimTrailing;
      else if (TokenIsKeyword("BOTH"))
        t.Code = fnTrimBoth;
      else
        RaiseExpected("LEADING, TRAILING, or BOTH");
      NextToken();
      p(); Separator("FROM"); x();
      break;
    case fwAllTrim: case fwLTrim: case fwRTrim:
      // The trimmed character comes first, as in the long form, so LTRIM(x) has the same arguments
      // as TRIM(LEADING ' ' FROM x).
      AppendArgument(t, NewStringConstant("' '", " "));
      x();
      break;
    case fwExtract: {
      // The position in this list is added to fnExtractYear, so it has to follow the order of the
      // codes: DAY at index 3 gives fnExtractYear + 3. A change here needs the same change there.
      static const char* const parts[] = {"YEAR", "MONTH", "WEEK", "DAY", "DAYOFWEEK",
                                          "DAYOFYEAR", "HOUR", "MINUTE", "SECOND", "MSECOND"};
      int part = -1;
      for (int i = 0; i < 10 && part < 0; ++i)
        if (TokenIsKeyword(parts[i])) part = i;
      if (part < 0)
        RaiseExpected("YEAR, MONTH, WEEK, DAY, DAYOFWEEK, DAYOFYEAR, HOUR, MINUTE, SECOND, or MSECOND");
      t.Code = static_cast<uint8_t>(fnExtractYear + part);
      NextToken();
      Separator("FROM"); x();
      break;
    }
    case fwRound: case fwTruncate:
      x();
      // The number of digits is optional; without it the token has one argument only.
      if (OptionalSeparator("TO")) p();
      break;
    case fwMod: case fwTwoArguments:
      x(); RequireComma(); x();
      break;
    case fwPower:
      x(); Separator("TO"); x();
      break;
    case fwIf:
      // Predicates are switched on even where the caller does not allow them, so IF(a IS NULL THEN
      // 0 ELSE a) can be used in any expression.
      e(f | pfPredicates); Separator("THEN"); e(f | pfPredicates); Separator("ELSE");
      e(f | pfPredicates);
      break;
    case fwIfNull:
      e(f); Separator("THEN"); e(f); Separator("ELSE"); e(f);
      break;
    case fwNullIf:
      e(f); RequireComma(); e(f);
      break;
    case fwCoalesce:
      // Takes any number of arguments, but at least one.
      do e(f); while (SkipChar(','));
      break;
    case fwTextSearch: case fwTextOccurs:
      x(); Separator("IN"); p();
      break;
    case fwLastAutoInc:
      p();
      break;
    default:
      break;
  }
  ExpectAndSkipChar(')');
  return token;
}

// The result has two arguments, a list of conditions and a list of results. The results have one
// entry more, the ELSE value at the end: CASE a WHEN 1 THEN 'x' WHEN 2 THEN 'y' END gives the
// conditions a = 1 and a = 2 and the results 'x', 'y' and NULL.
TExpTokenTreePtr TExpressionParser::ParseCase(TParseFlags flags) {
  const TParseFlags f = flags & ~pfStar;
  TExpTokenTreePtr token(NewToken());
  token->Kind = tkFunctionName;
  token->Code = fnCase;
  TExpTokenTreePtr whenList(NewToken());
  whenList->Kind = tkFunctionName;
  whenList->Code = fnCaseWhen;
  TExpTokenTreePtr thenList(NewToken());
  thenList->Kind = tkFunctionName;
  thenList->Code = fnCaseThen;
  // These references stay valid after the handles are moved, since only the pointers change owner
  // and the tokens stay where they are.
  TExpToken& whens = *whenList;
  TExpToken& thens = *thenList;
  AppendArgument(*token, std::move(whenList));
  AppendArgument(*token, std::move(thenList));
  NextToken();

  TExpTokenTreePtr selector;
  if (!TokenIsKeyword("WHEN")) selector = ParseOr(f);
  do {
    ExpectKeyword("WHEN");
    NextToken();
    TExpTokenTreePtr condition = ParseOr(f);
    if (selector) {
      // Built by hand instead of with NewOperator: no = stands in the text, and the node mark now
      // lies somewhere in the condition. The position is therefore taken from the condition.
      TExpTokenTreePtr equal(new TExpToken);
      equal->Kind = tkBinaryOperator;
      equal->Code = opEqual;
      equal->Text = "=";
      equal->DataType = dtBoolean;
      equal->SetDataSize(2);
      equal->Line = condition->Line;
      equal->Column = condition->Column;
      equal->Query = Statement;
      // Each comparison owns its operands, so the selector is copied for every WHEN, and the
      // original is freed when the method returns.
      equal->Left = CopyExpTokenTree(selector.get());
      equal->Right = condition.release();
      condition = std::move(equal);
    }
    AppendArgument(whens, std::move(condition));
    ExpectKeyword("THEN");
    NextToken();
    AppendArgument(thens, ParseOr(f));
  } while (TokenIsKeyword("WHEN"));
  if (TokenIsKeyword("ELSE")) {
    NextToken();
    AppendArgument(thens, ParseOr(f));
  } else {
    // The marked token is END here, which gives the added NULL a position in the text.
    MarkNodeStart();
    AppendArgument(thens, NewNullConstant("NULL"));
  }
  ExpectKeyword("END");
  NextToken();
  return token;
}

TExpTokenTreePtr TExpressionParser::ParseCustomFunction(TParseFlags flags) {
  TExpFunctionInfo info;
  // The result is not checked because ParsePrimary has just found this same word; any other caller
  // has to make sure of that first.
  FindExpCustomFunction(Engine, GetTokenRawText(), info);
  TExpTokenTreePtr token(NewToken());
  token->Kind = tkFunctionName;
  token->Code = fnCustom;
  token->DataType = info.DataType;
  token->SubType = info.SubType;
  token->SetDataSize(GetValueBufferSize(info.DataType, info.SubType));
  NextToken();
  ExpectAndSkipChar('(');
  // The registered argument list fixes the count: with two arguments a third one fails at the
  // closing parenthesis, and with none only () is accepted.
  for (size_t i = 0; i < info.Arguments.size(); ++i) {
    if (i > 0) ExpectAndSkipChar(',');
    AppendArgument(*token, ParseOr(flags & ~pfStar));
  }
  ExpectAndSkipChar(')');
  return token;
}

namespace {

// taPrecisionScale allows up to two numbers in optional parentheses, while taLength demands
// exactly one.
enum TTypeArguments { taNone, taPrecisionScale, taLength };

struct TSqlTypeWord {
  uint8_t DataType;
  uint8_t SubType;
  TTypeArguments Arguments;
};

const std::unordered_map<std::string, TSqlTypeWord>& SqlTypeWords() {
  static const std::unordered_map<std::string, TSqlTypeWord> words = {
      {"SMALLINT", {dtSmallInt, 0, taNone}},
      {"WORD", {dtWord, 0, taNone}},
      {"INTEGER", {dtInteger, 0, taNone}},
      {"INT", {dtInteger, 0, taNone}},
      {"LARGEINT", {dtLargeInt, 0, taNone}},
      {"AUTOINC", {dtInteger, stAutoInc, taNone}},
      {"DECIMAL", {dtBCD, 0, taPrecisionScale}},
      {"NUMERIC", {dtBCD, 0, taPrecisionScale}},
      {"FLOAT", {dtFloat, 0, taPrecisionScale}},
      {"MONEY", {dtFloat, stCurrency, taNone}},
      {"CHARACTER", {dtString, stFixedChar, taLength}},
      {"CHAR", {dtString, stFixedChar, taLength}},
      {"VARCHAR", {dtString, 0, taLength}},
      {"WIDECHAR", {dtString, stWideChar, taLength}},
      {"GUID", {dtString, stGuid, taNone}},
      {"BYTES", {dtBytes, 0, taLength}},
      {"BINARY", {dtBytes, 0, taLength}},
      {"VARBYTES", {dtVarBytes, 0, taLength}},
      {"VARBINARY", {dtVarBytes, 0, taLength}},
      {"DATE", {dtDate, 0, taNone}},
      {"TIME", {dtTime, 0, taNone}},
      {"TIMESTAMP", {dtTimestamp, 0, taNone}},
      {"BOOLEAN", {dtBoolean, 0, taNone}},
      {"BOOL", {dtBoolean, 0, taNone}},
      {"BIT", {dtBoolean, 0, taNone}},
      {"BLOB", {dtBlob, 0, taNone}},
      {"LONGVARBINARY", {dtBlob, 0, taNone}},
      {"LONGVARCHAR", {dtBlob, stMemo, taNone}},
      {"MEMO", {dtBlob, stMemo, taNone}},
      {"GRAPHIC", {dtBlob, stGraphic, taNone}},
  };
  return words;
}

}  // namespace

// Fills the given token in place. When the word is no type and optional is set, it returns false
// with the token unchanged and nothing consumed, so the caller can try something else.
bool TExpressionParser::ParseDataType(TExpToken* token, TParseFlags flags, bool optional) {
  const TParseFlags f = flags & ~pfStar;
  auto found = fTokenType == ltIdentifier ? SqlTypeWords().find(UpperAscii(GetTokenRawText()))
                                          : SqlTypeWords().end();
  if (found == SqlTypeWords().end()) {
    if (optional) return false;
    RaiseExpected("SQL data type");
  }
  // Has to be asked before the type word is passed. INTEGER IDENTITY ends up the same as AUTOINC.
  const bool isInteger = TokenIsKeyword("INTEGER") || TokenIsKeyword("INT");
  token->DataType = found->second.DataType;
  token->SubType = found->second.SubType;
  NextToken();
  if (isInteger && TokenIsKeyword("IDENTITY")) {
    token->SubType = stAutoInc;
    NextToken();
  }
  // Index 0 is left to the caller, CAST's value for example, so length or precision goes to 1 and
  // scale to 2. The handle lets go only after the argument is stored.
  auto argument = [&](size_t index) {
    TExpTokenTreePtr value = ParsePrimary(f);
    token->SetArgument(index, value.get());
    value.release();
  };
  if (found->second.Arguments == taPrecisionScale) {
    if (SkipChar('(')) {
      argument(1);
      if (SkipChar(',')) argument(2);
      ExpectAndSkipChar(')');
    }
  } else if (found->second.Arguments == taLength) {
    // The length is compulsory: VARCHAR alone is refused, while DECIMAL alone is accepted.
    ExpectAndSkipChar('(');
    argument(1);
    ExpectAndSkipChar(')');
  }
  return true;
}
