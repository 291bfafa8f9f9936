#pragma once

#include <QString>
#include <QStringList>

#include "importexport/letters/LabelDef.h"

// "Labels.ddt": one definition a line, the name, "=", then the 40 bytes of
// the definition as 80 hexadecimal digits (upper case when written).

// The name part of a line: everything before the first "=".
QString GetLabelDefName(const QString& Line);
// The line of Def under its display name.
QString LabelDefLine(const TLabelDef& Def);
// Names Def with its display name and adds its line to Lines.
void AddLabelDefLine(QStringList& Lines, TLabelDef& Def);
// Reads Line into Def in the unit Inches: the name always; the measures
// only when exactly 80 hexadecimal digits follow the "=" and every measure
// is finite. True when the measures were read.
bool ReadLabelDefLine(const QString& Line, bool Inches, TLabelDef& Def);

// The definition list from FileName: its non-empty lines (a read error
// counts as no lines); the two built-in sheets when that leaves none.
// DefaultName is the built-in sheet of the unit.
void LoadLabelDefs(const QString& FileName, bool Inches, QStringList& Lines, QString& DefaultName);
// Writes Lines, sorted without duplicates (ignoring case), plus the line of
// Current under its display name, to FileName in one step. False when the
// file could not be written.
bool SaveLabelDefs(const QString& FileName, const QStringList& Lines, TLabelDef Current);
// The index of the first line named Selected (DefaultName when Selected is
// empty); 0 when none matches, -1 for an empty list.
int SelectLabelDefLine(const QStringList& Lines, const QString& Selected, const QString& DefaultName);
