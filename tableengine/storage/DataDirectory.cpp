#include "tableengine/storage/DataDirectory.h"

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/EnginePaths.h"
#include "tableengine/storage/OSFiles.h"

TDataDirectory::TDataDirectory(TDataSession* session, const std::string& folder, const std::string& name)
    : fSession(session),
      fFolder(AddTrailingDelimiter(folder)),
      fDatabaseName(name.substr(0, 60)),
      fLocks(std::make_unique<TDataDirectoryLocks>(this)) {
  fLocks->Open();
}

TDataDirectory::~TDataDirectory() = default;

std::string TDataDirectory::GetDirectoryName() const { return RemoveTrailingDelimiter(fFolder); }

bool TDataDirectory::IsMemory() const { return SameTextAscii(TrimText(fDatabaseName), "Memory"); }

void TDataDirectory::GetTableNames(std::vector<std::string>& names) const {
  names.clear();
  // The in-memory database's files are listed by the file layer's registry,
  // which this folder listing does not reach.
  if (IsMemory() && fFolder.empty()) return;
  ListFiles(names, fFolder + "*" + GetDataEngine()->TableDataExtension, false);
}

bool TDataDirectory::TableExists(const std::string& name, bool temporary) const {
  const TDataEngine* engine = GetDataEngine();
  const std::string& extension = temporary ? engine->TableDataTempExtension : engine->TableDataExtension;
  return FileExistsOf(fFolder + BuildTableFileName(name, extension, extension));
}

void TDataDirectory::CheckWritable(const std::string& tableName) const {
  if (!ReadOnly()) return;
  TEngineErrorDetails details;
  details.DatabaseName = GetDirectoryName();
  details.TableName = tableName;
  GetDataEngine()->RaiseError(11013, details);
}
