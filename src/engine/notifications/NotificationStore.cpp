// SPDX-License-Identifier: MIT
#include "engine/notifications/NotificationStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"

namespace engine {
namespace {

using nlohmann::json;

// Turns the parser's fault into one line, such as "path: what", or just the what when there is no
// path. An empty result means that `out` holds the document.
std::string ParseFault(const std::string& text, json& out) {
    auto fault = ParseJson(text, out);
    return fault ? (fault->path.empty() ? fault->what : fault->path + ": " + fault->what) : std::string();
}

// The keys must match those ChannelFrom reads. A renamed optional key would silently fall back to
// its default on the next load, and a renamed id or name would make the file count as damaged.
json ChannelJson(const NotificationChannel& c) {
    return {{"id", c.id},
            {"name", c.name},
            {"description", c.description},
            {"importance", static_cast<int>(c.importance)},
            {"canBypassDnd", c.canBypassDnd},
            {"canShowBadge", c.canShowBadge},
            {"enableLights", c.enableLights},
            {"enableVibration", c.enableVibration},
            {"vibrationPattern", c.vibrationPattern},
            {"lockScreenVisibility", c.lockScreenVisibility}};
}

// Only id and name are required: at() throws when one is missing, while value() puts a default in
// place of any other absent key. A key present with the wrong type throws in both cases.
NotificationChannel ChannelFrom(const json& j) {
    NotificationChannel c;
    c.id = j.at("id").get<std::string>();
    c.name = j.at("name").get<std::string>();
    c.description = j.value("description", "");
    // The clamp comes before the cast to keep the number within 0 to 4: a 9 in the file becomes 4
    // and a -1 becomes 0.
    c.importance = static_cast<NotificationImportance>(std::clamp(j.value("importance", 3), 0, 4));
    c.canBypassDnd = j.value("canBypassDnd", false);
    c.canShowBadge = j.value("canShowBadge", false);
    c.enableLights = j.value("enableLights", false);
    c.enableVibration = j.value("enableVibration", false);
    c.vibrationPattern = j.value("vibrationPattern", std::vector<long>{});
    c.lockScreenVisibility = j.value("lockScreenVisibility", 0);
    return c;
}

json EntryJson(const ScheduledNotification& s) {
    const LocalNotification& n = s.notification;
    return {{"id", s.id},           {"channel", s.channel},       {"title", n.title},
            {"text", n.text},       {"fireTime", n.fireTime.ToIsoText()}, {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon}, {"shouldAutoCancel", n.shouldAutoCancel}};
}

ScheduledNotification EntryFrom(const json& j) {
    ScheduledNotification s;
    s.id = j.at("id").get<int>();
    s.channel = j.at("channel").get<std::string>();
    LocalNotification& n = s.notification;
    n.title = j.at("title").get<std::string>();
    n.text = j.value("text", "");
    auto when = Clock::ParseIsoText(j.at("fireTime").get<std::string>());
    // Load catches this, so one unreadable date makes it set the whole file aside, not just skip
    // the entry.
    if (!when) throw std::runtime_error("fireTime is not a date-time");
    n.fireTime = *when;
    n.smallIcon = j.value("smallIcon", "");
    n.largeIcon = j.value("largeIcon", "");
    n.shouldAutoCancel = j.value("shouldAutoCancel", false);
    return s;
}

// Writes a sibling file and renames it over the real one. Being in the same directory, both are on
// one file system, where rename replaces the target in a single step.
bool WriteDurably(const std::filesystem::path& file, const std::string& text) {
    auto temp = file;
    temp += ".new";
    // O_TRUNC clears what an interrupted earlier attempt may have left, and mode 0600 keeps a
    // newly created file readable by its owner only.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // A short write counts as a failure. The fsync must precede the rename, or a power cut could
    // leave the new name pointing at contents that never reached the disk.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    // close stands first so that it runs even after a failed write; the other way round, && would
    // skip it and leak the descriptor.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace

NotificationStore::NotificationStore(std::filesystem::path file, LogFn log)
    : file_(std::move(file)), log_(std::move(log)) {
    Load();
}

void NotificationStore::Load() {
    std::error_code ec;
    // No file yet is the normal first start: both lists stay empty and ids begin at 1.
    if (!std::filesystem::exists(file_, ec)) return;
    try {
        std::string fault;
        auto text = ReadInputFile(file_, kLargestJsonFile, fault);
        json j;
        // When the text could not be read, || skips the parse and the fault filled by the read is
        // thrown; otherwise the comma stores the parse fault and then tests it.
        if (!text || (fault = ParseFault(*text, j), !fault.empty())) throw std::runtime_error(fault);
        for (auto& c : j.at("channels")) channels_.push_back(ChannelFrom(c));
        for (auto& s : j.at("scheduled")) scheduled_.push_back(EntryFrom(s));
        nextId_ = j.at("nextId").get<int>();
        // Keeps new ids clear of those in use even when the stored counter lags behind: entries 3
        // and 7 with a nextId of 5 give 8.
        for (auto& s : scheduled_) nextId_ = std::max(nextId_, s.id + 1);
    } catch (const std::exception& e) {
        // The exception may come after some entries were already read, so both lists are emptied.
        // nextId_ needs no reset, because nothing after its assignment throws.
        channels_.clear();
        scheduled_.clear();
        auto aside = file_;
        aside += ".damaged";
        std::filesystem::rename(file_, aside, ec);
        log_("notifications: " + file_.filename().string() + " is damaged (" + e.what() + "); moved aside to " +
             aside.filename().string() + ", starting without scheduled notifications");
    }
}

bool NotificationStore::Save() {
    // json::array() makes an empty list show up as [] in the file; a bare {} would be written as
    // null.
    json j = {{"channels", json::array()}, {"scheduled", json::array()}, {"nextId", nextId_}};
    for (auto& c : channels_) j["channels"].push_back(ChannelJson(c));
    for (auto& s : scheduled_) j["scheduled"].push_back(EntryJson(s));
    if (WriteDurably(file_, j.dump(2) + "\n")) return true;
    log_("notifications: cannot write " + file_.string());
    return false;
}

// The pointer leads into channels_, so a later PutChannel can leave it dangling; copy the channel
// to keep it.
const NotificationChannel* NotificationStore::FindChannel(std::string_view id) const {
    auto it = std::find_if(channels_.begin(), channels_.end(), [&](auto& c) { return c.id == id; });
    return it == channels_.end() ? nullptr : &*it;
}

bool NotificationStore::PutChannel(const NotificationChannel& channel) {
    // The copy covers both cases, a replaced channel and an appended one, so a failed save can be
    // undone the same way.
    auto before = channels_;
    auto it = std::find_if(channels_.begin(), channels_.end(), [&](auto& c) { return c.id == channel.id; });
    if (it != channels_.end()) *it = channel;
    else channels_.push_back(channel);
    if (Save()) return true;
    channels_ = std::move(before);
    return false;
}

int NotificationStore::Add(std::string channel, const LocalNotification& notification) {
    int id = nextId_++;
    // The entry has to be in the list before Save, which writes the whole state. If that fails,
    // the entry and its id are taken back, so the id goes to the next notification.
    scheduled_.push_back({id, std::move(channel), notification});
    if (Save()) return id;
    scheduled_.pop_back();
    --nextId_;
    return 0;
}

std::vector<ScheduledNotification> NotificationStore::TakeDue(DateTime now) {
    std::vector<ScheduledNotification> due;
    // Moves the entries still to come to the front and leaves the due ones from `split` on. With
    // now at 10:00 and fire times 11:00, 9:00 and 10:00, the tail is 9:00 and 10:00: an entry due
    // exactly now is included.
    auto split = std::stable_partition(scheduled_.begin(), scheduled_.end(),
                                       [&](auto& s) { return s.notification.fireTime > now; });
    due.assign(split, scheduled_.end());
    // With nothing due, the file is not rewritten.
    if (due.empty()) return due;
    scheduled_.erase(split, scheduled_.end());
    // Written before any is shown: a crash while showing never shows one twice.
    Save();
    // Entries with the same fire time keep the order in which they were scheduled.
    std::stable_sort(due.begin(), due.end(),
                     [](auto& a, auto& b) { return a.notification.fireTime < b.notification.fireTime; });
    return due;
}

// Looks through the whole list because scheduled_ is in order of adding, not of time; empty when
// nothing is scheduled.
std::optional<DateTime> NotificationStore::EarliestFireTime() const {
    std::optional<DateTime> earliest;
    for (auto& s : scheduled_)
        if (!earliest || s.notification.fireTime < *earliest) earliest = s.notification.fireTime;
    return earliest;
}

}  // namespace engine
