// The program of a library's link check: it links the whole library with only the libraries
// below it, so a call from the library into one above it is an undefined reference at build time.
int main() { return 0; }
