/*
 * Turns the tokens of one SQL statement into the fields of a TDataQuery tree. ParseStatement picks
 * the statement kind from the leading keywords and hands over to a clause parser. The clause
 * parsers share the statement's one parser, run in a fixed order and leave it on the first token
 * they do not own. Members of a set operation and the source of an INSERT are further TDataQuery
 * objects that re-enter ParseStatement on that same parser. Code after a raising call counts on
 * that call not returning.
 */
#include <charconv>
#include <memory>

#include "tableengine/sql/DataQuery.h"
#include "tableengine/sql/QueryStatement.h"
#include "tableengine/sql/SourceTable.h"
#include "tableengine/storage/BufferRoutines.h"
#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpEngineLink.h"
#include "tableengine/storage/ExpTokenTree.h"
#include "tableengine/storage/ExpressionParser.h"
#include "tableengine/storage/ExpressionVerifier.h"

namespace {

// Flags of each clause's expressions.
constexpr TParseFlags kSelectItemFlags = pfAggregates | pfStar | pfPredicates | pfQualifiedNames;
constexpr TParseFlags kJoinFlags = pfPredicates | pfParameters | pfQualifiedNames;
// Of these clauses, only WHERE admits subqueries; a join condition takes the same flags without
// them.
constexpr TParseFlags kWhereFlags = pfPredicates | pfParameters | pfSubQueries | pfQualifiedNames;
constexpr TParseFlags kHavingFlags = pfAggregates | pfPredicates | pfQualifiedNames;
// A VALUES item has no table to qualify a name with, unlike a SET value, which may read columns of
// the source tables.
constexpr TParseFlags kInsertValueFlags = pfPredicates | pfParameters;
constexpr TParseFlags kSetValueFlags = pfPredicates | pfParameters | pfQualifiedNames;

// Words that end a table reference. Without them the WHERE in "FROM a WHERE" would be read as the
// correlation name of a.
const std::vector<const char*> kSelectFromEnds = {
    "EXCLUSIVE", "LEFT", "RIGHT", "INNER", "JOIN", "WHERE", "ORDER", "GROUP", "HAVING", "TOP", "RANGE",
    "ENCRYPTED", "LOCALE", "NOJOINOPTIMIZE", "UNION", "INTERSECT", "EXCEPT"};
const std::vector<const char*> kJoinedTableEnds = {"EXCLUSIVE", "ON"};
const std::vector<const char*> kInsertTableEnds = {"EXCLUSIVE", "VALUES", "SELECT"};
const std::vector<const char*> kUpdateTableEnds = {"EXCLUSIVE", "SET"};
const std::vector<const char*> kChangeFromEnds = {"EXCLUSIVE", "LEFT", "RIGHT", "INNER",
                                                  "JOIN", "WHERE", "COMMIT", "NOJOINOPTIMIZE"};

// Raises ASCII letters only and drops line breaks, so "drop table" gives "DROP TABLE SQL
// statement".
std::string StatementName(std::string text) {
  std::string name;
  for (char c : text) {
    if (c == '\r' || c == '\n') continue;
    name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }
  return name + " SQL statement";
}

// Keep this list in step with IntegerConstant, which returns 0 for a type it does not decode.
bool IsIntegerType(std::uint8_t type) {
  return type == dtSmallInt || type == dtInteger || type == dtWord || type == dtLargeInt;
}

// Signed types pass through their own width first so that the sign is extended: the bytes FF FF
// give -1 as dtSmallInt but 65535 as dtWord.
std::int64_t IntegerConstant(const TExpToken& token) {
  switch (token.DataType) {
    case dtSmallInt: return static_cast<std::int16_t>(ReadUInt16LE(token.Value));
    case dtWord: return ReadUInt16LE(token.Value);
    case dtInteger: return static_cast<std::int32_t>(ReadUInt32LE(token.Value));
    case dtLargeInt: return static_cast<std::int64_t>(ReadUInt64LE(token.Value));
    default: return 0;
  }
}

// Restores the parser's owning query when a nested parse ends, however.
class TOwningQuerySwitch {
public:
  // The initializer list saves the old owner before the body overwrites it. The switch must not
  // outlive the parser, which it holds by reference.
  TOwningQuerySwitch(TExpressionParser& parser, TDataQuery* query) : fParser(parser), fSaved(parser.Statement) {
    parser.Statement = query;
  }
  ~TOwningQuerySwitch() { fParser.Statement = fSaved; }
  TOwningQuerySwitch(const TOwningQuerySwitch&) = delete;
  TOwningQuerySwitch& operator=(const TOwningQuerySwitch&) = delete;

private:
  TExpressionParser& fParser;
  TDataQuery* fSaved;
};

}  // namespace

// Nested queries are built with the same Statement, so a child goes on at the very token where its
// parent stopped.
TExpressionParser& TDataQuery::Parser() const { return Statement->Parser(); }

