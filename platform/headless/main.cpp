#include <cstdio>

int main() {
  std::puts("soulward: the headless runner is being built");
  return 0;
}
