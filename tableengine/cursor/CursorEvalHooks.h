#pragma once

#include <string>

class TExpToken;
struct TExpEvalHooks;

// What expressions evaluated over a table cursor's records ask of the
// cursor: a token's SourceTable is the TDataCursor. The last auto-increment
// value is the cursor's table's; TEXTSEARCH and TEXTOCCURS are answered
// over the column's value as fetched (a memo's whole text), record by record.
const TExpEvalHooks& CursorEvalHooks();

// The text TEXTSEARCH and TEXTOCCURS read of an evaluated column: a string up
// to its end, a memo's whole contents, nothing for NULL.
std::string TextOfColumnValue(const TExpToken& column);