// Call this before adding an entry, with the current size. With a limit of 3, sizes 0 to 2 pass
// and a size of 3 raises, so the list never grows past the limit.
void TDataQuery::CheckCount(std::size_t count, std::size_t limit, const char* what) const {
  if (count < limit) return;
  TExpressionParser& p = Parser();
  RaiseExpressionError(p.Engine, p.ErrorCode, p.TableName, p.DatabaseName,
                       std::string("Too many ") + what + " (at most " + std::to_string(limit) + ") in " +
                           p.Description,
                       p.GetLine(), p.GetTokenColumn());
}

// ---- dispatch

void TDataQuery::ParseStatement(TDataQuery* parent) {
  // An executed query returns here without moving the parser or changing its parsed fields.
  if (Executed) return;
  ParentQuery = parent;
  TExpressionParser& p = Parser();
  // A nested statement sets its own start mark. The outer one is kept and put back at the end, so
  // that the parent's StatementText still begins at the parent's start.
  const std::size_t outerMark = p.StatementMark();
  // An opening parenthesis can only introduce a SELECT. The mark is set after it, and ParseSelect
  // takes the closing one because InParentheses is set.
  if (p.TokenKindIs('(')) {
    p.NextToken();
    p.MarkStatementStart();
    InParentheses = true;
    if (!p.TokenIsKeyword("SELECT")) p.RaiseExpected("SELECT");
    Kind = skSelect;
  } else {
    p.MarkStatementStart();
    struct TKeywordKind {
      const char* Word;
      std::uint8_t Kind;
      bool NeedsTable;  // TABLE must follow the keyword
    };
    static const TKeywordKind kKeywordKinds[] = {
        {"SELECT", skSelect, false},         {"INSERT", skInsert, false},        {"UPDATE", skUpdate, false},
        {"DELETE", skDelete, false},         {"ALTER", skAlterTable, true},      {"EMPTY", skEmptyTable, true},
        {"OPTIMIZE", skOptimizeTable, true}, {"EXPORT", skExportTable, true},    {"IMPORT", skImportTable, true},
        {"VERIFY", skVerifyTable, true},     {"REPAIR", skRepairTable, true},    {"UPGRADE", skUpgradeTable, true},
        {"RENAME", skRenameTable, true},     {"ROLLBACK", skRollback, false},    {"COMMIT", skCommit, false},
    };
    // The words in the table are all different, so at most one entry matches and the loop needs no
    // early exit.
    const TKeywordKind* simple = nullptr;
    for (const TKeywordKind& entry : kKeywordKinds)
      if (p.TokenIsKeyword(entry.Word)) simple = &entry;
    if (simple) {
      if (simple->NeedsTable) {
        p.NextToken();
        if (!p.TokenIsKeyword("TABLE")) p.RaiseExpected("TABLE");
      }
      Kind = simple->Kind;
    } else if (p.TokenIsKeyword("CREATE")) {
      p.NextToken();
      if (p.TokenIsKeyword("TABLE")) {
        Kind = skCreateTable;
      } else if (p.TokenIsKeyword("INDEX")) {
        Kind = skCreateIndex;
      } else if (p.TokenIsKeyword("UNIQUE")) {
        // UNIQUE and NOCASE already settle the kind. The words after them are left for
        // ParseDefinitionStatement to read.
        Kind = skCreateIndex;
        IndexUnique = true;
      } else if (p.TokenIsKeyword("NOCASE")) {
        Kind = skCreateIndex;
        IndexNoCase = true;
      } else {
        p.RaiseExpected("TABLE, INDEX, UNIQUE, or NOCASE");
      }
    } else if (p.TokenIsKeyword("DROP")) {
      p.NextToken();
      if (p.TokenIsKeyword("TABLE")) {
        Kind = skDropTable;
      } else if (p.TokenIsKeyword("INDEX")) {
        Kind = skDropIndex;
      } else {
        p.RaiseExpected("TABLE or INDEX");
      }
    } else if (p.TokenIsKeyword("START")) {
      p.NextToken();
      if (!p.TokenIsKeyword("TRANSACTION")) p.RaiseExpected("TRANSACTION");
      Kind = skStartTransaction;
    } else {
      p.RaiseExpected(
          "SELECT, INSERT, UPDATE, DELETE, CREATE, ALTER, DROP, RENAME, EMPTY, OPTIMIZE, EXPORT, IMPORT, VERIFY, "
          "REPAIR, UPGRADE, START, ROLLBACK, or COMMIT");
    }
  }
  // Each branch above stops on its last keyword, so this one step moves past it for all of them.
  // The statement name is taken right here, before any clause has been read, and then serves in
  // the messages of both parser and verifier.
  p.NextToken();
  const std::string name = StatementName(p.GetStatementText());
  p.Description = name;
  Statement->Verifier().Description = name;
  switch (Kind) {
    case skSelect: ParseSelect(); break;
    case skInsert: ParseInsert(); break;
    case skUpdate: ParseUpdate(); break;
    case skDelete: ParseDelete(); break;
    default: ParseDefinitionStatement(); break;
  }
  // Read the text before restoring the mark; the other way round, a nested query would get text
  // starting at its parent's mark.
  StatementText = p.GetStatementText();
  p.SetStatementMark(outerMark);
}

