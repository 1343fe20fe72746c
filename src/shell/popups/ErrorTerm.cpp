/*
 * Tests whether a text starts with the row's key, comparing normalized copies of both.
 */
#include "src/shell/popups/ErrorTerm.h"

#include <algorithm>

#include "engine/text/CaseFold.h"

namespace {
std::string Underscores(std::string s) {
    std::replace(s.begin(), s.end(), '_', ' ');
    return s;
}
std::string LowerTrim(const std::string& s) { return std::string(engine::text::Trim(engine::text::FoldCase(s))); }
} // namespace

std::string ErrorTerm::GetTerm(const std::string& text) const {
    if (text.empty()) return {};
    std::string subject = Underscores(LowerTrim(text));
    std::string plain = LowerTrim(_findText);
    std::string spaced = LowerTrim(Underscores(_findText));
    // "USER_NOT_FOUND: 7" becomes "user not found: 7", which starts with the spaced form of
    // "User_not_found". An empty _findText matches every text that is not empty.
    if (subject.rfind(plain, 0) == 0 || subject.rfind(spaced, 0) == 0) return _term;
    return {};
}
