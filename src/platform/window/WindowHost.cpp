#include "platform/window/WindowHost.h"
