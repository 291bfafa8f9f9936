#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tableengine/cursor/CursorTypes.h"
#include "tableengine/sql/ColumnEqualities.h"
#include "tableengine/sql/QueryClauses.h"
#include "tableengine/storage/FieldDescriptor.h"
#include "tableengine/storage/IndexDescriptor.h"
#include "tableengine/storage/TextIndexParams.h"

class TFilter;
class TResultField;

class TDataCursor;
class TDataDirectory;
class TDataSession;
class TExpToken;
class TExpressionParser;
class TJoin;
class TQueryStatement;
class TSourceTable;
struct TQueryRows;
struct TQueryRow;

// Statement kinds (TDataQuery::Kind); the numbers are fixed.
enum TStatementKind : std::uint8_t {
  skSelect = 1, skInsert, skUpdate, skDelete, skCreateTable, skAlterTable, skEmptyTable,
  skOptimizeTable, skExportTable, skImportTable, skVerifyTable, skRepairTable, skUpgradeTable,
  skDropTable, skRenameTable, skCreateIndex, skDropIndex, skStartTransaction, skRollback,
  skCommit, skBackup, skRestore,
};

// How a query hangs in its statement (TDataQuery::Nesting).
enum TQueryNesting : std::uint8_t { qnStatement = 0, qnInsertSource = 1, qnInSubQuery = 2 };

// The operation joining a set-operation member to its chain.
enum TSetOperation : std::uint8_t {
  soNone = 0, soUnion, soUnionAll, soIntersect, soIntersectAll, soExcept, soExceptAll,
};

// Limits of one statement; each is refused with a parse error when passed.
constexpr std::size_t kMaxQueryColumns = 1024;      // result, INSERT and SET columns
constexpr std::size_t kMaxQueryOrderItems = 128;    // ORDER BY and GROUP BY items (index key fields)
constexpr std::size_t kMaxQuerySourceTables = 1024; // tables of one query
constexpr std::size_t kMaxStatementParameters = 65535;

// One parsed statement, sub-query or set-operation member: the object tree
// the parser fills and planning and execution read and extend.
class TDataQuery {
public:
  explicit TDataQuery(TQueryStatement* statement);

  // The temporary result of a SELECT lies in memory files while its rows
  // take at most this many bytes (8 MiB), else in the session's private
  // folder, so that a large result never holds its table in memory. Below
  // zero, every result is written to the folder.
  static std::int64_t MemoryResultLimit();
  static void SetMemoryResultLimit(std::int64_t bytes);
  ~TDataQuery();
  TDataQuery(const TDataQuery&) = delete;
  TDataQuery& operator=(const TDataQuery&) = delete;

