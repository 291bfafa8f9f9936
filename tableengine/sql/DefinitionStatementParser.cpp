#include "tableengine/sql/DefinitionStatementParser.h"

#include <charconv>
#include <memory>

#include "tableengine/sql/DataQuery.h"
#include "tableengine/sql/QueryStatement.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpEvaluator.h"
#include "tableengine/storage/ExpTokenTree.h"
#include "tableengine/storage/ExpressionParser.h"
#include "tableengine/storage/ExpressionVerifier.h"

namespace {

// An integer of the statement that must fit T ("Integer" expected otherwise).
template <class T>
T TakeInteger(TExpressionParser& p) {
  if (!p.TokenKindIs(ltInteger)) p.RaiseExpected("Integer");
  const std::string digits = p.GetTokenRawText();
  T value{};
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) p.RaiseExpected("Integer");
  p.NextToken();
  return value;
}

// Words that end the column list of CREATE TABLE where a column would start.
constexpr const char* kTableClauseWords[] = {"CONSTRAINT", "PRIMARY", "UNIQUE",    "NOCASE", "TEXT", "DESCRIPTION",
                                             "BLOB",       "LOCALE",  "ENCRYPTED", "USER",   nullptr};
constexpr const char* kKeyClauseWords[] = {"CONSTRAINT", "PRIMARY", "UNIQUE", "NOCASE", nullptr};
// Words after the first name of REDEFINE that are no new column name.
constexpr const char* kRedefineFollowers[] = {
    "AT",   "DESCRIPTION", "NOT",   "NULLABLE", "DEFAULT", "MIN",   "MINIMUM",   "MAX",  "MAXIMUM",
    "CHARCASE", "COMPRESS", "TEXT", "STOP",   "SPACE",   "INCLUDE", "INDEX", "BLOB", "LOCALE",
    "ENCRYPTED", "USER",   "LAST",  "NOBACKUP", nullptr};

}  // namespace

void TDataQuery::ParseDefinitionStatement() { TDefinitionStatementParser(*this).Parse(); }

TDefinitionStatementParser::TDefinitionStatementParser(TDataQuery& query)
    : fQuery(query), fParser(query.Statement->Parser()), fVerifier(query.Statement->Verifier()) {}

bool TDefinitionStatementParser::AtWord(const char* const* words) const {
  for (; *words; ++words)
    if (fParser.TokenIsKeyword(*words)) return true;
  return false;
}

void TDefinitionStatementParser::Parse() {
  switch (fQuery.Kind) {
    case skCreateTable: ParseCreateTable(); break;
    case skCreateIndex: ParseCreateIndex(); break;
    case skAlterTable: ParseAlterTable(); break;
    case skEmptyTable: ParseEmptyTable(); break;
    case skOptimizeTable: ParseOptimizeTable(); break;
    case skExportTable: ParseExportTable(); break;
    case skImportTable: ParseImportTable(); break;
    case skVerifyTable: ParseVerifyTable(); break;
    case skRepairTable: ParseRepairTable(); break;
    case skUpgradeTable: ParseUpgradeTable(); break;
    case skDropTable: ParseDropTable(); break;
    case skRenameTable: ParseRenameTable(); break;
    case skDropIndex: ParseDropIndex(); break;
    case skStartTransaction: ParseStartTransaction(); break;
    case skRollback: ParseRollback(); break;
    case skCommit: ParseCommitWork(); break;
    default: fParser.RaiseInvalid(); break;
  }
  fQuery.ParseEndOfStatement();
}

// ---- common parts

bool TDefinitionStatementParser::ParseIfExists() {
  if (!fParser.TokenIsKeyword("IF")) return false;
  fParser.NextToken();
  fParser.ExpectKeyword("EXISTS");
  fParser.NextToken();
  return true;
}

bool TDefinitionStatementParser::ParseIfNotExists() {
  if (!fParser.TokenIsKeyword("IF")) return false;
  fParser.NextToken();
  fParser.ExpectKeyword("NOT");
  fParser.NextToken();
  fParser.ExpectKeyword("EXISTS");
  fParser.NextToken();
  return true;
}

