// Host functions over project tabs (enumerating, saving, switching), starting and stopping
// playback, and the SWS configuration functions for the tab's play rate and peak gain. The
// host choices are in tabs.hpp.
#include "fns.hpp"
#include "handles.hpp"
#include "project.hpp"
#include "tabs.hpp"

#include <cstring>

namespace sim {
namespace {

ReaProject* EnumProjects(int idx, char* projfnOutOptional, int projfnOutOptional_sz) {
    LOG("EnumProjects", idx, projfnOutOptional ? "buffer" : "null", projfnOutOptional_sz);
    Model& m = M();
    Project* p = nullptr;
    if (idx == -1)
        p = m.current;
    else if (idx >= 0 && idx < static_cast<int>(m.projects.size()))
        p = m.projects[static_cast<size_t>(idx)].get();
    if (p && projfnOutOptional && projfnOutOptional_sz > 0) {
        // Cut to the buffer, as REAPER copies it.
        const size_t n =
            std::min(p->tab.path.size(), static_cast<size_t>(projfnOutOptional_sz - 1));
        std::memcpy(projfnOutOptional, p->tab.path.data(), n);
        projfnOutOptional[n] = '\0';
    }
    return p ? p->handle() : nullptr;
}

int IsProjectDirty(ReaProject* p) {
    SIM_ENTER(pr, proj, p, 0);
    pr->flushSelection();
    return pr->dirty ? 1 : 0;
}

void Main_SaveProject(ReaProject* p, bool forceSaveAsInOptional) {
    SIM_ENTER(pr, proj, p, , forceSaveAsInOptional);
    if (forceSaveAsInOptional) {
        H().fail("Main_SaveProject with the save-as dialog is not modelled");
        return;
    }
    pr->flushSelection(); // a selection change made before the save is saved with it
    saveTab(M(), *pr);
}

void SelectProjectInstance(ReaProject* p) {
    LOG("SelectProjectInstance", p);
    if (!p) {
        H().fail("SelectProjectInstance with a null project");
        return;
    }
    if (Project* pr = proj(p, "SelectProjectInstance")) M().current = pr;
}

void CSurf_OnStop() {
    LOG("CSurf_OnStop");
    M().current->playState = 0;
}

// Playback starts at the edit cursor, at the tab's play rate.
void CSurf_OnPlay() {
    LOG("CSurf_OnPlay");
    Project& p = *M().current;
    p.playState = 1;
    p.playPosition = p.cursor;
}

double* configVarOf(const char* varname, const char* fn) {
    Project& p = *M().current;
    if (varname && !std::strcmp(varname, "playrate")) return &p.tab.playRate;
    if (varname && !std::strcmp(varname, "projpeaksgain")) return &p.tab.peaksGain;
    if (varname && !std::strcmp(varname, "projtimeoffs")) return &p.settings.timeOffset;
    H().fail(std::string(fn) + " of an unknown name: " + (varname ? varname : "(null)"));
    return nullptr;
}

double SNM_GetDoubleConfigVar(const char* varname, double errvalue) {
    LOG("SNM_GetDoubleConfigVar", varname, errvalue);
    const double* v = configVarOf(varname, "SNM_GetDoubleConfigVar");
    return v ? *v : errvalue;
}

bool SNM_SetDoubleConfigVar(const char* varname, double newvalue) {
    LOG("SNM_SetDoubleConfigVar", varname, newvalue);
    double* v = configVarOf(varname, "SNM_SetDoubleConfigVar");
    if (!v) return false;
    *v = newvalue;
    return true;
}

} // namespace

void registerProjects(Host& h) {
    SIM_REGISTER(h, EnumProjects);
    SIM_REGISTER(h, IsProjectDirty);
    SIM_REGISTER(h, Main_SaveProject);
    SIM_REGISTER(h, SelectProjectInstance);
    SIM_REGISTER(h, CSurf_OnStop);
    SIM_REGISTER(h, CSurf_OnPlay);
    SIM_REGISTER(h, SNM_GetDoubleConfigVar);
    SIM_REGISTER(h, SNM_SetDoubleConfigVar);
}

} // namespace sim
