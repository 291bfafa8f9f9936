#pragma once

#include <QString>

#include "tasks/forward/MemberForwarding.h"

class TdmML;

// A file of the watched send folder forwarded to the groups its name holds
// in square brackets ("Spring news [Sales].qvt"): a message file with its
// attachments, an HTML file (subject from its title), or plain text; the
// subject otherwise comes from the name around the brackets. It goes as an
// administrator message with the administrator profile's sender. False when
// the name holds no groups, the file cannot be loaded or the message lacks a
// subject or a body. NamedAs, when given, is the name read for the groups
// and the subject instead of FileName's (a file renamed on its way). Never
// raises.
bool ForwardMessageFileToGroup(TdmML& DM, const TForwardingSettings& Settings, const QString& FileName,
                               bool DeleteAttachments, const QString& NamedAs = QString());