void TDefinitionStatementParser::ParseTargetTable(bool ifExistsAllowed) {
  if (ifExistsAllowed) fQuery.IfExists = ParseIfExists();
  fQuery.TableName = CutQueryText(fQuery.ParseTableName());
}

TExpToken* TDefinitionStatementParser::ParsePlainColumnName() {
  TExpTokenTreePtr token = fParser.ParsePrimary(0);
  if (token->Kind != tkColumnName || !token->Qualifier.empty() || token->ColumnName == "*")
    fVerifier.RaiseExpectedText(*token, "column name");
  return token.release();
}

TCreateIndex& TDefinitionStatementParser::NewIndexClause() {
  auto index = std::make_unique<TCreateIndex>(&fQuery);
  index->Line = static_cast<std::uint32_t>(fParser.GetLine());
  index->Column = static_cast<std::uint32_t>(fParser.GetTokenColumn());
  fQuery.CreateIndexes.push_back(std::move(index));
  return *fQuery.CreateIndexes.back();
}

void TDefinitionStatementParser::ParseColumnDefinition(TCreateField& field, bool typeRequired) {
  TExpToken* name = ParsePlainColumnName();
  TExpToken* typed = name;
  if (field.NameToken) {
    field.NewNameToken = name;
    field.NewColumnName = CutQueryText(name->ColumnName);
  } else {
    field.NameToken = name;
    field.ColumnName = CutQueryText(name->ColumnName);
  }
  // The name token carries the type, with its length and scale arguments.
  if (!fParser.ParseDataType(typed, 0, !typeRequired)) return;
  fVerifier.SetCastSize(*typed);
  field.DataType = typed->DataType;
  field.SubType = typed->SubType;
  field.Scale = 0;
  switch (typed->DataType) {
    case dtString: field.Size = static_cast<std::int16_t>(typed->DataSize - 1); break;
    case dtBytes:
    case dtVarBytes: field.Size = static_cast<std::int16_t>(typed->DataSize); break;
    case dtBCD:
      field.Size = 0;
      field.Scale = typed->Scale;
      break;
    default: field.Size = 0; break;
  }
}

void TDefinitionStatementParser::ParseColumnOptions(TCreateField& field) {
  TExpressionParser& p = fParser;
  if (p.TokenIsKeyword("DESCRIPTION")) {
    p.NextToken();
    field.Description = CutQueryText(p.GetTokenText());
    field.DescriptionGiven = true;
    p.NextToken();
  }
  if (p.TokenIsKeyword("NOT")) {
    p.NextToken();
    p.ExpectKeyword("NULL");
    p.NextToken();
    field.Required = true;
    field.NullabilityGiven = true;
  } else if (p.TokenIsKeyword("NULLABLE")) {
    p.NextToken();
    field.Required = false;
    field.NullabilityGiven = true;
  }
  if (p.TokenIsKeyword("PRIMARY") || p.TokenIsKeyword("UNIQUE")) {
    TCreateIndex& index = NewIndexClause();
    if (p.TokenIsKeyword("PRIMARY")) {
      p.NextToken();
      p.ExpectKeyword("KEY");
    } else {
      index.IndexName = field.ColumnName;
      index.Unique = true;
    }
    p.NextToken();
    auto column = std::make_unique<TCreateIndexField>(&fQuery);
    column->ColumnName = field.ColumnName;
    index.Fields.push_back(std::move(column));
  }
  if (p.TokenIsKeyword("DEFAULT")) {
    p.NextToken();
    field.DefaultValue = ParseConstantValue("default expression");
    field.DefaultGiven = true;
  }
  if (p.TokenIsKeyword("MIN") || p.TokenIsKeyword("MINIMUM")) {
    p.NextToken();
    field.MinimumValue = ParseConstantValue("minimum expression");
    field.MinimumGiven = true;
  }
  if (p.TokenIsKeyword("MAX") || p.TokenIsKeyword("MAXIMUM")) {
    p.NextToken();
    field.MaximumValue = ParseConstantValue("maximum expression");
    field.MaximumGiven = true;
  }
  if (p.TokenIsKeyword("CHARCASE")) {
    p.NextToken();
    if (p.TokenIsKeyword("UPPER"))
      field.CharCase = 2;
    else if (p.TokenIsKeyword("LOWER"))
      field.CharCase = 1;
    else if (p.TokenIsKeyword("NOCHANGE"))
      field.CharCase = 0;
    else
      p.RaiseExpected("UPPER, LOWER, or NOCHANGE");
    p.NextToken();
    field.CharCaseGiven = true;
  }
  if (p.TokenIsKeyword("COMPRESS")) {
    p.NextToken();
    field.Compression = TakeInteger<std::uint8_t>(p);
    field.CompressionGiven = true;
  }
}

