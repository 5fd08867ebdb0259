// A loopback port that no one listens on at the moment of asking, for servers a test starts
// with a port it must know in advance.
#pragma once

namespace kolbrisk::test {

// Bound once by the kernel's choice, then released; another process could take it in between,
// which a test sees as a failed start, never as a wrong answer. 0 when none could be had.
int FreeLoopbackPort();

}  // namespace kolbrisk::test
