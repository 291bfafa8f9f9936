#pragma once

#include <QString>

#include "incoming/classify/ListMailCommands.h"

class TdmML;
struct TMessageState;
struct TWebFormSubmission;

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

// A web-form submission: true when it was processed. MayAnswer: the message
// it came in may be answered automatically. Failures write history -105 for
// the form's address and give false; the failure text goes to Error.
bool ProcessWebFormMessage(const TWebFormSubmission& Submission, TdmML& DM, const TListMailProgramSettings& Settings,
                           bool MayAnswer, QString* Error = nullptr);

// A saved submission (".formtxt") read with the default schema; false when
// the file cannot be read, is larger than 1 MB or the form fails.
bool ProcessSavedWebForm(const QString& FileName, TdmML& DM, const TListMailProgramSettings& Settings);

// Installs Program (not owned; nullptr uninstalls) as the list-mail try of
// the retrieval pipeline and as the web-form processor of the auto-responder
// rules.
void InstallListMailServices(TListMailProgram* Program);