std::string TDefinitionStatementParser::ParseConstantValue(const char* what) {
  TExpressionParser& p = fParser;
  static const char* const kWords[] = {"CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_GUID",
                                       "TRUE",         "FALSE",        nullptr};
  std::string sign;
  if (p.TokenKindIs('-') || p.TokenKindIs('+')) {
    sign = p.GetTokenRawText();
    p.NextToken();
  } else if (!AtWord(kWords) && !p.TokenIsString() && !p.TokenKindIs(ltInteger) && !p.TokenKindIs(ltReal)) {
    p.RaiseExpected(what);
  }
  const std::string text = CutQueryText(sign + p.GetTokenText());
  p.NextToken();
  return text;
}

void TDefinitionStatementParser::ParseIndexFlags(TCreateIndex& index) {
  if (fParser.TokenIsKeyword("UNIQUE")) {
    index.Unique = true;
    fParser.NextToken();
  }
  if (fParser.TokenIsKeyword("NOCASE")) {
    index.NoCase = true;
    fParser.NextToken();
  }
}

void TDefinitionStatementParser::ParseIndexColumns(TCreateIndex& index) {
  if (!fParser.SkipChar('(')) fParser.RaiseExpected("(");
  do ParseIndexColumn(index);
  while (fParser.SkipChar(','));
  if (!fParser.SkipChar(')')) fParser.RaiseExpected(")");
}

void TDefinitionStatementParser::ParseIndexColumn(TCreateIndex& index) {
  if (index.Fields.size() >= static_cast<std::size_t>(kMaxQueryOrderItems))
    fVerifier.RaiseAt(fParser.GetLine(), fParser.GetTokenColumn(),
                      "Too many index columns (at most " + std::to_string(kMaxQueryOrderItems) + ")");
  auto column = std::make_unique<TCreateIndexField>(&fQuery);
  column->Column = ParsePlainColumnName();
  column->ColumnName = CutQueryText(column->Column->ColumnName);
  if (fParser.TokenIsKeyword("ASC") || fParser.TokenIsKeyword("ASCENDING")) {
    fParser.NextToken();
  } else if (fParser.TokenIsKeyword("DESC") || fParser.TokenIsKeyword("DESCENDING")) {
    column->Descending = true;
    fParser.NextToken();
  }
  index.Fields.push_back(std::move(column));
}

void TDefinitionStatementParser::ParseCompression(TCreateIndex& index) {
  TExpressionParser& p = fParser;
  if (!p.TokenIsKeyword("COMPRESS")) return;
  p.NextToken();
  if (p.TokenIsKeyword("FULL"))
    index.Compression = 3;
  else if (p.TokenIsKeyword("DUPBYTE"))
    index.Compression = 1;
  else if (p.TokenIsKeyword("TRAILBYTE"))
    index.Compression = 2;
  else if (p.TokenIsKeyword("NONE"))
    index.Compression = 0;
  else
    p.RaiseExpected("FULL, DUPBYTE, TRAILBYTE, or NONE");
  p.NextToken();
}

void TDefinitionStatementParser::ParseKeyClause(TCreateIndex& index, bool withColumns) {
  TExpressionParser& p = fParser;
  if (p.TokenIsKeyword("CONSTRAINT")) {
    p.NextToken();
    p.NextToken();  // the constraint's name is not kept
  }
  ParseIndexFlags(index);
  p.ExpectKeyword("PRIMARY");
  p.NextToken();
  p.ExpectKeyword("KEY");
  p.NextToken();
  if (!withColumns) return;
  ParseIndexColumns(index);
  ParseCompression(index);
}

