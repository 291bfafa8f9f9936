#pragma once

#include <QString>

// The help pages: the folder "Help/" beside the program, one HTML page a
// topic. A topic is a plain base name with an optional "#" anchor
// ("index67.htm#CustomFields").

// The help folder of the running program, with trailing "/".
QString HelpFolder();
// Splits Topic into its page and anchor; false when the page is no plain
// base name (empty, a path, "." or "..").
bool ParseHelpTopic(const QString& Topic, QString& Page, QString& Anchor);
// Opens the topic's page of Folder through the desktop (an empty topic opens
// "index.htm"). A missing folder or page gives the warning naming it; a
// topic that is not a plain name is refused (logged). True when opened.
bool ShowHelpTopic(const QString& Topic, const QString& Folder = HelpFolder());