  TQueryStatement* Statement;
  TDataQuery* ParentQuery = nullptr;
  std::vector<std::unique_ptr<TDataQuery>> ChildQueries;
  std::vector<std::unique_ptr<TDataQuery>> SetQueries;
  bool Executed = false;
  std::uint8_t Kind = 0;
  bool IndexNoCase = false;
  bool IndexUnique = false;
  bool InParentheses = false;
  double ExecutionTime = 0;
  bool RequestLive = true;
  std::int32_t RowsAffected = 0;
  std::int32_t MaxRowCount = -1;
  bool Distinct = false;
  bool HasAggregates = false;
  bool HasCalculatedColumns = false;
  bool MultipleTables = false;
  bool NoJoinOptimize = false;
  bool JoinOptimizeCosts = false;
  bool HasWhere = false;
  bool HasHaving = false;
  bool HasOrderBy = false;
  bool ImplicitOrderBy = false;
  std::vector<std::unique_ptr<TOrderByField>> OrderByFields;
  bool OrderByNoCase = false;
  std::int32_t OrderByLine = 0, OrderByColumn = 0;
  bool HasGroupBy = false;
  std::vector<std::unique_ptr<TGroupByField>> GroupByFields;
  bool ResultIsLive = false;
  bool ResultIsBaseTable = false;
  std::uint8_t Nesting = qnStatement;
  std::uint8_t SetOperation = soNone;
  std::string TableName;
  std::string NewTableName;
  bool Exclusive = false;
  std::string IndexName;
  std::string FileName;
  char Delimiter = ',';
  bool WithHeaders = false;
  std::unique_ptr<std::vector<std::string>> ColumnNames;
  std::string DateFormat = "yyyy-mm-dd";
  std::string TimeFormat = "hh:mm:ss.zzz ampm";
  char DecimalSeparator = '.';
  bool ForceIndexRebuild = false;
  TDataDirectory* ResultDatabase = nullptr;
  TDataCursor* ResultCursor = nullptr;
  std::vector<std::unique_ptr<TSourceTable>> SourceTables;
  std::vector<std::unique_ptr<TSourceTable>> FunctionTables;
  std::vector<TSourceTable*> JoinOrder;
  std::vector<std::unique_ptr<TJoinExpression>> JoinExpressions;
  std::vector<std::unique_ptr<TResultField>> ResultFields;
  std::vector<TResultField*> HiddenAggregates;
  std::vector<std::unique_ptr<TUpdateField>> UpdateFields;
  std::vector<std::unique_ptr<TUpdateValue>> UpdateValues;
  std::vector<std::unique_ptr<TCreateField>> CreateFields;
  std::vector<std::unique_ptr<TCreateIndex>> CreateIndexes;
  std::unique_ptr<TCreateIndex> TextIndex;
  TExpToken* WhereCondition = nullptr;
  TExpToken* HavingCondition = nullptr;
  TExpToken* ScanCondition = nullptr;  // spans tables, checked per row combination
  TExpToken* RowCondition = nullptr;   // single-table parts that became no filter
  // RowCondition taken apart when it is only column equalities, for this execution.
  TColumnEqualities RowEqualities;
  bool Encrypted = false;
  std::string Password;
  std::uint32_t Locale = 0;
  std::uint32_t IndexPageSize = 4096;
  std::uint32_t BlobBlockSize = 512;
  std::string Description;
  std::uint16_t UserMajorVersion = 1;
  std::uint16_t UserMinorVersion = 0;
  std::int32_t LastAutoInc = -1;
  bool NoBackup = false;
  std::int32_t CommitInterval = 0;
  bool CommitFlush = false;
  bool EncryptedGiven = false, LocaleGiven = false, IndexPageSizeGiven = false, BlobBlockSizeGiven = false;
  bool DescriptionGiven = false, UserMajorVersionGiven = false, UserMinorVersionGiven = false;
  bool CommitIntervalGiven = false;
  std::int32_t TopCount = -1;
  bool IfExists = false, IfNotExists = false;
  std::vector<std::string> StopWords;
  bool StopWordsGiven = false;
  TTextIndexCharSet SpaceChars;
  bool SpaceCharsGiven = false;
  TTextIndexCharSet IncludeChars;
  bool IncludeCharsGiven = false;
  std::unique_ptr<std::vector<std::string>> TransactionTables;
  std::vector<TFieldDescriptor> FieldDescriptors;  // at most 1024, numbered from 1
  std::uint8_t SecondaryIndexCount = 0;
  TIndexDescriptors IndexDescriptors{};
  std::unique_ptr<TIndexDescriptor> TextIndexDescriptor;
  bool RestructureNeeded = false;  // ALTER TABLE: a prepared clause changes the table
  std::string StatementText;
  bool SelectIdentity = false;
  bool LastAutoIncGiven = false;

  // Set by preparation of a SELECT.
  bool Grouped = false;          // GROUP BY given, or every column an aggregate
  bool SingleGroup = false;      // every result column is an aggregate: one row
  bool HasBlobColumns = false;
  bool HasBlobExpressions = false;
  bool HasAggregateExpressions = false;  // columns computed from aggregates
  bool OrderByIndexFound = false;
  std::uint8_t OrderByIndex = 0;
  bool OrderByExpression = false;
  std::string ResultTableName;   // the temporary result table, deleted with the result
  bool ResultInMemory = false;   // the temporary result table lies in memory files
  TFilter* LiveFilter = nullptr; // the WHERE filter of a live result on the base cursor
  // The rows of the last execution of a sub-query, set-operation member or
  // INSERT source (and of a canned main query while it is written out).
  std::unique_ptr<TQueryRows> Rows;

  // Per execution (planning).
  std::vector<TSourceTable*> TriedDrivers;
  std::int64_t FilterCostTotal = 0;
  bool FilterInstalled = false;

  // ---- Services ----