// ---- CREATE TABLE, CREATE INDEX

void TDefinitionStatementParser::ParseCreateTable() {
  TExpressionParser& p = fParser;
  fQuery.IfNotExists = ParseIfNotExists();
  fQuery.TableName = CutQueryText(fQuery.ParseTableName());
  if (!p.SkipChar('(')) p.RaiseExpected("(");
  while (!AtWord(kTableClauseWords) && !p.TokenKindIs(')')) {
    if (fQuery.CreateFields.size() >= static_cast<std::size_t>(kMaxQueryColumns))
      fVerifier.RaiseAt(p.GetLine(), p.GetTokenColumn(),
                        "Too many columns (at most " + std::to_string(kMaxQueryColumns) + ")");
    fQuery.CreateFields.push_back(std::make_unique<TCreateField>(&fQuery));
    TCreateField& field = *fQuery.CreateFields.back();
    ParseColumnDefinition(field, true);
    if (!p.TokenKindIs(',')) ParseColumnOptions(field);
    if (!p.SkipChar(',')) break;
  }
  if (AtWord(kKeyClauseWords)) ParseKeyClause(NewIndexClause(), true);
  ParseCreateTableOptions();
  if (!p.SkipChar(')')) p.RaiseExpected(")");
}

void TDefinitionStatementParser::ParseCreateIndex() {
  TExpressionParser& p = fParser;
  const bool afterIndexWord = !fQuery.IndexUnique && !fQuery.IndexNoCase;
  if (!afterIndexWord) {
    if (fQuery.IndexUnique && p.TokenIsKeyword("NOCASE")) {
      fQuery.IndexNoCase = true;
      p.NextToken();
    }
    p.ExpectKeyword("INDEX");
    p.NextToken();
  }
  fQuery.IfNotExists = ParseIfNotExists();
  TCreateIndex& index = NewIndexClause();
  index.Unique = fQuery.IndexUnique;
  index.NoCase = fQuery.IndexNoCase;
  if (!p.TokenIsName()) p.RaiseExpected("index name");
  index.IndexName = CutQueryText(p.GetTokenText());
  p.NextToken();
  p.ExpectKeyword("ON");
  p.NextToken();
  fQuery.TableName = CutQueryText(fQuery.ParseTableName());
  ParseIndexColumns(index);
  ParseCompression(index);
}

// ---- table options

void TDefinitionStatementParser::ParseCreateTableOptions() {
  ParseTextIndex();
  ParseDescription();
  ParseIndexPageSize();
  ParseBlobBlockSize();
  fQuery.ParseLocale();
  fQuery.ParseEncryptedWith();
  ParseUserVersion();
  ParseUserVersion();
  ParseLastAutoInc();
}

void TDefinitionStatementParser::ParseAlterTableOptions() {
  ParseCreateTableOptions();
  ParseNoBackup();
}

std::string TDefinitionStatementParser::ParseConstantString() {
  TExpTokenTreePtr value = fParser.ParseAdditive(0);
  fVerifier.SetColumnCallback(nullptr, [](void*, TExpToken&) { return false; });
  fVerifier.Verify(value.get(), false, false);
  fVerifier.CheckStringOrMemo(*value);
  TExpEvalContext context;
  EvaluateExpToken(*value, context);
  return CutQueryText(value->StringValue());
}

char TDefinitionStatementParser::ParseCharacterConstant(char otherwise) {
  TExpTokenTreePtr value = fParser.ParsePrimary(0);
  fVerifier.RequireConstant(*value);
  fVerifier.CheckStringOrMemo(*value);
  const std::string text = value->StringValue();
  return text.empty() ? otherwise : text[0];
}

