// slopewright: the program in its desktop window.
#include "app/Program.h"
#include "platform/window/WindowHost.h"

int main() {
  slopewright::WindowHost host;
  return slopewright::RunProgram(host, nullptr);
}
