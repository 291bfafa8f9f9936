/*
 * Checks how import text is split into tokens and how errors name the place where they arose.
 * NextToken returns 0 at the end, 1 for an unquoted value, 3 or 4 for a single- or double-quoted
 * one, and the character's own code for a delimiter or line-end character. The caller fetches a
 * value's text before reading on, and has to call NextLine after a line feed (10), since the
 * parser's line and column depend on it. Errors are raised with the table, database, line and
 * column set on the parser.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/ImportParser.h"
#include "tableengine/storage/LORNEXEngineError.h"

namespace {

struct TTok {
  int Type;
  std::string Value;
  bool operator==(const TTok&) const = default;
};

// Lets a failed comparison print tokens as type and text.
std::ostream& operator<<(std::ostream& out, const TTok& t) { return out << t.Type << ":" << t.Value; }

// Reads every token of the buffer the way the cursor walks it, counting lines.
std::vector<TTok> Tokens(const char* text, char delimiter = ',') {
  TImportParser parser(nullptr);
  parser.Delimiter = delimiter;
  parser.SetText(text);
  std::vector<TTok> tokens;
  for (;;) {
    int type = parser.NextToken();
    // Text is fetched for the three value kinds alone; other tokens are listed with an empty one.
    tokens.push_back({type, type == itValue || type == itSingleQuoted || type == itDoubleQuoted
                                ? parser.GetTokenText()
                                : std::string()});
    // The end token is recorded too, so expected lists close with 0.
    if (type == 10) parser.NextLine();
    if (type == 0) break;
  }
  return tokens;
}

void SetUpParser(TImportParser& parser, const char* text) {
  // Set before reading begins, because an error raised by NextToken itself already carries these.
  parser.ErrorCode = LORNEX_IMPORTERROR;
  parser.TableName = "members";
  parser.DatabaseName = "lists";
  parser.Description = "import data";
  parser.SetText(text);
}

}  // namespace

TEST(ImportParser, SplitsValuesQuotesAndLineEnds) {
  // Blanks around a quoted value are dropped, and a delimiter inside the quotes does not split it.
  // A carriage return and a line feed arrive as two tokens, 13 and 10.
  EXPECT_EQ(Tokens("1, 'a,b' ,\"x\"\"y\"\r\n"),
            (std::vector<TTok>{{1, "1"}, {',', ""}, {3, "a,b"}, {',', ""}, {4, "x\"y"}, {13, ""}, {10, ""}, {0, ""}}));
  // Two delimiters in a row, blanks before a delimiter kept, a tab inside a
  // value, doubled quotes in an unquoted value, no line end after the last line.
  EXPECT_EQ(Tokens("a,,b  ;\tc\nit''s \"\"x\"\""),
            (std::vector<TTok>{{1, "a"}, {',', ""}, {',', ""}, {1, "b  ;\tc"}, {10, ""}, {1, "it's \"x\""}, {0, ""}}));
  EXPECT_EQ(Tokens("'it''s';\"a;b\"", ';'), (std::vector<TTok>{{3, "it's"}, {';', ""}, {4, "a;b"}, {0, ""}}));
  EXPECT_EQ(Tokens(""), (std::vector<TTok>{{0, ""}}));
}

TEST(ImportParser, ADelimiterChangedBetweenTokensEndsTheNextValue) {
  TImportParser parser(nullptr);
  parser.SetText("a;b,c;d''e");
  EXPECT_EQ(parser.NextToken(), itValue);
  EXPECT_EQ(parser.GetTokenText(), "a;b");
  EXPECT_EQ(parser.NextToken(), ',');
  // The delimiter is looked up as each token is read. The semicolon in a;b was plain text under
  // the comma; from here on it ends c.
  parser.Delimiter = ';';
  EXPECT_EQ(parser.NextToken(), itValue);
  EXPECT_EQ(parser.GetTokenText(), "c");
  EXPECT_EQ(parser.NextToken(), ';');
  EXPECT_EQ(parser.NextToken(), itValue);
  // This overload replaces whatever the string held before.
  std::string text = "room kept from before";
  parser.GetTokenText(text);
  EXPECT_EQ(text, "d'e");
  EXPECT_EQ(parser.NextToken(), 0);
}

TEST(ImportParser, RawTextAndColumnsFollowLines) {
  TImportParser parser(nullptr);
  parser.SetText("ab,\n  'x''y',z");
  EXPECT_EQ(parser.NextToken(), itValue);
  // Columns count from 1 within the line, and a quoted value starts at its opening quote: after
  // two blanks that is column 3.
  EXPECT_EQ(parser.GetTokenColumn(), 1);
  EXPECT_EQ(parser.NextToken(), ',');
  EXPECT_EQ(parser.GetTokenColumn(), 3);
  EXPECT_EQ(parser.NextToken(), 10);
  parser.NextLine();
  EXPECT_EQ(parser.NextToken(), itSingleQuoted);
  EXPECT_TRUE(parser.TokenKindIs(itSingleQuoted));
  EXPECT_EQ(parser.GetTokenRawText(), "'x''y'");
  EXPECT_EQ(parser.GetTokenText(), "x'y");
  EXPECT_EQ(parser.GetTokenColumn(), 3);
  EXPECT_EQ(parser.Line(), 2);
}

TEST(ImportParser, ErrorsCarryMessageLineAndColumn) {
  struct Case {
    const char* text;
    // Places the parser before the failure: after "1" and the comma, the third token is the
    // unclosed quote at column 3.
    int tokensBefore;  // tokens read before the failing call
    char expected;     // 0: the failing call is NextToken itself
    std::string message;
    int line, column;
  };
  const Case cases[] = {
      {"1,'abc\r\n", 2, 0, "Expected ' but instead found 'abc in import data", 1, 3},
      {"x\n\"ab\n", 2, 0, "Expected \" but instead found \"ab in import data", 2, 1},
      {"1\r2", 3, '\n', "Expected \n but instead found 2 in import data", 1, 3},
      {"1", 2, ',', "Missing , in import data", 1, 2},
  };
  for (const Case& c : cases) {
    TImportParser parser(nullptr);
    SetUpParser(parser, c.text);
    try {
      for (int i = 0; i < c.tokensBefore; ++i)
        if (parser.NextToken() == 10) parser.NextLine();
      // This raises, so the NextToken below runs only in cases where it is itself meant to fail.
      if (c.expected) parser.RaiseCharExpected(c.expected);
      parser.NextToken();
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const ELORNEXEngineError& e) {
      EXPECT_EQ(e.ErrorCode(), LORNEX_IMPORTERROR) << c.text;
      EXPECT_EQ(e.Details().MessageText, c.message) << c.text;
      EXPECT_EQ(e.Details().TableName, "members");
      EXPECT_EQ(e.Details().DatabaseName, "lists");
      EXPECT_EQ(e.Details().LineNumber, c.line) << c.text;
      EXPECT_EQ(e.Details().ColumnNumber, c.column) << c.text;
    }
  }
}

TEST(ImportParser, InvalidAndCursorMessages) {
  TImportParser parser(nullptr);
  SetUpParser(parser, "abc");
  parser.NextToken();
  try {
    parser.RaiseInvalid();
  } catch (const ELORNEXEngineError& e) {
    EXPECT_EQ(e.Details().MessageText, "Invalid expression abc found  in import data");
  }
  try {
    parser.RaiseMessage("Invalid number of fields");
  } catch (const ELORNEXEngineError& e) {
    EXPECT_EQ(e.Details().MessageText, "Invalid number of fields in import data");
  }
}

// Only the quote of the value's own kind is collapsed in a quoted value; an
// unquoted one collapses both kinds, and one quote alone stays.
TEST(ImportParser, QuotesCollapseByTheValuesKind) {
  // In the last value the outer quotes enclose the text and the inner pair collapses to a single
  // quote.
  EXPECT_EQ(Tokens("'a\"\"b',\"c''d\",it's,\"\"\"\"\n"),
            (std::vector<TTok>{{3, "a\"\"b"}, {',', ""}, {4, "c''d"}, {',', ""}, {1, "it's"}, {',', ""}, {4, "\""},
                               {10, ""}, {0, ""}}));
}
