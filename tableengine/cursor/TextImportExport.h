#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tableengine/storage/FieldDescriptor.h"

// How a delimited text file of table import and export is written: lines end
// with CR LF, values are separated by the delimiter, strings stand in double
// quotes with doubled quotes inside.
struct TTextFileOptions {
  char Delimiter = ',';
  // Import: the first line names the fields (any field list given is
  // ignored). Export: the field names are written as the first line.
  bool Headers = false;
  std::string DateFormat = "yyyy-mm-dd";
  std::string TimeFormat = "hh:mm:ss.zzz ampm";
  char DecimalSeparator = '.';
};

// The table field of each column of a text file, in column order (copies of
// the cursor's descriptors); an empty entry makes the import skip that column.
using TTextFieldList = std::vector<std::optional<TFieldDescriptor>>;

// A text file holds at most this many columns.
constexpr std::size_t kMaxTextColumns = 1024;
// Bytes of text handled at a time; a line must fit.
constexpr std::size_t kTextBufferSize = 65536;
// Characters of an imported value that are kept.
constexpr std::size_t kMaxImportValueLength = 512;
