#pragma once

#include "tableengine/cursor/DataCursor.h"

// Raised inside a cursor operation when a page or record read found the
// table changed by another cursor or process: the read bracket resynchronises
// the cursor and runs the operation again on fresh buffers.
class TCursorRestart {};

// The read bracket: the change check on entry, the operation (run again
// after a restart), the read unlock on every exit.
template <class TOperation>
auto TDataCursor::Restarting(TOperation operation) -> decltype(operation()) {
  struct TEnd {
    TDataCursor& cursor;
    ~TEnd() { cursor.EndRead(); }
  } end{*this};
  bool resynchronize = false;
  for (int attempt = 0;; ++attempt) {
    try {
      // Inside the try: the resynchronisation reads pages too and may restart.
      if (resynchronize) Resynchronize();
      CheckForChanges();
      return operation();
    } catch (const TCursorRestart&) {
      // The caches were dropped and the headers re-read: the next round
      // resynchronises. A table that never settles is damaged.
      if (attempt >= 64) RaiseError(8965);
      resynchronize = !TableChanged();
    }
  }
}
