#pragma once

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

// Reads the next line of Device, its line end kept, into Line: at most
// Limit + 1 bytes, so a Line longer than Limit tells a line over the limit.
// Buffer is the caller's scratch space, sized once and kept between calls
// (a read into a fresh buffer of the limit's size would allocate and clear
// it for every line). False when nothing could be read: at the end, or on
// a read error (the device's error tells which).
bool ReadBoundedLine(QIODevice& Device, qsizetype Limit, QByteArray& Buffer, QByteArray& Line);
