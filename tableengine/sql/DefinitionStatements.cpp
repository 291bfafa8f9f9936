// Preparation and execution of the definition and utility statements: the
// clauses become field and index descriptors, and every statement runs as
// the table cursor's own maintenance operation on the target cursor.
#include <algorithm>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/cursor/TableAlteration.h"
#include "tableengine/cursor/TextImportExport.h"
#include "tableengine/sql/DataQuery.h"
#include "tableengine/sql/DefinitionStatements.h"
#include "tableengine/sql/QueryStatement.h"
#include "tableengine/storage/DataDirectory.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpToken.h"
#include "tableengine/storage/ExpressionVerifier.h"

namespace {

// The limit covers secondary indexes alone. CREATE TABLE therefore accepts 31 index clauses, since
// one becomes the primary index, while ALTER TABLE refuses to add another once 30 secondaries are
// in place.
constexpr std::size_t kMaxSecondaryIndexes = 30;
// These two negative numbers stand in key fields for RecordID and RecordHash, which an index may
// name although they are not in the column list. Declared columns are numbered from 1, so the
// values cannot collide.
constexpr std::int16_t kRecordIDField = -1;
constexpr std::int16_t kRecordHashField = -2;

// Closes the target cursor however the operation ends.
class TCloseAtEnd {
public:
  // The guard keeps a reference, so the cursor must outlive it. It is declared right after
  // OpenCursor, which lets an early return or an exception in the rest of the function still close
  // the table.
  explicit TCloseAtEnd(TDataCursor& cursor) : fCursor(cursor) {}
  ~TCloseAtEnd() {
    // A destructor is noexcept by default, so an exception leaving it would end the program, and
    // it may run while another error is already unwinding.
    try {
      fCursor.CloseCursor();
    } catch (...) {
      // The operation's own error, if any, is the one that matters.
    }
  }
  TCloseAtEnd(const TCloseAtEnd&) = delete;
  TCloseAtEnd& operator=(const TCloseAtEnd&) = delete;

private:
  TDataCursor& fCursor;
};

// Shared by new and redefined columns. Length and scale go back to 0 first, so a column redefined
// from a string to an integer keeps no stale length. A GUID string gets length 38 whatever Size
// says, the other string and byte types take Size, and BCD takes only a scale.
void SetColumnType(TFieldDescriptor& d, const TCreateField& field) {
  d.SetDataType(field.DataType);
  d.SetSubType(field.SubType);
  d.SetLength(0);
  d.SetScale(0);
  if (field.DataType == dtString && field.SubType == stGuid)
    d.SetLength(38);
  else if (field.DataType == dtString || field.DataType == dtBytes || field.DataType == dtVarBytes)
    d.SetLength(static_cast<std::uint16_t>(field.Size));
  else if (field.DataType == dtBCD)
    d.SetScale(field.Scale);
}

// The descriptor of a column of CREATE TABLE or ALTER TABLE ADD.
TFieldDescriptor NewFieldDescriptor(const TCreateField& field, std::uint16_t number) {
  TFieldDescriptor d;
  d.SetFieldNumber(number);
  d.SetName(field.ColumnName);
  SetColumnType(d, field);
  d.SetDescription(field.Description);
  d.SetCharCase(field.CharCase);
  d.SetRequired(field.Required);
  // Default, minimum and maximum are cut to 100 bytes, here and in RedefineField. A shorter text
  // passes whole, because substr only requires its start to lie within the string.
  d.SetDefaultValue(field.DefaultValue.substr(0, 100));
  d.SetMinValue(field.MinimumValue.substr(0, 100));
  d.SetMaxValue(field.MaximumValue.substr(0, 100));
  d.SetCompression(field.Compression);
  d.SetCalculated(false);
  return d;
}

// The parts a REDEFINE clause gives replace the old ones; true when any did.
bool RedefineField(TFieldDescriptor& d, const TCreateField& field) {
  bool changed = false;
  // A DataType of 0 means the clause named no type, so the old type, length and scale stay as they
  // are.
  if (field.DataType != 0) {
    SetColumnType(d, field);
    changed = true;
  }
  if (!field.NewColumnName.empty()) {
    d.SetName(field.NewColumnName);
    changed = true;
  }
  // The Given flags separate a part left out from one set to an empty or false value. An empty
  // description that was given clears the old one, whereas an absent one leaves it alone.
  if (field.DescriptionGiven) d.SetDescription(field.Description);
  if (field.CharCaseGiven) d.SetCharCase(field.CharCase);
  if (field.NullabilityGiven) d.SetRequired(field.Required);
  if (field.DefaultGiven) d.SetDefaultValue(field.DefaultValue.substr(0, 100));
  if (field.MinimumGiven) d.SetMinValue(field.MinimumValue.substr(0, 100));
  if (field.MaximumGiven) d.SetMaxValue(field.MaximumValue.substr(0, 100));
  if (field.CompressionGiven) d.SetCompression(field.Compression);
  return changed || field.DescriptionGiven || field.CharCaseGiven || field.NullabilityGiven || field.DefaultGiven ||
         field.MinimumGiven || field.MaximumGiven || field.CompressionGiven;
}

// The position in fields of the field of that name (case-insensitive), or -1.
int FindField(const std::vector<TFieldDescriptor>& fields, const std::string& name) {
  // The result is a position in the vector, not a field number. The two drift apart as soon as
  // ALTER TABLE drops, inserts or moves a column.
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (SameTextAscii(fields[i].Name(), name)) return static_cast<int>(i);
  return -1;
}

}  // namespace

