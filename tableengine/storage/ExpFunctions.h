#pragma once

#include "tableengine/storage/ExpEvaluator.h"

// The function branch of EvaluateExpToken: evaluates the arguments the
// function needs and writes its result into the function token.
void EvaluateFunctionToken(TExpToken& token, const TExpEvalContext& context);

// The EXTRACT parts of an evaluated date, time or timestamp argument: an
// integer, NULL for a NULL argument.
void EvaluateExtract(const TExpToken& argument, TExpToken& token);

// Calls the engine's custom-function hook with the evaluated arguments as a
// parameter record; no handler, an unknown function or a failure give NULL.
void EvaluateCustomFunction(TExpToken& token, const TExpEvalContext& context);
