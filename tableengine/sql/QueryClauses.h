#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDataQuery;
class TExpToken;
class TSourceTable;

// The clause objects of a parsed statement. Each keeps its owning query
// first; texts hold at most 255 bytes; token trees are owned and freed with
// the object (TJoinExpression excepted, see there).

// One select-list entry.
class TResultField {
public:
  explicit TResultField(TDataQuery* query) : Query(query) {}
  ~TResultField();
  TResultField(const TResultField&) = delete;
  TResultField& operator=(const TResultField&) = delete;

  // Sets SourceColumn when it differs, and OutputName when that is still
  // empty and the name is not "*".
  void SetSourceColumn(const std::string& name);

  TDataQuery* Query;
  TSourceTable* SourceTable = nullptr;
  std::string SourceColumn;          // "*" for a star
  std::uint16_t SourceFieldNumber = 0;
  std::string Qualifier;
  std::uint8_t SourceDataType = 0;
  std::uint8_t SourceSubType = 0;
  std::int32_t SourceSize = 0;
  std::uint8_t SourceScale = 0;
  std::string OutputName;
  bool NameDerived = true;           // until an alias is given
  std::uint16_t FieldNumber = 0;     // result column, set by preparation
  std::uint8_t DataType = 0;
  std::uint8_t SubType = 0;
  std::int32_t Size = 0;             // value bytes; a string's length + 1
  std::uint8_t Scale = 0;
  std::uint8_t AggregateKind = 0;    // 0 none, 1 SUM, 2 RUNSUM, 3 MIN, 4 MAX, 5 AVG, 6 STDDEV, 8 COUNT
  std::uint16_t AuxiliaryFields[2] = {0, 0};
  bool CountStar = false;
  bool HiddenAggregate = false;
  bool Calculated = false;
  bool ContainsAggregate = false;
  std::string ExpressionText;        // without line breaks
  TExpToken* Expression = nullptr;
  TExpToken* Alias = nullptr;
};

// One INSERT column or UPDATE SET target.
class TUpdateField {
public:
  explicit TUpdateField(TDataQuery* query) : Query(query) {}
  ~TUpdateField();
  TUpdateField(const TUpdateField&) = delete;
  TUpdateField& operator=(const TUpdateField&) = delete;

  TDataQuery* Query;
  TSourceTable* TargetTable = nullptr;
  std::string ColumnName;  // "*": all columns in table order
  std::uint16_t FieldNumber = 0;
  std::string Qualifier;
  std::uint8_t DataType = 0;
  std::uint8_t SubType = 0;
  std::int32_t Size = 0;
  std::uint8_t Scale = 0;
  std::string ColumnText;
  TExpToken* Column = nullptr;
};

class TUpdateValue {
public:
  explicit TUpdateValue(TDataQuery* query) : Query(query) {}
  ~TUpdateValue();
  TUpdateValue(const TUpdateValue&) = delete;
  TUpdateValue& operator=(const TUpdateValue&) = delete;

  TDataQuery* Query;
  std::string ValueText;
  TExpToken* Value = nullptr;
};

// A column definition of CREATE TABLE, or a column action of ALTER TABLE.
class TCreateField {
public:
  explicit TCreateField(TDataQuery* query) : Query(query) {}
  ~TCreateField();
  TCreateField(const TCreateField&) = delete;
  TCreateField& operator=(const TCreateField&) = delete;

  TDataQuery* Query;
  std::string ColumnName;
  std::string NewColumnName;
  std::uint16_t FieldNumber = 0;
  std::uint8_t DataType = 0;
  std::uint8_t SubType = 0;
  std::int16_t Size = 0;
  std::uint8_t Scale = 0;
  std::string Description;
  bool DescriptionGiven = false;
  bool Required = false;
  bool NullabilityGiven = false;
  std::uint8_t CharCase = 0;
  bool CharCaseGiven = false;
  std::uint8_t Compression = 0;
  bool CompressionGiven = false;
  std::string MinimumValue, MaximumValue, DefaultValue;
  bool MinimumGiven = false, MaximumGiven = false, DefaultGiven = false;
  bool AddColumn = false, RedefineColumn = false, DropColumn = false;
  std::int16_t Position = 0;
  TExpToken* NameToken = nullptr;
  TExpToken* NewNameToken = nullptr;
  bool IfExists = false, IfNotExists = false;
};

class TCreateIndexField {
public:
  explicit TCreateIndexField(TDataQuery* query) : Query(query) {}
  ~TCreateIndexField();
  TCreateIndexField(const TCreateIndexField&) = delete;
  TCreateIndexField& operator=(const TCreateIndexField&) = delete;

  TDataQuery* Query;
  std::string ColumnName;
  bool Descending = false;
  TExpToken* Column = nullptr;
};

class TCreateIndex {
public:
  explicit TCreateIndex(TDataQuery* query) : Query(query) {}
  TCreateIndex(const TCreateIndex&) = delete;
  TCreateIndex& operator=(const TCreateIndex&) = delete;

  void ClearFields() { Fields.clear(); }

  TDataQuery* Query;
  std::string IndexName;
  std::vector<std::unique_ptr<TCreateIndexField>> Fields;
  bool Unique = false;
  bool NoCase = false;
  std::uint8_t Compression = 0;  // 0 none, 1 duplicate-byte, 2 trailing-byte, 3 full
  bool AddIndex = false, RedefineIndex = false, DropIndex = false;
  std::uint32_t Line = 0, Column = 0;
};

// One ORDER BY or GROUP BY item.
class TOrderByField {
public:
  explicit TOrderByField(TDataQuery* query) : Query(query) {}
  ~TOrderByField();
  TOrderByField(const TOrderByField&) = delete;
  TOrderByField& operator=(const TOrderByField&) = delete;

  TDataQuery* Query;
  std::string ColumnName;
  std::string Qualifier;
  std::int16_t ColumnNumber = 0;  // the result column an integer constant names
  bool Descending = false;
  std::string ItemText;
  TExpToken* Item = nullptr;
};

class TGroupByField {
public:
  explicit TGroupByField(TDataQuery* query) : Query(query) {}
  ~TGroupByField();
  TGroupByField(const TGroupByField&) = delete;
  TGroupByField& operator=(const TGroupByField&) = delete;

  TDataQuery* Query;
  std::string ColumnName;
  std::string Qualifier;
  std::int16_t ColumnNumber = 0;
  std::string ItemText;
  TExpToken* Item = nullptr;
};

enum TJoinKind : std::uint8_t { jkCartesian = 0, jkInner = 1, jkLeftOuter = 2, jkRightOuter = 3 };

// One JOIN ... ON clause. The condition is not freed here: planning hands it
// to the join it builds; a clause never handed over frees it through
// ReleaseCondition's caller.
class TJoinExpression {
public:
  explicit TJoinExpression(TDataQuery* query) : Query(query) {}
  ~TJoinExpression();
  TJoinExpression(const TJoinExpression&) = delete;
  TJoinExpression& operator=(const TJoinExpression&) = delete;

  TDataQuery* Query;
  std::uint8_t JoinKind = jkInner;
  TSourceTable* JoinedTable = nullptr;
  TExpToken* Condition = nullptr;
  bool ConditionHandedOver = false;  // a join owns the condition now
};

// Texts of the statement objects are cut to this many bytes.
constexpr std::size_t kMaxQueryText = 255;
std::string CutQueryText(std::string text);
