// playroom-prefs: inspect and write preference store files (prefs-<id>.txt) of a data folder.

#include <iostream>

#include "tools/playroom-prefs/PrefsCommand.h"

int main(int argc, char** argv) {
    return prefs_tool::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
