// SPDX-License-Identifier: MIT
#include "engine/ui/Translation.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/core/BinaryPlaces.h"

namespace engine {
namespace {

// Translates the game's English text with a gettext .mo catalogue chosen from the environment.
// WantedLanguages lists the languages in order, Find loads the first catalogue that can be read,
// and Load turns it into entries from English to shown text. Translate tries the whole text, then
// the text with its numbers replaced by slots, then patterns whose slots hold words. Without a
// match the English comes back unchanged, so an empty Translation serves as plain English.
constexpr std::uint32_t kMagic = 0x950412de;
constexpr const char* kDomain = "arrowguard";

// Builds the number lowest byte first, or highest first with swap. A read past the end gives 0,
// which looks like a real value, so callers check the bounds themselves.
std::uint32_t Word(const std::string& bytes, size_t at, bool swap) {
    if (at + 4 > bytes.size()) return 0;
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t b = static_cast<unsigned char>(bytes[at + static_cast<size_t>(swap ? 3 - i : i)]);
        w |= b << (8 * i);
    }
    return w;
}

// One string of a table of (length, offset) pairs; nullopt when it lies outside the file.
std::optional<std::string> TableString(const std::string& bytes, std::uint32_t table, std::uint32_t i, bool swap) {
    // Each entry takes 8 bytes: entry 3 of a table at 28 starts at 52. The sums use size_t, since
    // 32-bit ones could wrap and pass the bounds check.
    size_t at = static_cast<size_t>(table) + static_cast<size_t>(i) * 8;
    std::uint32_t length = Word(bytes, at, swap), offset = Word(bytes, at + 4, swap);
    if (at + 8 > bytes.size() || static_cast<size_t>(offset) + length > bytes.size()) return std::nullopt;
    return bytes.substr(offset, length);
}

// A number is a run of digits, with a decimal point or comma only between digits.
size_t NumberEnd(std::string_view text, size_t i) {
    // "1,250.5" is taken whole, while the point in "3." is left out because no digit follows it.
    auto digit = [&](size_t k) { return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])); };
    while (i < text.size() && (digit(i) || ((text[i] == '.' || text[i] == ',') && digit(i + 1) && digit(i - 1)))) ++i;
    return i;
}

