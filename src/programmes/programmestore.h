#pragma once
// Reading the expert treatment programmes of a database (the user's in the main
// database, the maker's in "olvaMCn.mdb") in the order the matching visits them: the
// programmes by their index OvProB, the condition rows of each by the condition table's
// ProNo index.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/programmematching.h"
#include "store/database.h"

namespace olva::programmes {

// Every programme with its condition rows, without pictures. The advice texts are read
// where the table has them (the maker's file).
std::vector<TherapyProgramme> LoadProgrammes(store::Database& db);

// The picture bytes of the programme with that key; empty when it has none.
std::string ReadProgrammePicture(store::Database& db, std::int64_t mkey);

// The first programme of the list with that name; nullptr when none has it.
const TherapyProgramme* FindProgrammeByName(const std::vector<TherapyProgramme>& programmes,
                                            std::string_view name);
const TherapyProgramme* FindProgrammeByKey(const std::vector<TherapyProgramme>& programmes,
                                           std::int64_t mkey);

// Whether custom key k (1 ... 4) of a programme is offered: character k of ProFN is "1".
bool CustomKeyEnabled(const TherapyProgramme& programme, int k);

// What a press of custom key k starts: its program with its parameters, blanks at either
// end trimmed. None when the key is not offered. Only a press starts it; nothing of a
// programme runs by itself.
struct CustomKeyLaunch {
    std::string program;
    std::string parameters;
    friend bool operator==(const CustomKeyLaunch&, const CustomKeyLaunch&) = default;
};
std::optional<CustomKeyLaunch> CustomKeyProgram(const TherapyProgramme& programme, int k);

}  // namespace olva::programmes