// A semicolon is consumed and what follows it is not examined here, whereas the end token stays
// current.
void TDataQuery::ParseEndOfStatement() {
  TExpressionParser& p = Parser();
  if (p.SkipChar(';')) return;
  if (p.TokenKindIs(ltEnd)) return;
  p.RaiseExpected("end of statement");
}

// Returns the name with at most one backslash prefix, as in db\orders, joined into one string. A
// second backslash is left unread for the caller.
std::string TDataQuery::ParseTableName() {
  TExpressionParser& p = Parser();
  if (!p.TokenIsName()) p.RaiseExpected("table name");
  std::string name = p.GetTokenText();
  p.NextToken();
  if (p.TokenKindIs('\\')) {
    p.NextToken();
    if (!p.TokenIsName()) p.RaiseExpected("table name");
    name += "\\" + p.GetTokenText();
    p.NextToken();
  }
  return name;
}

// COMMIT counts as an end word only in the source of an INSERT. In "INSERT INTO a SELECT * FROM b
// COMMIT FLUSH" it belongs to the INSERT and must not become the correlation name of b.
bool TDataQuery::IsEndWord(const std::vector<const char*>& endWords) const {
  for (const char* word : endWords)
    if (Parser().TokenIsKeyword(word)) return true;
  return Nesting == qnInsertSource && Parser().TokenIsKeyword("COMMIT");
}

TSourceTable* TDataQuery::ParseTableReference(const std::vector<const char*>& endWords) {
  TExpressionParser& p = Parser();
  CheckCount(SourceTables.size(), kMaxQuerySourceTables, "tables");
  auto table = std::make_unique<TSourceTable>(this);
  // Numbers start at 1 and follow the order in SourceTables. The position is stored before the
  // name is read, while the parser still stands on it.
  table->Number = static_cast<std::uint16_t>(SourceTables.size() + 1);
  table->Line = static_cast<std::uint32_t>(p.GetLine());
  table->Column = static_cast<std::uint32_t>(p.GetTokenColumn());
  table->SetTableName(ParseTableName());
  // After AS the end words are not consulted; a bare name is taken as a correlation name only if
  // it is not one of them.
  if (p.TokenIsKeyword("AS")) {
    p.NextToken();
    if (!p.TokenIsName()) p.RaiseExpected("table correlation name");
    table->SetCorrelationName(CutQueryText(p.GetTokenText()));
    p.NextToken();
  } else if (p.TokenIsName() && !IsEndWord(endWords)) {
    table->SetCorrelationName(CutQueryText(p.GetTokenText()));
    p.NextToken();
  }
  if (p.TokenIsKeyword("EXCLUSIVE")) {
    table->Exclusive = true;
    p.NextToken();
  }
  // The table joins the list before the duplicate check, and the local pointer is empty after the
  // move, hence back(). The returned pointer does not own the table; it stays valid while the list
  // grows, because only the smart pointers move.
  SourceTables.push_back(std::move(table));
  CheckDuplicateCorrelationName(*SourceTables.back());
  return SourceTables.back().get();
}

void TDataQuery::ParseFromList(const std::vector<const char*>& endWords, bool updateFrom) {
  TExpressionParser& p = Parser();
  // Opening parentheses are counted rather than parsed recursively. For "((a JOIN b ON x) JOIN c
  // ON y)" the count goes to 2, then 1 after the first condition and 0 after the second.
  // ParseJoins returns with 0 or raises, so each comma entry starts afresh.
  int openParentheses = 0;
  bool first = true;
  for (;;) {
    while (p.SkipChar('(')) ++openParentheses;
    if (first && updateFrom) {
      // The first entry of UPDATE ... FROM is the target table again.
      TSourceTable* target = FirstSourceTable();
      // The position is saved because ParseTableName moves on, and the message has to point at the
      // name itself.
      const std::int32_t line = p.GetLine();
      const std::int32_t column = p.GetTokenColumn();
      const std::string name = ParseTableName();
      // The probe puts the name through the same SetTableName as the target's, so the comparison
      // sees both in the same form. It never enters SourceTables; adding the target a second time
      // would make it another source table.
      TSourceTable probe(this);
      probe.SetTableName(name);
      if (!SameTextAscii(probe.TableName, target->TableName))
        Statement->Verifier().RaiseAt(line, column, "Expected UPDATE table name but instead found " + name);
      const bool viaAs = p.TokenIsKeyword("AS");
      if (viaAs) {
        p.NextToken();
        if (!p.TokenIsName()) p.RaiseExpected("table correlation name");
      }
      // A correlation name may be left out here, but one that is given has to match the target's,
      // ignoring case.
      if (viaAs || (p.TokenIsName() && !IsEndWord(endWords))) {
        if (!SameTextAscii(p.GetTokenText(), target->CorrelationName))
          p.RaiseExpected("UPDATE table correlation name");
        p.NextToken();
      }
      if (p.TokenIsKeyword("EXCLUSIVE")) {
        target->Exclusive = true;
        p.NextToken();
      }
    } else {
      ParseTableReference(endWords);
    }
    first = false;
    ParseJoins(openParentheses);
    if (!p.SkipChar(',')) break;
    MultipleTables = true;
  }
}

