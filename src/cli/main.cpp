// Placeholder until the batch command line lands.
#include <cstdio>
int main() { std::fputs("vorkelan-cli: not built yet\n", stderr); return 2; }
