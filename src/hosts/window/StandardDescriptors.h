// Descriptors 0, 1 and 2 kept taken. Started with one of them closed
// (`slopewright >&- 2>&-`), the window would get its X connection, or a
// record's file, on it, and the program's output or its explanations would
// be written into that connection or file. Each one closed is opened on
// the null device instead, so what goes to it is dropped, as a closed
// stream's writes would fail. Call first, before anything is opened.
#pragma once

namespace slopewright {

void OccupyStandardDescriptors();

}  // namespace slopewright
