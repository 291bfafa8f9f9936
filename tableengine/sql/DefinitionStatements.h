#pragma once

class TDataCursor;
class TDataQuery;

// Preparation and execution of the parsed definition and utility
// statements of one query. Preparation builds the descriptors into the
// query (once); each execution opens and closes the target cursor itself
// and hands the work to the cursor's maintenance operations, whose errors
// pass through unchanged.
class TDefinitionStatements {
public:
  explicit TDefinitionStatements(TDataQuery& query) : fQuery(query) {}
  TDefinitionStatements(const TDefinitionStatements&) = delete;
  TDefinitionStatements& operator=(const TDefinitionStatements&) = delete;

  // By the query's kind; the transaction statements need no preparation.
  void Prepare();
  void Execute();

  void PrepareCreateTable();
  void PrepareCreateIndex();
  void PrepareAlterTable();
  void ExecuteCreateTable();
  void ExecuteCreateIndex();
  void ExecuteAlterTable();
  void ExecuteEmptyTable();
  void ExecuteOptimizeTable();
  void ExecuteExportTable();
  void ExecuteImportTable();
  // Raises the SQL execution error when verification found damage.
  void ExecuteVerifyTable();
  void ExecuteRepairTable();
  void ExecuteUpgradeTable();
  void ExecuteDropTable();
  void ExecuteRenameTable();
  void ExecuteDropIndex();

private:
  // The target cursor, its display name the table's own.
  void OpenTarget();
  TDataCursor& Target() const;
  // EXPORT or IMPORT between the target table and the statement's text file.
  void TransferText(bool import);
  // The path of the statement's text file: in the folder of the database its
  // folder part names (the statement's own without one), never elsewhere.
  std::string TextFilePath() const;
  bool TargetExists() const;
  // The statement's progress, data-loss (when it handles that), step and log
  // callbacks on the cursor.
  void ForwardProgress(TDataCursor& cursor) const;
  void ForwardDataLoss(TDataCursor& cursor) const;
  void ForwardStepsAndLog(TDataCursor& cursor) const;

  TDataQuery& fQuery;
};
