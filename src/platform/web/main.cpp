// slopewright in a browser page: the program on the web host, run again
// each time the page asks, without reloading.
#include "app/Program.h"
#include "platform/Framebuffer.h"
#include "platform/web/EmbeddedGothicFont.h"
#include "platform/web/WebHost.h"

int main() {
  static slopewright::WebHost host;
  static slopewright::Framebuffer picture;
  for (;;) {
    const int status = slopewright::RunProgram(host, picture, nullptr, slopewright::LoadEmbeddedGothicFont);
    host.ShowEndAndWaitForRunAgain(status);
  }
}