namespace {

// Turns index clauses into descriptors against one field list.
class TIndexBuilder {
public:
  // Both references are kept, not copied, so the field list must outlive the builder and should be
  // complete before an index is built from it.
  TIndexBuilder(const TExpressionVerifier& verifier, const std::vector<TFieldDescriptor>& fields)
      : fVerifier(verifier), fFields(fields) {}

  // Returns the number stored in the descriptor, not the position in the list. If columns 1, 2, 3
  // lose 2 and gain a new one numbered 4, an index on the new column gets key field 4 although it
  // stands third.
  std::int16_t FieldNumber(const TCreateIndex& index, const TCreateIndexField& column) const {
    const int found = FindField(fFields, column.ColumnName);
    if (found >= 0) return static_cast<std::int16_t>(fFields[static_cast<std::size_t>(found)].FieldNumber());
    // The declared columns were searched first, so a real column called RecordID takes precedence
    // over the built-in one.
    if (SameTextAscii(column.ColumnName, "RecordID")) return kRecordIDField;
    if (SameTextAscii(column.ColumnName, "RecordHash")) return kRecordHashField;
    // With a token at hand the error points at the column name itself; otherwise it falls back to
    // the line and column of the index clause. Both calls have to throw, as no value is returned
    // after them.
    if (column.Column) fVerifier.RaiseExpectedText(*column.Column, "column name");
    fVerifier.RaiseAt(static_cast<std::int32_t>(index.Line), static_cast<std::int32_t>(index.Column),
                      "Expected column name but instead found " + column.ColumnName);
  }

  TIndexDescriptor Build(const TCreateIndex& index) const {
    TIndexDescriptor d;
    d.SetName(index.IndexName);
    d.SetUnique(index.Unique);
    d.SetCaseInsensitive(index.NoCase);
    d.SetCompression(index.Compression);
    int k = 0;
    for (const auto& column : index.Fields) {
      // Key positions count from 1, and the descending mark must use the same k. For the columns
      // A, B DESC this sets key 1 to A and key 2 to B, marks position 2 descending, and leaves a
      // field count of 2.
      d.SetKeyField(++k, FieldNumber(index, *column));
      if (column->Descending) {
        d.SetDescending(k, true);
        d.SetAnyDescending(true);
      }
    }
    d.SetFieldCount(static_cast<std::uint8_t>(k));
    return d;
  }

