#pragma once

#include <functional>
#include <string>

// The player's report: Msg "S2" carries a status text in Ttl, "S1" ends a request, anything else is a
// message to show under the title Ttl.
using MsgBoxObHandler = std::function<void(const std::string& Msg, const std::string& Ttl)>;

inline void RaiseMsgBoxOb(const MsgBoxObHandler& event, const std::string& Msg, const std::string& Ttl) {
    if (event) event(Msg, Ttl);
}
