#pragma once

#include <cstdint>
#include <string>

#include "tableengine/storage/ExpTokenTree.h"

class TDataEngine;
class TDataQuery;
class TExpSqlServices;
class TSafeObject;

// Bits of what a parse level allows; passed down every level.
enum TParseFlag : uint8_t {
  pfAggregates = 1,       // SUM, RUNSUM, AVG, STDDEV, MIN, MAX, COUNT
  pfStar = 2,             // "*" as a column
  pfPredicates = 4,       // LIKE, BETWEEN, IN, IS [NOT] NULL and their NOT forms
  pfParameters = 8,       // "?"
  pfSubQueries = 16,      // IN ( SELECT ... )
  pfQualifiedNames = 32,  // table.column
};
using TParseFlags = uint8_t;

// Token types of the lexer; any other value is the code of a single
// punctuation character.
enum TLexTokenType : uint8_t {
  ltEnd = 0,
  ltIdentifier = 1,
  ltBracketedName = 2,
  ltString = 3,
  ltQuotedName = 4,
  ltCharCode = 5,
  ltInteger = 6,
  ltReal = 7,
};

// Turns the text of a filter or of an expression of an SQL statement into a
// TExpToken tree. It builds the tree and presets types; columns are resolved
// and types checked by the verifier. Every syntax error raises the engine
// error with ErrorCode, the names and the position of the offending token.
class TExpressionParser {
public:
  // sqlServices is given by the SQL layer for its statements; none for a filter.
  explicit TExpressionParser(TSafeObject* owner, TExpSqlServices* sqlServices = nullptr);
  ~TExpressionParser();
  TExpressionParser(const TExpressionParser&) = delete;
  TExpressionParser& operator=(const TExpressionParser&) = delete;

  TSafeObject* Owner() const { return fOwner; }

  uint16_t ErrorCode = 0;     // engine error code of syntax errors
  std::string TableName;      // reported with every error
  std::string DatabaseName;   // reported with every error
  std::string Description;    // name of the text, after " in " in every message
  TDataQuery* Statement = nullptr;  // stored into every new token's Query
  TDataEngine* Engine = nullptr;    // raises the errors, has the custom functions; none: the process's

  // Loads a copy of text; the caller then calls NextToken once.
  void SetText(const std::string& text, int32_t firstLine = 1, int32_t firstColumn = 1);
  // Drops the text and the token state.
  void Reset();
  // Reads the next token and returns its type.
  uint8_t NextToken();

  bool TokenKindIs(uint8_t type) const { return fTokenType == type; }
  // The current token is an identifier equal to word, ignoring case.
  bool TokenIsKeyword(const char* word) const;
  // Identifier, bracketed name or quoted name.
  bool TokenIsName() const;
  bool TokenIsString() const { return fTokenType == ltString; }
  uint8_t TokenType() const { return fTokenType; }

  // Raises the character error unless the current token is c.
  void ExpectChar(char c);
  // Reads past the current token and returns true when it is c.
  bool SkipChar(char c);
  void ExpectAndSkipChar(char c);
  // Raises the expected-error with word unless TokenIsKeyword(word).
  void ExpectKeyword(const char* word);

  // The current token exactly as written.
  std::string GetTokenRawText() const;
  // From the node mark to the position.
  std::string GetMarkedText() const;
  // The current token's value text: delimiters removed, doubled quotes undone.
  std::string GetTokenText() const;
  const std::string& GetText() const { return fText; }
  // From the statement mark to the end of the previous token.
  std::string GetStatementText() const;
  // From the token mark to the end of the previous token, without line ends.
  std::string GetClauseText() const;

  void MarkNodeStart();
  void MarkStatementStart() { fStatementMark = fTokenStart; }
  // The statement mark, kept by a statement while a nested one moves it.
  size_t StatementMark() const { return fStatementMark; }
  void SetStatementMark(size_t mark) { fStatementMark = mark; }
  void MarkTokenStart() { fTokenMark = fTokenStart; }