  // A text index takes only its column list from the clause. Name, uniqueness, case and
  // compression are not carried over, and neither is a descending mark.
  TIndexDescriptor BuildTextIndex(const TCreateIndex& index) const {
    TIndexDescriptor d;
    d.MakeTextIndex();
    d.SetTextIndexMark(true);
    int k = 0;
    for (const auto& column : index.Fields) d.SetKeyField(++k, FieldNumber(index, *column));
    d.SetFieldCount(static_cast<std::uint8_t>(k));
    return d;
  }

private:
  const TExpressionVerifier& fVerifier;
  const std::vector<TFieldDescriptor>& fFields;
};

}  // namespace

// ---- dispatch

void TDataQuery::PrepareDefinitionStatement() { TDefinitionStatements(*this).Prepare(); }

// The helper object is a temporary that is gone when the call returns, so whatever must survive
// from preparation to execution is kept in the query.
void TDataQuery::ExecuteDefinitionStatement() { TDefinitionStatements(*this).Execute(); }

void TDefinitionStatements::Prepare() {
  switch (fQuery.Kind) {
    case skCreateTable: PrepareCreateTable(); break;
    case skCreateIndex: PrepareCreateIndex(); break;
    case skAlterTable: PrepareAlterTable(); break;
    default:
      // The kinds from CREATE TABLE to DROP INDEX form one range, and those without a preparation
      // of their own need only the target cursor. Transaction statements fall outside it and get
      // no cursor.
      if (fQuery.Kind > skCreateTable && fQuery.Kind <= skDropIndex) OpenTarget();
      break;
  }
}

void TDefinitionStatements::Execute() {
  TDataQuery& q = fQuery;
  // Reset first, so a statement that returns early or counts no rows does not report the figure of
  // an earlier run.
  q.RowsAffected = 0;
  switch (q.Kind) {
    // Transaction statements must be handled before the ResultCursor test below, because their
    // preparation opens no target.
    case skStartTransaction:
    case skCommit:
    case skRollback: q.ExecuteTransaction(); return;
    case skCreateTable: ExecuteCreateTable(); return;
    case skCreateIndex: ExecuteCreateIndex(); return;
    case skAlterTable: ExecuteAlterTable(); return;
    default: break;
  }
  if (q.Kind < skCreateTable || q.Kind > skDropIndex || !q.ResultCursor) return;
  // Must be set before any operation opens the table. Export and import ask for exclusive use only
  // when the statement does; the other kinds handled below always need it.
  Target().Exclusive = (q.Kind != skExportTable && q.Kind != skImportTable) || q.Exclusive;
  // With IF EXISTS a missing table ends the statement quietly with 0 rows affected. Without it the
  // cursor's own operation reports the missing table.
  if (q.IfExists && !TargetExists()) return;
  switch (q.Kind) {
    case skEmptyTable: ExecuteEmptyTable(); break;
    case skOptimizeTable: ExecuteOptimizeTable(); break;
    case skExportTable: ExecuteExportTable(); break;
    case skImportTable: ExecuteImportTable(); break;
    case skVerifyTable: ExecuteVerifyTable(); break;
    case skRepairTable: ExecuteRepairTable(); break;
    case skUpgradeTable: ExecuteUpgradeTable(); break;
    case skDropTable: ExecuteDropTable(); break;
    case skRenameTable: ExecuteRenameTable(); break;
    case skDropIndex: ExecuteDropIndex(); break;
    default: break;
  }
}

// ---- the target cursor and its callbacks

void TDefinitionStatements::OpenTarget() {
  fQuery.OpenTargetCursor();
  fQuery.ResultCursor->SetDisplayName(std::string());
}

TDataCursor& TDefinitionStatements::Target() const { return *fQuery.ResultCursor; }

bool TDefinitionStatements::TargetExists() const {
  return fQuery.ResultDatabase->TableExists(Target().GetTableName(), false);
}