// Reads joins until no join keyword follows. Each one adds a source table and a TJoinExpression,
// so the joins are kept as a flat list in written order, with parentheses only checked for
// balance.
void TDataQuery::ParseJoins(int& openParentheses) {
  TExpressionParser& p = Parser();
  for (;;) {
    std::uint8_t kind;
    if (p.TokenIsKeyword("JOIN")) {
      kind = jkInner;
    } else if (p.TokenIsKeyword("INNER")) {
      kind = jkInner;
      p.NextToken();
      p.ExpectKeyword("JOIN");
    } else if (p.TokenIsKeyword("LEFT") || p.TokenIsKeyword("RIGHT")) {
      // The kind is fixed before stepping on, since the keyword is gone afterwards. OUTER is
      // optional and changes nothing.
      kind = p.TokenIsKeyword("LEFT") ? jkLeftOuter : jkRightOuter;
      p.NextToken();
      if (p.TokenIsKeyword("OUTER")) p.NextToken();
      p.ExpectKeyword("JOIN");
    } else {
      break;
    }
    p.NextToken();
    MultipleTables = true;
    TSourceTable* joined = ParseTableReference(kJoinedTableEnds);
    p.ExpectKeyword("ON");
    p.NextToken();
    auto clause = std::make_unique<TJoinExpression>(this);
    clause->JoinKind = kind;
    // SourceTables owns the joined table; the clause merely points to it.
    clause->JoinedTable = joined;
    clause->Condition = p.ParseOr(kJoinFlags).release();
    JoinExpressions.push_back(std::move(clause));
    while (openParentheses > 0 && p.SkipChar(')')) --openParentheses;
  }
  if (p.TokenIsKeyword("FULL")) p.RaiseInvalid();
  // Closing parentheses are taken only after a join condition, so a lone "(a)" ends up here with a
  // count of 1 and raises.
  if (openParentheses > 0) p.RaiseExpected(")");
}

// ---- SELECT

void TDataQuery::ParseSelect() {
  TExpressionParser& p = Parser();
  // The two @ signs arrive as separate tokens. This form has no FROM or other clause and must be
  // followed directly by the end of the statement.
  if (p.TokenKindIs('@')) {
    p.NextToken();
    if (!p.SkipChar('@')) p.RaiseExpected("IDENTITY");
    p.ExpectKeyword("IDENTITY");
    p.NextToken();
    SelectIdentity = true;
    ParseEndOfStatement();
    return;
  }
  // ALL is the default and leaves no trace in the query.
  if (p.TokenIsKeyword("ALL")) {
    p.NextToken();
  } else if (p.TokenIsKeyword("DISTINCT")) {
    Distinct = true;
    p.NextToken();
  }
  for (;;) {
    ParseResultField();
    if (!p.SkipChar(',')) break;
  }
  if (p.TokenIsKeyword("INTO")) ParseInto();
  p.ExpectKeyword("FROM");
  p.NextToken();
  ParseFromList(kSelectFromEnds, false);
  ParseWhere();
  ParseGroupBy();
  ParseHaving();
  // A member of a set operation does not read ORDER BY. In "SELECT ... UNION SELECT ... ORDER BY
  // 1" the sort applies to the combined result, so the first query picks it up in
  // ParseSetOperations.
  if (SetOperation == soNone) ParseOrderBy();
  ParseSelectOptions();
  // The parenthesis is closed before set operators are looked for, so "(SELECT ...) UNION SELECT
  // ..." works.
  if (InParentheses && !p.SkipChar(')')) p.RaiseExpected(")");
  // A member returns here and leaves the next operator to the first query's loop. In "a UNION b
  // EXCEPT c", both b and c therefore become members of a, rather than c a member of b.
  if (SetOperation != soNone) return;
  // A written ORDER BY closes the query to set operators, while the implicit one of an IN subquery
  // does not. Only the outermost statement looks for its end; nested queries leave that to the
  // query around them.
  if (!HasOrderBy || ImplicitOrderBy) ParseSetOperations();
  if (Nesting == qnStatement) ParseEndOfStatement();
}

