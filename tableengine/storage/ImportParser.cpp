#include "tableengine/storage/ImportParser.h"

#include <algorithm>
#include <iterator>

#include "tableengine/storage/EngineText.h"
#include "tableengine/storage/ExpEngineLink.h"

TImportParser::TImportParser(TDataCursor* cursor) : Cursor(cursor) {}

TImportParser::~TImportParser() {
  fText = fPosition = fTokenStart = fQuotedEnd = fLineStart = nullptr;
}

void TImportParser::SetText(const char* buffer, std::int32_t line) {
  fText = fPosition = fTokenStart = fQuotedEnd = fLineStart = buffer;
  fTokenType = 0;
  fLine = line;
}

void TImportParser::ReadQuoted(char quote) {
  const char* p = fPosition + 1;
  for (;;) {
    char c = *p;
    if (c == '\0' || c == '\r' || c == '\n') {
      fPosition = p;
      RaiseCharExpected(quote);
    }
    if (c == quote) {
      if (p[1] != quote) break;
      ++p;
    }
    ++p;
  }
  fPosition = p + 1;
  fQuotedEnd = fPosition;
  fTokenType = quote == '\'' ? itSingleQuoted : itDoubleQuoted;
}

void TImportParser::ClassifyCharacters() {
  std::fill(std::begin(fClasses), std::end(fClasses), 0);
  for (char c : {'\0', '\n', '\r', Delimiter}) fClasses[static_cast<unsigned char>(c)] = kStop;
  for (char c : {'"', '\''})
    if (fClasses[static_cast<unsigned char>(c)] == 0) fClasses[static_cast<unsigned char>(c)] = kQuote;
  fClassesFor = Delimiter;
  fClassesMade = true;
}

std::uint8_t TImportParser::NextToken() {
  while (*fPosition == ' ') ++fPosition;
  fTokenStart = fPosition;
  char c = *fPosition;
  if (c == '\'' || c == '"') {
    ReadQuoted(c);
  } else if (IsStop(c)) {
    fTokenType = static_cast<std::uint8_t>(c);
    if (c != '\0') ++fPosition;
  } else {
    if (!fClassesMade || fClassesFor != Delimiter) ClassifyCharacters();
    const char* p = fPosition;
    std::uint8_t seen = 0;
    for (std::uint8_t kind; (kind = fClasses[static_cast<unsigned char>(*p)]) != kStop; ++p) seen |= kind;
    fPosition = p;
    fTokenHasQuote = seen != 0;
    fTokenType = itValue;
  }
  return fTokenType;
}

void TImportParser::NextLine() {
  ++fLine;
  fLineStart = fPosition;
}

std::string TImportParser::GetTokenRawText() const {
  if (!fTokenStart || fPosition < fTokenStart) return {};
  return std::string(fTokenStart, fPosition);
}

// The text is taken once and collapsed only when it holds a quote: most
// values of an import hold none.
std::string TImportParser::GetTokenText() const {
  std::string text;
  GetTokenText(text);
  return text;
}

void TImportParser::GetTokenText(std::string& text) const {
  if (!fTokenStart || fPosition < fTokenStart)
    text.clear();
  else
    text.assign(fTokenStart, fPosition);
  if (fTokenType == itSingleQuoted || fTokenType == itDoubleQuoted) {
    char quote = fTokenType == itSingleQuoted ? '\'' : '"';
    // Without the quotes around it (an unclosed one-character token: empty).
    if (text.size() >= 2) text.pop_back();
    text.erase(0, 1);
    if (text.find(quote) != std::string::npos) text = CollapseDoubledQuotes(quote, text);
  } else if (fTokenType == itValue && fTokenHasQuote) {
    text = CollapseDoubledQuotes(0, text);
  }
}

std::int32_t TImportParser::GetTokenColumn() const {
  return static_cast<std::int32_t>(fTokenStart - fLineStart) + 1;
}

void TImportParser::RaiseAtToken(const std::string& message) {
  RaiseExpressionError(Engine, ErrorCode, TableName, DatabaseName, message, fLine, GetTokenColumn());
}

void TImportParser::RaiseCharExpected(char c) {
  char at = *fTokenStart;
  if (at == '\0' || at == '\r' || at == '\n') RaiseAtToken(std::string("Missing ") + c + " in " + Description);
  RaiseAtToken(std::string("Expected ") + c + " but instead found " + GetTokenRawText() + " in " + Description);
}

void TImportParser::RaiseInvalid() {
  RaiseAtToken("Invalid expression " + GetTokenRawText() + " found " + " in " + Description);
}

void TImportParser::RaiseMessage(const std::string& text) { RaiseAtToken(text + " in " + Description); }
