// The program of a library's link check: it links the whole library with only the libraries it
// declares, so a call into any other is an undefined reference at build time.
int main() { return 0; }
