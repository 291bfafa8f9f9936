#pragma once

#include <QPageSize>
#include <QRectF>

#include "importexport/letters/LabelDef.h"

// Where the labels of a sheet lie: left to right, then top to bottom, with
// the definition's margins and gaps; measures in the definition's unit.

int LabelsPerSheet(const TLabelDef& Def);
// The cell of label Index (0 to LabelsPerSheet - 1) of a sheet.
QRectF LabelCellRect(const TLabelDef& Def, int Index);
// The cell without its padding: where the label's text goes.
QRectF LabelContentRect(const TLabelDef& Def, int Index);
// The sheet as a page size.
QPageSize LabelSheetPageSize(const TLabelDef& Def);
// Points (1/72 inch) per unit of the definition.
double LabelPointsPerUnit(const TLabelDef& Def);
