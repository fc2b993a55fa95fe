// Names for the cases of parameterised tests: they say the case and are valid test names.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace cases {

// `text` as a test name: letters and digits kept, each run of anything else one '_', none at
// either end ("Kick In" gives "Kick_In", "23.976 fps" gives "23_976_fps"). A text with no
// letter or digit gives "Empty", so a blank case still gets a name gtest accepts.
inline std::string name(std::string_view text) {
    std::string out;
    bool gap = false;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            if (gap && !out.empty()) out += '_';
            out += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return out.empty() ? "Empty" : out;
}

// The name generator for cases with a `name` member:
// INSTANTIATE_TEST_SUITE_P(Cases, Suite, ::testing::ValuesIn(kCases), cases::ByName());
struct ByName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return name(info.param.name);
    }
};

} // namespace cases
