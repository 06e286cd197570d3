// SPDX-License-Identifier: MIT
#pragma once
// The interface's texts in the player's language: a gettext catalog (.mo, compiled from po/ by
// msgfmt) read once at start. Texts are translated where they are drawn, so the game, its bot and
// its tests go on reading the English texts they set. A number inside a text is a slot: "DAY 3"
// is found as "DAY {}" and drawn with the 3 in the translation's slot; a slot may also hold a word
// ("New outfit unlocked: {}!"), itself translated when the catalog has it.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Translation {
public:
    /// No catalog: every text as it is (English).
    Translation() = default;
    /// Reads a .mo file; nullopt when it is missing or damaged.
    static std::optional<Translation> Load(const std::filesystem::path& moFile, std::string language);
    /// The catalog of the first language of `wanted` that has one under `localeDir`
    /// (localeDir/LANG/LC_MESSAGES/arrowguard.mo), else none.
    static Translation Find(const std::vector<std::string>& wanted, const std::filesystem::path& localeDir);
    /// The languages the environment asks for, best first, as gettext reads them: none when
    /// LC_ALL, LC_MESSAGES or LANG (the first one set) is C or POSIX; else LANGUAGE's list, then that
    /// locale's name. "pt_BR.UTF-8" gives "pt_BR" then "pt".
    static std::vector<std::string> WantedLanguages();
    /// Where the catalogs are: beside the binary in a build tree, or under the install prefix.
    static std::filesystem::path LocaleDir();
    /// The language the player's environment asks for, from LocaleDir().
    static Translation ForEnvironment();

    /// The text to draw for `text`: its translation, or `text` itself.
    std::string Translate(std::string_view text) const;
    const std::string& language() const { return language_; }
    /// Every (English, translated) pair of the catalog, the header left out.
    const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }

private:
    std::string Pattern(std::string_view text) const;
    std::string language_;  // empty: English
    std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace engine
