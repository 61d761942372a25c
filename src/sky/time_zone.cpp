#include "sky/time_zone.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

namespace caelomap {
namespace {

using namespace std::chrono;

constexpr const char* kDefaultDatabase = "/usr/share/zoneinfo";
constexpr const char* kZoneVariable = "TZ";
// A day either side of a wall-clock reading holds the offsets before and
// after any change of the clocks near it: no zone changes twice in a day.
constexpr hours kAroundAChange{24};

// The C library knows one zone at a time, the one TZ names. While a zone is
// asked about, TZ names it; afterwards it is put back as it was. The lock
// keeps two questions from mixing their zones.
class ZoneSwitch {
public:
    explicit ZoneSwitch(const std::string& zone) : lock_(mutex()) {
        if (const char* before = std::getenv(kZoneVariable)) before_ = before;
        set(zone.empty() ? std::nullopt : std::optional<std::string>(zone));
    }
    ~ZoneSwitch() { set(before_); }
    ZoneSwitch(const ZoneSwitch&) = delete;
    ZoneSwitch& operator=(const ZoneSwitch&) = delete;

    // The broken-down local time of `moment` in the zone.
    std::tm localTime(std::time_t moment) const {
        std::tm fields{};
        localtime_r(&moment, &fields);
        return fields;
    }

private:
    static std::mutex& mutex() {
        static std::mutex zoneMutex;
        return zoneMutex;
    }
    static void set(const std::optional<std::string>& value) {
        if (value) {
            setenv(kZoneVariable, value->c_str(), 1);
        } else {
            unsetenv(kZoneVariable);
        }
        tzset();
    }

    std::lock_guard<std::mutex> lock_;
    std::optional<std::string> before_;
};

std::time_t wholeSeconds(UtcMoment moment) {
    return static_cast<std::time_t>(floor<seconds>(moment).time_since_epoch().count());
}

bool isZoneNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '+' || c == '/';
}

}  // namespace

std::string zoneDatabaseFolder() {
    const char* folder = std::getenv("TZDIR");
    return (folder != nullptr && *folder != '\0') ? folder : kDefaultDatabase;
}

bool isKnownZone(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    for (const char c : name)
        if (!isZoneNameCharacter(c)) return false;
    // No step up out of the database, and no empty step.
    if (name.find("//") != std::string_view::npos) return false;
    for (std::size_t at = 0; at <= name.size();) {
        const std::size_t end = std::min(name.find('/', at), name.size());
        if (name.substr(at, end - at).starts_with('-')) return false;
        at = end + 1;
    }
    std::error_code error;
    return std::filesystem::is_regular_file(
        std::filesystem::path(zoneDatabaseFolder()) / std::string(name), error);
}

ZoneOffset zoneOffsetAt(const std::string& zone, UtcMoment moment) {
    const ZoneSwitch zoneSwitch(zone);
    const std::tm fields = zoneSwitch.localTime(wholeSeconds(moment));
    return {seconds{fields.tm_gmtoff}, fields.tm_zone != nullptr ? fields.tm_zone : ""};
}

WallMoment wallClockAt(const std::string& zone, UtcMoment moment) {
    return WallMoment{moment.time_since_epoch() + zoneOffsetAt(zone, moment).offset};
}

UtcMoment momentOfWallClock(const std::string& zone, WallMoment wall) {
    const UtcMoment asIfUtc{wall.time_since_epoch()};
    const seconds before = zoneOffsetAt(zone, asIfUtc - kAroundAChange).offset;
    const seconds after = zoneOffsetAt(zone, asIfUtc + kAroundAChange).offset;
    // Each offset gives a candidate; one is right when the zone has that
    // offset at the moment it gives. The earlier right one wins.
    std::optional<UtcMoment> taken;
    for (const seconds offset : {before, after}) {
        const UtcMoment candidate = asIfUtc - offset;
        if (zoneOffsetAt(zone, candidate).offset != offset) continue;
        if (!taken || candidate < *taken) taken = candidate;
    }
    return taken.value_or(asIfUtc - before);
}

std::string localTimeText(const std::string& zone, UtcMoment moment) {
    const ZoneOffset offset = zoneOffsetAt(zone, moment);
    const sys_time<minutes> minute = floor<minutes>(moment + offset.offset);
    const sys_days date = floor<days>(minute);
    const year_month_day ymd{date};
    const hh_mm_ss<minutes> clock{minute - date};
    const bool numeric = !offset.abbreviation.empty() &&
                         (offset.abbreviation.front() == '+' || offset.abbreviation.front() == '-');
    const std::string zoneText = (numeric ? "UTC" : "") + offset.abbreviation;
    std::array<char, 48> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02u-%02u %02d:%02d %s",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()), zoneText.c_str());
    return text.data();
}

}  // namespace caelomap
