#pragma once

#include <cstdint>

class TDataQuery;
class TExpToken;
struct TExpEvalContext;

// Evaluation of a statement's expressions over the current records of its
// source tables: a column of a table without a current row is NULL.

// The context every evaluation of the query's trees uses.
TExpEvalContext QueryEvalContext(TDataQuery& query);
// Evaluates the condition; true when its value is not NULL and not zero.
bool EvaluateQueryCondition(TDataQuery& query, TExpToken& condition);

class TDataSession;
// The last auto-increment value an SQL INSERT of the session assigned; 0 before any.
std::int32_t SessionLastIdentity(TDataSession* session);
void SetSessionLastIdentity(TDataSession* session, std::int32_t value);
