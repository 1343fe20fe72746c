#pragma once
// One row of the error-text table: server error texts that begin with `_findText` map to the
// localization term `_term`. Letter case, surrounding blanks and underscores standing for
// blanks do not matter.

#include <string>

struct ErrorTerm {
    std::string _findText;
    std::string _term;

    // "" when the text does not match (or is empty).
    std::string GetTerm(const std::string& text) const;
};