void TDefinitionStatements::ForwardProgress(TDataCursor& cursor) const {
  TQueryStatement* statement = fQuery.Statement;
  // The callback captures the statement pointer by value and not this, because it stays on the
  // cursor after this short-lived object is gone. The statement must therefore outlive the
  // cursor's use of it.
  cursor.OnProgress = [statement](std::uint16_t percent) { statement->DoProgress(percent); };
}

void TDefinitionStatements::ForwardDataLoss(TDataCursor& cursor) const {
  // Without a handler the table layer's own answer holds: the work stops
  // and the error is raised, no record is given up.
  TQueryStatement* statement = fQuery.Statement;
  if (!statement->HasDataLostEvent()) return;
  // continueWork and stopAsking are passed on by reference, so the handler's answers travel back
  // to the table operation that asked.
  cursor.OnDataLoss = [statement](TDataLossCause cause, const std::string& context, bool& continueWork,
                                  bool& stopAsking) { statement->DoDataLost(cause, context, continueWork, stopAsking); };
}

void TDefinitionStatements::ForwardStepsAndLog(TDataCursor& cursor) const {
  TQueryStatement* statement = fQuery.Statement;
  cursor.OnStepProgress = [statement](const std::string& step, std::uint16_t percent) {
    statement->DoStepProgress(step, percent);
  };
  cursor.OnLog = [statement](const std::string& text) { statement->DoLog(text); };
}

// ---- CREATE TABLE

void TDefinitionStatements::PrepareCreateTable() {
  TDataQuery& q = fQuery;
  OpenTarget();
  // Both limits are checked before descriptors are built. The second also keeps the slot numbers
  // used below within 0 to 30.
  if (q.CreateFields.size() > static_cast<std::size_t>(TDataCursor::kMaxFields)) Target().RaiseError(LORNEX_FLDLIMIT);
  if (q.CreateIndexes.size() > kMaxSecondaryIndexes + 1) Target().RaiseError(LORNEX_INDEXLIMIT);
  q.FieldDescriptors.clear();
  std::uint16_t number = 0;
  // Columns are numbered from 1 in statement order. The list must be complete before the index
  // clauses are built, since they look their columns up in it.
  for (const auto& field : q.CreateFields) q.FieldDescriptors.push_back(NewFieldDescriptor(*field, ++number));
  const TIndexBuilder builder(q.Statement->Verifier(), q.FieldDescriptors);
  q.IndexDescriptors = TIndexDescriptors{};
  // The PRIMARY KEY clause is the primary index, else the first UNIQUE
  // column's; without either the table layer gives it the default RecordID
  // one. The other clauses follow as secondary indexes in statement order.
  std::size_t primary = 0;
  for (std::size_t i = 0; i < q.CreateIndexes.size(); ++i)
    if (q.CreateIndexes[i]->IndexName.empty()) {
      primary = i;
      break;
    }
  // Slot 0 holds the primary index and the rest follow it. With clauses named A, unnamed, B, the
  // unnamed one goes to slot 0, A to slot 1 and B to slot 2, and the secondary count is 2.
  std::size_t slot = 0;
  if (!q.CreateIndexes.empty()) q.IndexDescriptors[slot++] = builder.Build(*q.CreateIndexes[primary]);
  for (std::size_t i = 0; i < q.CreateIndexes.size(); ++i)
    if (i != primary) q.IndexDescriptors[slot++] = builder.Build(*q.CreateIndexes[i]);
  // The empty case is tested apart because size() is unsigned, and 0 - 1 would wrap to a huge
  // number.
  q.SecondaryIndexCount = static_cast<std::uint8_t>(q.CreateIndexes.empty() ? 0 : q.CreateIndexes.size() - 1);
  if (q.TextIndex) q.IndexDescriptors[TDataCursor::kTextIndexSlot] = builder.BuildTextIndex(*q.TextIndex);
}

