#pragma once

#include <QString>

#include "incoming/classify/ListMailCommands.h"

class TdmML;
struct TWebFormSubmission;

// The processing of web-form submissions over the open database: the form
// is read with its schema and its action carried out. Anyone can fill in a
// form, so an unsubscribe, an address change or a change of an existing
// member waits for the confirmation of the address it concerns, and the
// form never switches the opt-in off.

// True when the submission was processed. MayAnswer: the message it came in
// may be answered automatically. Failures write history -105 for the form's
// address and give false; the failure text goes to Error.
bool ProcessWebFormMessage(const TWebFormSubmission& Submission, TdmML& DM, const TListMailProgramSettings& Settings,
                           bool MayAnswer, QString* Error = nullptr);

// A change of an existing member that came from another address than the
// member's waits for the member's confirmation; this carries it out once
// confirmed (Email the member, Submission as parked).
bool ProcessConfirmedWebForm(const QString& Email, const QString& Submission, TdmML& DM,
                             const TListMailProgramSettings& Settings);

// A saved submission (".formtxt") read with the default schema; false when
// the file cannot be read, is larger than 1 MB or the form fails.
bool ProcessSavedWebForm(const QString& FileName, TdmML& DM, const TListMailProgramSettings& Settings);
