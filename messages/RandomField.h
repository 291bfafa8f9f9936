#pragma once

#include <QString>

// "%Random:n%" gives a number from 1 to n made from one program-wide base,
// so that all random fields of one message agree; "%Random:?n%" draws its
// own base. The senders draw a new base for every recipient.

// Draws the program-wide base: a random number below 1,073,741,823, plus 100.
void ResetRandomFieldValue();
// The value of a random field: (base + n) mod n + 1, the base drawn first
// when none is; '' when n is no number or 0.
QString EvaluateRandomField(const QString& Placeholder);
// Seeds the generator behind the bases, so that a run can be repeated.
void SeedRandomFields(quint32 Seed);