namespace {

// The table values the statement gives (each with its default otherwise).
TNewTableValues StatementTableValues(const TDataQuery& q) {
  TNewTableValues values;
  values.Locale = q.Locale;
  values.UserMajorVersion = q.UserMajorVersion;
  values.UserMinorVersion = q.UserMinorVersion;
  values.BlobBlockSize = q.BlobBlockSize;
  values.IndexPageSize = q.IndexPageSize;
  values.Description = q.Description;
  values.Encrypted = q.Encrypted;
  values.Password = q.Password;
  values.LastAutoInc = q.LastAutoInc;
  // Stop words are passed on only if the statement gave at least one of the three text settings;
  // otherwise the value that TNewTableValues starts with stays in force.
  if (q.StopWordsGiven || q.SpaceCharsGiven || q.IncludeCharsGiven) values.StopWords = q.StopWords;
  values.SpaceChars = q.SpaceChars;
  values.IncludeChars = q.IncludeChars;
  return values;
}

}  // namespace

void TDefinitionStatements::ExecuteCreateTable() {
  TDataQuery& q = fQuery;
  TDataCursor& cursor = Target();
  cursor.Exclusive = true;
  // Existence is tested at each execution and not during preparation, so a prepared statement sees
  // a table created in the meantime.
  if (q.IfNotExists && TargetExists()) return;
  // Copies: the table layer normalises them, and the statement may run again.
  TIndexDescriptors indexes = q.IndexDescriptors;
  std::vector<TFieldDescriptor> fields = q.FieldDescriptors;
  cursor.CreateTable(indexes, q.SecondaryIndexCount, fields, StatementTableValues(q));
}

// ---- CREATE INDEX

void TDefinitionStatements::PrepareCreateIndex() {
  TDataQuery& q = fQuery;
  OpenTarget();
  TDataCursor& cursor = Target();
  cursor.Exclusive = true;
  // The table is opened only to read its columns and is closed again when the function returns.
  // The columns go into a local list, as just the finished index descriptor is needed later.
  cursor.OpenCursor();
  TCloseAtEnd close(cursor);
  std::vector<TFieldDescriptor> fields;
  for (int n = 1; n <= cursor.GetFieldCount(); ++n) fields.push_back(cursor.GetFieldDesc(n));
  TCreateIndex& index = *q.CreateIndexes.front();
  index.Unique = q.IndexUnique;
  index.NoCase = q.IndexNoCase;
  q.IndexDescriptors = TIndexDescriptors{};
  // Slot 1 merely carries the descriptor to ExecuteCreateIndex. It is not the slot that the new
  // index will have in the table.
  q.IndexDescriptors[1] = TIndexBuilder(q.Statement->Verifier(), fields).Build(index);
}

void TDefinitionStatements::ExecuteCreateIndex() {
  TDataQuery& q = fQuery;
  TDataCursor& cursor = Target();
  // The name check runs on a shared open, so IF NOT EXISTS on an index already there never asks
  // for exclusive use. Only when work remains is the table closed and reopened exclusively, and
  // the one guard covers both opens.
  cursor.Exclusive = false;
  cursor.OpenCursor();
  TCloseAtEnd close(cursor);
  if (q.IfNotExists && cursor.IndexNameExists(q.CreateIndexes.front()->IndexName)) return;
  cursor.CloseCursor();
  cursor.Exclusive = true;
  cursor.OpenCursor();
  ForwardProgress(cursor);
  ForwardDataLoss(cursor);
  cursor.AddSecondaryIndex(q.IndexDescriptors[1], false);
}

// ---- ALTER TABLE

