// playroom-layer-check <target graph> <source root>: lists every include that breaks the
// layer rule or names a header of a target that is not linked; exits 1 when there is one.

#include <exception>
#include <fstream>
#include <iostream>

#include "tools/layer-check/LayerCheck.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: playroom-layer-check <layer-graph.txt> <source root>\n";
        return 2;
    }
    try {
        std::ifstream graph(argv[1]);
        if (!graph) {
            std::cerr << "playroom-layer-check: cannot read " << argv[1] << "\n";
            return 2;
        }
        layer_check::Checker checker(layer_check::ParseGraph(graph), argv[2]);
        const auto violations = checker.CheckTree();
        for (const auto& v : violations)
            std::cerr << v.file.generic_string() << ":" << v.line << ": " << v.message << "\n";
        if (!violations.empty()) {
            std::cerr << violations.size() << " include(s) break the layer rule\n";
            return 1;
        }
        std::cout << "includes follow the target dependencies\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "playroom-layer-check: " << e.what() << "\n";
        return 2;
    }
}
