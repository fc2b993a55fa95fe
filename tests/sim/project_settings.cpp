/*
 * Tells which project numbers, project texts and metadata keys are known, by looking each name up
 * in a fixed list. The checks keep no state and match whole names exactly, including upper and
 * lower case.
 */
#include "project_settings.hpp"

#include <algorithm>
#include <iterator>

namespace sim {
namespace {

// Taking the array by reference lets the compiler deduce N, which std::end needs; a plain pointer
// would lose the length. The elements are compared with a std::string, so by their text and not by
// address.
template <size_t N> bool among(const char* const (&names)[N], const std::string& name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

} // namespace

bool isProjectNumber(const std::string& name) {
    static const char* const kNames[] = {
        "RENDER_SETTINGS",  "RENDER_BOUNDSFLAG", "RENDER_CHANNELS", "RENDER_SRATE",
        "RENDER_STARTPOS",  "RENDER_ENDPOS",     "RENDER_TAILFLAG", "RENDER_TAILMS",
        "RENDER_ADDTOPROJ", "RENDER_DITHER",     "PROJECT_SRATE",   "PROJECT_SRATE_USE"};
    return among(kNames, name);
}

bool isProjectText(const std::string& name) {
    static const char* const kNames[] = {"RECORD_PATH", "RENDER_FILE", "RENDER_PATTERN",
                                         "RENDER_FORMAT", "RENDER_FORMAT2"};
    return among(kNames, name);
}

// A longer key is not covered by its beginning: "IXML:USER" and "IXML:USER:Show" each need their
// own entry, and "IXML:USER:Other" is unknown.
bool isMetadataKey(const std::string& key) {
    static const char* const kKeys[] = {"BWF:Description",
                                        "BWF:OriginationDate",
                                        "BWF:OriginationTime",
                                        "BWF:Originator",
                                        "BWF:OriginatorReference",
                                        "IXML:PROJECT",
                                        "IXML:SCENE",
                                        "IXML:NOTE",
                                        "IXML:USER",
                                        "IXML:CIRCLED",
                                        "IXML:TAPE",
                                        "IXML:FILE_UID",
                                        "IXML:USER:Description",
                                        "IXML:USER:Designer",
                                        "IXML:USER:Library",
                                        "IXML:USER:Manufacturer",
                                        "IXML:USER:Show",
                                        "IXML:USER:URL"};
    return among(kKeys, key);
}

} // namespace sim
