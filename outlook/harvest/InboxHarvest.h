#pragma once

#include <QString>

#include "outlook/harvest/HarvestSink.h"
#include "outlook/processing/FolderProcessing.h"

// The addresses of the messages of the store's Inbox read through the Simple
// MAPI walk (the messages stay where they are): the sender with its name,
// the To and Cc entries as they are, the addresses in the body lines, by
// Sources. Progress "Processing message N" in "Processing Messages"; a
// cancel stops the reading. A failing message asks whether to go on; a
// failing walk gives "Error encountered accessing your email software: ".
// False when cancelled or stopped.
bool HarvestInboxMessages(const QString& ProfileName, const QString& ProfilePassword, const TAddressSources& Sources,
                          const THarvestSink& Sink);