void TDataQuery::ParseInto() {
  TExpressionParser& p = Parser();
  // INTO is accepted only in an outermost SELECT that is not a member of a set operation.
  if (ParentQuery || Nesting != qnStatement || SetOperation != soNone) p.RaiseInvalid();
  p.NextToken();
  TableName = CutQueryText(ParseTableName());
}

void TDataQuery::ParseResultField() {
  TExpressionParser& p = Parser();
  CheckCount(ResultFields.size(), kMaxQueryColumns, "result columns");
  auto field = std::make_unique<TResultField>(this);
  // The mark and the later GetClauseText call enclose the expression. The text has to be taken
  // before the alias is read, or the alias would become part of it.
  p.MarkTokenStart();
  field->Expression = p.ParseOr(kSelectItemFlags).release();
  const std::string text = CutQueryText(p.GetClauseText());
  TExpToken* expression = field->Expression;
  TExpTokenTreePtr alias;
  if (p.TokenIsKeyword("AS")) {
    p.NextToken();
    alias = p.ParsePrimary(pfQualifiedNames);
  } else if (p.TokenIsName() && !p.TokenIsKeyword("INTO") && !p.TokenIsKeyword("FROM")) {
    alias = p.ParsePrimary(pfQualifiedNames);
  }
  // The alias is parsed as a primary and then narrowed to a plain column name, which refuses t.x,
  // * and constants.
  if (alias && (alias->Kind != tkColumnName || !alias->Qualifier.empty() || alias->ColumnName == "*"))
    Statement->Verifier().RaiseExpectedText(*alias, "column name");
  field->ExpressionText = text;
  if (expression->Kind == tkColumnName) {
    field->Calculated = false;
    field->Qualifier = CutQueryText(expression->Qualifier);
    field->SetSourceColumn(expression->ColumnName);
  } else if (ExpTokenContainsAggregate(expression)) {
    field->ContainsAggregate = true;
    HasAggregates = true;
    // A lone aggregate such as SUM(x) does not count as calculated, but SUM(x) + 1 does. The test
    // relies on the aggregate codes lying in one unbroken range from fnSum to fnStdDev.
    const bool singleAggregate =
        expression->Kind == tkFunctionName && expression->Code >= fnSum && expression->Code <= fnStdDev;
    if (!singleAggregate) {
      field->Calculated = true;
      HasCalculatedColumns = true;
    }
  } else {
    field->Calculated = true;
    HasCalculatedColumns = true;
  }
  if (alias) {
    // The name is copied before release(), which leaves alias null.
    field->OutputName = CutQueryText(alias->ColumnName);
    field->NameDerived = false;
    field->Alias = alias.release();
  }
  ResultFields.push_back(std::move(field));
}

// Like the other optional clauses, this returns with the token untouched when its keyword is
// absent, which lets the callers run them one after another.
void TDataQuery::ParseWhere() {
  TExpressionParser& p = Parser();
  if (!p.TokenIsKeyword("WHERE")) return;
  p.NextToken();
  WhereCondition = p.ParseOr(kWhereFlags).release();
  HasWhere = true;
}

void TDataQuery::ParseGroupBy() {
  TExpressionParser& p = Parser();
  if (!p.TokenIsKeyword("GROUP")) return;
  p.NextToken();
  p.ExpectKeyword("BY");
  p.NextToken();
  HasGroupBy = true;
  for (;;) {
    ParseGroupByItem();
    if (!p.SkipChar(',')) break;
  }
}

// HAVING does not require a GROUP BY at this stage; HasGroupBy is not consulted.
void TDataQuery::ParseHaving() {
  TExpressionParser& p = Parser();
  if (!p.TokenIsKeyword("HAVING")) return;
  p.NextToken();
  HavingCondition = p.ParseOr(kHavingFlags).release();
  HasHaving = true;
}

namespace {

// The column or result column number an ORDER BY or GROUP BY item names.
template <class TItem>
void TakeOrderingItem(TItem& field, const TExpressionVerifier& verifier) {
  // Serves both TGroupByField and TOrderByField, which must keep the same names for the members
  // used here. An item sets either ColumnName and Qualifier or ColumnNumber.
  TExpToken& item = *field.Item;
  verifier.RequireColumnOrConstant(item);
  if (item.Kind == tkColumnName) {
    field.ColumnName = CutQueryText(item.ColumnName);
    field.Qualifier = CutQueryText(item.Qualifier);
    return;
  }
  if (!IsIntegerType(item.DataType)) verifier.CheckInteger(item);
  const std::int64_t number = IntegerConstant(item);
  // The range is tested on the 64-bit value, because after the cast to 16 bits 65537 would look
  // like column 1. Column numbers start at 1.
  if (number < 1 || number > static_cast<std::int64_t>(kMaxQueryColumns))
    verifier.RaiseExpectedText(item, "column number");
  field.ColumnNumber = static_cast<std::int16_t>(number);
}

}  // namespace

