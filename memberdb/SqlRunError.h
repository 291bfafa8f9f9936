#pragma once

#include <QString>

// The engine's message for the last statement TdmML::ExecuteSQLQuery could
// not run; empty after one that ran. For callers that tell the failure in
// their own words.
QString LastSQLError();
