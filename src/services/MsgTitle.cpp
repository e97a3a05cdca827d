/*
 * Builds message box titles from two tables indexed by enum value, so the rows must stay in the
 * order of the enums. A fixed title is taken whole, while a naming title gets a name appended.
 * EveryMsgTitle walks the same tables, so a new row is listed without further change.
 */
#include "services/MsgTitle.h"

#include <algorithm>
#include <array>

namespace services {
namespace {

constexpr std::array<const char*, static_cast<size_t>(FixedTitle::Count)> FIXED_TEXTS{
    "Generate Sine Error", "Wave file load error", "Writing wave error", "Wav file Write error",
    "Error Loading File",  "Error Opening File",   "Play Failed",
};

// A text for every title: one left out would be made from nothing.
static_assert(std::ranges::none_of(FIXED_TEXTS, [](const char* text) { return text == nullptr; }));

// What a naming title puts after its words.
enum class TitleName { File, Product };

struct Naming {
    const char* Words;
    // Only steers EveryMsgTitle; the constructor appends whatever name it is given.
    TitleName Name;
};

constexpr std::array<Naming, static_cast<size_t>(NamingTitle::Count)> NAMING_TITLES{{
    {"Error Loading ", TitleName::File},
    {"Failed Loading ", TitleName::File},
    {"Uninstall ", TitleName::Product},
}};
static_assert(std::ranges::none_of(NAMING_TITLES,
                                   [](const Naming& title) { return title.Words == nullptr; }));

}  // namespace

MsgTitle::MsgTitle(FixedTitle title) : text(FIXED_TEXTS[static_cast<size_t>(title)]) {}

MsgTitle::MsgTitle(NamingTitle words, const std::string& name)
    : text(NAMING_TITLES[static_cast<size_t>(words)].Words + name) {}

// Compares with the fixed titles alone, so a naming title such as "Uninstall X" comes back as the
// program's own.
MsgTitle MsgTitle::Known(const std::string& text) {
    for (size_t i = 0; i < FIXED_TEXTS.size(); ++i) {
        if (text == FIXED_TEXTS[i]) return MsgTitle(static_cast<FixedTitle>(i));
    }
    return {};
}

std::vector<MsgTitle> EveryMsgTitle(const std::vector<std::string>& files,
                                    const std::vector<std::string>& products) {
    std::vector<MsgTitle> titles{MsgTitle()};
    for (size_t i = 0; i < FIXED_TEXTS.size(); ++i) titles.emplace_back(static_cast<FixedTitle>(i));
    for (size_t i = 0; i < NAMING_TITLES.size(); ++i) {
        // Two files and one product add 2 + 2 + 1 = 5 titles to the 1 + 7 before them.
        for (const std::string& name : NAMING_TITLES[i].Name == TitleName::File ? files : products)
            titles.emplace_back(static_cast<NamingTitle>(i), name);
    }
    return titles;
}

}  // namespace services
