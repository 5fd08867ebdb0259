# Writes OUT: random text past Http::MAX_RESPONSE_BYTES (1 MiB) that gzip barely shrinks, so its
# transfer takes real time on loopback too.
string(RANDOM LENGTH 1200000 text)
file(WRITE "${OUT}" "${text}")
