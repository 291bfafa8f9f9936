#pragma once

struct TExpEvalHooks;

// What expressions evaluated over a table cursor's records ask of the
// cursor: a token's SourceTable is the TDataCursor. The last auto-increment
// value is the cursor's table's; the full-text answers are not given (a
// token that needs them raises the missing-hook error).
const TExpEvalHooks& CursorEvalHooks();
