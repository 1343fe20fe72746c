// playroom-content-gen <builtin-dir> <server-dir>: writes the generated demo content.

#include <exception>
#include <iostream>

#include "tools/playroom-content-gen/ContentGenerator.h"

// Returns 2 for a wrong number of arguments, 1 when generation throws a standard exception and 0
// when it finishes. argc is 3 because the program's own name counts.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: playroom-content-gen <builtin-dir> <server-dir>\n";
        return 2;
    }
    try {
        content_gen::GenerateContent(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "playroom-content-gen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