  void AddChildQuery(std::unique_ptr<TDataQuery> query);
  void AddSetQuery(std::unique_ptr<TDataQuery> query);
  // Closes and frees the result cursor (only forgets it when it is the first
  // source table's own) and releases the result database.
  void CloseResult();
  TDataSession* GetSession() const;
  TDataDirectory* GetDirectory() const;
  TSourceTable* FirstSourceTable() const;
  // The table an INSERT, UPDATE or DELETE changes: the first one declared.
  TSourceTable* ChangedTable() const;
  bool PlanRequested() const;
  // Adds the text, word-wrapped at 80 columns, as one plan entry.
  void AddPlanLine(const std::string& text);
  void AddPlanLine() { AddPlanLine(std::string()); }
  [[noreturn]] void RaiseExecutionError(const std::string& message) const;
  void DoQueryProgress(std::uint16_t percent, bool& abort);
  std::uint16_t GetProgressPercentStep() const;
  void CheckRights() const;
  static std::string GetStatementKindName(std::uint8_t kind);

  // The correlation names the tree refers to, ";"-separated; true in mixed
  // when it mixes tables in one operand or holds an IN sub-query.
  bool GetReferencedTables(TExpToken* token, std::string& names);
  // Through NOT, AND and OR: a comparison of columns on both sides whose two
  // sides refer to different tables.
  bool HasCrossTableComparison(TExpToken* token);
  // Raises the duplicate-name error when another source table has the
  // correlation name of table.
  void CheckDuplicateCorrelationName(const TSourceTable& table) const;

  // The source table a column token belongs to, resolved and recorded in
  // the token (correlation name, else the first table holding the column);
  // none when no table has it.
  TSourceTable* ResolveColumn(TExpToken& column);

  // ---- Parsing (parser) ----

  void ParseStatement(TDataQuery* parent);
  void ParseSelect();
  void ParseSetOperations();
  void ParseJoins(int& openParentheses);
  void ParseWhere();
  void ParseGroupBy();
  void ParseHaving();
  void ParseOrderBy();
  void ParseSelectOptions();
  void ParseInto();
  void ParseInsert();
  void ParseUpdate();
  void ParseDelete();
  void ParseCommit();
  // WHERE, COMMIT and the join options ending UPDATE and DELETE.
  void ParseChangeTail();
  std::string ParseTableName();
  void ParseEndOfStatement();
  void ParseResultField();
  void ParseUpdateField();
  void ParseUpdateValue();
  void ParseGroupByItem();
  void ParseOrderByItem();
  // The statements of the definition and utility kinds after their keywords.
  void ParseDefinitionStatement();
  // The LOCALE and ENCRYPTED WITH options, each when it stands at the token.
  void ParseLocale();
  void ParseEncryptedWith();

  // ---- Planning ----

  void LinkDeclaredTables();
  void AttachJoinClauses();
  void ConvertRightOuterJoins();
  void RerootJoinTree(std::uint8_t kind, TSourceTable* table);
  void SplitWhereClause();
  void RemoveRedundantJoins();
  // Sorts the source tables by level and numbers them by position.
  void SortSourceTablesByLevel();
  void RenumberSourceTables();
  void ResetJoinFilters();
  void RefreshSourceTables();
  void ApplyWhereConditions(int pass);
  void ApplyTableCondition(int pass, TExpToken* condition, TSourceTable* table);
  void OrderJoins();
  bool CanReorderJoins(TSourceTable*& candidate);
  std::uint8_t GetJoinOptimizationLevel();
  std::string DescribeJoins() const;
  // The plan's header and footer sections of this query.
  void WritePlanHeader();
  void WritePlanFooter();
  // Opens the tables LASTAUTOINC() and IDENT_CURRENT() calls name, once
  // the expressions that name them are verified.
  void OpenFunctionTables();
  // Every step of planning that preparation runs, in order.
  void PlanJoins();
  // The steps of an execution before rows are produced.
  void PrepareExecution(bool canned);
  // Verifies the conditions and values again once parameters are bound.
  void VerifyWithParameterTypes();
  // Evaluates the scan and row conditions for the current row combination.
  bool RowCombinationHolds();

  // ---- Preparation and execution ----

