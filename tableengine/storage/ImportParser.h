#pragma once

#include <cstdint>
#include <string>

class TDataCursor;
class TDataEngine;

// Token types of the import parser; any other type is the code of the
// single character that forms the token (the delimiter, 13, 10 or 0).
constexpr std::uint8_t itValue = 1;         // unquoted value
constexpr std::uint8_t itSingleQuoted = 3;  // value in single quotes
constexpr std::uint8_t itDoubleQuoted = 4;  // value in double quotes

// Splits a zero-ended buffer of delimited text into values, delimiters and
// line ends for the table cursor's text import. The buffer stays the
// caller's; syntax errors are raised as engine errors with line and column.
class TImportParser {
public:
  TImportParser(const TImportParser&) = delete;
  TImportParser& operator=(const TImportParser&) = delete;
  explicit TImportParser(TDataCursor* cursor);
  ~TImportParser();

  // Starts reading the buffer at its first character, which begins the
  // line of that number (a buffer refilled at a line start goes on counting).
  void SetText(const char* buffer, std::int32_t line = 1);
  // Reads the next token and returns its type.
  std::uint8_t NextToken();
  // Counts a line: the caller calls it after consuming a line feed.
  void NextLine();
  // True when the current token has the type.
  bool TokenKindIs(std::uint8_t type) const { return fTokenType == type; }
  std::uint8_t TokenType() const { return fTokenType; }
  // The current token exactly as written.
  std::string GetTokenRawText() const;
  // The current token's value: quoted values without their quotes and with
  // doubled quotes of their kind made single; unquoted values with doubled
  // single and double quotes made single.
  std::string GetTokenText() const;
  // The same value written into text, whose room is reused.
  void GetTokenText(std::string& text) const;
  // 1-based column of the current token in its line.
  std::int32_t GetTokenColumn() const;
  std::int32_t Line() const { return fLine; }
  // Characters of the buffer read so far.
  std::size_t Offset() const { return static_cast<std::size_t>(fPosition - fText); }

  // "Missing c" at a line end or the end of the buffer, else "Expected c but
  // instead found" the current token.
  [[noreturn]] void RaiseCharExpected(char c);
  // "Invalid expression" naming the current token.
  [[noreturn]] void RaiseInvalid();
  // The text with " in " and the description.
  [[noreturn]] void RaiseMessage(const std::string& text);

  TDataCursor* Cursor = nullptr;
  char Delimiter = ',';
  std::uint16_t ErrorCode = 0;  // the cursor uses LORNEX_IMPORTERROR
  std::string TableName;
  std::string DatabaseName;
  std::string Description;  // the cursor sets "import data"
  TDataEngine* Engine = nullptr;  // raises the errors; none: the process's

private:
  bool IsStop(char c) const { return c == '\0' || c == '\n' || c == '\r' || c == Delimiter; }
  // Makes the character classes for the delimiter in force.
  void ClassifyCharacters();
  void ReadQuoted(char quote);
  [[noreturn]] void RaiseAtToken(const std::string& message);

  const char* fText = nullptr;
  const char* fPosition = nullptr;
  const char* fTokenStart = nullptr;
  std::uint8_t fTokenType = 0;
  const char* fQuotedEnd = nullptr;
  std::int32_t fLine = 1;
  const char* fLineStart = nullptr;
  // Per byte value: kStop for the characters that end an unquoted value,
  // kQuote for the quotes that it may hold doubled, else 0; made for
  // fClassesFor as the delimiter.
  static constexpr std::uint8_t kStop = 1;
  static constexpr std::uint8_t kQuote = 2;
  std::uint8_t fClasses[256] = {};
  char fClassesFor = '\0';
  bool fClassesMade = false;
  bool fTokenHasQuote = false;  // the unquoted value read last holds a quote
};
