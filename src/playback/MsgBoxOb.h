#pragma once

#include <functional>
#include <string>

// What a play that cannot start, or that loses its device, says, and its title.
inline constexpr const char* COULD_NOT_PLAY =
    "Could not Play Sound\nDriver busy or not ready\nCheck whether sound driver is ON (in options window)";
inline constexpr const char* PLAY_FAILED_TITLE = "Play Failed";

// The player's report: Msg "S2" carries a status text in Ttl, "S1" ends a request, anything else is a
// message to show under the title Ttl.
using MsgBoxObHandler = std::function<void(const std::string& Msg, const std::string& Ttl)>;

inline void RaiseMsgBoxOb(const MsgBoxObHandler& event, const std::string& Msg, const std::string& Ttl) {
    if (event) event(Msg, Ttl);
}
