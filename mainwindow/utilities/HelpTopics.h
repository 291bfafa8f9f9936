#pragma once

#include <QString>

#include "dialogs/help/HelpTopicTable.h"

// The help folder of the running program, with trailing "/".
QString HelpFolder();
// Shows the topic's page of Folder in the program's help window (an empty
// topic shows "index.htm"). A topic that is not a plain name (logged) or a
// missing folder or page shows one message in the window instead; nothing
// outside Folder is read. True when the page shows.
bool ShowHelpTopic(const QString& Topic, const QString& Folder = HelpFolder());