void TDefinitionStatements::PrepareAlterTable() {
  TDataQuery& q = fQuery;
  OpenTarget();
  // Cleared before the early return, so that for a missing table under IF EXISTS the execution
  // finds nothing to do.
  q.RestructureNeeded = false;
  if (q.IfExists && !TargetExists()) return;
  TDataCursor& cursor = Target();
  cursor.Exclusive = true;
  cursor.OpenCursor();
  TCloseAtEnd close(cursor);
  const TExpressionVerifier& verifier = q.Statement->Verifier();
  // Tracks whether the statement asks for a change. A statement such as ADD IF NOT EXISTS for a
  // column already present leaves it false, and ExecuteAlterTable then skips the restructure.
  bool marked = q.EncryptedGiven || q.LocaleGiven || q.IndexPageSizeGiven || q.BlobBlockSizeGiven ||
                q.DescriptionGiven || q.UserMajorVersionGiven || q.UserMinorVersionGiven || q.LastAutoIncGiven ||
                q.StopWordsGiven || q.SpaceCharsGiven || q.IncludeCharsGiven;
  const TNewTableValues current = cursor.DefinitionValues();
  // The restructure is handed a full set of table values, so settings the statement leaves out are
  // filled from the table. Encryption and password are taken together, as one without the other
  // would not describe the table.
  if (!q.EncryptedGiven) {
    q.Encrypted = current.Encrypted;
    q.Password = current.Password;
  }
  if (!q.LocaleGiven) q.Locale = current.Locale;
  if (!q.IndexPageSizeGiven) q.IndexPageSize = current.IndexPageSize;
  if (!q.BlobBlockSizeGiven) q.BlobBlockSize = current.BlobBlockSize;
  if (!q.DescriptionGiven) q.Description = current.Description;
  if (!q.UserMajorVersionGiven) q.UserMajorVersion = current.UserMajorVersion;
  if (!q.UserMinorVersionGiven) q.UserMinorVersion = current.UserMinorVersion;

  std::vector<TFieldDescriptor>& fields = q.FieldDescriptors;
  fields.clear();
  std::uint16_t highest = 0;
  for (int n = 1; n <= cursor.GetFieldCount(); ++n) {
    fields.push_back(cursor.GetFieldDesc(n));
    // The highest number is taken from the old columns before any clause runs. If column 3 of 3 is
    // dropped and another added in the same statement, the new one gets 4, so it cannot be
    // mistaken for the dropped one.
    highest = std::max(highest, fields.back().FieldNumber());
  }
  for (const auto& clause : q.CreateFields) {
    const TCreateField& field = *clause;
    // Clauses apply in statement order to the list as it stands, so later clauses see earlier
    // additions, drops, renames and moves, and their positions count against the changed list.
    const int at = FindField(fields, field.ColumnName);
    if (field.AddColumn) {
      if (at >= 0) {
        if (field.IfNotExists) continue;
        verifier.RaiseAt(field.NameToken->Line, field.NameToken->Column,
                         "Duplicate " + field.ColumnName + " column not allowed");
      }
      if (fields.size() >= static_cast<std::size_t>(TDataCursor::kMaxFields)) cursor.RaiseError(LORNEX_FLDLIMIT);
      marked = true;
      const TFieldDescriptor added = NewFieldDescriptor(field, ++highest);
      // Positions count from 1. With three columns, position 2 inserts before the second and
      // position 4 lands at the end; 0, meaning none, or anything beyond 4 appends.
      if (field.Position > 0 && static_cast<std::size_t>(field.Position) <= fields.size() + 1)
        fields.insert(fields.begin() + (field.Position - 1), added);
      else
        fields.push_back(added);
      continue;
    }
    if (at < 0) {
      if (field.IfExists) continue;
      verifier.RaiseExpectedText(*field.NameToken, "column name");
    }
    if (field.DropColumn) {
      fields.erase(fields.begin() + at);
      marked = true;
      continue;
    }
    TFieldDescriptor redefined = fields[static_cast<std::size_t>(at)];
    if (RedefineField(redefined, field)) marked = true;
    fields[static_cast<std::size_t>(at)] = redefined;
    if (field.Position > 0) {
      // The column is taken out before its new place is worked out. Moving A to position 3 in A,
      // B, C leaves B, C, then inserts at min(2, 2) and gives B, C, A. A position past the end
      // also puts it last.
      fields.erase(fields.begin() + at);
      const std::size_t to = std::min<std::size_t>(static_cast<std::size_t>(field.Position - 1), fields.size());
      fields.insert(fields.begin() + static_cast<std::ptrdiff_t>(to), redefined);
    }
  }

  // Built only after the column clauses are done, so index clauses can name added or renamed
  // columns and are refused dropped ones.
  const TIndexBuilder builder(verifier, fields);
  q.IndexDescriptors = TIndexDescriptors{};
  int secondary = cursor.GetSecondaryIndexCount();
  // Starts from the indexes the table has: slot 0 is the primary, slots 1 to secondary the others.
  // Clauses then replace slot 0 or add behind the last one.
  for (int slot = 0; slot <= secondary; ++slot)
    q.IndexDescriptors[static_cast<std::size_t>(slot)] = cursor.GetIndexDescriptor(slot);
  bool defaultPrimary = cursor.HasRecordIDPrimaryIndex();
  for (const auto& clause : q.CreateIndexes) {
    const TCreateIndex& index = *clause;
    marked = true;
    if (index.DropIndex) {
      // Dropping the primary key puts the default RecordID index back in slot 0. Setting
      // defaultPrimary lets a later ADD PRIMARY KEY in the same statement succeed.
      q.IndexDescriptors[0].Clear();
      q.IndexDescriptors[0].MakeDefaultPrimary();
      defaultPrimary = true;
      continue;
    }
    if (!index.IndexName.empty()) {
      // A column's UNIQUE clause adds a unique secondary index named after it.
      if (secondary >= static_cast<int>(kMaxSecondaryIndexes)) cursor.RaiseError(LORNEX_INDEXLIMIT);
      q.IndexDescriptors[static_cast<std::size_t>(++secondary)] = builder.Build(index);
      continue;
    }
    // ADD is accepted only while the primary index is the default one. The flag is cleared after
    // each build, so a second ADD in the same statement is refused too.
    if (!index.RedefineIndex && !defaultPrimary)
      verifier.RaiseAt(static_cast<std::int32_t>(index.Line), static_cast<std::int32_t>(index.Column),
                       "Cannot REDEFINE an existing primary index using the ADD keyword");
    q.IndexDescriptors[0] = builder.Build(index);
    defaultPrimary = false;
  }
  q.SecondaryIndexCount = static_cast<std::uint8_t>(secondary);
  // The text index has its own slot outside the secondary count, so it must be carried over
  // separately or the new definition would lack it.
  q.IndexDescriptors[TDataCursor::kTextIndexSlot] = cursor.GetIndexDescriptor(TDataCursor::kTextIndexSlot);
  if (q.TextIndex) {
    marked = true;
    q.IndexDescriptors[TDataCursor::kTextIndexSlot] = builder.BuildTextIndex(*q.TextIndex);
  }
  q.RestructureNeeded = marked;
}

