#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ExceptionBase.h"
#include "tableengine/storage/IndexDescriptor.h"
#include "tableengine/storage/TextIndexParams.h"

// The 32 index descriptor slots of a table: 0 primary, 1-30 secondary, 31 text.
using TIndexDescriptors = std::array<TIndexDescriptor, 32>;

// Why a record could not be carried into an index or a new structure.
enum TDataLossCause : std::uint8_t {
  dlUnknown = 0,
  dlKeyViolation = 1,
  dlValidityCheckFail = 2,
  dlFieldDeletion = 3,
  dlFieldConversion = 4,
};

using TStepProgressCallback = std::function<void(const std::string& step, std::uint16_t percent)>;
using TLogCallback = std::function<void(const std::string& text)>;
using TProgressCallback = std::function<void(std::uint16_t percent)>;
// May clear continueWork (stop the operation) or set stopAsking.
using TDataLossCallback = std::function<void(TDataLossCause cause, const std::string& context, bool& continueWork,
                                             bool& stopAsking)>;

// The session's lock protocols.
constexpr std::uint8_t kLockPessimistic = 0;
constexpr std::uint8_t kLockOptimistic = 1;

// The table-level values of a new table.
struct TNewTableValues {
  std::uint32_t Locale = 0;
  std::uint16_t UserMajorVersion = 0;
  std::uint16_t UserMinorVersion = 0;
  bool Overwrite = false;
  // Every file of the table is created exclusively (a work table's): one
  // that exists already is refused, never overwritten.
  bool CreateNew = false;
  TTextIndexCharSet IncludeChars;  // empty: the engine's default set
  TTextIndexCharSet SpaceChars;    // empty: the engine's default set
  std::optional<std::vector<std::string>> StopWords;  // none: the engine's default words
  std::int32_t LastAutoInc = 0;   // -1 is stored as 0
  std::uint32_t BlobBlockSize = 512;
  std::uint32_t IndexPageSize = 4096;
  std::string Description;
  std::string Password;
  bool Encrypted = false;
};

// The silent end of an operation that an error event answered with abort.
class EAbortOperation : public EBaseException {
public:
  EAbortOperation() : EBaseException("Operation aborted") {}
};
