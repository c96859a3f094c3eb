// slopewright in a browser page: the program on the web host, run again
// each time the page asks, without reloading.
#include "app/Program.h"
#include "hosts/web/WebHost.h"
#include "page/EmbeddedGothicFont.h"
#include "screen/Screen.h"

int main() {
  static slopewright::WebHost host;
  static slopewright::Screen screen;
  for (;;) {
    const int status = slopewright::RunProgram(host, screen, nullptr, slopewright::LoadEmbeddedGothicFont);
    host.ShowEndAndWaitForRunAgain(status);
  }
}
