#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// Web and mail addresses in plain text, as the plain-text editor marks them.

struct TUrlRange {
  int Start = 0;   // index of the first character
  int Length = 0;
};

// The addresses in Text: "http://", "https://", "ftp://", "file://",
// "mailto:", "news:" and "www." forms, each running to the next blank or
// angle bracket or quote, without trailing punctuation.
QList<TUrlRange> FindUrls(const QString& Text);
// The address covering character Position of Text, or "".
QString UrlAtPosition(const QString& Text, int Position);
// The address a click opens: "www." forms as http. Invalid for every
// scheme but http, https and mailto.
QUrl OpenableUrl(const QString& Address);
