// Who sent a request. Behind the front every connection comes from loopback and the front names
// the client in X-Real-IP; that header is believed only from loopback, where no one else can
// connect, so a client reaching the service directly cannot pass for another.
#pragma once

#include <string>

namespace kolbrisk::services {

// The client's address: `realIp` when the connection's `peer` is a loopback address and the
// header holds an address, `peer` otherwise.
std::string ClientAddress(const std::string& peer, const std::string& realIp);

bool IsLoopback(const std::string& address);

// What one client's shares and caps are counted by: an IPv4 address as it is, an IPv6 address by
// its /64, since one subscriber is handed a whole /64 and could otherwise draw a fresh address
// for every request.
std::string ClientShare(const std::string& address);

}  // namespace kolbrisk::services
