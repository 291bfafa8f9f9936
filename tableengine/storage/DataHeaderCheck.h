#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tableengine/storage/DataFileHeader.h"
#include "tableengine/storage/FieldDescriptor.h"

// The field and record-level checks of a data file's header and descriptors,
// shared by verification (which stops at the first finding) and repair
// (which logs every finding and mends what it can).
// True when a minimum, maximum or default text suits the field: empty, any
// text for strings and bytes, none for BLOBs, else a value of the field's
// type in the engine's standard text form (or, for dates and times, the
// CURRENT_ words that fit the type, in any case).
bool IsValidValueText(const TFieldDescriptor& field, const std::string& text);

struct TDataHeaderCheckContext {
  // Answers whether a minimum, maximum or default text suits the field.
  std::function<bool(const TFieldDescriptor& field, const std::string& text)> IsValidValueText =
      ::IsValidValueText;
  // Receives one line per finding.
  std::function<void(const std::string& line)> Log;
};

// Result of one check run.
struct TDataHeaderCheckResult {
  bool Valid = true;            // no check failed
  bool TruncateFile = false;    // the repair cut a partial record off the end
  std::uint64_t NewFileSize = 0;  // the size to cut the file to when TruncateFile
};

// Runs the checks in their fixed order over header and fields (one entry per
// header field), given the file's size. With verifyOnly nothing is changed and
// the bare findings are logged; otherwise each finding is mended where it can
// be and logged with its ending ("error fixed" / "error cannot be fixed").
// A repair also sets the format version to 6 and the first deleted record to 0.
TDataHeaderCheckResult CheckDataHeader(TDataFileHeader& header, std::vector<TFieldDescriptor>& fields,
                                       std::uint64_t fileSize, bool verifyOnly,
                                       const TDataHeaderCheckContext& context);
