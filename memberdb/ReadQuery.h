#pragma once

#include <QString>
#include <functional>

class TdmML;
class TDataSet;

// Runs a SELECT of the open database read-only and hands each result row to
// Row, in order. Engine failures propagate.
void ReadQueryRows(TdmML& DM, const QString& SQL, const std::function<void(TDataSet& Row)>& Row);
