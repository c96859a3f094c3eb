// slopewright: the program in its desktop window.
#include "app/Program.h"
#include "platform/Framebuffer.h"
#include "platform/window/WindowHost.h"

int main() {
  slopewright::WindowHost host;
  static slopewright::Framebuffer picture;  // 300 KB: kept off the stack
  return slopewright::RunProgram(host, picture, nullptr);
}