  // Prepares the parsed statement once: child queries and set-operation
  // members first, then the statement by its kind. Raises 11949.
  void Prepare();
  // Executes the prepared statement; the result cursor of a main SELECT
  // (owned by the query), else none. False when the progress callback
  // asked to stop.
  bool Execute(TDataCursor*& resultCursor);
  void OpenSourceTables();
  void PrepareSelect();
  void CheckResultColumns();
  void MakeColumnName(const std::string& baseName, const std::string& givenName, TResultField& column,
                      std::uint8_t kind);
  void CheckOrderBy();
  void CheckGroupBy();
  void CheckDistinct();
  bool IsSingleGroup() const;
  void FindOrderByIndex();
  bool CanBeLive() const;
  void SetLiveFieldDefinitions();
  // The cursor of the statement's target table; without one named, a new
  // temporary result table, in memory files unless onDisk (then in the
  // session's private folder).
  void OpenTargetCursor(bool onDisk = false);
  // The database that the folder part of a table or file reference names,
  // opened once more through the session: no folder, the statement's own
  // database; "Memory", the in-memory one; a plain name, the database open
  // in the session under that name; any other folder only when it is the
  // statement's own folder (a relative one taken from that folder). Anything
  // else raises "The <what> <reference> lies outside the database folder"
  // before a file is touched.
  TDataDirectory* OpenReferencedDatabase(const std::string& what, const std::string& reference,
                                         const std::string& folder, bool keepTablesOpen);
  // The table name of a reference to a table of that database: a folder part
  // must name it as OpenReferencedDatabase resolves folders, else the
  // reference is refused.
  std::string TableNameIn(TDataDirectory& database, const std::string& reference);
  void CreateResultTable();
  // The result column the name (and correlation name) denotes, with its
  // 1-based number; aggregates only when asked.
  TResultField* FindResultColumn(bool includeAggregates, const std::string& name, const std::string& qualifier,
                                 std::size_t& number) const;
  std::size_t VisibleColumnCount() const;
  void CollectAggregates(TResultField& column);
  void SetAggregateKind(TResultField& column, TExpToken& call);
  void BindHavingAggregates();
  // Runs the row generators of a SELECT into Rows; false when stopped.
  bool ExecuteSelect(bool writeResult);
  bool GenerateRows();
  void GenerateIdentityRow();
  void MergeSetOperations();
  // Orders the rows (ORDER BY, else GROUP BY) and keeps the first TOP of them.
  void SortAndLimitRows(bool limit = true);
  void WriteResultRows();
  // Moves an empty temporary result table from memory files to the private
  // folder.
  void SpillResultTable();
  // The bytes the rows take in a result table of that record size.
  std::int64_t ResultBytes(std::uint32_t recordSize) const;
  // Whether the IN sub-query's result holds the value of the condition's
  // left side for the outer query's current rows.
  bool EvaluateSubQuery(TExpToken& condition);
  void PrepareInsert();
  void PrepareUpdate();
  void PrepareDelete();
  void CheckInsertColumns();
  void AddInsertSelectValues();
  void VerifyUpdateValues();
  void MarkUpdateTarget(bool on);
  bool ExecuteInsertValues();
  bool ExecuteInsertSelect();
  bool ExecuteUpdate();
  bool ExecuteDelete();
  // START TRANSACTION, COMMIT and ROLLBACK on the statement's database.
  void ExecuteTransaction();
  // The definition and utility statements (every kind but 1 to 4).
  void PrepareDefinitionStatement();
  void ExecuteDefinitionStatement();

private:
  // Parsing helpers.
  TSourceTable* ParseTableReference(const std::vector<const char*>& endWords);
  bool IsEndWord(const std::vector<const char*>& endWords) const;
  void ParseFromList(const std::vector<const char*>& endWords, bool updateFrom);
  TExpressionParser& Parser() const;
  void CheckCount(std::size_t count, std::size_t limit, const char* what) const;

  // Planning helpers.
  TSourceTable* FindJoinSourceOf(TExpToken* condition, TSourceTable* joined, bool& invalid);
  int SplitWhereNode(TExpToken*& node);
  void MoveToScanCondition(TExpToken* node);
  bool SpansTables(TExpToken* node);
  TSourceTable* TableOfSide(TExpToken* side);
  bool IsLeftOuterTarget(TSourceTable* table) const;
  TJoin* FindJoinTo(TSourceTable* table, std::uint8_t kind, TSourceTable** from) const;
  bool Reaches(TSourceTable* from, TSourceTable* to) const;
  void RenumberLevelsBelow(TSourceTable* table);
  void ApplyWhereNode(int pass, TExpToken* node);
  void WritePlanTitle(const std::string& title);
};

// Splits a table or file reference at its last "/", "\\" or ":": the folder part
// with that delimiter (empty without one) and the name after it.
void SplitReferenceFolder(const std::string& reference, std::string& folder, std::string& name);

// Merges two ";"-separated lists of correlation names; true when they differ.
bool MergeTableReferences(const std::string& a, const std::string& b, std::string& result);
