#pragma once

namespace services {

// Points the sound server's client library at settings of this program's own: sound passes over the
// connection rather than through shared memory, and the client's memory pool is small. Shared memory maps
// the server's pools into the program beside the client's own, 64 MB of address space each, which a
// program under an address-space limit needs for its songs. The user's own client settings are read after
// these and still hold. Call it before any thread starts, as it sets an environment variable (which the
// programs this one starts inherit); without a runtime folder to keep the settings in, nothing changes.
void UseLeanClientConfiguration();

}  // namespace services