void TDataQuery::ParseGroupByItem() {
  TExpressionParser& p = Parser();
  CheckCount(GroupByFields.size(), kMaxQueryOrderItems, "GROUP BY columns");
  auto field = std::make_unique<TGroupByField>(this);
  p.MarkTokenStart();
  // Only a primary is read, so an item is a column or a constant and not a longer expression.
  field->Item = p.ParsePrimary(pfQualifiedNames).release();
  field->ItemText = CutQueryText(p.GetClauseText());
  TakeOrderingItem(*field, Statement->Verifier());
  GroupByFields.push_back(std::move(field));
}

void TDataQuery::ParseOrderByItem() {
  TExpressionParser& p = Parser();
  CheckCount(OrderByFields.size(), kMaxQueryOrderItems, "ORDER BY columns");
  auto field = std::make_unique<TOrderByField>(this);
  p.MarkTokenStart();
  field->Item = p.ParsePrimary(pfQualifiedNames).release();
  if (p.TokenIsKeyword("ASC") || p.TokenIsKeyword("ASCENDING")) {
    p.NextToken();
  } else if (p.TokenIsKeyword("DESC") || p.TokenIsKeyword("DESCENDING")) {
    field->Descending = true;
    p.NextToken();
  }
  // The text is taken after the direction word, so for "Name DESC" it includes DESC.
  field->ItemText = CutQueryText(p.GetClauseText());
  TakeOrderingItem(*field, Statement->Verifier());
  OrderByFields.push_back(std::move(field));
}

// Can run twice for one query: from ParseSelect and again after its set operations.
void TDataQuery::ParseOrderBy() {
  TExpressionParser& p = Parser();
  if (p.TokenIsKeyword("ORDER")) {
    OrderByLine = p.GetLine();
    OrderByColumn = p.GetTokenColumn();
    p.NextToken();
    p.ExpectKeyword("BY");
    p.NextToken();
    // A written ORDER BY after the last member replaces the implicit sort instead of adding to it.
    if (ImplicitOrderBy) {
      OrderByFields.clear();
      ImplicitOrderBy = false;
    }
    HasOrderBy = true;
    for (;;) {
      ParseOrderByItem();
      if (!p.SkipChar(',')) break;
    }
    if (p.TokenIsKeyword("NOCASE")) {
      OrderByNoCase = true;
      p.NextToken();
    }
    return;
  }
  // An IN subquery without ORDER BY is sorted on its first result column. Testing HasOrderBy keeps
  // a second call from adding the item again.
  if (Nesting == qnInSubQuery && !HasOrderBy) {
    HasOrderBy = true;
    ImplicitOrderBy = true;
    OrderByNoCase = false;
    auto field = std::make_unique<TOrderByField>(this);
    // Builds by hand the token that a written "1" would stand for. TakeOrderingItem is not run on
    // it, so ColumnNumber is set directly below.
    auto* one = new TExpToken;
    one->Kind = tkConstantValue;
    one->Text = "1";
    one->DataType = dtInteger;
    // The size is set before the write, so that Value has its four bytes.
    one->SetDataSize(4);
    WriteUInt32LE(one->Value, 1);
    one->Query = this;
    field->Item = one;
    field->ItemText = "1";
    field->ColumnNumber = 1;
    OrderByFields.push_back(std::move(field));
  }
}

namespace {

std::int32_t ReadInteger(TExpressionParser& p) {
  if (!p.TokenKindIs(ltInteger)) p.RaiseExpected("Integer");
  const std::string text = p.GetTokenRawText();
  std::int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole token must convert: 2147483648 does not fit in 32 bits and raises. The parser steps
  // on only after success, so the message points at the number.
  if (error != std::errc() || end != text.data() + text.size()) p.RaiseExpected("Integer");
  p.NextToken();
  return value;
}

}  // namespace

// Each option is optional but the order is fixed, so one out of place stays unread for the caller.
// A second call after set operations can overwrite what the first one stored.
void TDataQuery::ParseSelectOptions() {
  TExpressionParser& p = Parser();
  if (p.TokenIsKeyword("TOP")) {
    p.NextToken();
    TopCount = ReadInteger(p);
  }
  ParseLocale();
  ParseEncryptedWith();
  if (p.TokenIsKeyword("NOJOINOPTIMIZE")) {
    NoJoinOptimize = true;
    p.NextToken();
  }
  if (p.TokenIsKeyword("JOINOPTIMIZECOSTS")) {
    JoinOptimizeCosts = true;
    p.NextToken();
  }
}