// "DAY 3" -> "DAY {}" with {"3"}.
std::string Slotted(std::string_view text, std::vector<std::string>& numbers) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            size_t end = NumberEnd(text, i);
            numbers.emplace_back(text.substr(i, end - i));
            out += "{}";
            i = end;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string Filled(const std::string& pattern, const std::vector<std::string>& numbers) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Numbers fill the slots in order. A slot without a number stays as "{}", and spare
        // numbers are dropped.
        if (pattern.compare(i, 2, "{}") == 0 && next < numbers.size()) {
            out += numbers[next++];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Matches `text` against a pattern whose "{}" stand for any non-empty run ("New outfit unlocked:
// {}!"), leftmost first; the runs go to `parts`.
bool Matches(std::string_view pattern, std::string_view text, std::vector<std::string>& parts) {
    // The fixed text around the slots, always one piece more than there are slots; a slot at
    // either end gives an empty piece.
    std::vector<std::string_view> pieces;
    for (size_t start = 0;;) {
        size_t slot = pattern.find("{}", start);
        pieces.push_back(pattern.substr(start, slot == std::string_view::npos ? std::string_view::npos : slot - start));
        if (slot == std::string_view::npos) break;
        start = slot + 2;
    }
    // A single piece means the pattern has no slot.
    if (pieces.size() < 2 || text.substr(0, pieces.front().size()) != pieces.front()) return false;
    size_t at = pieces.front().size();
    for (size_t i = 1; i < pieces.size(); ++i) {
        const bool last = i + 1 == pieces.size();
        // The last piece is tied to the end of the text, so the final slot takes all before it:
        // "{}!" on "Hi!!" yields "Hi!". Earlier pieces are sought from at + 1, which keeps their
        // slots from being empty.
        size_t found = last ? (text.size() >= pieces[i].size() ? text.size() - pieces[i].size() : std::string_view::npos)
                            : text.find(pieces[i], at + 1);
        if (found == std::string_view::npos || found <= at || text.substr(found, pieces[i].size()) != pieces[i])
            return false;
        parts.emplace_back(text.substr(at, found - at));
        at = found + pieces[i].size();
    }
    return at == text.size();
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// "pt_BR.UTF-8@euro" -> "pt_BR", "pt".
void AddLocale(std::vector<std::string>& out, std::string name) {
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return;
    out.push_back(name);
    if (auto cut = name.find('_'); cut != std::string::npos) out.push_back(name.substr(0, cut));
}

}  // namespace

std::optional<Translation> Translation::Load(const std::filesystem::path& moFile, std::string language) {
    std::ifstream in(moFile, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    bool swap = false;
    // The first word also tells the byte order: if it fits only when reversed, the later words are
    // read reversed too.
    if (Word(bytes, 0, false) != kMagic) {
        if (Word(bytes, 0, true) != kMagic) return std::nullopt;
        swap = true;
    }
    const std::uint32_t count = Word(bytes, 8, swap), originals = Word(bytes, 12, swap), translations = Word(bytes, 16, swap);
    // An entry needs 8 bytes in a table, so a larger count cannot be true and is refused before
    // the loop.
    if (static_cast<size_t>(count) * 8 > bytes.size()) return std::nullopt;
    Translation t;
    t.language_ = std::move(language);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto english = TableString(bytes, originals, i, swap);
        auto shown = TableString(bytes, translations, i, swap);
        if (!english || !shown) return std::nullopt;
        // In a .mo file the empty original holds the catalogue's header, and an empty translation
        // means none was made. Leaving both out lets Translate fall back to the English.
        if (!english->empty() && !shown->empty()) t.entries_.emplace(*english, *shown);
    }
    return t;
}

std::vector<std::string> Translation::WantedLanguages() {
    // The first of the three that is not empty decides the locale.
    std::string locale = Env("LC_ALL");
    if (locale.empty()) locale = Env("LC_MESSAGES");
    if (locale.empty()) locale = Env("LANG");
    std::vector<std::string> wanted;
    // Returns before LANGUAGE is read, so that list has no effect in the C locale.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return wanted;
    std::string list = Env("LANGUAGE");
    // With LANGUAGE "de:fr" and LANG "pt_BR.UTF-8" the result is de, fr, pt_BR, pt. An empty list
    // passes through once, and AddLocale drops the empty name.
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        AddLocale(wanted, list.substr(start, end - start));
        start = end + 1;
    }
    AddLocale(wanted, locale);
    return wanted;
}

Translation Translation::Find(const std::vector<std::string>& wanted, const std::filesystem::path& localeDir) {
    for (const std::string& language : wanted) {
        // English needs no catalogue and ends the search, so languages listed after it are not
        // tried.
        if (language == "en" || language.rfind("en_", 0) == 0) return {};
        auto file = localeDir / language / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
        if (auto t = Load(file, language)) return *t;
    }
    return {};
}

std::filesystem::path Translation::LocaleDir() {
    // With an error code, a folder that cannot be examined is passed over rather than throwing.
    std::error_code ec;
    for (const auto& dir : BinaryPlaces("locale", ARROWGUARD_INSTALLED_LOCALE))
        if (std::filesystem::is_directory(dir, ec)) return dir;
    return std::filesystem::path(ARROWGUARD_PACKAGED_LOCALE);
}

Translation Translation::ForEnvironment() { return Find(WantedLanguages(), LocaleDir()); }

std::string Translation::Translate(std::string_view text) const {
    if (entries_.empty() || text.empty()) return std::string(text);
    if (auto it = entries_.find(text); it != entries_.end()) return it->second;
    std::vector<std::string> numbers;
    std::string pattern = Slotted(text, numbers);
    // Without digits the slotted text equals the original, which was already looked up.
    if (numbers.empty()) return Pattern(text);
    if (auto it = entries_.find(pattern); it != entries_.end()) return Filled(it->second, numbers);
    return Pattern(text);
}

// A slot filled with a word (an outfit's name): each pattern in turn, the words translated too.
std::string Translation::Pattern(std::string_view text) const {
    // The first matching entry in the map's order wins, even if a later pattern would fit more
    // closely.
    for (const auto& [english, shown] : entries_) {
        // A fresh list for each pattern, because Matches may have added parts before it fails.
        std::vector<std::string> parts;
        if (english.find("{}") == std::string::npos || !Matches(english, text, parts)) continue;
        for (auto& part : parts)
            if (auto it = entries_.find(part); it != entries_.end()) part = it->second;
        return Filled(shown, parts);
    }
    return std::string(text);
}

}  // namespace engine
