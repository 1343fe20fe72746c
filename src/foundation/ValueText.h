#pragma once
// The text of a value as log lines and text-keyed maps show it: strings as they are, numbers in their
// shortest decimal form, bools as "True" and "False", other kinds by their kind name; "" for null.

#include <string>

#include "src/foundation/Value.h"

std::string ValueText(const Value& v);