void TDataQuery::ParseLocale() {
  TExpressionParser& p = Parser();
  if (!p.TokenIsKeyword("LOCALE")) return;
  p.NextToken();
  TDataEngine* engine = GetDirectory()->Engine();
  if (p.TokenIsKeyword("CODE")) {
    p.NextToken();
    if (!p.TokenKindIs(ltInteger)) p.RaiseExpected("locale code");
    const std::string text = p.GetTokenRawText();
    std::uint32_t code = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    // Code 0 is accepted without asking the engine; any other code must be known to it.
    // LocaleGiven records that the clause was present, which Locale alone could not show for 0.
    if (error != std::errc() || end != text.data() + text.size() || (code != 0 && !engine->IsValidLocaleId(code)))
      p.RaiseExpected("locale code");
    Locale = code;
  } else {
    if (!p.TokenIsName() || !engine->LocaleNameExists(p.GetTokenText())) p.RaiseExpected("locale constant");
    Locale = engine->LocaleIdOfName(p.GetTokenText());
  }
  // Both branches still read the current token, so the step past it comes last.
  p.NextToken();
  LocaleGiven = true;
}

void TDataQuery::ParseEncryptedWith() {
  TExpressionParser& p = Parser();
  if (!p.TokenIsKeyword("ENCRYPTED")) return;
  p.NextToken();
  p.ExpectKeyword("WITH");
  p.NextToken();
  if (!p.TokenIsString()) p.RaiseExpected("String");
  Password = CutQueryText(p.GetTokenText());
  // An empty password leaves Encrypted false, yet EncryptedGiven is still set, which keeps that
  // case apart from a missing clause.
  Encrypted = !Password.empty();
  EncryptedGiven = true;
  p.NextToken();
}

void TDataQuery::ParseSetOperations() {
  TExpressionParser& p = Parser();
  bool any = false;
  for (;;) {
    std::uint8_t operation;
    if (p.TokenIsKeyword("UNION")) {
      operation = soUnion;
    } else if (p.TokenIsKeyword("INTERSECT")) {
      operation = soIntersect;
    } else if (p.TokenIsKeyword("EXCEPT")) {
      operation = soExcept;
    } else {
      break;
    }
    p.NextToken();
    if (p.TokenIsKeyword("ALL")) {
      // Depends on the ALL variant of each operation being numbered directly after its plain form,
      // so that order must be kept in the enumeration. DISTINCT just spells out the default.
      ++operation;
      p.NextToken();
    } else if (p.TokenIsKeyword("DISTINCT")) {
      p.NextToken();
    }
    auto member = std::make_unique<TDataQuery>(Statement);
    member->RequestLive = true;
    member->SetOperation = operation;
    // Members inherit the nesting, so COMMIT also ends table references in the later members of an
    // INSERT source.
    member->Nesting = Nesting;
    // Ownership passes to this query on the next line, so the raw pointer is what remains for the
    // parse.
    TDataQuery* raw = member.get();
    AddSetQuery(std::move(member));
    // Checked here because ParseStatement itself would accept any statement keyword.
    if (!p.TokenKindIs('(') && !p.TokenIsKeyword("SELECT")) p.RaiseExpected("SELECT");
    {
      // The block ends the switch before the loop goes on, so later tokens are parsed for the
      // outer query again.
      TOwningQuerySwitch owner(p, raw);
      raw->ParseStatement(this);
    }
    any = true;
  }
  // Without a set operator, ParseSelect has already read ORDER BY and the options. With one, "a
  // UNION b ORDER BY 1 TOP 5" has both still waiting, and they go to this query.
  if (!any) return;
  ParseOrderBy();
  ParseSelectOptions();
}

// ---- INSERT, UPDATE, DELETE

void TDataQuery::ParseUpdateField() {
  TExpressionParser& p = Parser();
  CheckCount(UpdateFields.size(), kMaxQueryColumns, "columns");
  auto field = std::make_unique<TUpdateField>(this);
  // Refuses a bare * before parsing; the later test on ColumnName catches the qualified form t.*.
  if (p.GetTokenText() == "*") p.RaiseExpected("column name");
  p.MarkTokenStart();
  field->Column = p.ParsePrimary(pfQualifiedNames).release();
  field->ColumnText = CutQueryText(p.GetClauseText());
  Statement->Verifier().RequireColumn(*field->Column);
  if (field->Column->ColumnName == "*") Statement->Verifier().RaiseExpectedText(*field->Column, "column name");
  field->ColumnName = CutQueryText(field->Column->ColumnName);
  field->Qualifier = CutQueryText(field->Column->Qualifier);
  UpdateFields.push_back(std::move(field));
}

void TDataQuery::ParseUpdateValue() {
  TExpressionParser& p = Parser();
  CheckCount(UpdateValues.size(), kMaxQueryColumns, "values");
  auto value = std::make_unique<TUpdateValue>(this);
  p.MarkTokenStart();
  // The kind decides whether qualified names are allowed: yes in SET, no in VALUES.
  value->Value = p.ParseOr(Kind == skInsert ? kInsertValueFlags : kSetValueFlags).release();
  value->ValueText = CutQueryText(p.GetClauseText());
  UpdateValues.push_back(std::move(value));
}

