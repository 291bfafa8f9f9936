#pragma once

#include <QString>
#include <QVector>

// The help pages: the folder "Help/" beside the program, one HTML page a
// topic. A topic is a plain base name with an optional "#" anchor
// ("index67.htm#CustomFields").

// Splits Topic into its page and anchor (an empty page is "index.htm");
// false when the page is no plain base name (a path, "." or "..").
bool ParseHelpTopic(const QString& Topic, QString& Page, QString& Anchor);

// A topic the program names, with the window or subject its page describes.
struct THelpTopic {
  QString Topic;    // page with optional "#anchor"
  QString Subject;  // the window or subject
};
// Every topic the program opens; each has its page (and anchor) in "Help/".
const QVector<THelpTopic>& HelpTopicTable();
