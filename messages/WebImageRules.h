#pragma once

#include <QString>

// "Insert Web Image": a picture shown from a web address. The editor and
// the preview never fetch it; it is not embedded, and its address is its
// alternate text.

// The address the prompt starts from before any was given.
QString FirstWebImageAddress();

// Whether Address is an http or https address with a host.
bool IsWebImageAddress(const QString& Address);

// The tag of the picture at Address (trimmed); '' when it is not a web
// image address.
QString WebImageMarkup(const QString& Address);
