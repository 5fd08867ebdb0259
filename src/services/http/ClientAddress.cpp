#include "services/http/ClientAddress.h"

#include <arpa/inet.h>

namespace kolbrisk::services {

namespace {

bool IsAddress(const std::string& text) {
    in_addr v4{};
    in6_addr v6{};
    return inet_pton(AF_INET, text.c_str(), &v4) == 1 ||
           inet_pton(AF_INET6, text.c_str(), &v6) == 1;
}

}  // namespace

bool IsLoopback(const std::string& address) {
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) != 1) {
        return false;
    }
    if (IN6_IS_ADDR_V4MAPPED(&v6)) {
        return v6.s6_addr[12] == 127;
    }
    return IN6_IS_ADDR_LOOPBACK(&v6);
}

std::string ClientShare(const std::string& address) {
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) != 1) {
        return address;
    }
    if (IN6_IS_ADDR_V4MAPPED(&v6)) {
        char text[INET_ADDRSTRLEN];
        return inet_ntop(AF_INET, &v6.s6_addr[12], text, sizeof text) ? text : address;
    }
    for (size_t i = 8; i < 16; ++i) {
        v6.s6_addr[i] = 0;
    }
    char text[INET6_ADDRSTRLEN];
    if (!inet_ntop(AF_INET6, &v6, text, sizeof text)) {
        return address;
    }
    return std::string(text) + "/64";
}

std::string ClientAddress(const std::string& peer, const std::string& realIp) {
    if (IsLoopback(peer) && IsAddress(realIp)) {
        return realIp;
    }
    return peer;
}

}  // namespace kolbrisk::services
