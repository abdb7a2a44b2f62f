// The module the control's code lives in.
#pragma once

#include <windows.h>

namespace lvx {

// The module (DLL, or the program the control is linked into) holding this code.
HMODULE ThisModule();

}  // namespace lvx