  int32_t GetLine() const { return fLine; }
  int32_t GetTokenColumn() const;
  int32_t GetNodeColumn() const;

  // A token with Text := marked text, Line and Column of the node mark and
  // Query := Statement.
  TExpToken* NewToken();

  // Parse levels, each returning the tree it built and leaving the first token
  // it cannot use current. ParseOr parses a whole expression and refuses one
  // deeper than kMaxExpTokenTreeDepth with the invalid-expression error.
  TExpTokenTreePtr ParseOr(TParseFlags flags);
  TExpTokenTreePtr ParseAnd(TParseFlags flags);
  TExpTokenTreePtr ParseNot(TParseFlags flags);
  TExpTokenTreePtr ParseComparison(TParseFlags flags);
  TExpTokenTreePtr ParseAdditive(TParseFlags flags);
  TExpTokenTreePtr ParseMultiplicative(TParseFlags flags);
  TExpTokenTreePtr ParseUnary(TParseFlags flags);
  TExpTokenTreePtr ParsePrimary(TParseFlags flags);
  // Reads an SQL data type name into token's DataType and SubType, its length
  // or precision into argument 1 and its scale into argument 2. With optional
  // set an unknown word returns false instead of raising.
  bool ParseDataType(TExpToken* token, TParseFlags flags, bool optional);

  // Raises the invalid-expression error at the node mark when token is the
  // star column.
  void CheckNotStar(const TExpToken* token);

  [[noreturn]] void RaiseCharExpected(char c);
  [[noreturn]] void RaiseExpected(const std::string& what, bool atNode = false);
  [[noreturn]] void RaiseInvalid(bool atNode = false);

private:
  char At(size_t index) const { return index < fText.size() ? fText[index] : '\0'; }
  void NewLine(size_t lineStart);
  void SkipBlanksAndComments();
  [[noreturn]] void RaiseAtToken(const std::string& message);
  [[noreturn]] void RaiseAtNode(const std::string& message);

  TExpTokenTreePtr NewOperator(uint8_t kind, uint8_t code, uint8_t dataType);
  // Raises the invalid-expression error at the node mark when a chain of
  // operators has reached the tree depth limit.
  void CheckChainLength(size_t links);
  TExpTokenTreePtr ParseComparisonTail(TExpTokenTreePtr left, TParseFlags flags);
  TExpTokenTreePtr ParseInList(TExpTokenTreePtr token, TExpTokenTreePtr value, TParseFlags flags);
  TExpTokenTreePtr ParseNumber();
  TExpTokenTreePtr ParseCharCode();
  TExpTokenTreePtr ParseName(TParseFlags flags);
  TExpTokenTreePtr ParseFunction(int word, uint8_t code, TParseFlags flags);
  TExpTokenTreePtr ParseCase(TParseFlags flags);
  TExpTokenTreePtr ParseCustomFunction(TParseFlags flags);
  TExpTokenTreePtr NewNullConstant(const std::string& text);
  TExpTokenTreePtr NewStringConstant(const std::string& text, const std::string& value);
  void Separator(const char* word);
  bool OptionalSeparator(const char* word);
  void RequireComma();

  TSafeObject* fOwner;
  TExpSqlServices* fSqlServices;
  bool fLoaded = false;        // a text is loaded
  std::string fText;
  size_t fPosition = 0;        // first character after the current token
  size_t fTokenStart = 0;
  size_t fNodeMark = 0;
  uint8_t fTokenType = ltEnd;
  size_t fStatementMark = 0;
  size_t fTokenMark = 0;
  size_t fPreviousPosition = 0;  // before the current token's blanks and comments
  int32_t fLine = 1;
  size_t fLineStart = 0;
  int32_t fNodeLine = 1;
  size_t fNodeLineStart = 0;
  int32_t fColumnBase = 1;       // column of a line's first character
  int32_t fNodeColumnBase = 1;
  int32_t fFirstLine = 1;
  int fNesting = 0;              // ParsePrimary levels open
  int fOpenExpressions = 0;      // ParseOr levels open within the current tree
};
