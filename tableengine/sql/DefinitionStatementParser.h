#pragma once

#include <cstdint>
#include <string>

class TCreateField;
class TCreateIndex;
class TDataQuery;
class TExpToken;
class TExpressionParser;
class TExpressionVerifier;

// The grammar of the definition and utility statements: it fills the query
// from the token after the statement's keywords to its end of statement.
// Every error is the SQL parsing error at the offending token.
class TDefinitionStatementParser {
public:
  explicit TDefinitionStatementParser(TDataQuery& query);
  TDefinitionStatementParser(const TDefinitionStatementParser&) = delete;
  TDefinitionStatementParser& operator=(const TDefinitionStatementParser&) = delete;

  // Parses the statement of the query's kind (5 to 20).
  void Parse();

  void ParseCreateTable();
  void ParseCreateIndex();
  void ParseAlterTable();
  void ParseEmptyTable();
  void ParseOptimizeTable();
  void ParseExportTable();
  void ParseImportTable();
  void ParseVerifyTable();
  void ParseRepairTable();
  void ParseUpgradeTable();
  void ParseDropTable();
  void ParseRenameTable();
  void ParseDropIndex();
  void ParseStartTransaction();
  void ParseRollback();
  void ParseCommitWork();

  // A column name, then its type (required, or taken only when the next
  // word names one). On a definition that has its name the name read is
  // the new one.
  void ParseColumnDefinition(TCreateField& field, bool typeRequired);
  void ParseColumnOptions(TCreateField& field);
  // DEFAULT, MIN and MAX values; what names the value in the error.
  std::string ParseConstantValue(const char* what);
  void ParseIndexFlags(TCreateIndex& index);
  void ParseIndexColumns(TCreateIndex& index);
  void ParseIndexColumn(TCreateIndex& index);
  void ParseCompression(TCreateIndex& index);
  void ParseCreateTableOptions();
  void ParseAlterTableOptions();
  void ParseTextIndex();
  void ParseDescription();
  void ParseIndexPageSize();
  void ParseBlobBlockSize();
  void ParseUserVersion();
  void ParseLastAutoInc();
  void ParseNoBackup();
  void ParseDelimiter();
  void ParseWithHeaders();
  void ParseColumns();
  void ParseFormats();
  // IF EXISTS / IF NOT EXISTS when IF stands at the token.
  bool ParseIfExists();
  bool ParseIfNotExists();

private:
  // [IF EXISTS] table-name into TableName.
  void ParseTargetTable(bool ifExistsAllowed);
  // One action of ALTER TABLE after its ADD, REDEFINE or DROP.
  void ParseAlterAction();
  // [CONSTRAINT name] [UNIQUE] [NOCASE] PRIMARY KEY index-columns [COMPRESS ...].
  void ParseKeyClause(TCreateIndex& index, bool withColumns);
  TCreateIndex& NewIndexClause();
  // A single primary expression that must be a plain column name; the
  // token, owned by the caller.
  TExpToken* ParsePlainColumnName();
  // A string expression of constants, evaluated now and cut at 255 bytes.
  std::string ParseConstantString();
  // One character of a string constant (delimiter, decimal separator).
  char ParseCharacterConstant(char otherwise);
  void ParseFileOptions();
  bool AtWord(const char* const* words) const;

  TDataQuery& fQuery;
  TExpressionParser& fParser;
  TExpressionVerifier& fVerifier;
};