void TDefinitionStatementParser::ParseTextIndex() {
  TExpressionParser& p = fParser;
  if (!p.TokenIsKeyword("TEXT")) return;
  p.NextToken();
  p.ExpectKeyword("INDEX");
  p.NextToken();
  fQuery.TextIndex = std::make_unique<TCreateIndex>(&fQuery);
  TCreateIndex& index = *fQuery.TextIndex;
  index.Line = static_cast<std::uint32_t>(p.GetLine());
  index.Column = static_cast<std::uint32_t>(p.GetTokenColumn());
  if (!p.SkipChar('(')) p.RaiseExpected("(");
  if (!p.TokenKindIs(')')) {
    do ParseIndexColumn(index);
    while (p.SkipChar(','));
  }
  if (!p.SkipChar(')')) p.RaiseExpected(")");
  if (p.TokenIsKeyword("STOP")) {
    p.NextToken();
    p.ExpectKeyword("WORDS");
    p.NextToken();
    const std::string words = ParseConstantString();
    fQuery.StopWords.clear();
    std::size_t start = 0;
    while (start <= words.size()) {
      const std::size_t space = words.find(' ', start);
      const std::string word = words.substr(start, space == std::string::npos ? std::string::npos : space - start);
      if (!word.empty()) fQuery.StopWords.push_back(word);
      if (space == std::string::npos) break;
      start = space + 1;
    }
    fQuery.StopWordsGiven = true;
  }
  auto characters = [&](const char* word, TTextIndexCharSet& set, bool& given) {
    if (!p.TokenIsKeyword(word)) return;
    p.NextToken();
    p.ExpectKeyword("CHARS");
    p.NextToken();
    set.reset();
    for (unsigned char c : ParseConstantString()) set.set(c);
    given = true;
  };
  characters("SPACE", fQuery.SpaceChars, fQuery.SpaceCharsGiven);
  characters("INCLUDE", fQuery.IncludeChars, fQuery.IncludeCharsGiven);
}

void TDefinitionStatementParser::ParseDescription() {
  if (!fParser.TokenIsKeyword("DESCRIPTION")) return;
  fParser.NextToken();
  fQuery.Description = CutQueryText(fParser.GetTokenText());
  fQuery.DescriptionGiven = true;
  fParser.NextToken();
}

void TDefinitionStatementParser::ParseIndexPageSize() {
  TExpressionParser& p = fParser;
  if (!p.TokenIsKeyword("INDEX")) return;
  p.NextToken();
  p.ExpectKeyword("PAGE");
  p.NextToken();
  p.ExpectKeyword("SIZE");
  p.NextToken();
  fQuery.IndexPageSize = TakeInteger<std::uint32_t>(p);
  fQuery.IndexPageSizeGiven = true;
}

void TDefinitionStatementParser::ParseBlobBlockSize() {
  TExpressionParser& p = fParser;
  if (!p.TokenIsKeyword("BLOB")) return;
  p.NextToken();
  p.ExpectKeyword("BLOCK");
  p.NextToken();
  p.ExpectKeyword("SIZE");
  p.NextToken();
  fQuery.BlobBlockSize = TakeInteger<std::uint32_t>(p);
  fQuery.BlobBlockSizeGiven = true;
}

void TDefinitionStatementParser::ParseUserVersion() {
  TExpressionParser& p = fParser;
  if (!p.TokenIsKeyword("USER")) return;
  p.NextToken();
  const bool major = p.TokenIsKeyword("MAJOR");
  if (!major && !p.TokenIsKeyword("MINOR")) p.RaiseExpected("MAJOR or MINOR");
  p.NextToken();
  p.ExpectKeyword("VERSION");
  p.NextToken();
  const auto version = TakeInteger<std::uint16_t>(p);
  if (major) {
    fQuery.UserMajorVersion = version;
    fQuery.UserMajorVersionGiven = true;
  } else {
    fQuery.UserMinorVersion = version;
    fQuery.UserMinorVersionGiven = true;
  }
}

void TDefinitionStatementParser::ParseLastAutoInc() {
  TExpressionParser& p = fParser;
  if (!p.TokenIsKeyword("LAST")) return;
  p.NextToken();
  p.ExpectKeyword("AUTOINC");
  p.NextToken();
  fQuery.LastAutoInc = TakeInteger<std::int32_t>(p);
  fQuery.LastAutoIncGiven = true;
}

