#pragma once

#include <QString>

#include "incoming/classify/ListMailCommands.h"
#include "incoming/classify/WebFormProcessing.h"

class TdmML;
struct TMessageState;

// What list-mail processing needs of the running program, read at each message.
class TListMailProgram {
public:
  virtual ~TListMailProgram() = default;
  // The data module of the open database; nullptr while none is open.
  virtual TdmML* Database() = 0;
  virtual TListMailProgramSettings Settings() = 0;
};

// The classification of one message over the open database of Program.
bool ProcessListMailMessage(TMessageState& State, TdmML& DM, const TListMailProgramSettings& Settings);

// Installs Program (not owned; nullptr uninstalls) as the list-mail try of
// the retrieval pipeline and as the web-form processor of the auto-responder
// rules.
void InstallListMailServices(TListMailProgram* Program);