void TDefinitionStatements::ExecuteAlterTable() {
  TDataQuery& q = fQuery;
  // IF EXISTS is tested again here because the table may have gone since the statement was
  // prepared.
  if (!q.RestructureNeeded || (q.IfExists && !TargetExists())) return;
  TDataCursor& cursor = Target();
  cursor.Exclusive = true;
  TTableAlteration alteration;
  alteration.Fields = q.FieldDescriptors;
  alteration.Indexes = q.IndexDescriptors;
  alteration.SecondaryCount = q.SecondaryIndexCount;
  alteration.Values = StatementTableValues(q);
  alteration.SuppressBackups = q.NoBackup;
  ForwardProgress(cursor);
  ForwardDataLoss(cursor);
  cursor.AlterTable(alteration);
}

// ---- maintenance statements (the cursor made exclusive as the kind needs)

void TDefinitionStatements::ExecuteEmptyTable() {
  TDataCursor& cursor = Target();
  cursor.OpenCursor();
  TCloseAtEnd close(cursor);
  // The count must be read before the table is emptied, since it becomes the number of rows
  // affected.
  fQuery.RowsAffected = cursor.GetRecordCount();
  cursor.EmptyTable();
}

void TDefinitionStatements::ExecuteOptimizeTable() {
  TDataCursor& cursor = Target();
  ForwardProgress(cursor);
  fQuery.RowsAffected = cursor.OptimizeTable(fQuery.IndexName, fQuery.NoBackup);
}

