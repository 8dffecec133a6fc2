/*
 * Counts the player's stars against three per level and writes both figures to the menu text. The
 * latest counter to wake publishes itself as the shared instance, from which the stunt list reads
 * currentStarCount. That figure changes only when FreashStars runs, so it must be called after
 * stars are earned.
 */
#include "garage/stunts/StarStatistics.h"

#include <cmath>
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/main/Main.h"
#include "core/records/RecordDataExtensions.h"
#include "engine/core/Registration.h"

using namespace engine;

// Counted already on creation too: the garage asks the stunt list for its marker in its own start,
// which may come before this counter's.
void StarStatistics::Awake() {
    instance = this;
    FreashStars();
}

void StarStatistics::Start() { FreashStars(); }

void StarStatistics::OnDestroy() {
    // A counter that has since been replaced must not clear its successor's entry.
    if (instance.get() == this) instance = nullptr;
}

// With 10 levels, 12 stars and the default format the text reads "12/30". The counts are updated
// even when no text is attached.
void StarStatistics::FreashStars() {
    totalStarCounts = static_cast<int>(RecordDataExtensions::GetDataList<LevelDataRecord>().size()) * 3;
    Main* main = Main::Sington();
    currentStarCount = main ? main->GetUserData()->nowStars() : 0;
    if (currentText)
        currentText->SetText(Format(currentStarCount, starStrFormat) + middleStr + Format(totalStarCounts, starStrFormat));
}

// For example, 7 gives "007" with "D3" and "7.00" with "F2". The letter may be in either case, and
// an empty format or another letter falls back to "%g".
std::string StarStatistics::Format(double value, const std::string& format) {
    int digits = 0;
    if (format.size() > 1) {
        try {
            // Keeps the count within 0 to 20, so "D99" pads to 20. Text that is not a number makes
            // stoi throw, which counts as 0.
            digits = std::clamp(std::stoi(format.substr(1)), 0, 20);
        } catch (...) {
            digits = 0;
        }
    }
    char buf[64];
    const char kind = format.empty() ? 'G' : static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
    if (kind == 'F')
        std::snprintf(buf, sizeof buf, "%.*f", digits, value);
    else if (kind == 'D')
        std::snprintf(buf, sizeof buf, "%0*lld", digits, static_cast<long long>(std::llround(value)));
    else
        std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

void StarStatistics::Reflect(TypeInfo<StarStatistics>& t) {
    t.field("middleStr", &StarStatistics::middleStr)
        .field("currentText", &StarStatistics::currentText)
        .field("totalStarCounts", &StarStatistics::totalStarCounts)
        .field("currentStarCount", &StarStatistics::currentStarCount)
        .field("starStrFormat", &StarStatistics::starStrFormat)
        .method("FreashStars", &StarStatistics::FreashStars);
}

ENGINE_COMPONENT(StarStatistics)
