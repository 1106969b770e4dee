#pragma once

#include <array>

// Every value of an enumeration in declared order. An enumeration takes part by declaring, next
// to itself, a constexpr array of its values found by argument-dependent lookup:
//   constexpr std::array<LevelPack, 4> AllValues(LevelPack) { ... }
class EnumUtil {
public:
    template <class E>
    static constexpr auto GetValues() {
        return AllValues(E{});
    }
};