void TDataQuery::ParseInsert() {
  TExpressionParser& p = Parser();
  RequestLive = true;
  p.ExpectKeyword("INTO");
  p.NextToken();
  ParseTableReference(kInsertTableEnds);
  // The parenthesis after the table may open a column list or a SELECT. It is already consumed
  // when that becomes clear, so the flag remembers that a closing one is still due.
  bool sourceInParentheses = false;
  if (p.SkipChar('(')) {
    if (p.TokenIsKeyword("SELECT")) {
      sourceInParentheses = true;
    } else {
      for (;;) {
        ParseUpdateField();
        if (!p.SkipChar(',')) break;
      }
      if (!p.SkipChar(')')) p.RaiseExpected(")");
    }
  }
  // With no column list, a single "*" entry stands in for it. It is given no Column token, unlike
  // entries from ParseUpdateField.
  if (UpdateFields.empty()) {
    auto all = std::make_unique<TUpdateField>(this);
    all->ColumnName = "*";
    all->ColumnText = "*";
    UpdateFields.push_back(std::move(all));
  }
  if (!sourceInParentheses && p.TokenIsKeyword("VALUES")) {
    p.NextToken();
    p.ExpectAndSkipChar('(');
    for (;;) {
      ParseUpdateValue();
      if (!p.SkipChar(',')) break;
    }
    if (!p.SkipChar(')')) p.RaiseExpected(")");
  } else if (p.TokenIsKeyword("SELECT")) {
    auto child = std::make_unique<TDataQuery>(Statement);
    // This nesting makes the child leave COMMIT and the end of the statement to the INSERT, which
    // reads them below.
    child->Nesting = qnInsertSource;
    child->RequestLive = true;
    TDataQuery* raw = child.get();
    AddChildQuery(std::move(child));
    {
      TOwningQuerySwitch owner(p, raw);
      raw->ParseStatement(this);
    }
    if (sourceInParentheses && !p.SkipChar(')')) p.RaiseExpected(")");
  } else {
    p.RaiseExpected("VALUES or SELECT");
  }
  ParseCommit();
  ParseEndOfStatement();
}

void TDataQuery::ParseUpdate() {
  TExpressionParser& p = Parser();
  RequestLive = true;
  // The target becomes the first source table before FROM is read; ParseFromList relies on that
  // when it matches the repeated name.
  ParseTableReference(kUpdateTableEnds);
  p.ExpectKeyword("SET");
  p.NextToken();
  // Each round adds one field and one value, so equal indexes in UpdateFields and UpdateValues
  // belong together.
  for (;;) {
    ParseUpdateField();
    if (!p.SkipChar('=')) p.RaiseExpected("=");
    ParseUpdateValue();
    if (!p.SkipChar(',')) break;
  }
  if (p.TokenIsKeyword("FROM")) {
    p.NextToken();
    ParseFromList(kChangeFromEnds, true);
  }
  ParseChangeTail();
}

void TDataQuery::ParseDelete() {
  TExpressionParser& p = Parser();
  RequestLive = true;
  p.ExpectKeyword("FROM");
  p.NextToken();
  // Nothing has been added to SourceTables yet, so the first FROM entry is read as a new table,
  // unlike in UPDATE.
  ParseFromList(kChangeFromEnds, false);
  ParseChangeTail();
}

// Shared end of UPDATE and DELETE. COMMIT has to come before the join options, and WHERE before
// both.
void TDataQuery::ParseChangeTail() {
  TExpressionParser& p = Parser();
  ParseWhere();
  ParseCommit();
  if (p.TokenIsKeyword("NOJOINOPTIMIZE")) {
    NoJoinOptimize = true;
    p.NextToken();
  }
  if (p.TokenIsKeyword("JOINOPTIMIZECOSTS")) {
    JoinOptimizeCosts = true;
    p.NextToken();
  }
  ParseEndOfStatement();
}

// Accepts "COMMIT INTERVAL 100", "COMMIT INTERVAL 100 FLUSH" and "COMMIT FLUSH"; a bare COMMIT
// raises. In the reverse order, INTERVAL after FLUSH is left unread.
void TDataQuery::ParseCommit() {
  TExpressionParser& p = Parser();
  if (!p.TokenIsKeyword("COMMIT")) return;
  p.NextToken();
  if (p.TokenIsKeyword("INTERVAL")) {
    p.NextToken();
    CommitInterval = ReadInteger(p);
    CommitIntervalGiven = true;
    if (p.TokenIsKeyword("FLUSH")) {
      CommitFlush = true;
      p.NextToken();
    }
  } else if (p.TokenIsKeyword("FLUSH")) {
    CommitFlush = true;
    p.NextToken();
  } else {
    p.RaiseExpected("INTERVAL and/or FLUSH");
  }
}