void TDefinitionStatements::ExecuteExportTable() { TransferText(false); }

void TDefinitionStatements::ExecuteImportTable() { TransferText(true); }

std::string TDefinitionStatements::TextFilePath() const {
  TDataQuery& q = fQuery;
  std::string folder, name;
  SplitReferenceFolder(q.FileName, folder, name);
  TDataDirectory* database = q.OpenReferencedDatabase("file", q.FileName, folder, false);
  // Both the memory flag and the folder are read before the database is closed, and it is closed
  // before the error is raised, so that path leaves no reference open.
  const bool inMemory = database->IsMemory();
  const std::string path = database->Folder() + name;
  q.GetSession()->CloseDataDirectory(database);
  // The in-memory database has no folder that a text file could lie in.
  if (inMemory) q.RaiseExecutionError("The file " + q.FileName + " lies outside the database folder");
  return path;
}

void TDefinitionStatements::TransferText(bool import) {
  TDataQuery& q = fQuery;
  // The path is settled before the target is opened, so a file reference that fails leaves the
  // table untouched.
  const std::string file = TextFilePath();
  TDataCursor& cursor = Target();
  cursor.OpenCursor();
  TCloseAtEnd close(cursor);
  TTextFileOptions options;
  options.Delimiter = q.Delimiter;
  options.Headers = q.WithHeaders;
  options.DateFormat = q.DateFormat;
  options.TimeFormat = q.TimeFormat;
  options.DecimalSeparator = q.DecimalSeparator;
  // An import that reads headers takes its columns from the file's first line.
  const TTextFieldList fields = import && q.WithHeaders
                                    ? TTextFieldList{}
                                    : cursor.TextFieldList(q.ColumnNames ? *q.ColumnNames : std::vector<std::string>{},
                                                           false);
  ForwardProgress(cursor);
  q.RowsAffected = import ? cursor.ImportTable(file, fields, options) : cursor.ExportTable(file, fields, options);
}

void TDefinitionStatements::ExecuteVerifyTable() {
  TDataCursor& cursor = Target();
  ForwardStepsAndLog(cursor);
  // A damaged table must not pass as sound: the finding ends the statement.
  if (!cursor.RepairTable(true, false, false))
    fQuery.RaiseExecutionError("Verification of table " + fQuery.TableName + " found damage");
}

void TDefinitionStatements::ExecuteRepairTable() {
  TDataCursor& cursor = Target();
  ForwardStepsAndLog(cursor);
  cursor.RepairTable(false, false, fQuery.ForceIndexRebuild);
}

void TDefinitionStatements::ExecuteUpgradeTable() {
  TDataCursor& cursor = Target();
  ForwardStepsAndLog(cursor);
  cursor.UpgradeTable();
}

void TDefinitionStatements::ExecuteDropTable() { Target().DeleteTable(); }

void TDefinitionStatements::ExecuteRenameTable() {
  // The table stays in its database.
  Target().RenameTable(fQuery.TableNameIn(*fQuery.ResultDatabase, fQuery.NewTableName));
}

void TDefinitionStatements::ExecuteDropIndex() {
  TDataQuery& q = fQuery;
  TDataCursor& cursor = Target();
  // Checked before opening, so a missing name is reported without touching the table.
  if (q.IndexName.empty())
    q.RaiseExecutionError("DROP INDEX needs the name of the index of table " + q.TableName);
  cursor.OpenCursor();
  TCloseAtEnd close(cursor);
  if (SameTextAscii(q.IndexName, "PRIMARY")) {
    // A default RecordID primary index counts as no primary key, so IF EXISTS has nothing to drop
    // and ends quietly.
    if (q.IfExists && cursor.HasRecordIDPrimaryIndex()) return;
    // The primary index has no name; dropping it gives the default RecordID one.
    cursor.DeleteIndex(cursor.GetIndexDescriptor(0).Name());
    return;
  }
  if (q.IfExists && !cursor.IndexNameExists(q.IndexName)) return;
  cursor.DeleteIndex(q.IndexName);
}
