#pragma once

class TDataEngine;

// A session of the engine: the owner of open database directories.
class TDataSession {
public:
  explicit TDataSession(TDataEngine* engine) : fEngine(engine) {}
  virtual ~TDataSession() = default;
  TDataSession(const TDataSession&) = delete;
  TDataSession& operator=(const TDataSession&) = delete;

  TDataEngine* Engine() const { return fEngine; }

  bool InEngineEvent = false;  // a trigger or error event of this session is running

private:
  TDataEngine* fEngine;
};
