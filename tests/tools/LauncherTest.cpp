// The game's command line, run as a program: every bad flag or path is refused before the run with one
// line, and output that cannot be written fails the run instead of passing in silence.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string err;
};

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Quote(const std::string& word) {
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class LauncherTest : public ::testing::Test {
protected:
    fs::path dir = test::MakeTempDir("launcher");
    ~LauncherTest() override { fs::remove_all(dir); }

    // Runs the game inside `dir`, so a flag taken for a folder name would show up there.
    Result Game(const std::vector<std::string>& args) {
        std::string command = "cd " + Quote(dir.string()) + " && " +
                              Quote((fs::path(ARROWGUARD_BIN_DIR) / "arrowguard").string());
        for (const auto& a : args) command += " " + Quote(a);
        command += " >/dev/null 2>" + Quote((dir / "err").string()) + " </dev/null";
        int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(dir / "err")};
    }
    std::vector<std::string> Headless(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--frames", "2", "--data-dir", (dir / "save").string()});
        return args;
    }
    // A copy of the shipped content with one file changed.
    fs::path ContentWith(const std::string& file, const std::function<void(nlohmann::json&)>& change) {
        fs::path content = dir / "content";
        fs::copy(ARROWGUARD_CONTENT_DIR, content, fs::copy_options::recursive);
        nlohmann::json j = nlohmann::json::parse(ReadFile(content / file));
        change(j);
        std::ofstream(content / file) << j.dump();
        return content;
    }
};

TEST_F(LauncherTest, BadFlagsAndPathsAreRefusedBeforeTheRunWithOneLine) {
    const std::string missing = (dir / "no-such-folder").string();
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--frames", "2", "--data-dir", "--headless"}, "--data-dir needs a value"},
        {{"--headless", "--trace", "--frames", "2"}, "--trace needs a value"},
        {{"--headless", "--frames"}, "--frames needs a value"},
        {{"--headless", "--content-dir", missing}, "--content-dir " + missing + ": no such folder"},
        {{"--headless", "--frames", "2", "--screenshot", dir.string()}, ": is a folder"},
        {{"--headless", "--frames", "2", "--screenshot", missing + "/shot.png"}, ": no folder " + missing},
        {{"--frames", std::string(100000, '9') + "x"}, "--frames needs a positive integer"},
    };
    for (const Case& c : cases) {
        Result r = Game(c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_EQ(Lines(r.err), 1) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err.substr(0, 200);
        EXPECT_LT(r.err.size(), 500u) << c.says;
    }
    EXPECT_FALSE(fs::exists(dir / "--headless"));
    EXPECT_FALSE(fs::exists(dir / "save"));  // nothing was started
}

TEST_F(LauncherTest, OutputThatCannotBeWrittenFailsTheRun) {
    Result trace = Game(Headless({"--trace", "/dev/full"}));
    EXPECT_EQ(trace.status, 1);
    EXPECT_EQ(trace.err.substr(trace.err.rfind("arrowguard: ")),
              "arrowguard: /dev/full: the trace cannot be written: No space left on device\n");
    Result shot = Game(Headless({"--screenshot", (dir / "shot.png").string()}));  // nothing drawn headless
    EXPECT_EQ(shot.status, 1);
    EXPECT_NE(shot.err.find("arrowguard: " + (dir / "shot.png").string() + ": the screenshot cannot be written"),
              std::string::npos)
        << shot.err;
}

TEST_F(LauncherTest, TheContentFolderCanBeChosenAndAHugeBadNameIsCutInTheErrorLine) {
    EXPECT_EQ(Game(Headless({"--content-dir", ARROWGUARD_CONTENT_DIR})).status, 0);
    fs::path content = ContentWith("levels.json", [](nlohmann::json& j) {
        j["levels"][0]["arena"] = std::string(10'000'000, 'q');
    });
    Result r = Game(Headless({"--content-dir", content.string()}));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("arrowguard: levels.json: levels[0].arena: no arena named \"qqq", 0), 0u)
        << r.err.substr(0, 200);
    EXPECT_EQ(Lines(r.err), 1);
    EXPECT_LT(r.err.size(), 500u);
}

}  // namespace