void TDefinitionStatementParser::ParseNoBackup() {
  if (!fParser.TokenIsKeyword("NOBACKUP")) return;
  fQuery.NoBackup = true;
  fParser.NextToken();
}

// ---- ALTER TABLE

void TDefinitionStatementParser::ParseAlterTable() {
  TExpressionParser& p = fParser;
  ParseTargetTable(true);
  static const char* const kActions[] = {"ADD", "REDEFINE", "DROP", nullptr};
  while (AtWord(kActions)) {
    ParseAlterAction();
    if (!p.SkipChar(',')) break;
  }
  ParseAlterTableOptions();
}

void TDefinitionStatementParser::ParseAlterAction() {
  TExpressionParser& p = fParser;
  const bool add = p.TokenIsKeyword("ADD");
  const bool redefine = p.TokenIsKeyword("REDEFINE");
  p.NextToken();
  const bool keyClause = add || redefine ? AtWord(kKeyClauseWords)
                                         : (p.TokenIsKeyword("CONSTRAINT") || p.TokenIsKeyword("PRIMARY"));
  if (keyClause) {
    TCreateIndex& index = NewIndexClause();
    index.AddIndex = add;
    index.RedefineIndex = redefine;
    index.DropIndex = !add && !redefine;
    ParseKeyClause(index, !index.DropIndex);
    return;
  }
  if (p.TokenIsKeyword("COLUMN")) p.NextToken();
  fQuery.CreateFields.push_back(std::make_unique<TCreateField>(&fQuery));
  TCreateField& field = *fQuery.CreateFields.back();
  field.AddColumn = add;
  field.RedefineColumn = redefine;
  field.DropColumn = !add && !redefine;
  if (add)
    field.IfNotExists = ParseIfNotExists();
  else
    field.IfExists = ParseIfExists();
  ParseColumnDefinition(field, add);
  if (field.DropColumn) return;
  if (redefine && p.TokenIsName() && !AtWord(kRedefineFollowers)) ParseColumnDefinition(field, false);
  if (p.TokenKindIs(',')) return;
  if (p.TokenIsKeyword("AT")) {
    p.NextToken();
    field.Position = TakeInteger<std::int16_t>(p);
  }
  ParseColumnOptions(field);
}

// ---- maintenance statements

void TDefinitionStatementParser::ParseEmptyTable() { ParseTargetTable(true); }

void TDefinitionStatementParser::ParseOptimizeTable() {
  TExpressionParser& p = fParser;
  ParseTargetTable(true);
  if (p.TokenIsKeyword("ON")) {
    p.NextToken();
    if (!p.TokenIsName()) p.RaiseExpected("index name");
    fQuery.IndexName = CutQueryText(p.GetTokenText());
    p.NextToken();
  }
  ParseNoBackup();
}

void TDefinitionStatementParser::ParseExportTable() {
  ParseTargetTable(true);
  if (fParser.TokenIsKeyword("EXCLUSIVE")) {
    fQuery.Exclusive = true;
    fParser.NextToken();
  }
  fParser.ExpectKeyword(fQuery.Kind == skExportTable ? "TO" : "FROM");
  fParser.NextToken();
  if (!fParser.TokenIsName()) fParser.RaiseExpected("file name");
  fQuery.FileName = CutQueryText(fParser.GetTokenText());
  fParser.NextToken();
  ParseFileOptions();
}

void TDefinitionStatementParser::ParseImportTable() { ParseExportTable(); }

void TDefinitionStatementParser::ParseFileOptions() {
  ParseDelimiter();
  ParseWithHeaders();
  ParseColumns();
  ParseFormats();
}

void TDefinitionStatementParser::ParseDelimiter() {
  if (!fParser.TokenIsKeyword("DELIMITER")) return;
  fParser.NextToken();
  fQuery.Delimiter = ParseCharacterConstant(',');
}

