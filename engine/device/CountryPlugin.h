#pragma once
// The maker's country-helper plug-in: `getInstance`, then `getCountry(application context)`
// giving an ISO country code. Android-side errors surface as exceptions to the caller.

#include <functional>
#include <string>

namespace engine {

class CountryPlugin {
public:
    virtual ~CountryPlugin() = default;
    virtual std::string getCountry() = 0;
};

// Desktop: there is no plug-in; answers "".
class DesktopCountryPlugin final : public CountryPlugin {
public:
    std::string getCountry() override { return {}; }
};

// Test fake: answers `code`, counts calls, or throws when `fail` is set.
class ScriptedCountryPlugin final : public CountryPlugin {
public:
    std::string code;
    bool fail = false;
    int calls = 0;
    std::string getCountry() override;
};

} // namespace engine
