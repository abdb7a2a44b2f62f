// Runs a registry script against the registry.
#pragma once

#include <windows.h>

#include <string>

#include "server/registry_script.h"

namespace lvx {

// How unregistering removes a key that carries no NoRemove mark.
enum class KeyRemoval {
    WholeTree,  // the key goes with everything beneath it
    WhenEmpty,  // its named values go; the key goes when no subkey is left
};

// Parses `text` with `vars` and writes its entries in order (registering) or
// removes them (unregistering). A script that does not parse changes nothing.
HRESULT RunRegistryScript(const std::string& text, const regscript::Variables& vars,
                          bool registering, KeyRemoval removal);

}  // namespace lvx
