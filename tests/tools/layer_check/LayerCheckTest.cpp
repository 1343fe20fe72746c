/*
 * Tests for the include checker, from its pure helpers up to whole-tree runs. The first tests feed
 * paths or text straight to the helpers and need nothing on disk. The CheckerTree fixture then
 * writes a small source tree under the temp folder, builds the matching target graph as text, and
 * passes it through ParseGraph into a Checker. Its tests ask that Checker who owns a file and what
 * a target reaches, or rewrite some files and run CheckTree again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

#include "tools/layer-check/LayerCheck.h"

namespace {

namespace fs = std::filesystem;
using layer_check::Checker;

TEST(LayerRule, ArrowsPointFromAppThroughContentAndSrcToEngine) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    // These paths need not exist, because the rule looks only at the first folder of each. The
    // tests/ case passes since that folder has no entry in the table of forbidden folders.
    for (Case c : {
             Case{"app/main.cpp", "content/scenes/PlayroomContent.h", true},
             Case{"content/kit/UiKit.cpp", "src/shell/popups/BasePopup.h", true},
             Case{"src/shell/menu/GamePlatform.cpp", "engine/core/Ref.h", true},
             Case{"engine/core/Ref.cpp", "engine/core/Ref.h", true},
             Case{"tests/shell/menu/MenuTest.cpp", "content/kit/Art.h", true},
             Case{"engine/ui/Button.cpp", "src/foundation/Value.h", false},
             Case{"engine/ui/Button.cpp", "content/kit/Art.h", false},
             Case{"src/shell/menu/MenuSwipe.cpp", "content/scenes/PlayroomContent.h", false},
             Case{"src/cars/race/Race.cpp", "app/StartScene.h", false},
             Case{"content/kit/Art.cpp", "app/StartScene.h", false},
         }) {
        EXPECT_EQ(layer_check::LayerRuleBroken(c.from, c.to).empty(), c.allowed) << c.from << " -> " << c.to;
    }
}

TEST(QuotedIncludes, FindsQuotedIncludesWithTheirLinesAndSkipsTheRest) {
    std::istringstream source(
        "#include <vector>\n"
        "#include \"engine/core/Ref.h\"\n"
        "// #include \"src/commented/Out.h\"\n"
        "  #  include   \"src/shell/menu/GamePlatform.h\"  // why\n"
        "const char* s = \"#include \\\"not/an/include.h\\\"\";\n");
    const auto includes = layer_check::QuotedIncludes(source);
    ASSERT_EQ(includes.size(), 2u);
    EXPECT_EQ(includes[0].line, 2);
    EXPECT_EQ(includes[0].path, "engine/core/Ref.h");
    EXPECT_EQ(includes[1].line, 4);
    EXPECT_EQ(includes[1].path, "src/shell/menu/GamePlatform.h");
}

TEST(ParseGraph, MalformedRecordsNameTheirLine) {
    // In turn: a target record with two fields instead of four, a dep record for a target never
    // declared, and a record kind that does not exist.
    for (const char* text : {"target\tonly-a-name\n", "target\ta\tSTATIC_LIBRARY\t/x\ndep\tunknown\tb\n",
                             "target\ta\tSTATIC_LIBRARY\t/x\nlink\ta\tb\n"}) {
        std::istringstream in(text);
        try {
            layer_check::ParseGraph(in);
            // Reached only when ParseGraph accepted the text. The failure is non-fatal, so the
            // remaining texts are still tried.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("line "), std::string::npos) << e.what();
        }
    }
}

// A small tree: engine_core <- shell <- game, with a test program on the side.
class CheckerTree : public ::testing::Test {
protected:
    // The process id keeps test programs running at the same time out of each other's folders.
    // Clearing the folder first removes what an earlier process with the same id may have left.
    CheckerTree() : root_(fs::temp_directory_path() / ("layer-check-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        Write("engine/core/Ref.h", "#pragma once\n");
        Write("engine/core/Ref.cpp", "#include \"engine/core/Ref.h\"\n");
        Write("src/shell/Tile.h", "#include \"engine/core/Ref.h\"\n");
        Write("src/shell/Tile.cpp", "#include \"src/shell/Tile.h\"\n");
        Write("src/game/Sheep.h", "#include \"src/shell/Tile.h\"\n");
        Write("src/game/Sheep.cpp", "#include \"src/game/Sheep.h\"\n");
        Write("tests/game/SheepTest.cpp", "#include \"src/game/Sheep.h\"\n#include <gtest/gtest.h>\n");
        Write("tests/game/Helpers.h", "#include \"src/shell/Tile.h\"\n");
        std::ostringstream graph;
        // A target record has to come before its source and dep records, or ParseGraph throws.
        // Threads::Threads is never declared as a target, which shows that such a link item is
        // accepted and ignored.
        graph << Target("engine_core", "STATIC_LIBRARY", "engine/core") << Source("engine_core", "engine/core/Ref.cpp")
              << Target("shell", "STATIC_LIBRARY", "src/shell") << Source("shell", "src/shell/Tile.cpp")
              << Dep("shell", "engine_core") << Dep("shell", "Threads::Threads")
              << Target("game", "STATIC_LIBRARY", "src/game") << Source("game", "src/game/Sheep.cpp")
              << Dep("game", "shell") << Target("test_game", "EXECUTABLE", "tests/game")
              << Source("test_game", "tests/game/SheepTest.cpp") << Dep("test_game", "game");
        std::istringstream in(graph.str());
        // Only the graph is fixed here. The checker opens source files during a check, so a test
        // can rewrite them after construction.
        checker_ = std::make_unique<Checker>(layer_check::ParseGraph(in), root_);
    }
    ~CheckerTree() override { fs::remove_all(root_); }

    // Replaces the file if it exists. The temporary stream closes at the end of the statement, so
    // the text is on disk before a check reads it.
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }
    // Folders and sources are given as absolute paths under root_, since the checker looks them up
    // by full path.
    std::string Target(const std::string& name, const std::string& type, const std::string& dir) {
        return "target\t" + name + "\t" + type + "\t" + (root_ / dir).string() + "\n";
    }
    std::string Source(const std::string& name, const std::string& file) {
        return "source\t" + name + "\t" + (root_ / file).string() + "\n";
    }
    static std::string Dep(const std::string& name, const std::string& dep) {
        return "dep\t" + name + "\t" + dep + "\n";
    }
    // Joins the owners' names with commas; an empty string means that no target owns the file.
    std::string OwnerOf(const std::string& relative) {
        std::string names;
        for (const auto* t : checker_->OwnersOf(root_ / relative)) names += (names.empty() ? "" : ",") + t->name;
        return names;
    }

    fs::path root_;
    std::unique_ptr<Checker> checker_;
};

TEST_F(CheckerTree, HeadersBelongToTheTargetOfTheirSourceOrFolder) {
    EXPECT_EQ(OwnerOf("src/shell/Tile.cpp"), "shell");
    EXPECT_EQ(OwnerOf("src/shell/Tile.h"), "shell");
    EXPECT_EQ(OwnerOf("tests/game/Helpers.h"), "test_game");
    EXPECT_EQ(OwnerOf("src/shell/menu/Nested.h"), "shell") << "nearest folder with a target";
    EXPECT_EQ(OwnerOf("tools/Orphan.h"), "");
    EXPECT_EQ(OwnerOf("tests/game/UnbuiltFuzzer.cpp"), "") << "a source no target compiles";
}

// test_game gets to engine_core in three steps, through game and shell. A target also reaches
// itself, while links are never followed backwards.
TEST_F(CheckerTree, DependenciesAreFollowedThroughOtherTargets) {
    EXPECT_TRUE(checker_->Reaches("test_game", "engine_core"));
    EXPECT_TRUE(checker_->Reaches("shell", "shell"));
    EXPECT_FALSE(checker_->Reaches("shell", "game"));
    EXPECT_FALSE(checker_->Reaches("engine_core", "shell"));
}

// Helpers.h is the indirect case: it belongs to test_game, which gets to shell's Tile.h only
// through game.
TEST_F(CheckerTree, ATreeThatFollowsItsDependenciesPasses) { EXPECT_TRUE(checker_->CheckTree().empty()); }

TEST_F(CheckerTree, AnIncludeOfAnUnlinkedTargetAndALayerBreachAreReportedWithTheirLines) {
    Write("src/shell/Tile.cpp", "#include \"src/shell/Tile.h\"\n\n#include \"src/game/Sheep.h\"\n");
    // engine_core does not link shell either, but a layer breach ends the checks for that include,
    // so it yields one violation and the total stays at two. Files are checked in sorted order,
    // which puts engine/ first.
    Write("engine/core/Ref.cpp", "#include \"engine/core/Ref.h\"\n#include \"src/shell/Tile.h\"\n");
    const auto violations = checker_->CheckTree();
    ASSERT_EQ(violations.size(), 2u);
    EXPECT_EQ(violations[0].file, "engine/core/Ref.cpp");
    EXPECT_EQ(violations[0].line, 2);
    EXPECT_NE(violations[0].message.find("engine/ may not include src/"), std::string::npos) << violations[0].message;
    EXPECT_EQ(violations[1].file, "src/shell/Tile.cpp");
    EXPECT_EQ(violations[1].line, 3);
    EXPECT_NE(violations[1].message.find("belongs to game, which shell does not link"), std::string::npos)
        << violations[1].message;
}

TEST_F(CheckerTree, IncludesOutsideTheTreeAreLeftToTheCompiler) {
    // Neither added header exists under the root or beside Sheep.cpp, so both are skipped.
    Write("src/game/Sheep.cpp", "#include \"src/game/Sheep.h\"\n#include \"httplib.h\"\n#include \"generated/Version.h\"\n");
    EXPECT_TRUE(checker_->CheckTree().empty());
}

} // namespace
