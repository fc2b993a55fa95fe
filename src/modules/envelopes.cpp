#include "modules/handlers.hpp"

namespace modules::envelopes {

// Handler of the option toggles whose state is only kept and read by other actions.
void hideEnvelopesWhenSwitchingOption() {}

} // namespace modules::envelopes