void TDefinitionStatementParser::ParseWithHeaders() {
  if (!fParser.TokenIsKeyword("WITH")) return;
  fParser.NextToken();
  fParser.ExpectKeyword("HEADERS");
  fParser.NextToken();
  fQuery.WithHeaders = true;
}

void TDefinitionStatementParser::ParseColumns() {
  TExpressionParser& p = fParser;
  if (!p.TokenIsKeyword("COLUMNS")) return;
  p.NextToken();
  if (!p.SkipChar('(')) p.RaiseExpected("(");
  if (!fQuery.ColumnNames) fQuery.ColumnNames = std::make_unique<std::vector<std::string>>();
  do {
    if (!p.TokenIsName()) p.RaiseExpected("column name");
    if (fQuery.ColumnNames->size() >= static_cast<std::size_t>(kMaxQueryColumns))
      fVerifier.RaiseAt(p.GetLine(), p.GetTokenColumn(),
                        "Too many columns (at most " + std::to_string(kMaxQueryColumns) + ")");
    fQuery.ColumnNames->push_back(CutQueryText(p.GetTokenText()));
    p.NextToken();
  } while (p.SkipChar(','));
  if (!p.SkipChar(')')) p.RaiseExpected(")");
}

void TDefinitionStatementParser::ParseFormats() {
  TExpressionParser& p = fParser;
  if (p.TokenIsKeyword("DATE")) {
    p.NextToken();
    if (!p.TokenIsString()) p.RaiseExpected("date format string");
    fQuery.DateFormat = CutQueryText(p.GetTokenText());
    p.NextToken();
  }
  if (p.TokenIsKeyword("TIME")) {
    p.NextToken();
    if (!p.TokenIsString()) p.RaiseExpected("time format string");
    fQuery.TimeFormat = CutQueryText(p.GetTokenText());
    p.NextToken();
  }
  if (p.TokenIsKeyword("DECIMAL")) {
    p.NextToken();
    fQuery.DecimalSeparator = ParseCharacterConstant('.');
  }
}

void TDefinitionStatementParser::ParseVerifyTable() { ParseTargetTable(true); }

void TDefinitionStatementParser::ParseRepairTable() {
  ParseTargetTable(true);
  if (!fParser.TokenIsKeyword("FORCEINDEXREBUILD")) return;
  fQuery.ForceIndexRebuild = true;
  fParser.NextToken();
}

void TDefinitionStatementParser::ParseUpgradeTable() { ParseTargetTable(true); }

void TDefinitionStatementParser::ParseDropTable() { ParseTargetTable(true); }

void TDefinitionStatementParser::ParseRenameTable() {
  ParseTargetTable(true);
  fParser.ExpectKeyword("TO");
  fParser.NextToken();
  fQuery.NewTableName = CutQueryText(fQuery.ParseTableName());
}

void TDefinitionStatementParser::ParseDropIndex() {
  TExpressionParser& p = fParser;
  ParseTargetTable(true);
  if (p.SkipChar('.')) {
    if (!p.TokenIsName()) p.RaiseExpected("index name");
    fQuery.IndexName = CutQueryText(p.GetTokenText());
    p.NextToken();
  }
  // IF EXISTS is also taken after the index it applies to.
  if (!fQuery.IfExists) fQuery.IfExists = ParseIfExists();
}

// ---- transactions

void TDefinitionStatementParser::ParseStartTransaction() {
  TExpressionParser& p = fParser;
  if (!p.TokenIsKeyword("WITH")) return;
  p.NextToken();
  fQuery.TransactionTables = std::make_unique<std::vector<std::string>>();
  do fQuery.TransactionTables->push_back(CutQueryText(fQuery.ParseTableName()));
  while (p.SkipChar(','));
}

void TDefinitionStatementParser::ParseRollback() {
  if (fParser.TokenIsKeyword("WORK")) fParser.NextToken();
}

void TDefinitionStatementParser::ParseCommitWork() {
  if (fParser.TokenIsKeyword("WORK")) fParser.NextToken();
  if (!fParser.TokenIsKeyword("FLUSH")) return;
  fQuery.CommitFlush = true;
  fParser.NextToken();
}
