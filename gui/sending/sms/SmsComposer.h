#pragma once

#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"

class QWidget;
class TdmML;
struct TSmsComposerSettings;

// The routines that open the SMS composer and the SMS options.

// A new SMS: a fresh send list ("Create SendMailTable", or "CreateSendMailTable
// not created" and an end), the recipients dialog of SMS around the
// composer, Numbers (when given) as its recipients and Text in the editor.
// The list is closed afterwards and deleted unless the SMS was queued. True
// when it was queued.
bool ComposeSms(TdmML& DM, const TSmsComposerSettings& Settings, const QStringList& Numbers, const QString& Text,
                QWidget* Owner);
// The composer in edit mode on the current task row; True when it was saved.
bool EditSmsTaskMessage(TdmML& DM, const TSmsComposerSettings& Settings, QWidget* Owner);
// The options dialog with the chosen groups: on OK the gateway settings go
// into the program's (when shown) and Start gets the chosen start (when
// shown). True on OK.
bool EditSmsSettings(QWidget* Owner, bool ShowGatewaySettings, bool ShowStart, TDateTime& Start);
// The options dialog with the start only on the current task's NextSend;
// on OK NextSend is written and the row posted.
bool EditSmsTaskStart(TdmML& DM, QWidget* Owner);
