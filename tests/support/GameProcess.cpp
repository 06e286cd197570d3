// SPDX-License-Identifier: MIT
#include "support/GameProcess.h"

#include <sys/wait.h>

#include <cstdlib>
#include <algorithm>
#include <fstream>

#include "support/Settings.h"

namespace test {
namespace {

// Runs the game through the shell and prepares edited content for it. Quote wraps each path and
// argument in single quotes so the shell passes it on unchanged; a quote inside closes the string,
// is escaped and reopens it, so it's becomes 'it'\''s'. RunGame sends stderr to a file and reads
// it back with ReadText.
std::string Quote(const std::string& word) {
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

// A file that cannot be opened gives an empty string, not an error.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

ProcessResult RunGame(const std::filesystem::path& dir, const std::vector<std::string>& args,
                      const std::filesystem::path& binary) {
    const std::filesystem::path game = binary.empty() ? std::filesystem::path(ARROWGUARD_BIN_DIR) / "arrowguard" : binary;
    std::string command = "cd " + Quote(dir.string()) + " && " + Quote(game.string());
    // The world-time check goes to a local address unless the test names its own settings.
    if (std::find(args.begin(), args.end(), "--settings") == args.end())
        command += " --settings " + Quote(OfflineSettings().string());
    for (const auto& a : args) command += " " + Quote(a);
    command += " >/dev/null 2>" + Quote((dir / "err").string()) + " </dev/null";
    // The call waits for the shell to end, so the err file is read only after that.
    int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(dir / "err")};
}

std::filesystem::path ContentCopy(const std::filesystem::path& dir, const std::string& file,
                                  const std::function<void(std::string&)>& edit) {
    std::filesystem::path content = dir / "content";
    // An earlier copy in the same folder is removed first, so its edits do not carry over.
    std::filesystem::remove_all(content);
    std::filesystem::copy(ARROWGUARD_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    std::string text = ReadText(content / file);
    edit(text);
    std::ofstream(content / file, std::ios::binary | std::ios::trunc) << text;
    return content;
}

}  // namespace test
